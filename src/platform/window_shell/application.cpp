#include "platform/window_shell/application.hpp"

#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/bridge_script.hpp"
#include "platform/window_shell/call_key.hpp"
#include "platform/window_shell/failure_report.hpp"

#include <fmt/format.h>

namespace zelvo::window_shell {
namespace {

constexpr std::string_view configuration_error_template =
    "invalid configuration at plugins > {}: {}";
constexpr std::string_view call_key_error_template = "cannot draw the call key: {}";
constexpr std::string_view prototype_freeze_script = "Object.freeze(Object.prototype)";
constexpr std::string_view setup_failure_template = "Failed to setup app: {}";

std::expected<void, ShellError> set_up_plugins(const ShellHandle& shell) {
    const AppManager& app = ShellInternals::manager(shell);
    const auto& settings = app.context().settings.plugins;
    // A plug-in with no entry in the settings is set up with a default-constructed JsonValue.
    const JsonValue no_settings;
    for (const auto& plugin : app.plugins()) {
        const auto entry = settings.find(std::string(plugin->name()));
        const JsonValue& value = entry == settings.end() ? no_settings : entry->second;
        // The first plug-in that fails stops the loop, and the plug-ins after it are not set up.
        // For example, a plug-in named fs whose setup fails with x gives "invalid configuration at
        // plugins > fs: x".
        if (auto done = plugin->setup(shell, value); !done) {
            return std::unexpected(ShellError{
                ShellErrorKind::configuration,
                fmt::format(configuration_error_template, plugin->name(), done.error())});
        }
    }
    return {};
}

} // namespace

std::vector<PageScript> assemble_page_scripts(std::string_view call_key,
                                              std::string_view bridge_transport,
                                              const std::vector<std::unique_ptr<Plugin>>& plugins,
                                              const AppContext& context) {
    std::vector<PageScript> scripts;
    // The bridge comes first in the list, so it is in place before the freeze and the plug-in
    // scripts.
    scripts.push_back({make_bridge_script(call_key, bridge_transport), ScriptFrames::all});
    if (context.settings.app.security.prototype_freeze) {
        scripts.push_back({std::string(prototype_freeze_script), ScriptFrames::all});
    }
    for (const auto& plugin : plugins) {
        // Only plug-ins that return a script add one, and each keeps the frames it asks for.
        if (auto script = plugin->page_script()) {
            scripts.push_back({wrap_plugin_script(script->source), script->frames});
        }
    }
    if (context.global_scripts) {
        // Global scripts run only in the top-level document.
        for (const auto script : *context.global_scripts) {
            scripts.push_back({std::string(script), ScriptFrames::top_only});
        }
    }
    return scripts;
}

std::expected<Application, ShellError> build_application(ShellBuilder builder, AppContext context,
                                                         RuntimeLink runtime_link,
                                                         std::shared_ptr<EventLoopState> state,
                                                         Backend backend) {
    // If the key cannot be drawn, the build ends before the builder's parts are taken apart.
    auto call_key = draw_call_key();
    if (!call_key) {
        return std::unexpected(
            ShellError{ShellErrorKind::random_source,
                       fmt::format(call_key_error_template, describe_io_error(call_key.error()))});
    }
    ShellParts parts = std::move(builder).into_parts();
    auto app = std::make_shared<AppManager>(std::move(context), std::move(parts.plugins),
                                            std::move(parts.page_load_hook), std::move(*call_key),
                                            std::move(backend));

    // The handle shares the manager. Plug-in setup needs the whole handle, so the manager must
    // exist before set_up_plugins runs.
    Application application{{std::move(runtime_link), app, std::move(state)},
                            std::move(parts.startup_hook)};
    if (auto done = set_up_plugins(application.handle); !done) {
        return std::unexpected(done.error());
    }
    // Page scripts are gathered only after every plug-in setup has succeeded, because each
    // plug-in's page_script is read here.
    app->set_page_scripts(assemble_page_scripts(app->call_key(), app->bridge_transport(),
                                                app->plugins(), app->context()));
    return application;
}

std::expected<void, ShellError> open_configured_windows(const Application& application) {
    const AppManager& app = ShellInternals::manager(application.handle);
    for (const auto& definition : app.context().settings.app.window_list) {
        if (!definition.create_at_startup) {
            continue;
        }
        // The first failure ends the loop; windows already created are not closed here.
        if (auto created = app.windows().create_window(definition); !created) {
            return created;
        }
    }
    return {};
}

std::expected<void, ShellError> finish_startup(Application& application) {
    // The assets are prepared before the startup hook runs, so the hook sees them ready.
    ShellInternals::manager(application.handle).context().assets->prepare_assets();
    // std::exchange leaves a null hook behind, so a second call to finish_startup does not run the
    // hook again.
    StartupHook hook = std::exchange(application.startup_hook, nullptr);
    if (!hook) {
        return {};
    }
    return hook(application.handle);
}

void start_application(Application& application) {
    if (auto opened = open_configured_windows(application); !opened) {
        // For example, an error text x gives "Failed to setup app: x".
        fail_startup(fmt::format(setup_failure_template, opened.error().text));
    }
    if (auto started = finish_startup(application); !started) {
        fail_startup(fmt::format(setup_failure_template, started.error().text));
    }
}

} // namespace zelvo::window_shell
