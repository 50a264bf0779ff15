/*
 * Checks that describe_zip_error gives each ZipError kind a fixed text. Only the invalid and
 * unsupported kinds carry a detail, and it follows their text after a colon.
 */
#include "platform/archive/zip_error.hpp"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

struct DescriptionCase {
    ZipError error;
    const char* text;
};

TEST(ZipErrorTest, DescribesEachKind) {
    const DescriptionCase cases[] = {
        {{ZipError::Kind::io, {}}, "i/o error"},
        {{ZipError::Kind::invalid, "Not a zip archive"}, "invalid Zip archive: Not a zip archive"},
        {{ZipError::Kind::unsupported, "Compression method not supported"},
         "unsupported Zip archive: Compression method not supported"},
        {{ZipError::Kind::file_not_found, {}}, "specified file not found in archive"},
        {{ZipError::Kind::invalid_password, {}}, "provided password is incorrect"},
    };
    // EXPECT_EQ lets the loop run on after a mismatch, so one run reports every wrong description.
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(describe_zip_error(error), text);
    }
}

} // namespace
} // namespace zelvo
