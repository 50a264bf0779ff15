#include "platform/url/idna.hpp"

#include <idn2.h>
#include <memory>

namespace zelvo::url::detail {
namespace {

constexpr std::string_view ace_prefix = "xn--";
constexpr int lookup_flags = IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT;

struct Idn2Free {
    void operator()(std::uint8_t* text) const { idn2_free(text); }
};

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

bool has_ace_prefix(std::string_view label) {
    if (label.size() < ace_prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < ace_prefix.size(); ++i) {
        if (ascii_lower(label[i]) != ace_prefix[i]) {
            return false;
        }
    }
    return true;
}

// One label that is not plain ASCII, mapped, checked and Punycode-encoded by libidn2.
std::expected<std::string, ParseError> label_to_ascii(std::string_view label) {
    const std::string terminated(label);
    std::uint8_t* output = nullptr;
    const int status = idn2_lookup_u8(reinterpret_cast<const std::uint8_t*>(terminated.c_str()),
                                      &output, lookup_flags);
    const std::unique_ptr<std::uint8_t, Idn2Free> owned(output);
    if (status != IDN2_OK) {
        return std::unexpected(ParseError::invalid_international_domain_name);
    }
    return std::string(reinterpret_cast<const char*>(output));
}

} // namespace

std::expected<std::string, ParseError> domain_to_ascii(std::string_view domain) {
    // libidn2 reads C strings; a NUL would cut the label short instead of being refused.
    if (domain.find('\0') != std::string_view::npos) {
        return std::unexpected(ParseError::invalid_domain_character);
    }
    std::string out;
    out.reserve(domain.size());
    for (;;) {
        const std::size_t dot = domain.find('.');
        const std::string_view label = domain.substr(0, dot);
        const bool ascii = is_ascii(label);
        const bool ace = has_ace_prefix(label);
        if (ascii && !ace) {
            for (char c : label) {
                out.push_back(ascii_lower(c));
            }
        } else if (ace && !ascii) {
            return std::unexpected(ParseError::invalid_international_domain_name);
        } else {
            auto converted = label_to_ascii(label);
            if (!converted) {
                return std::unexpected(converted.error());
            }
            out += *converted;
        }
        if (dot == std::string_view::npos) {
            break;
        }
        out.push_back('.');
        domain.remove_prefix(dot + 1);
    }
    if (out.empty()) {
        return std::unexpected(ParseError::invalid_international_domain_name);
    }
    return out;
}

} // namespace zelvo::url::detail
