// The updater settings reader on any JSON value. Properties: unless insecure transport is
// switched on, every accepted endpoint is https; a refusal has its text.

#include "config/json_value.hpp"
#include "config/updater_settings.hpp"
#include "harness_support.hpp"

using zelvo::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = zelvo::JsonValue::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) {
        return 0;
    }
    const auto config = zelvo::read_updater_settings(json);
    if (!config) {
        require(!zelvo::describe_updater_settings_error(config.error()).empty(),
                "a refusal has its text");
        return 0;
    }
    if (config->dangerous_insecure_transport_protocol) {
        return 0;
    }
    for (const auto& endpoint : config->endpoints) {
        require(endpoint.scheme() == "https", "an endpoint is https");
    }
    return 0;
}
