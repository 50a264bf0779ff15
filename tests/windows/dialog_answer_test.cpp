/*
 * Table-checks dialog_answer, which decides from a dialog result and an optional affirmative label
 * whether the user agreed. In these rows yes and ok agree and no and cancel do not. A custom
 * button agrees only when its label equals the given label byte for byte, so case, a trailing
 * blank or a different byte encoding all fail. An empty label matches an empty label, and a custom
 * button never agrees when no label is given.
 */
#include "platform/window_shell/native_dialog.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::window_shell {
namespace {

using Kind = NativeDialogResult::Kind;

// One row: the result the dialog gave, the label passed as the affirmative one, and the answer
// expected.
struct AnswerCase {
    NativeDialogResult result;
    std::optional<std::string> ok_label;
    bool answer;
};

TEST(DialogAnswer, AffirmativeExactlyForYesOkAndTheButtonWithTheOkLabel) {
    const std::vector<AnswerCase> cases = {
        {{Kind::yes, ""}, std::nullopt, true},
        {{Kind::ok, ""}, std::nullopt, true},
        {{Kind::no, ""}, std::nullopt, false},
        {{Kind::cancel, ""}, std::nullopt, false},
        {{Kind::ok, ""}, "Install", true},
        {{Kind::cancel, ""}, "Install", false},
        {{Kind::custom, "Install"}, "Install", true},
        {{Kind::custom, "Later"}, "Install", false},
        {{Kind::custom, "install"}, "Install", false},
        {{Kind::custom, "Install "}, "Install", false},
        {{Kind::custom, ""}, "", true},
        {{Kind::custom, "Install"}, std::nullopt, false},
        {{Kind::custom, "Sp\xC3\xA4ter"}, "Sp\xC3\xA4ter", true},
        // The same character written precomposed and decomposed: bytes differ, so no match.
        {{Kind::custom, "Sp\x61\xCC\x88ter"}, "Sp\xC3\xA4ter", false},
    };
    for (const AnswerCase& c : cases) {
        EXPECT_EQ(dialog_answer(c.result, c.ok_label), c.answer)
            << "label '" << c.result.label << "' ok_label '" << c.ok_label.value_or("<none>")
            << "'";
    }
}

} // namespace
} // namespace zelvo::window_shell
