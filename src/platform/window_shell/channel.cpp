/*
 * Holds at most one pending JSON value per channel number behind a mutex, so any thread may queue
 * data while the page's fetch takes it. The fetch reads the channel number from a request header
 * and removes the value as it hands it out; a second fetch of the same channel finds nothing.
 */
#include "platform/window_shell/channel.hpp"

#include <charconv>

namespace zelvo::window_shell {
namespace {

constexpr std::string_view missing_channel_id_text = "missing channel id header";
constexpr std::string_view data_not_found_text = "data not found";

// The whole header must be a decimal number that fits in 32 bits. Inputs such as "12a", "-1" or
// "4294967296" all give nothing.
std::optional<std::uint32_t> parse_channel_id(std::string_view text) {
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return id;
}

} // namespace

// Queuing again before a take replaces the earlier value, so that earlier value is lost.
void ChannelStore::queue(std::uint32_t channel, JsonValue data) {
    const std::lock_guard lock(mutex_);
    queued_.insert_or_assign(channel, std::move(data));
}

std::optional<JsonValue> ChannelStore::take(std::uint32_t channel) {
    const std::lock_guard lock(mutex_);
    const auto found = queued_.find(channel);
    if (found == queued_.end()) {
        return std::nullopt;
    }
    JsonValue data = std::move(found->second);
    queued_.erase(found);
    return data;
}

// A missing header and an unparsable header both produce the same "missing channel id" error.
CallAnswer fetch_channel_data(ChannelStore& channels, const InvokeRequest& request) {
    const auto header = find_request_header(request, channel_id_header);
    const auto id = header ? parse_channel_id(*header) : std::nullopt;
    if (!id) {
        return std::unexpected(JsonValue(missing_channel_id_text));
    }
    auto data = channels.take(*id);
    if (!data) {
        return std::unexpected(JsonValue(data_not_found_text));
    }
    return std::move(*data);
}

} // namespace zelvo::window_shell
