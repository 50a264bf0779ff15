/*
 * Creates and tracks GTK top-level windows, each holding one WebKit web view. create_window checks
 * the label, the parent and the start address before building anything. It then connects the
 * view's script messages, its load events and the window's destroy signal to static callbacks.
 * Their user data is the window's heap-allocated Entry in entries_. Page calls are answered
 * synchronously through answer_page_message, and load phases go to the app's page-load hook. A
 * destroyed window's entry is erased, and when the last one goes outside destroy_all, the host's
 * last-window callback runs.
 */
#include "platform/gtk/window_host.hpp"

#include "platform/gtk/download_guard.hpp"
#include "platform/gtk/page_message.hpp"
#include "platform/gtk/page_transport.hpp"
#include "platform/gtk/web_data.hpp"
#include "platform/gtk/web_process_watch.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace zelvo::gtk {
namespace {

using window_shell::PageLoadPhase;

constexpr std::string_view duplicate_label_template = "a window labelled {} already exists";
constexpr std::string_view unknown_parent_template = "the parent window {} does not exist";
constexpr std::string_view app_path_template =
    "the start address {} names a built-in asset, which this shell does not serve";
// Detailed-signal form: appending the handler name after "::" limits the connection to messages
// for the bridge's handler.
constexpr std::string_view message_signal_prefix = "script-message-with-reply-received::";
constexpr double color_scale = 255.0;

GdkRGBA to_rgba(const Color& color) {
    return {color.red / color_scale, color.green / color_scale, color.blue / color_scale,
            color.alpha / color_scale};
}

void apply_size(GtkWindow* window, const WindowDefinition& definition) {
    gtk_window_set_default_size(window, static_cast<int>(definition.width),
                                static_cast<int>(definition.height));
    GdkGeometry hints{};
    int mask = 0;
    // Setting one bound still sets both hints of that kind. A missing minimum becomes 0 and a
    // missing maximum becomes G_MAXSHORT, which leaves that axis effectively open.
    if (definition.min_width || definition.min_height) {
        hints.min_width = static_cast<int>(definition.min_width.value_or(0));
        hints.min_height = static_cast<int>(definition.min_height.value_or(0));
        mask |= GDK_HINT_MIN_SIZE;
    }
    if (definition.max_width || definition.max_height) {
        hints.max_width = static_cast<int>(definition.max_width.value_or(G_MAXSHORT));
        hints.max_height = static_cast<int>(definition.max_height.value_or(G_MAXSHORT));
        mask |= GDK_HINT_MAX_SIZE;
    }
    if (mask != 0) {
        gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(mask));
    }
    gtk_window_set_resizable(window, definition.resizable);
    // An explicit position needs both coordinates. With only one, the window is centered if asked;
    // otherwise the window manager places it.
    if (definition.x && definition.y) {
        gtk_window_move(window, static_cast<int>(*definition.x), static_cast<int>(*definition.y));
    } else if (definition.centered) {
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    }
}

void apply_window_switches(GtkWindow* window, const WindowDefinition& definition) {
    gtk_window_set_title(window, definition.title.c_str());
    gtk_window_set_deletable(window, definition.closable);
    gtk_window_set_decorated(window, definition.decorated);
    gtk_window_set_focus_on_map(window, definition.focused_at_start);
    gtk_window_set_accept_focus(window, definition.focusable);
    gtk_window_set_keep_above(window, definition.always_above);
    gtk_window_set_keep_below(window, definition.always_below);
    gtk_window_set_skip_taskbar_hint(window, definition.hide_from_taskbar);
    if (definition.on_all_workspaces) {
        gtk_window_stick(window);
    }
    if (definition.start_maximized) {
        gtk_window_maximize(window);
    }
    if (definition.fullscreen) {
        gtk_window_fullscreen(window);
    }
    // The dark-theme preference is written to the default GtkSettings, which all windows on the
    // default screen share, not only this one.
    if (definition.theme) {
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                     *definition.theme == Theme::dark, nullptr);
    }
    if (definition.transparent) {
        GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window));
        // Without an RGBA visual on the screen, the window keeps its default visual but is still
        // marked app-paintable.
        if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) {
            gtk_widget_set_visual(GTK_WIDGET(window), visual);
        }
        gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
    }
}

void apply_icon(GtkWindow* window, const RgbaImage& icon) {
    constexpr int bytes_per_pixel = 4;
    constexpr int bits_per_sample = 8;
    // Wraps icon.pixels in place as 8-bit RGBA with a row stride of width times 4 bytes. For
    // example, an icon 128 pixels wide has 512-byte rows.
    GdkPixbuf* pixbuf =
        gdk_pixbuf_new_from_data(icon.pixels.data(), GDK_COLORSPACE_RGB, TRUE, bits_per_sample,
                                 static_cast<int>(icon.width), static_cast<int>(icon.height),
                                 static_cast<int>(icon.width) * bytes_per_pixel, nullptr, nullptr);
    gtk_window_set_icon(window, pixbuf);
    g_object_unref(pixbuf);
}

