/*
 * Runs start-up in a fixed order: the at-start fault, then the shell builder with both plugins and
 * both hooks, then the context built on its own thread and joined, then the updater-settings
 * fault, and last the shell, which takes the builder and the context. Each failure before the
 * shell runs ends the process.
 */
#include "shell/shell_main.hpp"

#include "config/compiled_assets.hpp"
#include "platform/os/exit_process.hpp"
#include "platform/window_shell/dialog_plugin.hpp"
#include "platform/window_shell/failure_report.hpp"
#include "platform/window_shell/run_shell.hpp"
#include "platform/window_shell/updater_plugin.hpp"
#include "shell/context_thread.hpp"
#include "shell/fault_injection.hpp"
#include "shell/page_marker.hpp"
#include "shell/startup_hook.hpp"

#include <cstdio>
#include <fmt/format.h>

namespace zelvo {
namespace {

constexpr std::string_view thread_start_failure = "unable to create thread with 8MiB stack";
constexpr std::string_view run_failure = "error while running the ZELVO desktop shell";
// Written after the context thread's own report (54 characters and a line break).
constexpr std::string_view context_failure_line =
    "the generated application context failed to be created\n";
using PageLoadFunction =
    std::function<void(const window_shell::Webview&, const window_shell::PageLoadInfo&)>;

} // namespace

void shell_main() {
    inject_stack_overflow_at_start();
    window_shell::ShellBuilder builder;
    builder.register_plugin(window_shell::make_updater_plugin())
        .register_plugin(window_shell::make_dialog_plugin())
        .set_page_load_hook(
            with_page_load_fault(std::make_shared<const PageLoadFunction>(install_page_marker)))
        .set_startup_hook(start_update_task);
    CompiledAssets assets;

    auto thread = start_context_thread(std::move(assets));
    if (!thread) {
        window_shell::fail_startup(
            fmt::format("{}: {}", thread_start_failure, describe_io_error(thread.error())));
    }
    auto context = std::move(*thread).join();
    if (!context) {
        std::fputs(context_failure_line.data(), stderr);
        exit_process(window_shell::startup_failure_status);
    }
    // Applied to the finished context just before it moves into the shell, so the shell sees the
    // injected endpoints.
    inject_updater_settings_fault(*context);

    auto ran = window_shell::run_shell(std::move(builder), std::move(*context));
    if (!ran) {
        window_shell::fail_startup(fmt::format("{}: {}", run_failure, ran.error().text));
    }
}

} // namespace zelvo
