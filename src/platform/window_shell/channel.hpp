#pragma once

#include "config/json_value.hpp"
#include "platform/window_shell/page_call.hpp"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

namespace zelvo::window_shell {

// The shell's internal channel module: data queued for a channel is handed out, once, to the
// page's fetch of that channel.
inline constexpr std::string_view channel_plugin_name = "__ZELVO_CHANNEL__";
inline constexpr std::string_view channel_fetch_command = "plugin:__ZELVO_CHANNEL__|fetch";
inline constexpr std::string_view channel_fetch_part = "fetch";
inline constexpr std::string_view channel_id_header = "Zelvo-Channel-Id";

class ChannelStore {
public:
    void queue(std::uint32_t channel, JsonValue data);
    // The queued data, forgotten as it is handed out.
    std::optional<JsonValue> take(std::uint32_t channel);

private:
    std::mutex mutex_;
    std::map<std::uint32_t, JsonValue> queued_;
};

// Answers the fetch: the data of the channel named by the request's channel-id header.
CallAnswer fetch_channel_data(ChannelStore& channels, const InvokeRequest& request);

} // namespace zelvo::window_shell
