#include "platform/window_shell/run_shell.hpp"

#include "platform/gtk/event_loop_proxy.hpp"
#include "platform/gtk/message_dialog_host.hpp"
#include "platform/gtk/page_transport.hpp"
#include "platform/gtk/window_host.hpp"
#include "platform/os/exit_process.hpp"
#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/application.hpp"

#include <gtk/gtk.h>
#include <thread>

namespace zelvo::window_shell {
namespace {

constexpr std::string_view no_display_text = "cannot open the display";
constexpr int normal_exit_status = 0;

// The event loop is running: open the configured windows, prepare the assets, call the startup
// hook. Any failure ends start-up here, inside the loop.
gboolean on_event_loop_ready(gpointer data) {
    start_application(*static_cast<Application*>(data));
    return G_SOURCE_REMOVE;
}

// GtkBuilder looks up a class that is not registered yet by its name through the dynamic linker,
// which makes the lookup wait while another thread loads a library: the update task loads its
// HTTP client's libraries, some 20 ms of work, just as the window appears. The tooltip window that
// GTK builds when the pointer first enters the window names these classes.
void register_template_classes() {
    g_type_ensure(GTK_TYPE_IMAGE);
    g_type_ensure(GTK_TYPE_LABEL);
}

Backend gtk_backend(const RuntimeLink& link) {
    return Backend{
        .bridge_transport = gtk::webkit_bridge_transport(),
        .make_window_host =
            [link](AppManager& app) {
                return std::make_shared<gtk::GtkWindowHost>(app, link, [] { gtk_main_quit(); });
            },
        .dialogs = std::make_shared<gtk::GtkMessageDialogHost>(),
    };
}

} // namespace

std::expected<void, ShellError> run_shell(ShellBuilder builder, AppContext context) {
    auto state = std::make_shared<EventLoopState>();
    RuntimeLink link(std::make_shared<gtk::GtkEventLoopProxy>(state), std::this_thread::get_id());
    auto application =
        build_application(std::move(builder), std::move(context), link, state, gtk_backend(link));
    if (!application) {
        return std::unexpected(std::move(application.error()));
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        return std::unexpected(ShellError{ShellErrorKind::display, std::string(no_display_text)});
    }

    register_template_classes();

    g_idle_add_full(G_PRIORITY_HIGH, on_event_loop_ready, &*application, nullptr);
    gtk_main();

    state->ended = true;
    ShellInternals::manager(application->handle).windows().destroy_all();
    exit_process(normal_exit_status);
}

} // namespace zelvo::window_shell
