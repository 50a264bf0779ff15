/*
 * Defines the dialog plug-in. Its setup registers a DialogService, built from the shell handle,
 * among the application manager's services. Its page script replaces the page's alert and confirm
 * with bridge calls. That script reads window.__ZELVO_INTERNALS__.invoke as soon as it starts, so
 * the bridge script must already have run in the frame.
 */
#include "platform/window_shell/dialog_plugin.hpp"

#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/dialog_service.hpp"

namespace zelvo::window_shell {
namespace {

// alert sends its text and returns at once; confirm resolves to the command's answer. prompt is
// left alone.
constexpr std::string_view dialog_page_script =
    "var invoke = window.__ZELVO_INTERNALS__.invoke;"
    " window.alert = function (message) {"
    " invoke('plugin:dialog|message', { message: String(message) }); };"
    " window.confirm = async function (message) {"
    " return await invoke('plugin:dialog|confirm', { message: String(message) }); };";

class DialogPlugin final : public Plugin {
public:
    std::string_view name() const override { return dialog_plugin_name; }

    // The plug-in configuration is ignored, and setup always succeeds.
    std::expected<void, std::string> setup(const ShellHandle& shell, const JsonValue&) override {
        ShellInternals::manager(shell).services().manage(std::make_shared<DialogService>(shell));
        return {};
    }

    // The script is injected into top-level frames only, so alert and confirm inside subframes
    // stay the browser's own.
    std::optional<PageScript> page_script() const override {
        return PageScript{std::string(dialog_page_script), ScriptFrames::top_only};
    }
};

} // namespace

std::unique_ptr<Plugin> make_dialog_plugin() {
    return std::make_unique<DialogPlugin>();
}

} // namespace zelvo::window_shell
