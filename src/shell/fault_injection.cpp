#include "shell/fault_injection.hpp"

#ifdef ZELVO_FAULT_INJECTION

#include "platform/window_shell/updater_plugin.hpp"

#include <cstdlib>
#include <string_view>

namespace zelvo {
namespace {

constexpr const char* fault_variable = "ZELVO_INJECT_FAULT";
constexpr std::string_view injected_build_failure = "injected context build failure";
constexpr std::string_view insecure_endpoint =
    "http://127.0.0.1:47811/storage/v1/object/public/desktop-releases/latest-{{target}}.json";

bool fault_is(std::string_view name) {
    const char* value = std::getenv(fault_variable);
    return value != nullptr && name == value;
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
    context.settings.plugins[std::string(window_shell::updater_plugin_name)]["endpoints"] =
        JsonValue::array({insecure_endpoint});
}

} // namespace zelvo

#endif
