/*
 * Picks the download URL and signature for this build from an update manifest. A fixed target is
 * looked up alone. Otherwise keys are built from the OS, the architecture and the package kind,
 * most specific first, and the first key with both a URL and a signature wins. A manifest without
 * a platforms map answers every key with its top-level URL and signature.
 */
#include "update/check/platform_choice.hpp"

namespace zelvo::update {
namespace {

constexpr char key_separator = '-';

const PlatformEntry* find_entry(const PlatformMap& platforms, std::string_view key) {
    const auto found = platforms.find(std::string(key));
    return found == platforms.end() ? nullptr : &found->second;
}

std::optional<ChosenPlatform> find_platform(const UpdateManifest& manifest, std::string_view key) {
    auto url = find_platform_url(manifest, key);
    auto signature = find_platform_signature(manifest, key);
    // An entry with only one of the two does not count, so the search moves on to the next key.
    if (!url || !signature) {
        return std::nullopt;
    }
    return ChosenPlatform{*std::move(url), *std::move(signature)};
}

} // namespace

std::optional<url::Url> find_platform_url(const UpdateManifest& manifest, std::string_view key) {
    if (!manifest.platforms) {
        // Without a platforms map the key is not looked at at all.
        return manifest.url;
    }
    const PlatformEntry* entry = find_entry(*manifest.platforms, key);
    if (entry == nullptr) {
        return std::nullopt;
    }
    return entry->url;
}

std::optional<std::string> find_platform_signature(const UpdateManifest& manifest,
                                                   std::string_view key) {
    if (!manifest.platforms) {
        return manifest.signature;
    }
    const PlatformEntry* entry = find_entry(*manifest.platforms, key);
    if (entry == nullptr) {
        return std::nullopt;
    }
    return entry->signature;
}

std::vector<std::string> candidate_platform_keys(std::string_view os_name, std::string_view arch,
                                                 std::optional<PackageKind> kind) {
    std::string plain(os_name);
    plain += key_separator;
    plain += arch;
    std::vector<std::string> keys;
    if (kind) {
        // Example: "linux", "x86_64" and deb give "linux-x86_64-deb" and then "linux-x86_64";
        // without a kind, only the second.
        keys.push_back(plain + key_separator + std::string(package_kind_name(*kind)));
    }
    keys.push_back(std::move(plain));
    return keys;
}

std::expected<ChosenPlatform, UpdateError> select_platform_entry(const UpdateChecker& checker,
                                                                 const UpdateManifest& manifest,
                                                                 std::optional<PackageKind> kind) {
    if (checker.fixed_target) {
        auto chosen = find_platform(manifest, *checker.fixed_target);
        if (!chosen) {
            // A fixed target that is missing fails at once, and the candidate keys are never
            // tried.
            return std::unexpected(UpdateError::platform_missing(*checker.fixed_target));
        }
        return *std::move(chosen);
    }
    auto keys = candidate_platform_keys(checker.os_name, checker.arch, kind);
    for (const auto& key : keys) {
        if (auto chosen = find_platform(manifest, key)) {
            return *std::move(chosen);
        }
    }
    // The error carries every key that was tried, in the order tried.
    return std::unexpected(UpdateError::fallback_platforms_missing(std::move(keys)));
}

} // namespace zelvo::update
