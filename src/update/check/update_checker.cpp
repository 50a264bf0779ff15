/*
 * Builds an UpdateChecker from the updater settings, package details, launch arguments and
 * executable path, after refusing a setup it cannot serve.
 */
#include "update/check/update_checker.hpp"

#include "update/check/build_target.hpp"

namespace zelvo::update {

std::expected<UpdateChecker, UpdateError> make_update_checker(const UpdaterConfig& settings,
                                                              const PackageDetails& package,
                                                              std::vector<std::string> arguments,
                                                              std::filesystem::path executable) {
    // The checks run in this order, so with no endpoints the error is no_endpoints whatever else
    // is wrong.
    if (settings.endpoints.empty()) {
        return std::unexpected(UpdateError::no_endpoints());
    }
    if (build_os_name.empty()) {
        return std::unexpected(UpdateError::unsupported_os());
    }
    if (build_arch.empty()) {
        return std::unexpected(UpdateError::unsupported_architecture());
    }
    // The extract path is the executable's folder: "/opt/app/bin/zelvo" gives "/opt/app/bin",
    // while a bare "zelvo" has no parent and is refused.
    if (!executable.has_relative_path() || executable.parent_path().empty()) {
        return std::unexpected(UpdateError::no_extract_path());
    }
    UpdateChecker checker;
    checker.endpoints = settings.endpoints;
    checker.current_version = package.version;
    checker.arch = build_arch;
    checker.os_name = build_os_name;
    checker.updater_settings = settings;
    checker.app_name = package.product_name;
    checker.extract_path = executable.parent_path();
    // Installer arguments are copied only when Windows settings exist; fixed_target, timeout and
    // version_comparer keep their defaults.
    if (settings.windows) {
        checker.installer_arguments = settings.windows->installer_args;
    }
    checker.launch_arguments = std::move(arguments);
    return checker;
}

} // namespace zelvo::update
