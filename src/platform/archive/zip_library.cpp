/*
 * Loads libzip by its shared-object name and checks its reported version against the lowest the
 * extraction needs. It then fills a ZipLibrary with each function the extraction calls. A missing
 * symbol or too old a version yields no library. zip_library keeps that result in a function-local
 * static, so loading is tried at most once.
 */
#include "platform/archive/zip_library.hpp"

#include "library_sonames.hpp"
#include "platform/os/shared_library.hpp"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace zelvo {
namespace {

// zip_libzip_version, by which the library tells its version, came with libzip 1.3.1; the
// extraction calls nothing newer.
constexpr std::array<unsigned int, 3> lowest_zip_version = {1, 3, 1};

// Whether a version text "MAJOR.MINOR.MICRO[SUFFIX]" names `lowest` or a later version.
bool is_at_least(std::string_view text, const std::array<unsigned int, 3>& lowest) {
    std::array<unsigned int, 3> version{};
    const char* next = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t part = 0; part < version.size(); ++part) {
        if (part > 0) {
            if (next == end || *next != '.') {
                return false;
            }
            ++next;
        }
        // from_chars stops at the first non-digit, so a suffix after the micro number is ignored:
        // "1.10.1-rc" reads as {1,10,1}, while "1.3" fails at the missing third part.
        const auto [after, error] = std::from_chars(next, end, version[part]);
        if (error != std::errc()) {
            return false;
        }
        next = after;
    }
    // std::array compares element by element, so {1,10,0} is later than {1,3,1}.
    return version >= lowest;
}

std::optional<ZipLibrary> open_zip_library() {
    const auto library = os::SharedLibrary::open(build_config::zip_soname);
    if (!library) {
        return std::nullopt;
    }
    // The version is checked before any other lookup, so an unsuitable library is refused early.
    decltype(&zip_libzip_version) version = nullptr;
    if (!library->find("zip_libzip_version", version) || version() == nullptr ||
        !is_at_least(version(), lowest_zip_version)) {
        return std::nullopt;
    }
    ZipLibrary zip{};
    const bool complete =
        library->find("zip_source_buffer_create", zip.source_buffer_create) &&
        library->find("zip_source_free", zip.source_free) &&
        library->find("zip_open_from_source", zip.open_from_source) &&
        library->find("zip_discard", zip.discard) &&
        library->find("zip_get_num_entries", zip.get_num_entries) &&
        library->find("zip_stat_init", zip.stat_init) &&
        library->find("zip_stat_index", zip.stat_index) &&
        library->find("zip_file_get_external_attributes", zip.file_get_external_attributes) &&
        library->find("zip_fopen_index", zip.fopen_index) &&
        library->find("zip_fread", zip.fread) && library->find("zip_fclose", zip.fclose) &&
        library->find("zip_get_error", zip.get_error) &&
        library->find("zip_file_get_error", zip.file_get_error) &&
        library->find("zip_error_init", zip.error_init) &&
        library->find("zip_error_fini", zip.error_fini) &&
        library->find("zip_error_code_zip", zip.error_code_zip) &&
        library->find("zip_error_strerror", zip.error_strerror);
    if (!complete) {
        return std::nullopt;
    }
    return zip;
}

} // namespace

const ZipLibrary* zip_library() {
    // C++ initialises a function-local static once even under concurrent first calls; a failed
    // load is kept too and never retried.
    static const std::optional<ZipLibrary> library = open_zip_library();
    return library ? &*library : nullptr;
}

} // namespace zelvo
