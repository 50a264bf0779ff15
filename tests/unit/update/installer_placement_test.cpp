/*
 * Checks place_installer. It judges the package type, makes a fresh update folder under the
 * temporary folder, and writes a setup program or MSI there whole, or extracts a Zip and picks its
 * installer. The tests cover the file names, the removal guard, failures from writing, the folder
 * and the archive, and file permissions.
 */
#include "installer_test_support.hpp"
#include "update/installer/installer_launch.hpp"
#include "update/installer/installer_placement.hpp"

#include <csignal>
#include <regex>
#include <sys/resource.h>

namespace zelvo::update {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The version in the name comes from the sample release record.
const std::regex update_folder_name("Zelvo-1\\.3\\.0-updater-[A-Za-z0-9]{6}");

class InstallerPlacementTest : public test::TemporaryFolderTest {
protected:
    InstallerPlacementTest() { fs::create_directories(input()); }

    // Each named file is written with mode 0755 and zipped stored, without compression, with "-r"
    // so folders are included.
    Bytes stored_zip(std::initializer_list<std::string> names) const {
        for (const std::string& name : names) {
            test::write_file(input() / name, "installer " + name, 0755);
        }
        return test::zip_with_tool(input(), {"-0", "-r"}, names);
    }

    std::expected<PlacedInstaller, UpdateError> place(const Bytes& package) const {
        return place_installer(hand_off_request(test::sample_release_record()), package);
    }
};

// A rejected package fails before any update folder is made.
TEST_F(InstallerPlacementTest, UnrecognisedPackagesCreateNothing) {
    const Bytes packages[] = {{}, {0x4D}, {0x4D, 0x41, 0x00}, {0x7F, 0x45, 0x4C, 0x46}};
    for (const Bytes& package : packages) {
        const auto placed = place(package);
        ASSERT_FALSE(placed.has_value());
        EXPECT_EQ(placed.error().kind(), UpdateErrorKind::unrecognised_payload_format);
        EXPECT_EQ(describe_update_error(placed.error()), "invalid updater binary format");
    }
    EXPECT_TRUE(fs::is_empty(temporary_folder()));
}

// A package written whole gets a fixed name taken from the product, the version and the kind. It
// sits one folder below the temporary folder and carries a removal guard.
TEST_F(InstallerPlacementTest, WritesSetupProgramsAndMsiPackagesUnderTheirFixedNames) {
    const Bytes setup = {0x4D, 0x5A, 0x90, 0x00, 0x03};
    const Bytes msi = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0x00};
    struct Case {
        Bytes package;
        InstallerKind kind;
        const char* file_name;
    };
    for (const auto& [package, kind, file_name] :
         {Case{setup, InstallerKind::setup_program, "Zelvo-1.3.0-installer.exe"},
          Case{msi, InstallerKind::msi_package, "Zelvo-1.3.0-installer.msi"}}) {
        const auto placed = place(package);
        ASSERT_TRUE(placed.has_value()) << describe_update_error(placed.error());
        EXPECT_EQ(placed->kind, kind);
        EXPECT_EQ(placed->path.filename(), file_name);
        EXPECT_EQ(placed->path.parent_path().parent_path(), temporary_folder());
        EXPECT_TRUE(
            std::regex_match(placed->path.parent_path().filename().string(), update_folder_name));
        EXPECT_EQ(test::read_bytes(placed->path), package);
        EXPECT_TRUE(placed->removal_guard.has_value());
    }
}

// Resetting the guard deletes only the file; the update folder stays.
TEST_F(InstallerPlacementTest, TheGuardRemovesTheWrittenFileButNotTheFolder) {
    auto placed = place({0x4D, 0x5A});
    ASSERT_TRUE(placed.has_value());
    const fs::path path = placed->path;
    placed->removal_guard.reset();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_directory(path.parent_path()));
}

