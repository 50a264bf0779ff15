#pragma once

#include "config/app_context.hpp"

#include <optional>

namespace zelvo {

// Start-up faults that the test-only build injects, chosen by the environment variable
// ZELVO_INJECT_FAULT: "context-thread" (the context thread cannot start), "context-build" (the
// context build fails), "updater-settings" (the updater's settings are unreadable). Every other
// build has no such switch: these do nothing there.
#ifdef ZELVO_FAULT_INJECTION
bool context_thread_fault_injected();
std::optional<ContextBuildError> injected_context_build_fault();
void inject_updater_settings_fault(AppContext& context);
#else
constexpr bool context_thread_fault_injected() {
    return false;
}
inline std::optional<ContextBuildError> injected_context_build_fault() {
    return std::nullopt;
}
inline void inject_updater_settings_fault(AppContext&) {}
#endif

} // namespace zelvo
