/*
 * Builds an Application through test::FakeShell with the updater and dialog plugins and checks
 * what the result holds: the managed services, configuration errors for bad updater settings, the
 * startup hook, the handle's shared parts and accessors, the backend hosts, and the order in which
 * startup windows open. ShellInternals gives the tests access to the manager and event-loop state
 * behind a handle. Each test builds from a fresh builder, since build takes the builder by value.
 */
#include "config/package_details.hpp"
#include "config/updater_settings.hpp"
#include "config/window_definition.hpp"
#include "fake_backend.hpp"
#include "platform/window_shell/dialog_plugin.hpp"
#include "platform/window_shell/dialog_service.hpp"
#include "platform/window_shell/process_environment.hpp"
#include "platform/window_shell/updater_plugin.hpp"

#include <gtest/gtest.h>

namespace zelvo::window_shell {
namespace {

using test::built_in_context;

ShellBuilder program_builder() {
    ShellBuilder builder;
    // register_plugin returns the builder, so the two registrations chain; updater is registered
    // before dialog.
    builder.register_plugin(make_updater_plugin()).register_plugin(make_dialog_plugin());
    return builder;
}

TEST(Application, KeepsTheUpdaterSettingsAndTheDialogServiceAsManagedServices) {
    test::FakeShell shell;
    const auto application = shell.build(program_builder(), built_in_context());
    ASSERT_TRUE(application) << application.error().text;
    // The manager's service registry is read directly to see which services the build registered.
    const auto& services = ShellInternals::manager(application->handle).services();

    const auto updater = services.find<UpdaterConfig>();
    ASSERT_TRUE(updater);
    // The built-in context's updater settings must yield one endpoint and a non-empty key.
    EXPECT_EQ(updater->endpoints.size(), 1U);
    EXPECT_FALSE(updater->pubkey.empty());
    const auto dialogs = services.find<DialogService>();
    ASSERT_TRUE(dialogs);
    // The dialog service's handle must lead to the very same manager as the application's,
    // compared by shared pointer.
    EXPECT_EQ(ShellInternals::shared_manager(dialogs->shell()),
              ShellInternals::shared_manager(application->handle));
    const auto environment = services.find<ProcessEnvironment>();
    ASSERT_TRUE(environment);
    EXPECT_FALSE(environment->arguments.empty());
}

TEST(Application, UnreadableUpdaterSettingsAreAConfigurationErrorNamingTheSetting) {
    // The first case is a plain-http loopback endpoint, which the reader refuses with
    // insecure_endpoint_text; the second is an empty endpoint list, whose reader text is left
    // unchecked by an empty string.
    const std::vector<std::pair<JsonValue, std::string>> cases{
        {JsonValue{{"endpoints", {"http://127.0.0.1/latest.json"}}, {"pubkey", "key"}},
         std::string(insecure_endpoint_text)},
        {JsonValue{{"endpoints", JsonValue::array()}}, ""},
    };
    for (const auto& [value, reader_text] : cases) {
        AppContext context = built_in_context();
        context.settings.plugins["updater"] = value;
        // The expected wording comes from calling the reader directly, and the assertion confirms
        // that each case really is unreadable.
        const auto expected_text = read_updater_settings(value);
        ASSERT_FALSE(expected_text);

        test::FakeShell shell;
        const auto application = shell.build(program_builder(), std::move(context));
        ASSERT_FALSE(application);
        EXPECT_EQ(application.error().kind, ShellErrorKind::configuration);
        // The error must name the setting's path and end with the reader's own description of the
        // problem.
        EXPECT_NE(application.error().text.find("plugins > updater"), std::string::npos);
        EXPECT_TRUE(application.error().text.ends_with(
            describe_updater_settings_error(expected_text.error())));
        // An empty reader_text skips the exact-suffix check.
        if (!reader_text.empty()) {
            EXPECT_TRUE(application.error().text.ends_with(reader_text));
        }
    }
}

TEST(Application, FinishStartupCallsTheStartupHookOnceWithTheRunningApplication) {
    test::FakeShell shell;
    int calls = 0;
    ShellBuilder builder = program_builder();
    builder.set_startup_hook([&](const ShellHandle& handle) -> std::expected<void, ShellError> {
        ++calls;
        // By the time the hook runs, the dialog plugin's service can already be found through the
        // handle.
        EXPECT_TRUE(handle.find_service<DialogService>());
        return {};
    });
    auto application = shell.build(std::move(builder), built_in_context());
    ASSERT_TRUE(application);

    EXPECT_TRUE(finish_startup(*application));
    EXPECT_TRUE(finish_startup(*application));
    // The second finish_startup also succeeds but does not rerun the hook, so the count stays at
    // one.
    EXPECT_EQ(calls, 1);
}

TEST(Application, AStartupHookErrorComesBackAndNoHookIsNoError) {
    test::FakeShell shell;
    ShellBuilder builder = program_builder();
    builder.set_startup_hook([](const ShellHandle&) -> std::expected<void, ShellError> {
        return std::unexpected(ShellError{ShellErrorKind::startup_hook, "runtime refused"});
    });
    auto failing = shell.build(std::move(builder), built_in_context());
    ASSERT_TRUE(failing);
    // The hook's error comes back from finish_startup with its text unchanged.
    EXPECT_EQ(finish_startup(*failing).error().text, "runtime refused");

    auto without_hook = shell.build(program_builder(), built_in_context());
    ASSERT_TRUE(without_hook);
    EXPECT_TRUE(finish_startup(*without_hook));
}

TEST(Application, ACloneOfTheHandleSharesEveryPart) {
    test::FakeShell shell;
    auto application = shell.build(program_builder(), built_in_context());
    ASSERT_TRUE(application);
    const auto& manager = ShellInternals::shared_manager(application->handle);
    // The count is taken first so the test holds whatever other owners exist; only the clone's
    // effect is compared.
    const long before = manager.use_count();
    {
        // Copying the handle shares the manager and the event-loop state instead of duplicating
        // them, adding exactly one owner that goes away with the clone.
        const ShellHandle clone = application->handle;
        EXPECT_EQ(ShellInternals::shared_manager(clone), manager);
        EXPECT_EQ(ShellInternals::event_loop_state(clone),
                  ShellInternals::event_loop_state(application->handle));
        EXPECT_EQ(manager.use_count(), before + 1);
    }
    EXPECT_EQ(manager.use_count(), before);
}

TEST(Application, TheHandleShowsThePackageDetailsTheArgumentsAndTheMainThread) {
    test::FakeShell shell;
    const auto application = shell.build(program_builder(), built_in_context());
    ASSERT_TRUE(application);
    const ShellHandle& handle = application->handle;

    EXPECT_EQ(handle.package_details(), build_package_details().value());
    EXPECT_EQ(handle.process_arguments(), current_process_environment().arguments);
    EXPECT_TRUE(handle.on_main_thread());
    int ran = 0;
    // The closure is queued on the fake loop and runs only when run_pending drains it, which
    // returns the number run.
    ASSERT_TRUE(handle.post_to_main_thread([&] { ++ran; }));
    EXPECT_EQ(shell.loop->run_pending(), 1U);
    EXPECT_EQ(ran, 1);
}

TEST(Application, TheBackendsHostsAreTheApplicationsFromTheStart) {
    test::FakeShell shell;
    const auto application = shell.build(program_builder(), built_in_context());
    ASSERT_TRUE(application);
    const AppManager& app = ShellInternals::manager(application->handle);

    // The manager uses the fake backend's window host itself, compared by address, and the same
    // dialog host pointer.
    EXPECT_EQ(&app.windows(), shell.windows.get());
    EXPECT_EQ(app.dialogs(), shell.dialogs);
}

// One startup-window scenario: the windows to configure, the labels the fake window host refuses,
// the labels expected to be created in order, and the expected error text or nullopt for success.
struct WindowListCase {
    std::vector<std::pair<std::string, bool>> windows; // label, created at start-up
    std::set<std::string> refused;
    std::vector<std::string> created;
    std::optional<std::string> error;
};

TEST(Application, OpensTheStartupWindowsInTheirOrderAndStopsAtTheFirstFailure) {
    // The second case shows a window not flagged for start-up is skipped without disturbing the
    // order; the third shows a refused window ends creation, so "third" is never tried while
    // "main" stays created.
    const std::vector<WindowListCase> cases = {
        {{{"main", true}}, {}, {"main"}, std::nullopt},
        {{{"main", true}, {"later", false}, {"side", true}}, {}, {"main", "side"}, std::nullopt},
        {{{"main", true}, {"side", true}, {"third", true}},
         {"side"},
         {"main"},
         "cannot create side"},
    };
    for (const WindowListCase& c : cases) {
        AppContext context = built_in_context();
        // The built-in first definition serves as a template, so each window keeps otherwise valid
        // settings and only its label and start-up flag change.
        const WindowDefinition first = context.settings.app.window_list.front();
        context.settings.app.window_list.clear();
        for (const auto& [label, at_startup] : c.windows) {
            WindowDefinition definition = first;
            definition.label = label;
            definition.create_at_startup = at_startup;
            context.settings.app.window_list.push_back(std::move(definition));
        }
        test::FakeShell shell;
        // The refusals are set before build so they apply to every window the application opens.
        shell.windows->refused = c.refused;
        const auto application = shell.build(program_builder(), std::move(context));
        ASSERT_TRUE(application);

        const auto opened = open_configured_windows(*application);

        EXPECT_EQ(shell.windows->created, c.created);
        if (c.error) {
            ASSERT_FALSE(opened);
            EXPECT_EQ(opened.error().kind, ShellErrorKind::window_creation);
            EXPECT_EQ(opened.error().text, *c.error);
        } else {
            EXPECT_TRUE(opened);
        }
    }
}

} // namespace
} // namespace zelvo::window_shell
