/*
 * A table test of judge_installer_kind, which looks at a package's first bytes to choose between a
 * setup program, a Zip archive and an MSI package, or gives no kind.
 */
#include "update/installer/installer_kind.hpp"

#include <gtest/gtest.h>

namespace zelvo::update {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct KindCase {
    Bytes first_bytes;
    std::optional<InstallerKind> kind;
};

TEST(InstallerKindTest, JudgesThePackageByItsFirstBytes) {
    // 0x4D 0x5A alone is enough for a setup program. A Zip needs 0x50 0x4B followed by 03 04, 05
    // 06 or 07 08, and 01 02 is not accepted. The prefix 0x50 0x4B 0x30 0x30 followed by a full
    // 0x50 0x4B 0x03 0x04 also counts as a Zip. An MSI needs all eight signature bytes, and any
    // truncated signature gives nullopt.
    const KindCase cases[] = {
        {{}, std::nullopt},
        {{0x4D}, std::nullopt},
        {{0x4D, 0x41}, std::nullopt},
        {{0x4D, 0x5A}, InstallerKind::setup_program},
        {{0x4D, 0x5A, 0x90, 0x00}, InstallerKind::setup_program},
        {{0x50, 0x4B, 0x03, 0x04}, InstallerKind::zip_archive},
        {{0x50, 0x4B, 0x05, 0x06}, InstallerKind::zip_archive},
        {{0x50, 0x4B, 0x07, 0x08}, InstallerKind::zip_archive},
        {{0x50, 0x4B, 0x30, 0x30, 0x50, 0x4B, 0x03, 0x04}, InstallerKind::zip_archive},
        {{0x50, 0x4B, 0x30, 0x30, 0x50, 0x4B, 0x03}, std::nullopt},
        {{0x50, 0x4B, 0x03}, std::nullopt},
        {{0x50, 0x4B, 0x01, 0x02}, std::nullopt},
        {{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}, InstallerKind::msi_package},
        {{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A}, std::nullopt},
        {{0x7F, 0x45, 0x4C, 0x46}, std::nullopt},
    };
    for (const auto& [first_bytes, kind] : cases) {
        EXPECT_EQ(judge_installer_kind(first_bytes), kind) << ::testing::PrintToString(first_bytes);
    }
}

} // namespace
} // namespace zelvo::update