WebKitUserContentManager*
make_content_manager(const std::vector<window_shell::PageScript>& scripts) {
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    for (const auto& script : scripts) {
        const auto frames = script.frames == window_shell::ScriptFrames::all
                                ? WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES
                                : WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
        WebKitUserScript* user_script =
            webkit_user_script_new(script.source.c_str(), frames,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(manager, user_script);
        webkit_user_script_unref(user_script);
    }
    // Registering the handler with a reply makes the page's postMessage return a promise, which
    // on_page_call settles.
    const std::string handler(bridge_handler_name);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, handler.c_str(),
                                                                           nullptr);
    return manager;
}

void apply_webview_settings(WebKitWebView* view, const WindowDefinition& definition) {
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    if (definition.user_agent) {
        webkit_settings_set_user_agent(settings, definition.user_agent->c_str());
    }
    if (definition.developer_tools) {
        webkit_settings_set_enable_developer_extras(settings, *definition.developer_tools);
    }
    if (definition.scripts_disabled) {
        webkit_settings_set_enable_javascript_markup(settings, FALSE);
    }
    // Transparency takes precedence over a configured background color.
    if (definition.transparent) {
        const GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(view, &clear);
    } else if (definition.background_color) {
        const GdkRGBA color = to_rgba(*definition.background_color);
        webkit_web_view_set_background_color(view, &color);
    }
    if (!definition.file_drop_enabled) {
        gtk_drag_dest_unset(GTK_WIDGET(view));
    }
}

// Returns nothing when the view has no URI yet or the URI fails to parse, and report_page_load
// then skips the event.
std::optional<url::Url> document_address(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    if (uri == nullptr) {
        return std::nullopt;
    }
    auto parsed = url::parse_url(uri);
    if (!parsed) {
        return std::nullopt;
    }
    return std::move(*parsed);
}

struct StartAddress {
    std::string uri;
    std::optional<std::string> error;
};

// AppPath addresses are refused with an error text. Every other address kind loads by its href.
StartAddress start_address_of(const PageAddress& address) {
    if (const auto* path = std::get_if<AppPath>(&address)) {
        return {{}, fmt::format(app_path_template, path->path)};
    }
    if (const auto* external = std::get_if<ExternalUrl>(&address)) {
        return {external->url.href(), std::nullopt};
    }
    return {std::get<CustomSchemeUrl>(address).url.href(), std::nullopt};
}

window_shell::ShellError window_creation_error(std::string text) {
    return {window_shell::ShellErrorKind::window_creation, std::move(text)};
}

} // namespace

GtkWindowHost::~GtkWindowHost() = default;

GtkWindowHost::Entry* GtkWindowHost::find(std::string_view label) const {
    const auto found =
        std::ranges::find_if(entries_, [&](const auto& entry) { return entry->label == label; });
    return found == entries_.end() ? nullptr : found->get();
}

std::expected<void, window_shell::ShellError>
GtkWindowHost::create_window(const WindowDefinition& definition) {
    // All checks run before any GTK object exists, so a rejected definition leaves nothing to
    // clean up.
    if (find(definition.label) != nullptr) {
        return std::unexpected(
            window_creation_error(fmt::format(duplicate_label_template, definition.label)));
    }
    Entry* parent = nullptr;
    if (definition.parent_label) {
        parent = find(*definition.parent_label);
        if (parent == nullptr) {
            return std::unexpected(window_creation_error(
                fmt::format(unknown_parent_template, *definition.parent_label)));
        }
    }
    const StartAddress start = start_address_of(definition.start_url);
    if (start.error) {
        return std::unexpected(window_creation_error(*start.error));
    }

    GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    apply_size(window, definition);
    apply_window_switches(window, definition);
    if (app_.context().window_icon) {
        apply_icon(window, *app_.context().window_icon);
    }
    if (parent != nullptr) {
        gtk_window_set_transient_for(window, GTK_WINDOW(parent->window));
    }

    // web_context_for returns a reference owned here, which is dropped once the view has been
    // constructed with it.
    WebKitWebContext* context = web_context_for(definition, app_.context().settings.app_id);
    guard_downloads(context);
    WebKitUserContentManager* content = make_content_manager(app_.page_scripts());
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                              "user-content-manager", content, nullptr));
    g_object_unref(context);
    apply_webview_settings(view, definition);
    // The watch is installed before the first load, so a process that ends during the initial load
    // is also reloaded.
    reload_when_web_process_ends(view, start.uri);

    // Entries live on the heap, so the pointer given to the signal handlers stays valid while
    // entries_ grows or loses other entries.
    auto& entry = *entries_.emplace_back(
        std::make_unique<Entry>(Entry{this, definition.label, GTK_WIDGET(window), view}));
    const std::string message_signal =
        fmt::format("{}{}", message_signal_prefix, bridge_handler_name);
    g_signal_connect(content, message_signal.c_str(), G_CALLBACK(on_page_call), &entry);
    g_object_unref(content);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &entry);
    g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroyed), &entry);

    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    webkit_web_view_load_uri(view, start.uri.c_str());
    // A hidden window still has its view shown, so showing the window later displays the page
    // without showing the view separately.
    if (definition.visible) {
        gtk_widget_show_all(GTK_WIDGET(window));
    } else {
        gtk_widget_show(GTK_WIDGET(view));
    }
    return {};
}

