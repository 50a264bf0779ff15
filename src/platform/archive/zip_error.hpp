#pragma once

#include <string>

namespace zelvo {

// A failure of the zip reader. `detail` is the reader's reason for `invalid` and `unsupported`
// and empty for the other kinds.
struct ZipError {
    enum class Kind { io, invalid, unsupported, file_not_found, invalid_password };
    Kind kind;
    std::string detail;
};

// "i/o error", "invalid Zip archive: {detail}", "unsupported Zip archive: {detail}",
// "specified file not found in archive", "provided password is incorrect".
std::string describe_zip_error(const ZipError& error);

} // namespace zelvo
