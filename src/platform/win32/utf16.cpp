#include "platform/win32/utf16.hpp"

#include "platform/win32/windows_headers.hpp"

namespace zelvo::win32 {

std::wstring to_utf16(std::string_view text) {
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
    if (length == 0) {
        return std::nullopt;
    }
    std::string converted(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), source_length, converted.data(),
                        length, nullptr, nullptr);
    return converted;
}

} // namespace zelvo::win32