// Runs on the main thread for each bridge message. The answer is serialized with invalid UTF-8
// replaced instead of throwing, then parsed back into the message's own script context as the
// reply value. Returning TRUE tells WebKit the reply has been handled.
int GtkWindowHost::on_page_call(WebKitUserContentManager*, JSCValue* value,
                                WebKitScriptMessageReply* reply, void* data) {
    auto* entry = static_cast<Entry*>(data);
    const window_shell::CallerInfo caller{entry->label, entry->label,
                                          document_address(entry->view)};
    const std::string encoded = answer_page_message(entry->host->app_, caller, value)
                                    .dump(-1, ' ', false, JsonValue::error_handler_t::replace);
    JSCValue* result = jsc_value_new_from_json(jsc_value_get_context(value), encoded.c_str());
    webkit_script_message_reply_return_value(reply, result);
    g_object_unref(result);
    return TRUE;
}

void GtkWindowHost::report_page_load(const Entry& entry, PageLoadPhase phase) {
    // Nothing is built when the app has no hook or the document address is unknown.
    const auto& hook = app_.page_load_hook();
    if (!hook) {
        return;
    }
    const auto address = document_address(entry.view);
    if (!address) {
        return;
    }
    // The Webview carries only a weak reference to this host, so a hook that keeps it does not
    // keep the host alive.
    const window_shell::Webview webview(entry.label, entry.label, runtime_link_, weak_from_this());
    (*hook)(webview, window_shell::PageLoadInfo{*address, phase});
}

void GtkWindowHost::on_load_changed(WebKitWebView*, int event, void* data) {
    const auto& entry = *static_cast<Entry*>(data);
    // Committed is reported as started and finished as finished. Every other load event is
    // ignored.
    if (event == WEBKIT_LOAD_COMMITTED) {
        entry.host->report_page_load(entry, PageLoadPhase::started);
    } else if (event == WEBKIT_LOAD_FINISHED) {
        entry.host->report_page_load(entry, PageLoadPhase::finished);
    }
}

void GtkWindowHost::on_window_destroyed(GtkWidget*, void* data) {
    auto* entry = static_cast<Entry*>(data);
    GtkWindowHost& host = *entry->host;
    // Erasing frees the Entry, which is why host was taken out of it beforehand.
    std::erase_if(host.entries_, [&](const auto& known) { return known.get() == entry; });
    // While destroy_all runs, the last-window callback is held back, so tearing down at exit does
    // not fire it. In run_shell that callback quits the GTK main loop.
    if (host.entries_.empty() && !host.destroying_all_) {
        host.on_last_window_closed_();
    }
}

void GtkWindowHost::evaluate_script(std::string_view webview_label, std::string script) {
    const Entry* entry = find(webview_label);
    if (entry == nullptr) {
        return;
    }
    // Nobody wants the result. Cancelling the request once the script has been handed over keeps
    // the web view from converting the result, which would start a JavaScript engine in this
    // process that stays resident (several MiB).
    GCancellable* result_unwanted = g_cancellable_new();
    webkit_web_view_evaluate_javascript(entry->view, script.data(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        result_unwanted, nullptr, nullptr);
    g_cancellable_cancel(result_unwanted);
    g_object_unref(result_unwanted);
}

void GtkWindowHost::destroy_all() {
    destroying_all_ = true;
    // The widgets are copied out first because each destroy runs on_window_destroyed, which erases
    // from entries_ while this loop would still be iterating it.
    std::vector<GtkWidget*> windows;
    for (const auto& entry : entries_) {
        windows.push_back(entry->window);
    }
    for (GtkWidget* window : windows) {
        gtk_widget_destroy(window);
    }
}

} // namespace zelvo::gtk
