/*
 * Checks that plugin settings hold only the updater entry, with the update endpoint and public key
 * taken from build_config. Also checks that JsonValue object keys iterate in unsigned byte order.
 */
#include "build_config.hpp"
#include "config/plugin_settings.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zelvo {
namespace {

// Collects an object's keys in the order items() visits them.
std::vector<std::string> keys_of(const JsonValue& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

TEST(PluginSettingsTest, HoldsOnlyTheUpdaterWithEndpointsAndPubkey) {
    const PluginSettings settings = build_plugin_settings();
    ASSERT_EQ(settings.size(), 1U);
    const auto updater = settings.find("updater");
    ASSERT_NE(updater, settings.end());
    ASSERT_TRUE(updater->second.is_object());
    // Key order is asserted as well; the last test ties that order to byte values.
    EXPECT_EQ(keys_of(updater->second), (std::vector<std::string>{"endpoints", "pubkey"}));
    EXPECT_EQ(updater->second.at("endpoints"),
              JsonValue::array({std::string(build_config::update_endpoint)}));
    EXPECT_EQ(updater->second.at("pubkey"), std::string(build_config::update_pubkey));
}

TEST(JsonValueTest, ObjectKeysIterateInUnsignedByteOrder) {
    JsonValue object = JsonValue::object();
    for (const char* key : {"\xc3\xa9", "pubkey", "b", "ab", "endpoints", "a", "B", "abc", ""}) {
        object[key] = 0;
    }
    // The empty key comes first, uppercase before lowercase, and a prefix before its extensions.
    // The two-byte key comes last because its first byte, 0xC3, exceeds every ASCII byte when read
    // as unsigned.
    EXPECT_EQ(keys_of(object), (std::vector<std::string>{"", "B", "a", "ab", "abc", "b",
                                                         "endpoints", "pubkey", "\xc3\xa9"}));
}

} // namespace
} // namespace zelvo
