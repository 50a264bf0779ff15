// The version parser on any text. Properties: an accepted text is exactly the parsed version's
// text form, which parses back equal, and the version is equal to itself in version order; a
// failure has its text.

#include "config/semantic_version.hpp"
#include "harness_support.hpp"

using zelvo::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = zelvo::fuzz::as_text(data, size);
    const auto version = zelvo::parse_semantic_version(text);
    if (!version) {
        require(!zelvo::describe_version_error(version.error()).empty(), "a failure has its text");
        return 0;
    }
    const std::string formatted = zelvo::format_semantic_version(*version);
    require(formatted == text, "the text form is the accepted text");
    const auto reparsed = zelvo::parse_semantic_version(formatted);
    require(reparsed.has_value() && *reparsed == *version, "the text form parses back equal");
    require(zelvo::version_order(*version, *version) == std::strong_ordering::equal,
            "a version is equal to itself");
    require(!zelvo::compare_versions(*version, *version), "a version is not newer than itself");
    return 0;
}
