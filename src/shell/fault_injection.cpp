/*
 * Chooses at most one injected fault per run by comparing the ZELVO_INJECT_FAULT environment
 * variable with a fixed name, and only in builds that define ZELVO_FAULT_INJECTION. Each entry
 * point checks its own name on every call, so the variable is read afresh each time. Both stack
 * faults use one recursion that does not come back, and the after-load fault wraps the given hook
 * instead of replacing it.
 */
#include "shell/fault_injection.hpp"

#ifdef ZELVO_FAULT_INJECTION

#include "platform/window_shell/updater_plugin.hpp"

#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

namespace zelvo {
namespace {

constexpr const char* fault_variable = "ZELVO_INJECT_FAULT";
constexpr std::string_view injected_build_failure = "injected context build failure";
constexpr std::size_t overflow_frame_size = 256;
constexpr std::string_view insecure_endpoint =
    "http://127.0.0.1:27811/storage/v1/object/public/desktop-releases/latest-{{target}}.json";

bool fault_is(std::string_view name) {
    // Only an exact match selects a fault: an unset variable or any other text, a prefix included,
    // selects nothing.
    const char* value = std::getenv(fault_variable);
    return value != nullptr && name == value;
}

// Recurses until the stack runs out; the volatile frame keeps every call and its stack space.
[[gnu::noinline]] std::size_t overflow_stack(std::size_t depth) {
    volatile char frame[overflow_frame_size];
    frame[0] = static_cast<char>(depth);
    if (depth == std::numeric_limits<std::size_t>::max()) {
        return 0;
    }
    // frame[0] is read after the recursive call returns, so the call cannot become a tail call and
    // each level keeps its own frame until the stack runs out.
    return overflow_stack(depth + 1) + static_cast<std::size_t>(frame[0]);
}

} // namespace

bool context_thread_fault_injected() {
    return fault_is("context-thread");
}

std::optional<ContextBuildError> injected_context_build_fault() {
    if (!fault_is("context-build")) {
        return std::nullopt;
    }
    return ContextBuildError{std::string(injected_build_failure)};
}

void inject_updater_settings_fault(AppContext& context) {
    if (!fault_is("updater-settings")) {
        return;
    }
    // Overwrites whatever endpoints the updater plugin's settings held with a one-element array
    // holding the fixed endpoint.
    context.settings.plugins[std::string(window_shell::updater_plugin_name)]["endpoints"] =
        JsonValue::array({insecure_endpoint});
}

void inject_stack_overflow_at_start() {
    if (fault_is("stack-overflow-at-start")) {
        overflow_stack(0);
    }
}

window_shell::PageLoadHook with_page_load_fault(window_shell::PageLoadHook hook) {
    if (!fault_is("stack-overflow-after-load")) {
        return hook;
    }
    // The shared hook is captured by value, so the original stays alive inside the wrapper and
    // still runs first on every event.
    return std::make_shared<window_shell::PageLoadHook::element_type>(
        [hook](const window_shell::Webview& webview, const window_shell::PageLoadInfo& info) {
            (*hook)(webview, info);
            if (info.phase == window_shell::PageLoadPhase::finished) {
                overflow_stack(0);
            }
        });
}

} // namespace zelvo

#endif
