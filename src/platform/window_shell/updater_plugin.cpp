/*
 * Plug-in named "updater" whose set-up reads its settings entry and stores the resulting
 * UpdaterConfig in the managed services. It answers no commands and brings no page script.
 */
#include "platform/window_shell/updater_plugin.hpp"

#include "config/updater_settings.hpp"
#include "platform/window_shell/app_manager.hpp"

namespace zelvo::window_shell {
namespace {

class UpdaterPlugin final : public Plugin {
public:
    std::string_view name() const override { return updater_plugin_name; }

    std::expected<void, std::string> setup(const ShellHandle& shell,
                                           const JsonValue& settings) override {
        auto config = read_updater_settings(settings);
        if (!config) {
            // The settings error is turned into the plug-in's own text, which the setup contract
            // returns.
            return std::unexpected(describe_updater_settings_error(config.error()));
        }
        // The result of manage is ignored: if an UpdaterConfig is already managed, this one is
        // dropped and set-up still succeeds.
        ShellInternals::manager(shell).services().manage(
            std::make_shared<UpdaterConfig>(std::move(*config)));
        return {};
    }
};

} // namespace

std::unique_ptr<Plugin> make_updater_plugin() {
    return std::make_unique<UpdaterPlugin>();
}

} // namespace zelvo::window_shell
