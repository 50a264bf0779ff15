// Preloaded into the shell by the e2e tests: writes a line for each call into the dynamic linker's
// dlopen and dlsym to the file that ZELVO_LOADER_PROBE_LOG names, with the calling process and
// thread, whether it is that process's main thread, when the call began and ended
// (CLOCK_MONOTONIC, nanoseconds) and the name asked for. The web engine's processes inherit the
// preload and write to the same file. The dynamic linker serves the calls of one process one at a
// time.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace {

constexpr const char* log_variable = "ZELVO_LOADER_PROBE_LOG";
constexpr const char* glibc_version = "GLIBC_2.34";

using OpenFunction = void* (*)(const char*, int);
using SymbolFunction = void* (*)(void*, const char*);

long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void record(const char* call, long long begun, long long ended, const char* name) {
    static std::mutex writing;
    static FILE* const log = [] {
        const char* path = std::getenv(log_variable);
        return path == nullptr ? nullptr : std::fopen(path, "a");
    }();
    if (log == nullptr) {
        return;
    }
    const std::lock_guard lock(writing);
    std::fprintf(log, "%d %d %d %s %lld %lld %s\n", getpid(), gettid(),
                 gettid() == getpid() ? 1 : 0, call, begun, ended, name == nullptr ? "-" : name);
    std::fflush(log);
}

// Runs one call into the dynamic linker and records it.
template <typename Call> void* recorded(const char* call, const char* name, Call&& run) {
    const long long begun = monotonic_ns();
    void* result = run();
    record(call, begun, monotonic_ns(), name);
    return result;
}

} // namespace

extern "C" void* dlopen(const char* file, int mode) {
    static const auto real =
        reinterpret_cast<OpenFunction>(dlvsym(RTLD_NEXT, "dlopen", glibc_version));
    return recorded("dlopen", file, [&] { return real(file, mode); });
}

extern "C" void* dlsym(void* handle, const char* name) {
    static const auto real =
        reinterpret_cast<SymbolFunction>(dlvsym(RTLD_NEXT, "dlsym", glibc_version));
    return recorded("dlsym", name, [&] { return real(handle, name); });
}
