/*
 * Checks build_installer_command. It turns a hand-off request made from a release record, plus an
 * already placed installer, into the program to start and its parameter text. The mode comes from
 * the record's Windows updater settings.
 */
#include "installer_test_support.hpp"
#include "update/installer/installer_command.hpp"
#include "update/installer/installer_launch.hpp"

namespace zelvo::update {
namespace {

TEST(InstallerCommandTest, StartsASetupProgramWithModeMarkersAndQuotedLaunchArguments) {
    ReleaseRecord record = test::sample_release_record();
    // The first launch argument is left out of the parameters, as the expected text shows.
    // "--page=/x" is quoted, so a '/' after the start also leads to quoting.
    record.launch_arguments = {"/opt/zelvo/zelvo", "a b", "--page=/x"};
    record.installer_arguments = {"/NCRC"};
    // The fields are the installer kind, its path and an empty removal guard.
    const PlacedInstaller installer{InstallerKind::setup_program, "/tmp/u/setup.exe", {}};

    const InstallerCommand command = build_installer_command(hand_off_request(record), installer);

    EXPECT_EQ(command.file, "/tmp/u/setup.exe");
    EXPECT_EQ(command.parameters, "/P /R /UPDATE /ARGS \"a b\" \"--page=/x\" /NCRC");
}

TEST(InstallerCommandTest, StartsWindowsInstallerWithTheQuotedPackageInTheConfiguredMode) {
    ::unsetenv("SYSTEMROOT");
    ReleaseRecord record = test::sample_release_record();
    record.updater_settings.windows = WindowsUpdateOptions{{}, InstallMode::quiet};
    const PlacedInstaller installer{InstallerKind::msi_package, "/tmp/u/Zelvo.msi", {}};

    const InstallerCommand command = build_installer_command(hand_off_request(record), installer);

    // With SYSTEMROOT unset, msiexec.exe is named without a folder, and the package path is
    // wrapped in quotes.
    EXPECT_EQ(command.file, "msiexec.exe");
    EXPECT_EQ(command.parameters, "/i \"/tmp/u/Zelvo.msi\" /quiet /promptrestart "
                                  "AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"\"");
}

TEST(InstallerCommandTest, ARecordWithoutArgumentsPassesNoLaunchArguments) {
    ReleaseRecord record = test::sample_release_record();
    // An empty list has no first argument to leave out, and the parameters end at "/ARGS".
    record.launch_arguments.clear();
    const PlacedInstaller installer{InstallerKind::setup_program, "/tmp/u/setup.exe", {}};

    EXPECT_EQ(build_installer_command(hand_off_request(record), installer).parameters,
              "/P /R /UPDATE /ARGS");
}

} // namespace
} // namespace zelvo::update