TEST_F(InstallerPlacementTest, AFileThatCannotBeWrittenIsRemovedAgain) {
    // The file size limit is set to 16 bytes and SIGXFSZ is ignored, so the 4096-byte write fails
    // with EFBIG instead of killing the test process.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{16, saved.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    Bytes package(4096, 0x00);
    package[0] = 0x4D;
    package[1] = 0x5A;

    const auto placed = place(package);

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, saved_handler);
    // The limit and the handler are restored before any ASSERT can return early.
    ASSERT_FALSE(placed.has_value());
    EXPECT_EQ(placed.error().kind(), UpdateErrorKind::io_failure);
    const fs::path folder = only_update_folder();
    const fs::path file = folder / "Zelvo-1.3.0-installer.exe";
    // The error text matches an EFBIG error for the installer's path, and the partly written file
    // is removed, leaving the folder empty.
    EXPECT_EQ(describe_update_error(placed.error()),
              describe_io_error(io_error_from_errno(EFBIG, file.string())));
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(InstallerPlacementTest, AnUnusableTemporaryFolderIsAnIoFailure) {
    test::write_file(scratch() / "not-a-folder", "");
    ::setenv("TMPDIR", (scratch() / "not-a-folder").c_str(), 1);
    const auto placed = place({0x4D, 0x5A});
    ASSERT_FALSE(placed.has_value());
    EXPECT_EQ(placed.error().kind(), UpdateErrorKind::io_failure);
}

TEST_F(InstallerPlacementTest, FindsTheSetupProgramOfAStoredZipArchive) {
    const auto placed = place(stored_zip({"setup.exe", "readme.txt"}));
    ASSERT_TRUE(placed.has_value()) << describe_update_error(placed.error());
    EXPECT_EQ(placed->kind, InstallerKind::setup_program);
    const fs::path folder = only_update_folder();
    EXPECT_TRUE(std::regex_match(folder.filename().string(), update_folder_name));
    EXPECT_EQ(placed->path, folder / "setup.exe");
    // Extracted installers carry no removal guard. All archive entries are extracted, not only the
    // installer.
    EXPECT_FALSE(placed->removal_guard.has_value());
    EXPECT_TRUE(fs::exists(folder / "readme.txt"));
}

TEST_F(InstallerPlacementTest, ArchivesWithoutATopLevelExeOrMsiLackABinary) {
    // Only a top-level entry whose extension is exactly "exe" or "msi" counts. An upper-case
    // extension, a nested entry, a name with only a leading dot, "msi.txt" and an empty extension
    // are all refused.
    const std::initializer_list<std::string> contents[] = {
        {"setup.EXE"}, {"tools/setup.exe"}, {".exe", "setup.msi.txt", "setup."}};
    for (const auto& names : contents) {
        fs::remove_all(input());
        const auto placed = place(stored_zip(names));
        ASSERT_FALSE(placed.has_value());
        EXPECT_EQ(describe_update_error(placed.error()),
                  "binary for the current target not found in the archive");
    }
}

TEST_F(InstallerPlacementTest, TakesTheFirstInstallerInListingOrder) {
    const auto placed = place(stored_zip({"Zelvo.msi", "setup.exe", "notes.txt"}));
    ASSERT_TRUE(placed.has_value());
    const fs::path folder = only_update_folder();
    std::string first;
    // The expected installer is read from the folder listing, so the test holds whichever of the
    // two installers comes first there.
    for (const std::string& name : test::folder_names(folder)) {
        if (name.ends_with(".exe") || name.ends_with(".msi")) {
            first = name;
            break;
        }
    }
    EXPECT_EQ(placed->path, folder / first);
    EXPECT_EQ(placed->kind,
              first == "setup.exe" ? InstallerKind::setup_program : InstallerKind::msi_package);
}

TEST_F(InstallerPlacementTest, ACompressedInstallerIsAnArchiveFailure) {
    test::write_file(input() / "setup.exe", std::string(8192, 'M'));
    // Without "-0" the zip tool compresses the repetitive content, and a compressed entry is
    // refused by name.
    const auto placed = place(test::zip_with_tool(input(), {}, {"setup.exe"}));
    ASSERT_FALSE(placed.has_value());
    EXPECT_EQ(placed.error().kind(), UpdateErrorKind::archive_failure);
    EXPECT_EQ(describe_update_error(placed.error()),
              "unsupported Zip archive: Compression method not supported");
}

