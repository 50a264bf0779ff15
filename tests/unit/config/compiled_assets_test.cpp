/*
 * Checks the compiled asset store. find_asset decompresses a stored entry, list_assets gives the
 * compressed entries as stored, and list_page_hashes joins the global content-policy hashes with a
 * page's own. sample_store fills a store with well-formed, truncated, malformed and empty Brotli
 * inputs, so each lookup outcome has a case. Helpers regenerate the expected plain bytes for each
 * input, so every decompressed result is compared in full.
 */
#include "config/compiled_assets.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zelvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

constexpr std::string_view page_text = "<!doctype html><title>Zelvo</title><p>listings</p>";

// page_text, compressed once with BrotliEncoderCompress at quality 11.
const Bytes page_compressed = {
    0x1b, 0x31, 0x00, 0xf8, 0x1d, 0x07, 0xb9, 0x49, 0xf3, 0xb6, 0xda, 0xca, 0x25, 0xf2, 0x25, 0x8f,
    0x16, 0x5c, 0xbf, 0xf8, 0x94, 0xb1, 0xa9, 0x37, 0x3b, 0x98, 0xc8, 0x01, 0x7b, 0x5b, 0xa2, 0x09,
    0x1d, 0xe8, 0xdd, 0x00, 0x06, 0x2a, 0x2c, 0xe3, 0x69, 0x5b, 0x07, 0xb2, 0x1f, 0x36,
};

// "zelvo " 2000 times (12000 bytes), compressed the same way: the output outgrows both the
// starting capacity and one 4096-byte piece.
const Bytes repeated_compressed = {
    0x1b, 0xdf, 0x2e, 0xf8, 0x8d, 0x54, 0xb5, 0xbf, 0x06, 0x29, 0x63, 0xd3,
    0x53, 0x6f, 0x76, 0x71, 0x5b, 0x1c, 0x80, 0xd2, 0x04, 0x60, 0x0b,
};

std::string repeated_text() {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "zelvo ";
    }
    return text;
}

