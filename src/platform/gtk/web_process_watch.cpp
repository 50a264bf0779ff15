/*
 * Reloads a web view's start address after its content process ends, at most three times within
 * any sliding minute. The Watch holds the address and the recent reload times. It is owned by the
 * view's object data, so it is freed with the view. The termination handler receives the Watch as
 * the signal's user data.
 */
#include "platform/gtk/web_process_watch.hpp"

#include <cstddef>
#include <deque>
#include <utility>
#include <webkit2/webkit2.h>

namespace zelvo::gtk {
namespace {

constexpr std::size_t reloads_per_minute = 3;
constexpr gint64 minute_in_microseconds = 60 * G_USEC_PER_SEC;
constexpr const char* watch_key = "zelvo-web-process-watch";

struct Watch {
    std::string start_uri;
    // The monotonic times of the reloads within the last minute, oldest first.
    std::deque<gint64> reloads;
};

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason, void* data) {
    auto& watch = *static_cast<Watch*>(data);
    const gint64 now = g_get_monotonic_time();
    // Reloads a minute old or older are dropped first. With reloads at 0 s, 10 s and 20 s, a
    // termination at 59 s is ignored, while one at 61 s reloads.
    while (!watch.reloads.empty() && now - watch.reloads.front() >= minute_in_microseconds) {
        watch.reloads.pop_front();
    }
    if (watch.reloads.size() >= reloads_per_minute) {
        return;
    }
    watch.reloads.push_back(now);
    webkit_web_view_load_uri(view, watch.start_uri.c_str());
}

void release_watch(void* data) {
    delete static_cast<Watch*>(data);
}

} // namespace

void reload_when_web_process_ends(WebKitWebView* view, std::string start_uri) {
    auto* watch = new Watch{std::move(start_uri), {}};
    g_object_set_data_full(G_OBJECT(view), watch_key, watch, release_watch);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), watch);
}

} // namespace zelvo::gtk
