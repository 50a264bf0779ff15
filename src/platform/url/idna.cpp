#include "platform/url/idna.hpp"

#include "platform/text/ascii_case.hpp"
#include "platform/url/idna_mapping_updates.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <unicode/uidna.h>

namespace zelvo::url::detail {
namespace {

constexpr std::string_view ace_prefix = "xn--";

// UTS #46 as the URL parser runs it: CheckBidi and CheckJoiners on, nontransitional processing,
// no STD3 rules.
constexpr std::uint32_t idna_options = UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                       UIDNA_NONTRANSITIONAL_TO_ASCII |
                                       UIDNA_NONTRANSITIONAL_TO_UNICODE;

// ICU always runs the hyphen and DNS length checks; URLs have CheckHyphens and VerifyDnsLength
// off, so the errors those checks report do not count.
constexpr std::uint32_t ignored_errors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

// Room for the Punycode forms of a few labels, so that ICU rarely has to be asked twice.
constexpr std::size_t output_slack = 32;

bool is_ascii_alphanumeric(char c) {
    const char lower = ascii_lower(c);
    return (lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9');
}

bool is_ascii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool has_ace_prefix(std::string_view label) {
    return starts_with_ignoring_ascii_case(label, ace_prefix);
}

bool has_ace_label(std::string_view domain) {
    for (;;) {
        const std::size_t dot = domain.find('.');
        if (has_ace_prefix(domain.substr(0, dot))) {
            return true;
        }
        if (dot == std::string_view::npos) {
            return false;
        }
        domain.remove_prefix(dot + 1);
    }
}

// Letters, digits and hyphens, neither starting nor ending with a hyphen; empty is allowed.
bool is_ldh_label(std::string_view label) {
    if (label.empty()) {
        return true;
    }
    if (!is_ascii_alphanumeric(label.front()) || !is_ascii_alphanumeric(label.back())) {
        return false;
    }
    return std::ranges::all_of(label, [](char c) { return is_ascii_alphanumeric(c) || c == '-'; });
}

// The one ICU instance with the options above; ICU allows concurrent use of it.
const UIDNA* url_idna() {
    static const UIDNA* const idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        UIDNA* opened = uidna_openUTS46(idna_options, &status);
        return U_SUCCESS(status) ? opened : nullptr;
    }();
    return idna;
}

struct IcuResult {
    std::string text;
    std::uint32_t errors = 0; // UIDNA_ERROR_* bits
};

using IcuConversion = decltype(&uidna_nameToASCII_UTF8);

// One of ICU's conversions of a whole UTF-8 domain name, with the errors it found.
std::optional<IcuResult> run_icu(IcuConversion convert, std::string_view domain) {
    const UIDNA* idna = url_idna();
    if (idna == nullptr || domain.size() > INT32_MAX) {
        return std::nullopt;
    }
    IcuResult result;
    result.text.resize(std::min<std::size_t>(domain.size() * 2 + output_slack, INT32_MAX));
    for (;;) {
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t length = convert(
            idna, domain.data(), static_cast<std::int32_t>(domain.size()), result.text.data(),
            static_cast<std::int32_t>(result.text.size()), &info, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            result.text.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        result.text.resize(static_cast<std::size_t>(length));
        result.errors = info.errors;
        return result;
    }
}

// Whether a label of an ASCII domain, read as Unicode, begins with "xn--": a Punycode label
// must not decode to one. ICU reports that only as a hyphen error, which does not count here.
bool has_decoded_ace_label(std::string_view ascii_domain) {
    const std::optional<IcuResult> unicode = run_icu(uidna_nameToUnicodeUTF8, ascii_domain);
    return !unicode || has_ace_label(unicode->text);
}

std::expected<std::string, ParseError> icu_to_ascii(std::string_view domain);

// RFC 5893 lets LDH labels, also one that starts with a digit, stand before the right-to-left
// labels of a Bidi domain name ("1." and an Arabic label); ICU holds every label to the Bidi
// rule. When
// that rule alone refuses a domain, its leading ASCII labels are taken if they are LDH labels,
// and the rest, which starts with the first other label, goes through ICU by itself.
std::expected<std::string, ParseError> to_ascii_after_ldh_labels(std::string_view domain) {
    std::size_t rest = 0;
    for (;;) {
        const std::size_t dot = domain.find('.', rest);
        const std::string_view label = domain.substr(rest, dot - rest);
        if (!is_ascii(label) || has_ace_prefix(label)) {
            break;
        }
        if (!is_ldh_label(label) || dot == std::string_view::npos) {
            return std::unexpected(ParseError::invalid_international_domain_name);
        }
        rest = dot + 1;
    }
    if (rest == 0) {
        return std::unexpected(ParseError::invalid_international_domain_name);
    }
    auto converted = icu_to_ascii(domain.substr(rest));
    if (!converted) {
        return converted;
    }
    return ascii_lowercase(domain.substr(0, rest)) + *converted;
}

// ToASCII of the whole domain: the Bidi rule looks at all labels together.
std::expected<std::string, ParseError> icu_to_ascii(std::string_view domain) {
    std::optional<IcuResult> ascii = run_icu(uidna_nameToASCII_UTF8, domain);
    if (!ascii) {
        return std::unexpected(ParseError::invalid_international_domain_name);
    }
    const std::uint32_t errors = ascii->errors & ~ignored_errors;
    if (errors == UIDNA_ERROR_BIDI) {
        return to_ascii_after_ldh_labels(domain);
    }
    if (errors != 0) {
        return std::unexpected(ParseError::invalid_international_domain_name);
    }
    if ((ascii->errors & UIDNA_ERROR_HYPHEN_3_4) != 0 && has_decoded_ace_label(ascii->text)) {
        return std::unexpected(ParseError::invalid_international_domain_name);
    }
    return std::move(ascii->text);
}

} // namespace

std::expected<std::string, ParseError> domain_to_ascii(std::string_view domain) {
    std::expected<std::string, ParseError> ascii;
    if (is_ascii(domain) && !has_ace_label(domain)) {
        ascii = ascii_lowercase(domain);
    } else {
        const std::optional<std::string> updated = apply_idna_mapping_updates(domain);
        ascii = icu_to_ascii(updated ? *updated : domain);
    }
    if (ascii && ascii->empty()) {
        return std::unexpected(ParseError::invalid_international_domain_name);
    }
    return ascii;
}

} // namespace zelvo::url::detail
