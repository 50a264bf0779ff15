#pragma once

#include <zip.h>

namespace zelvo {

// The libzip functions the extraction calls.
struct ZipLibrary {
    decltype(&zip_source_buffer_create) source_buffer_create;
    decltype(&zip_source_free) source_free;
    decltype(&zip_open_from_source) open_from_source;
    decltype(&zip_discard) discard;
    decltype(&zip_get_num_entries) get_num_entries;
    decltype(&zip_stat_init) stat_init;
    decltype(&zip_stat_index) stat_index;
    decltype(&zip_file_get_external_attributes) file_get_external_attributes;
    decltype(&zip_fopen_index) fopen_index;
    decltype(&zip_fread) fread;
    decltype(&zip_fclose) fclose;
    decltype(&zip_get_error) get_error;
    decltype(&zip_file_get_error) file_get_error;
    decltype(&zip_error_init) error_init;
    decltype(&zip_error_fini) error_fini;
    decltype(&zip_error_code_zip) error_code_zip;
    decltype(&zip_error_strerror) error_strerror;
};

// libzip, opened the first time it is asked for, from whichever thread; null when it cannot be
// opened or is older than the extraction needs. The program does not link it: only an update's
// installation reads an archive, and loading libzip with the crypto library it brings would add
// some 4 ms to every start.
const ZipLibrary* zip_library();

} // namespace zelvo
