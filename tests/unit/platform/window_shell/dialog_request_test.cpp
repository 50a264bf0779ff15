/*
 * Checks how DialogService builds message dialog requests and how convert_dialog_request turns
 * them into the NativeDialogDescription a backend shows. It also covers the free helpers
 * find_dialog_service, ok_label and dialog_answer. Each test starts from shell_without_loop, a
 * handle whose event loop is a FakeMainThread on its own thread and whose manager has a
 * ScriptedDialogs host with nothing scripted. Conversion tests build requests with designated
 * initializers, move them into the conversion and compare fields. The table tests check one row
 * per case and print that row when it fails.
 */
#include "config/app_context.hpp"
#include "fake_main_thread.hpp"
#include "platform/window_shell/dialog_message_text.hpp"
#include "platform/window_shell/dialog_service.hpp"

#include <gtest/gtest.h>

namespace zelvo::window_shell {
namespace {

namespace buttons = dialog_buttons;

// The RuntimeLink names the fake thread's id, so the test thread is never the shell's main thread.
// With an empty answer list, any dialog started through this handle is recorded but never
// answered.
ShellHandle shell_without_loop() {
    auto state = std::make_shared<EventLoopState>();
    auto loop = std::make_shared<test::FakeMainThread>(state);
    auto app = test::manager_with_dialogs(
        std::make_shared<test::ScriptedDialogs>(std::vector<test::ScriptedDialogs::Answer>{}));
    return ShellHandle{RuntimeLink(loop, loop->id()), app, state};
}

TEST(DialogRequest, AMessageGetsTheServiceDefaults) {
    const ShellHandle shell = shell_without_loop();
    const DialogService service(shell);
    const auto& manager = ShellInternals::shared_manager(shell);
    // manager is a reference to the handle's own shared pointer, so use_count counts every owner,
    // including any copy the request takes.
    const long references_before = manager.use_count();

    const MessageDialogRequest request = service.message_dialog("Plain message");

    EXPECT_EQ(ShellInternals::shared_manager(request.shell_handle), manager);
    EXPECT_EQ(ShellInternals::event_loop_state(request.shell_handle),
              ShellInternals::event_loop_state(shell));
    EXPECT_EQ(manager.use_count(), references_before + 1)
        << "the request holds a clone of the service's handle";
    // The defaults checked here are the title Zelvo, an Ok button alone, no parent window and the
    // information kind.
    EXPECT_EQ(request.title, "Zelvo");
    EXPECT_EQ(request.message, "Plain message");
    EXPECT_TRUE(std::holds_alternative<buttons::Ok>(request.buttons));
    EXPECT_FALSE(request.parent_window);
    EXPECT_EQ(request.kind, DialogKind::information);
}

TEST(DialogRequest, FindDialogServiceLooksAmongTheManagedServices) {
    const ShellHandle shell = shell_without_loop();
    // Nothing is managed yet, so the lookup gives null; after manage it returns the very pointer
    // that was registered.
    EXPECT_EQ(find_dialog_service(shell), nullptr);
    auto service = std::make_shared<DialogService>(shell);
    ShellInternals::manager(shell).services().manage(service);
    EXPECT_EQ(find_dialog_service(shell), service);
}

TEST(DialogRequest, ConversionCopiesEveryFieldTheBackendShows) {
    // Only the addresses of these locals matter: the test checks that the owner carries both
    // through unchanged.
    int owner_window = 0;
    int owner_display = 0;
    MessageDialogRequest request{
        .shell_handle = shell_without_loop(),
        .title = "Careful",
        .message = "Disk almost full",
        .buttons = buttons::OkCancelCustom{"Clean up", "Later"},
        .parent_window = ParentWindow{&owner_window, &owner_display},
        .kind = DialogKind::warning,
    };

    const NativeDialogDescription description = convert_dialog_request(std::move(request));

    EXPECT_EQ(description.title, "Careful");
    EXPECT_EQ(description.message, "Disk almost full");
    EXPECT_EQ(description.level, DialogKind::warning);
    const auto* set = std::get_if<buttons::OkCancelCustom>(&description.buttons);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->ok_label, "Clean up");
    EXPECT_EQ(set->cancel_label, "Later");
    ASSERT_TRUE(description.owner);
    EXPECT_EQ(description.owner->window, &owner_window);
    EXPECT_EQ(description.owner->display, &owner_display);
}

TEST(DialogRequest, ConversionShortensALongMessageAndNothingElse) {
    // The title and the button label are twice the limit and the message is far above it, yet only
    // the message is cut. It must equal what dialog_message_text gives for the same text and keep
    // its opening words.
    const std::string long_title(2 * dialog_message_limit, 't');
    MessageDialogRequest request{
        .shell_handle = shell_without_loop(),
        .title = long_title,
        .message = "Update failed to install: " + std::string(900'000, 'a'),
        .buttons = buttons::OkCustom{std::string(2 * dialog_message_limit, 'b')},
        .parent_window = std::nullopt,
        .kind = DialogKind::information,
    };

    const NativeDialogDescription description = convert_dialog_request(std::move(request));

    EXPECT_EQ(description.message,
              dialog_message_text("Update failed to install: " + std::string(900'000, 'a')));
    EXPECT_LE(description.message.size(), dialog_message_limit);
    EXPECT_TRUE(description.message.starts_with("Update failed to install: aaa"));
    EXPECT_EQ(description.title, long_title);
    const auto* set = std::get_if<buttons::OkCustom>(&description.buttons);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->ok_label.size(), 2 * dialog_message_limit);
}

TEST(DialogRequest, WithoutParentWindowTheDialogHasNoOwner) {
    // buttons and kind are left out, so they keep their member defaults; only the empty
    // parent_window matters here.
    MessageDialogRequest request{.shell_handle = shell_without_loop(),
                                 .title = "Careful",
                                 .message = "Disk almost full",
                                 .parent_window = std::nullopt};
    EXPECT_FALSE(convert_dialog_request(std::move(request)).owner);
}

TEST(DialogKind, HasItsFixedByteValues) {
    // Pins the numeric value of each kind, so reordering the enumerators fails this test.
    EXPECT_EQ(static_cast<int>(DialogKind::information), 0);
    EXPECT_EQ(static_cast<int>(DialogKind::warning), 1);
    EXPECT_EQ(static_cast<int>(DialogKind::error), 2);
}

TEST(OkLabel, IsTheAgreeingLabelOfTheCustomSets) {
    // The four built-in sets carry no label and give nullopt; each custom set gives its first
    // label.
    const std::vector<std::pair<DialogButtons, std::optional<std::string>>> cases{
        {buttons::Ok{}, std::nullopt},
        {buttons::OkCancel{}, std::nullopt},
        {buttons::YesNo{}, std::nullopt},
        {buttons::YesNoCancel{}, std::nullopt},
        {buttons::OkCustom{"Fine"}, "Fine"},
        {buttons::OkCancelCustom{"Install", "Later"}, "Install"},
        {buttons::YesNoCancelCustom{"Sure", "Nope", "Skip"}, "Sure"},
    };
    for (const auto& [set, expected] : cases) {
        EXPECT_EQ(ok_label(set), expected) << "button set " << set.index();
    }
}

TEST(DialogAnswer, OnlyYesOkAndTheOkLabelAgree) {
    using Kind = NativeDialogResult::Kind;
    const std::optional<std::string> install = "Install";
    // Each row holds a result, an ok label and the expected answer. Yes and ok agree whatever the
    // label, and no and cancel never do. A custom result agrees only when its label equals the ok
    // label exactly, so a case difference, a trailing space or a missing ok label each give false.
    const std::vector<std::tuple<NativeDialogResult, std::optional<std::string>, bool>> cases{
        {{Kind::yes, ""}, std::nullopt, true},
        {{Kind::ok, ""}, std::nullopt, true},
        {{Kind::no, ""}, std::nullopt, false},
        {{Kind::cancel, ""}, std::nullopt, false},
        {{Kind::custom, "Install"}, install, true},
        {{Kind::custom, "Later"}, install, false},
        {{Kind::custom, "install"}, install, false},
        {{Kind::custom, "Install "}, install, false},
        {{Kind::custom, "Install"}, std::nullopt, false},
        {{Kind::cancel, ""}, install, false},
    };
    for (const auto& [result, label, expected] : cases) {
        EXPECT_EQ(dialog_answer(result, label), expected)
            << "result " << static_cast<int>(result.kind) << " '" << result.label << "'";
    }
}

} // namespace
} // namespace zelvo::window_shell
