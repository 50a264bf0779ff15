#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zelvo::update {

// What a downloaded package is, judged by its first bytes.
enum class InstallerKind { zip_archive, setup_program, msi_package };

// The kind whose signature the package begins with, tested in the order zip archive, setup
// program, MSI package; none for any other package.
std::optional<InstallerKind> judge_installer_kind(std::span<const std::uint8_t> package);

} // namespace zelvo::update
