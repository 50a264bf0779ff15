#include "platform/gtk/run_shell.hpp"

#include "platform/gtk/event_loop_proxy.hpp"
#include "platform/gtk/message_dialog.hpp"
#include "platform/gtk/window_host.hpp"
#include "platform/os/exit_process.hpp"
#include "platform/window_shell/application.hpp"
#include "platform/window_shell/failure_report.hpp"

#include <fmt/format.h>
#include <gtk/gtk.h>
#include <thread>

namespace zelvo::gtk {
namespace {

using window_shell::ShellError;
using window_shell::ShellErrorKind;

constexpr std::string_view setup_failure_template = "Failed to setup app: {}";
constexpr std::string_view no_display_text = "cannot open the display";
constexpr int normal_exit_status = 0;

struct ReadyWork {
    window_shell::Application& application;
    GtkWindowHost& windows;
};

// The event loop is running: open the configured windows, prepare the assets, call the startup
// hook. Any failure ends start-up here, inside the loop.
gboolean on_event_loop_ready(gpointer data) {
    auto& work = *static_cast<ReadyWork*>(data);
    const auto& window_list = work.application.handle.app_manager->context.settings.app.window_list;
    for (const auto& definition : window_list) {
        if (!definition.create_at_startup) {
            continue;
        }
        if (auto created = work.windows.create_window(definition); !created) {
            window_shell::fail_startup(
                fmt::format(fmt::runtime(setup_failure_template), created.error()));
        }
    }
    if (auto started = window_shell::finish_startup(work.application); !started) {
        window_shell::fail_startup(
            fmt::format(fmt::runtime(setup_failure_template), started.error().text));
    }
    return G_SOURCE_REMOVE;
}

} // namespace

std::expected<void, ShellError> run_shell(window_shell::ShellBuilder builder, AppContext context) {
    auto state = std::make_shared<window_shell::EventLoopState>();
    window_shell::RuntimeLink link(std::make_shared<GtkEventLoopProxy>(state),
                                   std::this_thread::get_id());
    auto application =
        window_shell::build_application(std::move(builder), std::move(context), link, state);
    if (!application) {
        return std::unexpected(std::move(application.error()));
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        return std::unexpected(ShellError{ShellErrorKind::display, std::string(no_display_text)});
    }
    auto& app = *application->handle.app_manager;
    auto windows = std::make_shared<GtkWindowHost>(app, link, [] { gtk_main_quit(); });
    app.windows = windows;
    app.dialogs = std::make_shared<GtkMessageDialogHost>();

    ReadyWork ready{*application, *windows};
    g_idle_add_full(G_PRIORITY_HIGH, on_event_loop_ready, &ready, nullptr);
    gtk_main();

    state->ended = true;
    windows->destroy_all();
    exit_process(normal_exit_status);
}

} // namespace zelvo::gtk
