// The release-manifest reader on any response body, read as JSON the way the update check reads
// it. Properties: a body with a NUL byte is no JSON document; an accepted manifest's version text
// parses back equal, its publication date is RFC 3339, and each of its URLs is a URL whose href
// parses to itself; a refusal has its text.

#include "harness_support.hpp"
#include "update/check/rfc3339.hpp"
#include "update/check/update_manifest.hpp"

#include <algorithm>

using zelvo::fuzz::require;

namespace {

void require_stable_url(const zelvo::url::Url& url) {
    const auto reparsed = zelvo::url::parse_url(url.href());
    require(reparsed.has_value() && *reparsed == url, "a manifest URL's href parses to itself");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = zelvo::update::parse_manifest_json(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    require(std::find(data, data + size, std::uint8_t{0}) == data + size,
            "a body with a NUL byte is no JSON document");
    const auto manifest = zelvo::update::read_update_manifest(*json);
    if (!manifest) {
        require(!manifest.error().empty(), "a refusal has its text");
        return 0;
    }
    const auto version =
        zelvo::parse_semantic_version(zelvo::format_semantic_version(manifest->version));
    require(version.has_value() && *version == manifest->version,
            "the version's text form parses back equal");
    if (manifest->pub_date) {
        require(zelvo::update::parse_rfc3339(*manifest->pub_date).has_value(),
                "the publication date is RFC 3339");
    }
    if (manifest->url) {
        require_stable_url(*manifest->url);
    }
    if (manifest->platforms) {
        for (const auto& [key, entry] : *manifest->platforms) {
            require_stable_url(entry.url);
        }
    }
    return 0;
}
