/*
 * Builds the WebKit context for a window's web view. A private session gets an ephemeral data
 * manager. Otherwise data and cache go under the window's data directory, or under the XDG data
 * and cache folders joined with the app id. In that case cookies are kept in a SQLite file in the
 * data folder. A proxy URL, when set, is applied to the manager. Windows with none of these
 * settings share one context, made on first use, and each caller gets its own reference to it.
 */
#include "platform/gtk/web_data.hpp"

#include <filesystem>
#include <string>
#include <webkit2/webkit2.h>

namespace zelvo::gtk {
namespace {

constexpr std::string_view cookie_file_name = "cookies.sqlite";

struct DataFolders {
    std::filesystem::path data;
    std::filesystem::path cache;
};

DataFolders data_folders_for(const WindowDefinition& window, std::string_view app_id) {
    if (window.data_directory) {
        // When the window names its own directory, that one directory serves as the base for both
        // data and cache.
        return {*window.data_directory, *window.data_directory};
    }
    return {std::filesystem::path(g_get_user_data_dir()) / app_id,
            std::filesystem::path(g_get_user_cache_dir()) / app_id};
}

WebKitWebsiteDataManager* make_data_manager(const WindowDefinition& window,
                                            std::string_view app_id) {
    if (window.private_session) {
        return webkit_website_data_manager_new_ephemeral();
    }
    const DataFolders folders = data_folders_for(window, app_id);
    WebKitWebsiteDataManager* manager =
        webkit_website_data_manager_new("base-data-directory", folders.data.c_str(),
                                        "base-cache-directory", folders.cache.c_str(), nullptr);
    const std::string cookie_file = (folders.data / cookie_file_name).string();
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager), cookie_file.c_str(),
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    return manager;
}

WebKitWebContext* make_web_context(const WindowDefinition& window, std::string_view app_id) {
    WebKitWebsiteDataManager* manager = make_data_manager(window, app_id);
    if (window.proxy_url) {
        WebKitNetworkProxySettings* proxy =
            webkit_network_proxy_settings_new(window.proxy_url->href().c_str(), nullptr);
        webkit_website_data_manager_set_network_proxy_settings(
            manager, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
        webkit_network_proxy_settings_free(proxy);
    }
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    return context;
}

bool has_own_data_settings(const WindowDefinition& window) {
    return window.private_session || window.data_directory || window.proxy_url;
}

} // namespace

WebKitWebContext* web_context_for(const WindowDefinition& window, std::string_view app_id) {
    if (has_own_data_settings(window)) {
        return make_web_context(window, app_id);
    }
    // Made once, from the first window without settings of its own. Each such window has no
    // private session, data directory or proxy for make_web_context to read. Every call adds a
    // reference for the caller, and the static one is kept for the life of the process.
    static WebKitWebContext* const shared = make_web_context(window, app_id);
    return WEBKIT_WEB_CONTEXT(g_object_ref(shared));
}

} // namespace zelvo::gtk
