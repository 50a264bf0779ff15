/*
 * Turns an updater settings refusal into message text. Every kind returns the detail the reader
 * stored, except the insecure-endpoint kind, which returns the shared fixed text from the settings
 * header and ignores its detail.
 */
#include "config/updater_settings_error.hpp"

#include "config/updater_settings.hpp"

#include <utility>

namespace zelvo {

std::string describe_updater_settings_error(const UpdaterSettingsError& error) {
    switch (error.kind) {
    case UpdaterSettingsErrorKind::not_an_object:
    case UpdaterSettingsErrorKind::wrong_type:
    case UpdaterSettingsErrorKind::wrong_element_type:
    case UpdaterSettingsErrorKind::missing_pubkey:
    case UpdaterSettingsErrorKind::duplicate_switch:
    case UpdaterSettingsErrorKind::unknown_install_mode:
    case UpdaterSettingsErrorKind::invalid_endpoint:
        return error.detail;
    case UpdaterSettingsErrorKind::insecure_endpoint:
        return std::string(insecure_endpoint_text);
    }
    // Reached only for a kind outside the enumeration, since the switch names all eight kinds.
    std::unreachable();
}

} // namespace zelvo
