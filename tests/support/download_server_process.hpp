/*
 * Starts the server with the fixture certificate and key, a file root and a log path, then blocks
 * until the server prints its port as a decimal number on standard output. The object owns the
 * child process: stop sends SIGTERM and reaps it, both from the destructor and when no port
 * arrives. Copying is deleted so only one object stops a given process.
 */
#pragma once

// Runs tests/support/download_server.py for one test suite and stops it again.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zelvo::test {

class DownloadServerProcess {
public:
    DownloadServerProcess(const std::filesystem::path& root, const std::filesystem::path& log) {
        const std::filesystem::path fixtures = ZELVO_TEST_FIXTURE_DIR;
        const std::string script =
            std::string(ZELVO_TEST_SOURCE_DIR) + "/tests/support/download_server.py";
        std::vector<std::string> argv = {"python3", script,
                                         "--cert",  (fixtures / "server.pem").string(),
                                         "--key",   (fixtures / "server.key").string(),
                                         "--root",  root.string(),
                                         "--log",   log.string()};
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe's write end, and its copy of the read end
        // is closed, so the port it prints reaches this process.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> args;
        for (auto& arg : argv) {
            args.push_back(arg.data());
        }
        args.push_back(nullptr);
        const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes its write end so that, if the server exits before printing, fscanf
        // sees end of file instead of waiting for ever.
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            throw std::runtime_error("cannot start the download server");
        }
        FILE* from_server = fdopen(out[0], "r");
        if (std::fscanf(from_server, "%d", &port_) != 1) {
            std::fclose(from_server);
            // A constructor that throws runs no destructor, so the child is stopped here by hand.
            stop();
            throw std::runtime_error("the download server did not report its port");
        }
        std::fclose(from_server);
    }
    ~DownloadServerProcess() { stop(); }
    DownloadServerProcess(const DownloadServerProcess&) = delete;
    DownloadServerProcess& operator=(const DownloadServerProcess&) = delete;

    std::string base_url() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    void stop() {
        // pid_ is set back to 0 after the wait, so a later call, such as the destructor's after a
        // failed start, does nothing.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }

    pid_t pid_ = 0;
    int port_ = 0;
};

} // namespace zelvo::test
