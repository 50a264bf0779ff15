/*
 * Tests dialog_message_text, which keeps a message of up to dialog_message_limit bytes whole and
 * otherwise cuts it to at most room bytes, ending on a UTF-8 character boundary, then adds the
 * ellipsis, so no result exceeds the limit.
 */
#include "platform/window_shell/dialog_message_text.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zelvo::window_shell {
namespace {

std::string repeated(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

std::string shortened(std::string beginning) {
    return beginning + std::string(dialog_message_ellipsis);
}

TEST(DialogMessageText, AMessageWithinTheLimitStaysWholeALongerOneIsCutAtACharacter) {
    constexpr std::size_t limit = dialog_message_limit;
    // Bytes left for the message once the ellipsis is added.
    const std::size_t room = limit - dialog_message_ellipsis.size();
    const std::string euro = "\u20ac";     // three bytes
    const std::string e_acute = "\u00e9";  // two bytes
    const std::string face = "\U0001F600"; // four bytes
    struct Case {
        const char* what;
        std::string message;
        std::string shown;
    };
    // At room-3 the three-byte euro ends exactly at the cut and is kept; at room-2 or room-1 it
    // would need room+1 or room+2 bytes, so it is dropped whole.
    const std::vector<Case> cases{
        {"empty", "", ""},
        {"short", "Update failed to install: x", "Update failed to install: x"},
        {"exactly the limit", std::string(limit, 'a'), std::string(limit, 'a')},
        {"the limit, ending in a three-byte character", std::string(limit - 3, 'a') + euro,
         std::string(limit - 3, 'a') + euro},
        {"one byte over", std::string(limit + 1, 'a'), shortened(std::string(room, 'a'))},
        {"a million bytes", std::string(1'000'000, '7'), shortened(std::string(room, '7'))},
        {"a character ends right at the cut", std::string(room - 3, 'a') + euro + "bbbb",
         shortened(std::string(room - 3, 'a') + euro)},
        {"the cut falls after a character's first byte", std::string(room - 1, 'a') + euro + "bbbb",
         shortened(std::string(room - 1, 'a'))},
        {"the cut falls before a character's last byte", std::string(room - 2, 'a') + euro + "bbbb",
         shortened(std::string(room - 2, 'a'))},
        {"two-byte characters", repeated(e_acute, limit), shortened(repeated(e_acute, room / 2))},
        {"three-byte characters", repeated(euro, limit), shortened(repeated(euro, room / 3))},
        {"four-byte characters", repeated(face, limit), shortened(repeated(face, room / 4))},
    };
    for (const auto& [what, message, shown] : cases) {
        const std::string text = dialog_message_text(message);
        EXPECT_EQ(text, shown) << what;
        EXPECT_LE(text.size(), limit) << what;
    }
}

} // namespace
} // namespace zelvo::window_shell
