#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

enum class CspHashKind : std::uint8_t { script, style };

// One content-security-policy hash source, such as 'sha256-...'.
struct CspHash {
    CspHashKind kind = CspHashKind::script;
    std::string value;
    bool operator==(const CspHash&) const = default;
};

// Path to the file's Brotli-compressed bytes; lookups match the path exactly.
using AssetFiles = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;
using PageCspHashes = std::map<std::string, std::vector<CspHash>, std::less<>>;

// The frontend files built into the program.
struct CompiledAssets {
    AssetFiles files;
    std::vector<CspHash> global_csp_hashes;
    PageCspHashes page_csp_hashes;

    // Called once while the shell sets up; there is nothing to prepare.
    void prepare_assets() const;

    // The file's bytes, decompressed; nothing when the path is unknown or the stored bytes are
    // not a valid Brotli stream.
    std::optional<std::vector<std::uint8_t>> find_asset(std::string_view path) const;

    // Every stored entry in stored order, the bytes still compressed.
    const AssetFiles& list_assets() const;

    // The hashes that apply to the page: the global ones first, then the page's own.
    std::vector<std::reference_wrapper<const CspHash>>
    list_page_hashes(std::string_view page) const;
};

} // namespace zelvo
