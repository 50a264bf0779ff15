// The Content-Length reader on any header fields: each input line is one field, its name up to
// the first ':' and its value after it. Property: a length is given only for a value that is
// that number in decimal, after one optional '+' and any leading zeros.

#include "harness_support.hpp"
#include "update/download/content_length.hpp"

#include <string>

using zelvo::fuzz::require;

namespace {

zelvo::http::HeaderMap header_fields(std::string_view text) {
    zelvo::http::HeaderMap fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            fields.emplace_back(std::string(line), std::string());
        } else {
            fields.emplace_back(std::string(line.substr(0, colon)),
                                std::string(line.substr(colon + 1)));
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return fields;
}

std::string_view without_sign_and_zeros(std::string_view value) {
    if (value.starts_with('+')) {
        value.remove_prefix(1);
    }
    const std::size_t first_significant = value.find_first_not_of('0');
    if (first_significant == std::string_view::npos) {
        return value.empty() ? value : value.substr(value.size() - 1);
    }
    return value.substr(first_significant);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zelvo::http::HeaderMap fields = header_fields(zelvo::fuzz::as_text(data, size));
    const auto length = zelvo::update::content_length_of(fields);
    if (!length) {
        return 0;
    }
    const auto value = zelvo::http::find_header(fields, "Content-Length");
    require(value.has_value(), "a length comes from a Content-Length field");
    require(without_sign_and_zeros(*value) == std::to_string(*length),
            "the length is the field's decimal number");
    return 0;
}
