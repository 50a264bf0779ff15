// Shows one message dialog the way the update task does, from a worker thread through the GTK
// main thread, and prints the answer the worker received ("answer: true" or "answer: false").
//   dialog_probe [--buttons SET] [--label TEXT]... [--kind KIND] [--title TEXT] [--message TEXT]
// Without options the request keeps the dialog service's defaults.
#include "config/app_context.hpp"
#include "platform/gtk/event_loop_proxy.hpp"
#include "platform/gtk/message_dialog_host.hpp"
#include "platform/gtk/window_host.hpp"
#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/dialog_service.hpp"

#include <cstdio>
#include <cstdlib>
#include <gtk/gtk.h>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace zelvo;
using namespace zelvo::window_shell;

// Maps a --buttons name to a button set. The custom sets take their captions from the --label
// options in the order given, and a caption with no --label behind it becomes an empty string:
// "ok_cancel_custom" with one --label Retry gives Retry and "". An unknown name gives no value,
// which main reports as an error.
std::optional<DialogButtons> buttons_named(std::string_view name,
                                           const std::vector<std::string>& labels) {
    // Bounds check instead of plain indexing, so fewer labels than a set needs is not an error.
    auto label = [&](std::size_t i) { return i < labels.size() ? labels[i] : std::string(); };
    if (name == "ok") {
        return dialog_buttons::Ok{};
    }
    if (name == "ok_cancel") {
        return dialog_buttons::OkCancel{};
    }
    if (name == "yes_no") {
        return dialog_buttons::YesNo{};
    }
    if (name == "yes_no_cancel") {
        return dialog_buttons::YesNoCancel{};
    }
    if (name == "ok_custom") {
        return dialog_buttons::OkCustom{label(0)};
    }
    if (name == "ok_cancel_custom") {
        return dialog_buttons::OkCancelCustom{label(0), label(1)};
    }
    if (name == "yes_no_cancel_custom") {
        return dialog_buttons::YesNoCancelCustom{label(0), label(1), label(2)};
    }
    return std::nullopt;
}

// Only these three spellings are known; any other text, a different capitalisation included, gives
// no value.
std::optional<DialogKind> kind_named(std::string_view name) {
    static const std::map<std::string_view, DialogKind> kinds = {
        {"information", DialogKind::information},
        {"warning", DialogKind::warning},
        {"error", DialogKind::error}};
    const auto found = kinds.find(name);
    return found == kinds.end() ? std::nullopt : std::optional(found->second);
}

// Runs on the GTK main thread as an idle callback. Returning G_SOURCE_REMOVE makes it run once, so
// gtk_main returns and main can join the worker.
gboolean quit_main_loop(gpointer) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

} // namespace

int main(int argc, char** argv) {
    // GTK has to be set up before any GTK object below is made, and gtk_init may take its own
    // options out of argv before the loop reads them.
    gtk_init(&argc, &argv);
    std::map<std::string, std::string> options;
    std::vector<std::string> labels;
    // Arguments are read as name/value pairs, and a trailing name without a value is ignored. A
    // repeated option other than --label keeps its last value, while every --label is kept in
    // order: "--label A --title T --label B" gives the labels A, B.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string_view(argv[i]) == "--label") {
            labels.emplace_back(argv[i + 1]);
        } else {
            options[argv[i]] = argv[i + 1];
        }
    }

    auto state = std::make_shared<EventLoopState>();
    // The link records this thread's id alongside the event loop proxy, which is how a dialog
    // asked for from the worker is passed to this thread's GTK loop.
    const RuntimeLink link(std::make_shared<gtk::GtkEventLoopProxy>(state),
                           std::this_thread::get_id());
    // The built-in context, no plug-ins, and GTK window and message dialog hosts: just enough of a
    // shell for the dialog service to show a dialog from.
    auto app = std::make_shared<AppManager>(
        std::move(build_app_context(CompiledAssets{}).value()),
        std::vector<std::unique_ptr<Plugin>>{}, nullptr, std::string(),
        Backend{.bridge_transport = {},
                .make_window_host =
                    [link](AppManager& manager) {
                        return std::make_shared<gtk::GtkWindowHost>(manager, link, [] {});
                    },
                .dialogs = std::make_shared<gtk::GtkMessageDialogHost>()});
    const DialogService service(ShellHandle{link, app, state});

    // The service fills in its defaults; only the options given overwrite them, and an absent
    // --message gives an empty text.
    MessageDialogRequest request =
        service.message_dialog(options.contains("--message") ? options["--message"] : "");
    if (options.contains("--title")) {
        request.title = options["--title"];
    }
    // A bad --buttons or --kind ends the probe with a failure before any dialog is shown, so a
    // test sees the error on stderr and no "answer:" line.
    if (options.contains("--buttons")) {
        auto buttons = buttons_named(options["--buttons"], labels);
        if (!buttons) {
            std::fprintf(stderr, "unknown button set %s\n", options["--buttons"].c_str());
            return EXIT_FAILURE;
        }
        request.buttons = std::move(*buttons);
    }
    if (options.contains("--kind")) {
        auto kind = kind_named(options["--kind"]);
        if (!kind) {
            std::fprintf(stderr, "unknown kind %s\n", options["--kind"].c_str());
            return EXIT_FAILURE;
        }
        request.kind = *kind;
    }

    // The blocking call waits for the user's answer while the main thread runs gtk_main, so it has
    // to run off that thread. The request is moved out of main's variable, which lives until the
    // join below.
    std::thread worker([&request] {
        const bool answer = show_message_dialog_blocking(std::move(request));
        std::printf("answer: %s\n", answer ? "true" : "false");
        // Flushed before the loop is told to quit, so the answer line reaches a test reading
        // through a pipe.
        std::fflush(stdout);
        // gtk_main_quit is handed to the main thread through g_idle_add, because the worker does
        // not run the loop.
        g_idle_add(quit_main_loop, nullptr);
    });
    // Returns only after quit_main_loop has run, which happens after the answer was printed; the
    // join then waits for the worker to end.
    gtk_main();
    worker.join();
    return EXIT_SUCCESS;
}
