/*
 * Turns a ZipError into the text shown for it: fixed text for the io, file-not-found and
 * wrong-password kinds, and the reader's detail placed inside a template for invalid and
 * unsupported archives.
 */
#include "platform/archive/zip_error.hpp"

#include <fmt/format.h>
#include <string_view>
#include <utility>

namespace zelvo {
namespace {

constexpr std::string_view io_text = "i/o error";
constexpr std::string_view invalid_template = "invalid Zip archive: {}";
constexpr std::string_view unsupported_template = "unsupported Zip archive: {}";
constexpr std::string_view file_not_found_text = "specified file not found in archive";
constexpr std::string_view invalid_password_text = "provided password is incorrect";

} // namespace

std::string describe_zip_error(const ZipError& error) {
    switch (error.kind) {
    case ZipError::Kind::io:
        return std::string(io_text);
    case ZipError::Kind::invalid:
        return fmt::format(invalid_template, error.detail);
    case ZipError::Kind::unsupported:
        return fmt::format(unsupported_template, error.detail);
    case ZipError::Kind::file_not_found:
        return std::string(file_not_found_text);
    case ZipError::Kind::invalid_password:
        return std::string(invalid_password_text);
    }
    // Reached only if `kind` holds a value outside the enumeration, since every listed kind
    // returns above.
    std::unreachable();
}

} // namespace zelvo