TEST_F(InstallerPlacementTest, ADamagedArchiveLeavesAnEmptyUpdateFolder) {
    // These bytes start like a Zip but carry no valid archive data after the header. The update
    // folder is made and left empty.
    Bytes package = {0x50, 0x4B, 0x03, 0x04};
    package.resize(64, 0x11);
    const auto placed = place(package);
    ASSERT_FALSE(placed.has_value());
    EXPECT_EQ(placed.error().kind(), UpdateErrorKind::archive_failure);
    EXPECT_TRUE(describe_update_error(placed.error()).starts_with("invalid Zip archive: "));
    EXPECT_TRUE(fs::is_empty(only_update_folder()));
}

TEST_F(InstallerPlacementTest, AFolderNamedLikeAnInstallerIsNeverTaken) {
    fs::create_directories(input() / "setup.exe");
    test::write_file(input() / "setup.exe" / "inner.txt", "inside");
    // A folder entry named setup.exe is not an installer, even though its name matches.
    const auto lacking = place(test::zip_with_tool(input(), {"-0", "-r"}, {"setup.exe"}));
    ASSERT_FALSE(lacking.has_value());
    EXPECT_EQ(lacking.error().kind(), UpdateErrorKind::archive_lacks_binary);

    // The temporary folder is cleared so that only_update_folder finds just the next placement's
    // folder.
    fs::remove_all(temporary_folder());
    fs::create_directories(temporary_folder());
    test::write_file(input() / "Zelvo.msi", "msi");
    const auto placed =
        place(test::zip_with_tool(input(), {"-0", "-r"}, {"setup.exe", "Zelvo.msi"}));
    ASSERT_TRUE(placed.has_value()) << describe_update_error(placed.error());
    EXPECT_EQ(placed->kind, InstallerKind::msi_package);
    EXPECT_EQ(placed->path, only_update_folder() / "Zelvo.msi");
}

// A setup program must end up with owner read and execute rights however it was stored. Those
// three cases are written whole, zipped with no Unix modes, and zipped with mode 0644.
TEST_F(InstallerPlacementTest, TheSetupProgramToStartIsExecutableByItsOwner) {
    test::write_file(input() / "setup.exe", "installer", 0644);
    struct Case {
        const char* what;
        Bytes package;
    };
    const Case cases[] = {
        {"written whole", {0x4D, 0x5A, 0x90, 0x00}},
        {"zipped by a Windows tool",
         test::without_unix_modes(test::zip_with_tool(input(), {"-0"}, {"setup.exe"}))},
        {"zipped with mode 0644", test::zip_with_tool(input(), {"-0"}, {"setup.exe"})},
    };
    for (const auto& [what, package] : cases) {
        const auto placed = place(package);
        ASSERT_TRUE(placed.has_value()) << what << ": " << describe_update_error(placed.error());
        EXPECT_EQ(placed->kind, InstallerKind::setup_program) << what;
        // symlink_status reads the mode of the placed path itself.
        const fs::perms permissions = fs::symlink_status(placed->path).permissions();
        EXPECT_NE(permissions & fs::perms::owner_exec, fs::perms::none) << what;
        EXPECT_NE(permissions & fs::perms::owner_read, fs::perms::none) << what;
    }
}

TEST(FileNameExtensionTest, TakesTheTextAfterTheLastDot) {
    struct Case {
        const char* name;
        std::optional<std::string_view> extension;
    };
    // The text after the last dot is returned as is, with case kept, and it may be empty. A name
    // with no dot, or whose only dot is its first character, has no extension, while "..exe" gives
    // "exe".
    const Case cases[] = {
        {"setup.exe", "exe"},   {"a.b.msi", "msi"}, {"setup.EXE", "EXE"},    {"setup.", ""},
        {".exe", std::nullopt}, {"..exe", "exe"},   {"setup", std::nullopt},
    };
    for (const auto& [name, extension] : cases) {
        EXPECT_EQ(file_name_extension(name), extension) << name;
    }
}

} // namespace
} // namespace zelvo::update
