#include "config/updater_settings.hpp"
#include "fake_backend.hpp"
#include "platform/window_shell/dialog_plugin.hpp"
#include "platform/window_shell/dialog_service.hpp"
#include "platform/window_shell/process_environment.hpp"
#include "platform/window_shell/updater_plugin.hpp"

#include <gtest/gtest.h>

namespace zelvo::window_shell {
namespace {

using testing::built_in_context;

ShellBuilder program_builder() {
    ShellBuilder builder;
    builder.register_plugin(make_updater_plugin()).register_plugin(make_dialog_plugin());
    return builder;
}

TEST(Application, KeepsTheUpdaterSettingsAndTheDialogServiceAsManagedServices) {
    testing::FakeShell shell;
    const auto application = shell.build(program_builder(), built_in_context());
    ASSERT_TRUE(application) << application.error().text;
    const auto& services = application->handle.app_manager->services;

    const auto updater = services.find<UpdaterConfig>();
    ASSERT_TRUE(updater);
    EXPECT_EQ(updater->endpoints.size(), 1U);
    EXPECT_FALSE(updater->pubkey.empty());
    const auto dialogs = services.find<DialogService>();
    ASSERT_TRUE(dialogs);
    EXPECT_EQ(dialogs->shell().app_manager, application->handle.app_manager);
    const auto environment = services.find<ProcessEnvironment>();
    ASSERT_TRUE(environment);
    EXPECT_FALSE(environment->arguments.empty());
}

TEST(Application, UnreadableUpdaterSettingsAreAConfigurationErrorNamingTheSetting) {
    const std::vector<std::pair<JsonValue, std::string>> cases{
        {JsonValue{{"endpoints", {"http://127.0.0.1/latest.json"}}, {"pubkey", "key"}},
         std::string(insecure_endpoint_text)},
        {JsonValue{{"endpoints", JsonValue::array()}}, ""},
    };
    for (const auto& [value, reader_text] : cases) {
        AppContext context = built_in_context();
        context.settings.plugins["updater"] = value;
        const auto expected_text = read_updater_settings(value);
        ASSERT_FALSE(expected_text);

        testing::FakeShell shell;
        const auto application = shell.build(program_builder(), std::move(context));
        ASSERT_FALSE(application);
        EXPECT_EQ(application.error().kind, ShellErrorKind::configuration);
        EXPECT_NE(application.error().text.find("plugins > updater"), std::string::npos);
        EXPECT_TRUE(application.error().text.ends_with(
            describe_updater_settings_error(expected_text.error())));
        if (!reader_text.empty()) {
            EXPECT_TRUE(application.error().text.ends_with(reader_text));
        }
    }
}

TEST(Application, FinishStartupCallsTheStartupHookOnceWithTheRunningApplication) {
    testing::FakeShell shell;
    int calls = 0;
    ShellBuilder builder = program_builder();
    builder.set_startup_hook([&](const ShellHandle& handle) -> std::expected<void, ShellError> {
        ++calls;
        EXPECT_TRUE(handle.app_manager->services.find<DialogService>());
        return {};
    });
    auto application = shell.build(std::move(builder), built_in_context());
    ASSERT_TRUE(application);

    EXPECT_TRUE(finish_startup(*application));
    EXPECT_TRUE(finish_startup(*application));
    EXPECT_EQ(calls, 1);
}

TEST(Application, AStartupHookErrorComesBackAndNoHookIsNoError) {
    testing::FakeShell shell;
    ShellBuilder builder = program_builder();
    builder.set_startup_hook([](const ShellHandle&) -> std::expected<void, ShellError> {
        return std::unexpected(ShellError{ShellErrorKind::startup_hook, "runtime refused"});
    });
    auto failing = shell.build(std::move(builder), built_in_context());
    ASSERT_TRUE(failing);
    EXPECT_EQ(finish_startup(*failing).error().text, "runtime refused");

    auto without_hook = shell.build(program_builder(), built_in_context());
    ASSERT_TRUE(without_hook);
    EXPECT_TRUE(finish_startup(*without_hook));
}

TEST(Application, ACloneOfTheHandleSharesEveryPart) {
    testing::FakeShell shell;
    auto application = shell.build(program_builder(), built_in_context());
    ASSERT_TRUE(application);
    const long before = application->handle.app_manager.use_count();
    {
        const ShellHandle clone = application->handle;
        EXPECT_EQ(clone.app_manager, application->handle.app_manager);
        EXPECT_EQ(clone.event_loop_state, application->handle.event_loop_state);
        EXPECT_EQ(application->handle.app_manager.use_count(), before + 1);
    }
    EXPECT_EQ(application->handle.app_manager.use_count(), before);
}

} // namespace
} // namespace zelvo::window_shell
