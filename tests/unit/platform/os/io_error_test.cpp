/*
 * Checks the text describe_io_error builds for errno-based, message-based and kind-only errors,
 * and which kind each errno value maps to.
 */
#include "platform/os/io_error.hpp"

#include <cerrno>
#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(IoError, DisplayTexts) {
    struct Case {
        IoError error;
        std::string_view text;
    };
    const Case cases[] = {
        {io_error_from_errno(ENOENT), "No such file or directory (os error 2)"},
        {io_error_from_errno(EACCES, "/tmp/Zelvo-1.3.0-updater-AbC123"),
         "Permission denied (os error 13) at path \"/tmp/Zelvo-1.3.0-updater-AbC123\""},
        {io_error_from_errno(EEXIST, "C:\\Temp\\a \"b\"\n"),
         "File exists (os error 17) at path \"C:\\\\Temp\\\\a \\\"b\\\"\\n\""},
        {io_error_from_errno(EEXIST, "/tmp/a\x01z\u0085c\u00e9"),
         "File exists (os error 17) at path \"/tmp/a\\u{1}z\\u{85}c\u00e9\""},
        {io_error_with_message(IoErrorKind::write_zero, "failed to write whole buffer"),
         "failed to write whole buffer"},
        {io_error_with_path(
             io_error_with_message(IoErrorKind::already_exists, "too many temporary files exist"),
             "/tmp"),
         "too many temporary files exist at path \"/tmp\""},
        {io_error_of_kind(IoErrorKind::not_found), "entity not found"},
        {io_error_of_kind(IoErrorKind::filesystem_loop),
         "filesystem loop or indirection limit (e.g. symlink loop)"},
        {io_error_of_kind(IoErrorKind::uncategorized), "uncategorized error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe_io_error(c.error), c.text);
    }
}

TEST(IoError, ErrnoValuesMapToTheirKinds) {
    EXPECT_EQ(io_error_from_errno(ENOENT).kind, IoErrorKind::not_found);
    EXPECT_EQ(io_error_from_errno(EACCES).kind, IoErrorKind::permission_denied);
    EXPECT_EQ(io_error_from_errno(ENOSPC).kind, IoErrorKind::storage_full);
    EXPECT_EQ(io_error_from_errno(EMFILE).kind, IoErrorKind::too_many_open_files);
    // An errno value with no mapped kind falls back to uncategorized.
    EXPECT_EQ(io_error_from_errno(EPROTO).kind, IoErrorKind::uncategorized);
}

} // namespace
} // namespace zelvo
