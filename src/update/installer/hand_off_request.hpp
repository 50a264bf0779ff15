#pragma once

#include "config/updater_settings.hpp"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zelvo::update {

// What the installer hand-off reads of an offered release; it views the release's texts, which
// outlive it.
struct HandOffRequest {
    std::string_view app_name;
    std::string_view version;
    InstallMode install_mode = InstallMode::passive;
    std::span<const std::string> launch_arguments; // the process's arguments, its own path first
    std::span<const std::string> installer_arguments;
    std::function<void()> before_exit_hook; // may be empty
};

} // namespace zelvo::update
