/*
 * Starts detached Win32 threads that run a std::function moved to the heap, and the new thread
 * takes ownership of it.
 */
#include "platform/win32/thread_spawn.hpp"

#include "platform/win32/os_error_text.hpp"
#include "platform/win32/windows_headers.hpp"

#include <memory>

namespace zelvo::win32 {
namespace {

// The unique_ptr frees the function once the body returns, and every thread exits with code 0.
DWORD WINAPI run_thread_body(void* parameter) {
    const std::unique_ptr<std::function<void()>> body(
        static_cast<std::function<void()>*>(parameter));
    (*body)();
    return 0;
}

} // namespace

std::string describe_thread_spawn_error(const ThreadSpawnError& error) {
    return describe_os_error(static_cast<int>(error.os_error.code));
}

std::expected<void, ThreadSpawnError> spawn_detached_thread(std::function<void()> body) {
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    HANDLE thread = CreateThread(nullptr, 0, run_thread_body, owned.get(), 0, nullptr);
    if (thread == nullptr) {
        return std::unexpected(ThreadSpawnError{.os_error = last_system_error()});
    }
    // Ownership passes to the thread only after CreateThread succeeds; on failure `owned` still
    // frees the body. Closing the handle does not stop the thread.
    owned.release();
    CloseHandle(thread);
    return {};
}

} // namespace zelvo::win32
