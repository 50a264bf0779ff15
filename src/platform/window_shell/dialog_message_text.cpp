#include "platform/window_shell/dialog_message_text.hpp"

namespace zelvo::window_shell {
namespace {

// A byte of the form 10xxxxxx continues a UTF-8 character.
bool continues_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

} // namespace

std::string dialog_message_text(std::string message) {
    if (message.size() <= dialog_message_limit) {
        return message;
    }
    std::size_t cut = dialog_message_limit - dialog_message_ellipsis.size();
    while (cut > 0 && continues_character(message[cut])) {
        --cut;
    }
    std::string shown(std::string_view(message).substr(0, cut));
    shown += dialog_message_ellipsis;
    return shown;
}

} // namespace zelvo::window_shell
