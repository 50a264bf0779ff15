/*
 * Runs the Python release server with the given arguments and blocks until it prints its port,
 * reading the pipe one byte at a time under a poll limit. Helpers build fixture paths and the
 * HTTPS arguments (certificate pair, routes file, request log), read the log back as one JSON
 * object per line, and find a loopback port with no listener. ReleaseServer owns the child and
 * stops it with SIGTERM and a wait, on destruction or when no port is read.
 */
#pragma once

// Starts tests/support/release_server.py as a child process for one test and stops it again.

#include "support/files.hpp"
#include "support/temporary_folder.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace zelvo::test {

inline std::filesystem::path release_server_script() {
    return std::filesystem::path(ZELVO_TEST_SOURCE_DIR) / "tests/support/release_server.py";
}

inline std::filesystem::path fixture_file(std::string_view name) {
    return std::filesystem::path(ZELVO_TEST_FIXTURE_DIR) / name;
}

// Every request the server logged, one JSON object each: method, target, headers.
inline std::vector<nlohmann::json> read_request_log(const std::filesystem::path& path) {
    std::vector<nlohmann::json> entries;
    std::ifstream log(path);
    for (std::string line; std::getline(log, line);) {
        // nlohmann::json::parse throws on a line that is not JSON, such as an empty one; a missing
        // log file gives no entries, since getline fails at once.
        entries.push_back(nlohmann::json::parse(line));
    }
    return entries;
}

// A port on 127.0.0.1 that nothing listens on (bound, then released).
inline std::uint16_t unused_port() {
    const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 in the zeroed address asks the kernel for a free port; getsockname reads the chosen
    // one back into address before the socket is closed.
    bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(socket_fd);
    return ntohs(address.sin_port);
}

// The server process; its port is the first line it prints.
class ReleaseServer {
public:
    explicit ReleaseServer(const std::vector<std::string>& arguments) {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) {
            throw std::runtime_error("pipe failed");
        }
        std::vector<std::string> command = {"python3", release_server_script().string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& part : command) {
            argv.push_back(part.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe's write end; the read end is closed in the
        // child so that only this process holds it.
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
        const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write end closed, read returns 0 once the child exits, which read_port
        // reports as ending before naming its port.
        close(pipe_fds[1]);
        if (spawned != 0) {
            close(pipe_fds[0]);
            throw std::runtime_error("cannot start python3");
        }
        // read_port throws on a timeout, an early end, or a line std::stoi cannot read as a
        // number; the child is stopped and the read end closed before rethrowing, because no
        // destructor runs for a constructor that throws.
        try {
            port_ = read_port(pipe_fds[0]);
        } catch (...) {
            close(pipe_fds[0]);
            stop();
            throw;
        }
        close(pipe_fds[0]);
    }
    ReleaseServer(const ReleaseServer&) = delete;
    ReleaseServer& operator=(const ReleaseServer&) = delete;
    ~ReleaseServer() { stop(); }

    std::uint16_t port() const { return port_; }
    std::string https_url(std::string_view target) const {
        return "https://127.0.0.1:" + std::to_string(port_) + std::string(target);
    }

private:
    // pid_ is not reset, so stop must run only once: from the destructor, or from the constructor
    // on a path that throws and so never reaches the destructor.
    void stop() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }

    static std::uint16_t read_port(int fd) {
        constexpr int startup_limit_ms = 30000;
        std::string line;
        for (;;) {
            pollfd waiting{fd, POLLIN, 0};
            // The limit applies to the wait for each byte, not to the whole line; poll returning 0
            // (timeout) or -1 (error) both end the start-up.
            if (poll(&waiting, 1, startup_limit_ms) <= 0) {
                throw std::runtime_error("release server did not start");
            }
            char c = 0;
            if (read(fd, &c, 1) != 1) {
                throw std::runtime_error("release server ended before naming its port");
            }
            if (c == '\n') {
                // Example: the bytes "43127\n" build up line as "43127" and give port 43127; the
                // newline itself is never stored.
                return static_cast<std::uint16_t>(std::stoi(line));
            }
            line += c;
        }
    }

    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

// Arguments for an HTTPS release server with the given certificate pair of the fixtures.
inline std::vector<std::string> https_server_arguments(const std::filesystem::path& routes,
                                                       const std::filesystem::path& log,
                                                       std::string_view certificate = "server") {
    // The certificate name picks a pair of fixture files: the default "server" gives server.pem
    // and server.key.
    return {"--cert",   fixture_file(std::string(certificate) + ".pem").string(),
            "--key",    fixture_file(std::string(certificate) + ".key").string(),
            "--routes", routes.string(),
            "--log",    log.string()};
}

} // namespace zelvo::test
