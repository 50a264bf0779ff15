/*
 * Classifies a package by its leading bytes as a zip archive, a setup program or a Windows
 * Installer package, or as none of these. Each test compares a fixed byte signature with the start
 * of the package. The tests run in a fixed order, and the first match wins.
 */
#include "update/installer/installer_kind.hpp"

#include <algorithm>
#include <array>

namespace zelvo::update {
namespace {

using Signature = std::span<const std::uint8_t>;

constexpr std::array<std::uint8_t, 4> zip_local_header = {0x50, 0x4B, 0x03, 0x04};
constexpr std::array<std::uint8_t, 4> zip_empty_archive = {0x50, 0x4B, 0x05, 0x06};
constexpr std::array<std::uint8_t, 4> zip_spanned_archive = {0x50, 0x4B, 0x07, 0x08};
constexpr std::array<std::uint8_t, 8> zip_spanned_marker = {0x50, 0x4B, 0x30, 0x30,
                                                            0x50, 0x4B, 0x03, 0x04};
constexpr std::array<std::uint8_t, 2> executable_header = {0x4D, 0x5A};
constexpr std::array<std::uint8_t, 8> compound_file_header = {0xD0, 0xCF, 0x11, 0xE0,
                                                              0xA1, 0xB1, 0x1A, 0xE1};

// A package shorter than the signature never matches, so std::equal never reads past its end; an
// empty package matches nothing.
bool begins_with(std::span<const std::uint8_t> package, Signature signature) {
    return package.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), package.begin());
}

// Matching any one of the four signatures is enough.
bool is_zip_archive(std::span<const std::uint8_t> package) {
    return begins_with(package, zip_local_header) || begins_with(package, zip_empty_archive) ||
           begins_with(package, zip_spanned_archive) || begins_with(package, zip_spanned_marker);
}

} // namespace

// The zip signatures are tested before the executable signature. A package that matches none gives
// nullopt rather than a default kind.
std::optional<InstallerKind> judge_installer_kind(std::span<const std::uint8_t> package) {
    if (is_zip_archive(package)) {
        return InstallerKind::zip_archive;
    }
    if (begins_with(package, executable_header)) {
        return InstallerKind::setup_program;
    }
    if (begins_with(package, compound_file_header)) {
        return InstallerKind::msi_package;
    }
    return std::nullopt;
}

} // namespace zelvo::update
