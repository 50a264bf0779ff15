#pragma once

#include "config/app_context.hpp"
#include "config/compiled_assets.hpp"
#include "platform/os/io_error.hpp"

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>

namespace zelvo {

// The thread that builds the application context: its name in failure reports, the shorter name
// the OS gets (Linux allows 15 bytes), and its stack size.
inline constexpr std::string_view context_thread_name = "builds the generated app context";
inline constexpr const char* context_thread_os_name = "app-context";
inline constexpr std::size_t context_thread_stack_size = 8388608;

struct ContextThreadState;

// A started context thread; join it exactly once.
class ContextThread {
public:
    explicit ContextThread(std::unique_ptr<ContextThreadState> state);
    ContextThread(ContextThread&&) noexcept;
    ~ContextThread();

    // Waits for the thread: the context, or nothing when the body failed (it has written its
    // own failure report then).
    std::optional<AppContext> join() &&;

private:
    std::unique_ptr<ContextThreadState> state_;
};

// Starts the thread with `build_app_context` applied to the assets as its body.
std::expected<ContextThread, IoError> start_context_thread(CompiledAssets assets);

} // namespace zelvo
