#pragma once

#include "config/app_context.hpp"
#include "platform/window_shell/hooks.hpp"

#include <optional>

namespace zelvo {

// Faults that the test-only build injects, chosen by the environment variable
// ZELVO_INJECT_FAULT: "context-thread" (the context thread cannot start), "context-build" (the
// context build fails), "updater-settings" (the updater's settings are unreadable),
// "stack-overflow-at-start" (the main thread overflows its stack as shell_main begins, before any
// web view exists), "stack-overflow-after-load" (the page-load hook overflows the main thread's
// stack once a page has finished loading). Every other build has no such switch: these do
// nothing there.
#ifdef ZELVO_FAULT_INJECTION
bool context_thread_fault_injected();
std::optional<ContextBuildError> injected_context_build_fault();
void inject_updater_settings_fault(AppContext& context);
void inject_stack_overflow_at_start();
window_shell::PageLoadHook with_page_load_fault(window_shell::PageLoadHook hook);
#else
constexpr bool context_thread_fault_injected() {
    return false;
}
inline std::optional<ContextBuildError> injected_context_build_fault() {
    return std::nullopt;
}
inline void inject_updater_settings_fault(AppContext&) {}
inline void inject_stack_overflow_at_start() {}
inline window_shell::PageLoadHook with_page_load_fault(window_shell::PageLoadHook hook) {
    return hook;
}
#endif

} // namespace zelvo
