#pragma once

#include <cstdint>
#include <string>

namespace zelvo {

enum class UpdaterSettingsErrorKind : std::uint8_t {
    not_an_object,
    wrong_type,
    wrong_element_type,
    missing_pubkey,
    duplicate_switch,
    unknown_install_mode,
    invalid_endpoint,
    insecure_endpoint,
};

// Why the updater's settings value was refused. `detail` is the reader's text naming the setting
// and what is wrong with it; the insecure-endpoint refusal has a fixed text and no detail.
struct UpdaterSettingsError {
    UpdaterSettingsErrorKind kind = UpdaterSettingsErrorKind::not_an_object;
    std::string detail;
    bool operator==(const UpdaterSettingsError&) const = default;
};

std::string describe_updater_settings_error(const UpdaterSettingsError& error);

} // namespace zelvo
