#pragma once

#include "update/installer/hand_off_request.hpp"
#include "update/release_record.hpp"
#include "update/update_error.hpp"

#include <cstdint>
#include <span>

namespace zelvo::update {

// What the hand-off reads of the record: its names, the install mode of its updater settings,
// its launch and installer arguments and its before-exit hook. It views the record's texts.
HandOffRequest hand_off_request(const ReleaseRecord& record);

// Hands the verified package over to its installer: places it in a new update folder, builds the
// installer's command line, runs the record's before-exit hook, asks the system shell to open
// the installer and ends the process with status 0 whatever the shell answered. Returns only
// when it fails before the hook, with the error; what it placed stays in the temporary folder.
UpdateError launch_installer(const ReleaseRecord& record, std::span<const std::uint8_t> package);

} // namespace zelvo::update