// A linear congruential generator with a fixed seed, so the same count always gives the same
// bytes. Unsigned overflow wraps modulo 2^32, and the cast keeps bits 16 to 23 of the state.
Bytes pseudo_random_bytes(std::size_t count) {
    Bytes bytes(count);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : bytes) {
        state = state * 1103515245 + 12345;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

// A Brotli stream that stores the data as one uncompressed meta-block (RFC 7932, section 9.2):
// window bits 16, a meta-block header with four length nibbles and the uncompressed flag, the
// data, then an empty last meta-block. Its compressed length exceeds one 4096-byte piece.
Bytes stored_brotli_stream(const Bytes& data) {
    // data must be non-empty, and its size less one must fit the four nibbles, so at most 65535.
    // For 10000 bytes the length is 9999, which is 0x270F, giving header bytes 0xF0, 0x70 and
    // 0x12.
    const std::size_t length = data.size() - 1;
    Bytes stream = {static_cast<std::uint8_t>((length & 0x0F) << 4),
                    static_cast<std::uint8_t>((length >> 4) & 0xFF),
                    static_cast<std::uint8_t>(((length >> 12) & 0x0F) | 0x10)};
    stream.insert(stream.end(), data.begin(), data.end());
    stream.push_back(0x03);
    return stream;
}

CompiledAssets sample_store() {
    // stored.bin alone exceeds one 4096-byte piece. truncated.bin drops its last 100 bytes, so
    // that stream stops inside the data and has no final meta-block.
    const Bytes stored = stored_brotli_stream(pseudo_random_bytes(10000));
    CompiledAssets assets;
    assets.files = {
        {"index.html", page_compressed},
        {"repeated.txt", repeated_compressed},
        {"stored.bin", stored},
        {"truncated.bin", Bytes(stored.begin(), stored.end() - 100)},
        {"garbage.bin", bytes_of("this is not a brotli stream")},
        {"empty.bin", {}},
    };
    // One global hash and two hashes for index.html feed the page-hash test.
    assets.global_csp_hashes = {{CspHashKind::script, "'sha256-global'"}};
    assets.page_csp_hashes = {
        {"index.html",
         {{CspHashKind::script, "'sha256-page-script'"},
          {CspHashKind::style, "'sha256-page-style'"}}},
    };
    return assets;
}

TEST(CompiledAssetsTest, EmptyStoreFindsAndListsNothing) {
    const CompiledAssets assets;
    // prepare_assets is const and may be called more than once; on an empty store every lookup
    // stays empty afterwards.
    assets.prepare_assets();
    assets.prepare_assets();
    for (const char* path : {"index.html", "", "/", "listings"}) {
        EXPECT_FALSE(assets.find_asset(path).has_value()) << path;
        EXPECT_TRUE(assets.list_page_hashes(path).empty()) << path;
    }
    EXPECT_TRUE(assets.list_assets().empty());
    EXPECT_TRUE(assets.files.empty());
    EXPECT_TRUE(assets.global_csp_hashes.empty());
    EXPECT_TRUE(assets.page_csp_hashes.empty());
}

TEST(CompiledAssetsTest, FindAssetDecompressesStoredFiles) {
    const CompiledAssets assets = sample_store();
    EXPECT_EQ(assets.find_asset("index.html"), bytes_of(page_text));
    EXPECT_EQ(assets.find_asset("repeated.txt"), bytes_of(repeated_text()));
    EXPECT_EQ(assets.find_asset("stored.bin"), pseudo_random_bytes(10000));
}

TEST(CompiledAssetsTest, FindAssetGivesNothingForUnknownPathsAndBadStreams) {
    const CompiledAssets assets = sample_store();
    // Paths must match exactly, so a leading slash, a case change, a shorter name or a trailing
    // space finds nothing. Cut-off, non-Brotli and empty streams also give no value rather than
    // partial bytes.
    for (const char* path : {"/index.html", "INDEX.HTML", "index.htm", "index.html ", "",
                             "truncated.bin", "garbage.bin", "empty.bin"}) {
        EXPECT_FALSE(assets.find_asset(path).has_value()) << path;
    }
}

TEST(CompiledAssetsTest, ListAssetsGivesTheCompressedEntriesInStoredOrder) {
    const CompiledAssets assets = sample_store();
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : assets.list_assets()) {
        paths.push_back(path);
        EXPECT_EQ(bytes, assets.files.at(path));
    }
    // The files map orders its keys by byte value, so the list comes out sorted with empty.bin
    // first, not in the order sample_store writes them.
    EXPECT_EQ(paths, (std::vector<std::string>{"empty.bin", "garbage.bin", "index.html",
                                               "repeated.txt", "stored.bin", "truncated.bin"}));
    EXPECT_EQ(assets.list_assets().at("index.html"), page_compressed);
}

TEST(CompiledAssetsTest, PageHashesListTheGlobalOnesFirst) {
    const CompiledAssets assets = sample_store();
    std::vector<CspHash> page;
    for (const CspHash& hash : assets.list_page_hashes("index.html")) {
        page.push_back(hash);
    }
    // Global hashes come first, then the page's own hashes in their stored order.
    EXPECT_EQ(page, (std::vector<CspHash>{{CspHashKind::script, "'sha256-global'"},
                                          {CspHashKind::script, "'sha256-page-script'"},
                                          {CspHashKind::style, "'sha256-page-style'"}}));
    const auto other = assets.list_page_hashes("other.html");
    ASSERT_EQ(other.size(), 1U);
    // Comparing addresses shows the list holds references to the stored global hash rather than
    // copies. A page with no hashes of its own gets only the global ones.
    EXPECT_EQ(&other.front().get(), &assets.global_csp_hashes.front());
}

} // namespace
} // namespace zelvo
