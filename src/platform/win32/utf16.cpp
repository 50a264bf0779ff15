/*
 * Converts between UTF-8 and the wide strings of the Windows API. to_utf16 and the strict to_utf8
 * each call the system converter twice, once to get the length and once to fill the buffer.
 * to_utf8_lossy instead walks the UTF-16 code units itself and appends each code point through
 * append_utf8.
 */
#include "platform/win32/utf16.hpp"

#include "platform/text/utf8.hpp"
#include "platform/win32/windows_headers.hpp"

namespace zelvo::win32 {
namespace {

constexpr char32_t replacement_character = U'\uFFFD';

bool is_high_surrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::wstring to_utf16(std::string_view text) {
    // Empty input returns at once, without calling the converter.
    if (text.empty()) {
        return {};
    }
    const int source_length = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), source_length, nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), source_length, converted.data(), length);
    return converted;
}

std::optional<std::string> to_utf8(std::wstring_view text) {
    if (text.empty()) {
        return std::string();
    }
    const int source_length = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(),
                                           source_length, nullptr, 0, nullptr, nullptr);
    // With WC_ERR_INVALID_CHARS the length call returns 0 for invalid input such as an unpaired
    // surrogate, and that becomes nullopt.
    if (length == 0) {
        return std::nullopt;
    }
    std::string converted(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), source_length, converted.data(),
                        length, nullptr, nullptr);
    return converted;
}

std::string to_utf8_lossy(std::wstring_view text) {
    std::string converted;
    // The input's length is only a lower bound on the UTF-8 size, because one unit can take up to
    // three bytes.
    converted.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Going through char16_t keeps each wchar_t as an unsigned 16-bit unit before it is
        // widened.
        const char32_t unit = static_cast<char16_t>(text[at]);
        if (is_high_surrogate(unit) && at + 1 < text.size() &&
            is_low_surrogate(static_cast<char16_t>(text[at + 1]))) {
            const char32_t low = static_cast<char16_t>(text[++at]);
            // A high and low pair combine into one code point, for example 0xD83D and 0xDE00 give
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            append_utf8(converted, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            append_utf8(converted, replacement_character);
        } else {
            append_utf8(converted, unit);
        }
    }
    return converted;
}

} // namespace zelvo::win32
