/*
 * Tests TaskDialogConfiguration, which turns a NativeDialogDescription into a TASKDIALOGCONFIG,
 * and result_of_button, which maps the identifier of a pressed button back to a
 * NativeDialogResult. expect_configuration builds a description with fixed texts and the case's
 * buttons. It then checks every field of the resulting config: either common-button flags or a
 * custom button table, with every other field zero or null. Further tests vary only the level, the
 * owner or non-ASCII texts. The result test crosses every button set with a list of identifiers
 * and expects cancel unless the identifier belongs to that set.
 */
#include "platform/win32/task_dialog_configuration.hpp"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace zelvo::win32 {
namespace {

using window_shell::DialogButtons;
using window_shell::DialogKind;
using window_shell::NativeDialogDescription;
using window_shell::NativeDialogResult;
using window_shell::ParentWindow;
namespace dialog_buttons = window_shell::dialog_buttons;

using Kind = NativeDialogResult::Kind;

// One entry expected in pButtons, in order: the identifier the dialog returns and the UTF-16 label
// shown.
struct ExpectedButton {
    int id;
    std::wstring label;
};

// A button set and the configuration it must produce; name labels failures through SCOPED_TRACE.
struct ButtonsCase {
    const char* name;
    DialogButtons buttons;
    // Zero for the custom sets, which describe all their buttons through pButtons.
    TASKDIALOG_COMMON_BUTTON_FLAGS common_buttons;
    std::vector<ExpectedButton> custom_buttons;
};

void expect_configuration(const ButtonsCase& expected) {
    const NativeDialogDescription description{.title = "Update available",
                                              .message = "A new version is ready.",
                                              .level = DialogKind::information,
                                              .buttons = expected.buttons,
                                              .owner = std::nullopt};
    const TaskDialogConfiguration configuration(description);
    const TASKDIALOGCONFIG& config = configuration.config();

    // A fixed byte count rather than sizeof, so the test also pins the struct size that the
    // configuration reports.
    EXPECT_EQ(config.cbSize, 160u);
    EXPECT_EQ(config.hwndParent, nullptr);
    EXPECT_EQ(config.hInstance, nullptr);
    EXPECT_EQ(config.dwFlags, TDF_SIZE_TO_CONTENT | TDF_ALLOW_DIALOG_CANCELLATION);
    EXPECT_EQ(config.dwCommonButtons, expected.common_buttons);
    EXPECT_STREQ(config.pszWindowTitle, L"Update available");
    EXPECT_EQ(config.pszMainIcon, TD_INFORMATION_ICON);
    // There is no main instruction; the message goes only into pszContent.
    EXPECT_EQ(config.pszMainInstruction, nullptr);
    EXPECT_STREQ(config.pszContent, L"A new version is ready.");
    // ASSERT on the count before the loop indexes pButtons, so a short table is never read past
    // its end.
    ASSERT_EQ(config.cButtons, expected.custom_buttons.size());
    // An empty custom table must be a null pointer, not a pointer to zero entries.
    if (expected.custom_buttons.empty()) {
        EXPECT_EQ(config.pButtons, nullptr);
    }
    for (std::size_t index = 0; index < expected.custom_buttons.size(); ++index) {
        EXPECT_EQ(config.pButtons[index].nButtonID, expected.custom_buttons[index].id);
        EXPECT_EQ(std::wstring(config.pButtons[index].pszButtonText),
                  expected.custom_buttons[index].label);
    }

    // No default button is chosen, and every field from here on must stay at its zero value.
    EXPECT_EQ(config.nDefaultButton, 0);
    EXPECT_EQ(config.cRadioButtons, 0u);
    EXPECT_EQ(config.pRadioButtons, nullptr);
    EXPECT_EQ(config.nDefaultRadioButton, 0);
    EXPECT_EQ(config.pszVerificationText, nullptr);
    EXPECT_EQ(config.pszExpandedInformation, nullptr);
    EXPECT_EQ(config.pszExpandedControlText, nullptr);
    EXPECT_EQ(config.pszCollapsedControlText, nullptr);
    EXPECT_EQ(config.pszFooterIcon, nullptr);
    EXPECT_EQ(config.pszFooter, nullptr);
    EXPECT_EQ(config.pfCallback, nullptr);
    EXPECT_EQ(config.lpCallbackData, 0);
    EXPECT_EQ(config.cxWidth, 0u);
}

TEST(TaskDialogConfiguration, HoldsTheTableForEachButtonSetAndNothingElse) {
    // Common sets map to TDCBF flags with no table. Custom sets use identifiers from 1000:
    // OkCustom gives 1000; OkCancelCustom gives 1000 and 1001; YesNoCancelCustom gives 1004, 1008
    // and 1001, so its third label shares 1001 with the second label of OkCancelCustom.
    const std::vector<ButtonsCase> cases = {
        {"ok", dialog_buttons::Ok{}, TDCBF_OK_BUTTON, {}},
        {"ok_cancel", dialog_buttons::OkCancel{}, TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, {}},
        {"yes_no", dialog_buttons::YesNo{}, TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, {}},
        {"yes_no_cancel",
         dialog_buttons::YesNoCancel{},
         TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON,
         {}},
        {"ok_custom", dialog_buttons::OkCustom{"Install"}, 0, {{1000, L"Install"}}},
        {"ok_cancel_custom",
         dialog_buttons::OkCancelCustom{"Install", "Later"},
         0,
         {{1000, L"Install"}, {1001, L"Later"}}},
        {"yes_no_cancel_custom",
         dialog_buttons::YesNoCancelCustom{"Sure", "Nope", "Stop"},
         0,
         {{1004, L"Sure"}, {1008, L"Nope"}, {1001, L"Stop"}}},
    };
    for (const ButtonsCase& c : cases) {
        // Names the case in every failure reported inside expect_configuration.
        SCOPED_TRACE(c.name);
        expect_configuration(c);
    }
}

TEST(TaskDialogConfiguration, IconFollowsTheLevel) {
    const std::vector<std::pair<DialogKind, PCWSTR>> cases = {
        {DialogKind::information, TD_INFORMATION_ICON},
        {DialogKind::warning, TD_WARNING_ICON},
        {DialogKind::error, TD_ERROR_ICON},
    };
    for (const auto& [level, icon] : cases) {
        // buttons = {} takes the default DialogButtons value, since only the icon is checked here.
        const TaskDialogConfiguration configuration(NativeDialogDescription{
            .title = "t", .message = "m", .level = level, .buttons = {}, .owner = std::nullopt});
        EXPECT_EQ(configuration.config().pszMainIcon, icon);
    }
}

TEST(TaskDialogConfiguration, OwnerWindowBecomesTheParent) {
    // The desktop window is a valid HWND that exists without the test creating a window.
    const HWND owner = GetDesktopWindow();
    const TaskDialogConfiguration configuration(
        NativeDialogDescription{.title = "t",
                                .message = "m",
                                .level = DialogKind::information,
                                .buttons = {},
                                .owner = ParentWindow{.window = owner, .display = nullptr}});
    // The display member of ParentWindow is null here and has no effect on the checked parent.
    EXPECT_EQ(configuration.config().hwndParent, owner);
}

TEST(TaskDialogConfiguration, TextsAreZeroTerminatedUtf16) {
    const TaskDialogConfiguration configuration(
        NativeDialogDescription{.title = "Aktualisierung verf\xC3\xBC"
                                         "gbar",
                                .message = "Neu: \xE2\x9C\x93 \xF0\x9F\x93\xA6",
                                .level = DialogKind::information,
                                .buttons = dialog_buttons::OkCustom{"Sp\xC3\xA4ter"},
                                .owner = std::nullopt});
    const TASKDIALOGCONFIG& config = configuration.config();
    // Building a std::wstring from the pointer reads up to the terminator, so these comparisons
    // also check zero termination.
    EXPECT_EQ(std::wstring(config.pszWindowTitle), L"Aktualisierung verf\u00FCgbar");
    // The four-byte UTF-8 character must become two UTF-16 units.
    EXPECT_EQ(std::wstring(config.pszContent), L"Neu: \u2713 \U0001F4E6");
    EXPECT_EQ(std::wstring(config.pButtons[0].pszButtonText), L"Sp\u00E4ter");
}

struct ResultCase {
    const char* name;
    DialogButtons buttons;
    // Only identifiers that map to something other than cancel are listed; every identifier not
    // listed is expected to give cancel.
    std::vector<std::pair<int, NativeDialogResult>> results;
};

NativeDialogResult common(Kind kind) {
    return NativeDialogResult{.kind = kind, .label = {}};
}
NativeDialogResult custom(std::string label) {
    return NativeDialogResult{.kind = Kind::custom, .label = std::move(label)};
}

// Every identifier of interest for each set: its own buttons, IDCANCEL from Esc and the close
// box, the identifiers of the other sets, and ones that no set has.
TEST(TaskDialogResult, FollowsTheIdentifierTableOfTheSetInUse) {
    // The default expectation for any identifier that the set in use does not own.
    const NativeDialogResult cancel = common(Kind::cancel);
    const std::vector<ResultCase> cases = {
        {"ok", dialog_buttons::Ok{}, {{IDOK, common(Kind::ok)}}},
        {"ok_cancel", dialog_buttons::OkCancel{}, {{IDOK, common(Kind::ok)}}},
        {"yes_no", dialog_buttons::YesNo{}, {{IDYES, common(Kind::yes)}, {IDNO, common(Kind::no)}}},
        {"yes_no_cancel",
         dialog_buttons::YesNoCancel{},
         {{IDYES, common(Kind::yes)}, {IDNO, common(Kind::no)}}},
        {"ok_custom", dialog_buttons::OkCustom{"Install"}, {{1000, custom("Install")}}},
        {"ok_cancel_custom",
         dialog_buttons::OkCancelCustom{"Install", "Later"},
         {{1000, custom("Install")}, {1001, custom("Later")}}},
        {"yes_no_cancel_custom",
         dialog_buttons::YesNoCancelCustom{"Sure", "Nope", "Stop"},
         {{1004, custom("Sure")}, {1008, custom("Nope")}, {1001, custom("Stop")}}},
    };
    // IDRETRY, 1002, 0, -1 and 99999 belong to no set; the others belong to some sets but not to
    // all of them.
    const std::vector<int> identifiers = {0,    IDOK, IDCANCEL, IDYES, IDNO, IDRETRY, 1000,
                                          1001, 1004, 1008,     1002,  -1,   99999};
    for (const ResultCase& set : cases) {
        for (const int id : identifiers) {
            NativeDialogResult expected = cancel;
            for (const auto& [own_id, result] : set.results) {
                if (own_id == id) {
                    expected = result;
                }
            }
            // NativeDialogResult is compared with ==, so both kind and label must match.
            EXPECT_EQ(result_of_button(set.buttons, id), expected)
                << set.name << " with identifier " << id;
        }
    }
}

} // namespace
} // namespace zelvo::win32
