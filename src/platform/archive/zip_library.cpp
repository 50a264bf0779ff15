#include "platform/archive/zip_library.hpp"

#include "platform/os/shared_library.hpp"

#include <optional>

namespace zelvo {
namespace {

// The library name of libzip's binary interface, the one zip.h describes.
constexpr const char* zip_library_name = "libzip.so.4";

std::optional<ZipLibrary> open_zip_library() {
    const auto library = os::SharedLibrary::open(zip_library_name);
    if (!library) {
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
    static const std::optional<ZipLibrary> library = open_zip_library();
    return library ? &*library : nullptr;
}

} // namespace zelvo
