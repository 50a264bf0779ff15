#pragma once

// Test helpers around real tools: running a program, and making minisign key pairs and
// signatures with the real `minisign` command.

#include "support/files.hpp"
#include "support/temporary_folder.hpp"

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace zelvo::test {

// Runs a program found on PATH; its standard output goes to `stdout_path` (or is discarded),
// standard error is discarded. Returns the exit status, or -1 when it did not exit normally.
inline int run_tool(const std::vector<std::string>& argv, const std::string& stdout_path = "") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1,
                                     stdout_path.empty() ? "/dev/null" : stdout_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::vector<std::uint8_t> to_bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Standard Base64 with padding, as the release tooling publishes key and signature files.
inline std::string base64_encode(std::string_view bytes) {
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            group |= static_cast<std::uint8_t>(bytes[i + 2]);
        }
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
    }
    return out;
}

struct KeyPair {
    std::filesystem::path public_key;
    std::filesystem::path secret_key;
};

// A key pair without password, made by `minisign -G -W`.
inline KeyPair make_key_pair(const std::filesystem::path& folder, const std::string& name) {
    KeyPair pair{folder / (name + ".pub"), folder / (name + ".key")};
    if (run_tool({"minisign", "-G", "-W", "-p", pair.public_key.string(), "-s",
                  pair.secret_key.string()}) != 0) {
        throw std::runtime_error("minisign -G failed");
    }
    return pair;
}

enum class SignatureMode { prehashed, legacy };

// Signs `file` with `minisign -S` and returns the text of the signature file.
inline std::string sign_file(const std::filesystem::path& secret_key,
                             const std::filesystem::path& file, const std::string& trusted_comment,
                             SignatureMode mode) {
    const std::filesystem::path signature = file.string() + ".minisig";
    std::vector<std::string> argv = {"minisign", "-S",           "-s", secret_key.string(),
                                     "-m",       file.string(),  "-x", signature.string(),
                                     "-t",       trusted_comment};
    if (mode == SignatureMode::legacy) {
        argv.push_back("-l");
    }
    if (run_tool(argv) != 0) {
        throw std::runtime_error("minisign -S failed");
    }
    std::string text = read_file(signature);
    std::filesystem::remove(signature);
    return text;
}

} // namespace zelvo::test
