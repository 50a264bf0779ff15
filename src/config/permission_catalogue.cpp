/*
 * Builds the built-in permission catalogue from constant tables. Each table becomes one manifest
 * under its key, such as "core:window" or "dialog". A manifest holds a "default" group listing the
 * table's default members, plus one allow- and one deny- entry for each entry form. A command's
 * form is its name with "_" written "-", and an alias adds a form that names another command. Each
 * entry allows or refuses exactly one command, with no scopes, platforms or version.
 */
#include "config/permission_catalogue.hpp"

#include <algorithm>
#include <span>
#include <string_view>

namespace zelvo {
namespace {

// The identifier that every manifest's default group gets.
constexpr std::string_view default_group_identifier = "default";
// An entry identifier is a prefix followed by a form, so set_title gets allow-set-title and
// deny-set-title.
constexpr std::string_view allow_prefix = "allow-";
constexpr std::string_view deny_prefix = "deny-";

// An entry form that names a command other than its own, such as "ask" for "message".
struct CommandAlias {
    std::string_view form;
    std::string_view command;
};

// Spans over the constexpr arrays below, so a table copies nothing. default_members become the
// group's members verbatim, while commands and aliases become the entries.
struct ManifestTable {
    std::string_view key;
    std::span<const std::string_view> default_members; // in stored order
    std::span<const std::string_view> commands;
    std::span<const CommandAlias> aliases;
};

// The core table has no commands and no aliases, so its manifest has no entries. Its default group
// only names the default groups of the other core manifests, written as the manifest key plus
// ":default".
constexpr std::string_view core_members[] = {
    "core:path:default",      "core:event:default", "core:window:default",
    "core:webview:default",   "core:app:default",   "core:image:default",
    "core:resources:default", "core:menu:default",  "core:tray:default",
};

// Only eight of the fifteen app commands have their allow- entry in the default group; others,
// such as app_hide and set_app_theme, are left out.
constexpr std::string_view app_members[] = {
    "allow-version",         "allow-name",
    "allow-toolkit-version", "allow-identifier",
    "allow-bundle-type",     "allow-register-listener",
    "allow-remove-listener", "allow-supports-multiple-windows",
};
// formed_commands sorts the forms anyway, so the order of this array does not change the result.
constexpr std::string_view app_commands[] = {
    "app_hide",
    "app_show",
    "bundle_type",
    "default_window_icon",
    "fetch_data_store_identifiers",
    "identifier",
    "name",
    "register_listener",
    "remove_data_store",
    "remove_listener",
    "set_app_theme",
    "set_dock_visibility",
    "supports_multiple_windows",
    "toolkit_version", // reports the window shell's own version
    "version",
};

// The event default group holds an allow- entry for each of its four commands.
constexpr std::string_view event_members[] = {
    "allow-listen",
    "allow-unlisten",
    "allow-emit",
    "allow-emit-to",
};
constexpr std::string_view event_commands[] = {"emit", "emit_to", "listen", "unlisten"};

// The image default group covers all five image commands.
constexpr std::string_view image_members[] = {
    "allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size",
};
constexpr std::string_view image_commands[] = {"from_bytes", "from_path", "new", "rgba", "size"};

// The 22 menu members name the allow- entry of each of the 22 menu commands.
constexpr std::string_view menu_members[] = {
    "allow-new",
    "allow-append",
    "allow-prepend",
    "allow-insert",
    "allow-remove",
    "allow-remove-at",
    "allow-items",
    "allow-get",
    "allow-popup",
    "allow-create-default",
    "allow-set-as-app-menu",
    "allow-set-as-window-menu",
    "allow-text",
    "allow-set-text",
    "allow-is-enabled",
    "allow-set-enabled",
    "allow-set-accelerator",
    "allow-set-as-windows-menu-for-nsapp",
    "allow-set-as-help-menu-for-nsapp",
    "allow-is-checked",
    "allow-set-checked",
    "allow-set-icon",
};
constexpr std::string_view menu_commands[] = {
    "append",
    "create_default",
    "get",
    "insert",
    "is_checked",
    "is_enabled",
    "items",
    "new",
    "popup",
    "prepend",
    "remove",
    "remove_at",
    "set_accelerator",
    "set_as_app_menu",
    "set_as_help_menu_for_nsapp",
    "set_as_window_menu",
    "set_as_windows_menu_for_nsapp",
    "set_checked",
    "set_enabled",
    "set_icon",
    "set_text",
    "text",
};

// The path default group covers all eight path commands.
constexpr std::string_view path_members[] = {
    "allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join",
    "allow-dirname",           "allow-extname", "allow-basename",  "allow-is-absolute",
};
constexpr std::string_view path_commands[] = {
    "basename", "dirname",   "extname", "is_absolute",
    "join",     "normalize", "resolve", "resolve_directory",
};

// core:window also has a close command, but the two allow-close entries live in different
// manifests, so they do not collide.
constexpr std::string_view resources_members[] = {"allow-close"};
constexpr std::string_view resources_commands[] = {"close"};

// The tray default group covers all twelve tray commands.
constexpr std::string_view tray_members[] = {
    "allow-new",
    "allow-get-by-id",
    "allow-remove-by-id",
    "allow-set-icon",
    "allow-set-menu",
    "allow-set-tooltip",
    "allow-set-title",
    "allow-set-visible",
    "allow-set-temp-dir-path",
    "allow-set-icon-as-template",
    "allow-set-icon-with-as-template",
    "allow-set-show-menu-on-left-click",
};
constexpr std::string_view tray_commands[] = {
    "get_by_id",
    "new",
    "remove_by_id",
    "set_icon",
    "set_icon_as_template",
    "set_icon_with_as_template",
    "set_menu",
    "set_show_menu_on_left_click",
    "set_temp_dir_path",
    "set_title",
    "set_tooltip",
    "set_visible",
};

// Only four of the eighteen webview commands are in the default group; create_webview, print and
// the set_webview_ commands, among others, are left out.
constexpr std::string_view webview_members[] = {
    "allow-get-all-webviews",
    "allow-webview-position",
    "allow-webview-size",
    "allow-internal-toggle-devtools",
};
constexpr std::string_view webview_commands[] = {
    "clear_all_browsing_data",
    "create_webview",
    "create_webview_window",
    "get_all_webviews",
    "internal_toggle_devtools",
    "print",
    "reparent",
    "set_webview_auto_resize",
    "set_webview_background_color",
    "set_webview_focus",
    "set_webview_position",
    "set_webview_size",
    "set_webview_zoom",
    "webview_close",
    "webview_hide",
    "webview_position",
    "webview_show",
    "webview_size",
};

// The 28 window default members leave out every set_ command, as well as show, hide, close, create
// and destroy. The window manifest still gets 156 entries: an allow- and a deny- entry for each of
// its 78 commands.
constexpr std::string_view window_members[] = {
    "allow-get-all-windows",    "allow-scale-factor",
    "allow-inner-position",     "allow-outer-position",
    "allow-inner-size",         "allow-outer-size",
    "allow-is-fullscreen",      "allow-is-minimized",
    "allow-is-maximized",       "allow-is-focused",
    "allow-is-decorated",       "allow-is-resizable",
    "allow-is-maximizable",     "allow-is-minimizable",
    "allow-is-closable",        "allow-is-visible",
    "allow-is-enabled",         "allow-title",
    "allow-current-monitor",    "allow-primary-monitor",
    "allow-monitor-from-point", "allow-available-monitors",
    "allow-cursor-position",    "allow-theme",
    "allow-is-always-on-top",   "allow-activity-name",
    "allow-scene-identifier",   "allow-internal-toggle-maximize",
};
constexpr std::string_view window_commands[] = {
    "activity_name",
    "available_monitors",
    "center",
    "close",
    "create",
    "current_monitor",
    "cursor_position",
    "destroy",
    "get_all_windows",
    "hide",
    "inner_position",
    "inner_size",
    "internal_toggle_maximize",
    "is_always_on_top",
    "is_closable",
    "is_decorated",
    "is_enabled",
    "is_focused",
    "is_fullscreen",
    "is_maximizable",
    "is_maximized",
    "is_minimizable",
    "is_minimized",
    "is_resizable",
    "is_visible",
    "maximize",
    "minimize",
    "monitor_from_point",
    "outer_position",
    "outer_size",
    "primary_monitor",
    "request_user_attention",
    "scale_factor",
    "scene_identifier",
    "set_always_on_bottom",
    "set_always_on_top",
    "set_background_color",
    "set_badge_count",
    "set_badge_label",
    "set_closable",
    "set_content_protected",
    "set_cursor_grab",
    "set_cursor_icon",
    "set_cursor_position",
    "set_cursor_visible",
    "set_decorations",
    "set_effects",
    "set_enabled",
    "set_focus",
    "set_focusable",
    "set_fullscreen",
    "set_icon",
    "set_ignore_cursor_events",
    "set_max_size",
    "set_maximizable",
    "set_min_size",
    "set_minimizable",
    "set_overlay_icon",
    "set_position",
    "set_progress_bar",
    "set_resizable",
    "set_shadow",
    "set_simple_fullscreen",
    "set_size",
    "set_size_constraints",
    "set_skip_taskbar",
    "set_theme",
    "set_title",
    "set_title_bar_style",
    "set_visible_on_all_workspaces",
    "show",
    "start_dragging",
    "start_resize_dragging",
    "theme",
    "title",
    "toggle_maximize",
    "unmaximize",
    "unminimize",
};

constexpr std::string_view dialog_members[] = {"allow-message", "allow-save", "allow-open"};
// Without aliases, the dialog manifest would have three forms. With them it has five (ask,
// confirm, message, open, save) and ten entries; allow-ask and allow-confirm both allow "message".
constexpr std::string_view dialog_commands[] = {"message", "open", "save"};
// The page's ask and confirm dialogs are message dialogs with other buttons.
constexpr CommandAlias dialog_aliases[] = {{"ask", "message"}, {"confirm", "message"}};

constexpr std::string_view updater_members[] = {
    "allow-check",
    "allow-download",
    "allow-install",
    "allow-download-and-install",
};
constexpr std::string_view updater_commands[] = {
    "check",
    "download",
    "download_and_install",
    "install",
};

// In key order, so that each insert lands after every key stored before it.
constexpr ManifestTable manifest_tables[] = {
    {"core", core_members, {}, {}},
    {"core:app", app_members, app_commands, {}},
    {"core:event", event_members, event_commands, {}},
    {"core:image", image_members, image_commands, {}},
    {"core:menu", menu_members, menu_commands, {}},
    {"core:path", path_members, path_commands, {}},
    {"core:resources", resources_members, resources_commands, {}},
    {"core:tray", tray_members, tray_commands, {}},
    {"core:webview", webview_members, webview_commands, {}},
    {"core:window", window_members, window_commands, {}},
    {"dialog", dialog_members, dialog_commands, dialog_aliases},
    {"updater", updater_members, updater_commands, {}},
};

// The command name with every "_" written "-".
std::string command_form(std::string_view command) {
    // For example, set_as_help_menu_for_nsapp becomes set-as-help-menu-for-nsapp, which is the
    // spelling the default members use.
    std::string form(command);
    std::ranges::replace(form, '_', '-');
    return form;
}

// form owns its text because it is built at run time. command views a constexpr array entry or
// alias, so it outlives the manifest build.
struct FormedCommand {
    std::string form;
    std::string_view command;
};

// Every entry form of the manifest with the command it names, in form order.
std::vector<FormedCommand> formed_commands(const ManifestTable& table) {
    // Reserves space for one form per command and one per alias.
    std::vector<FormedCommand> formed;
    formed.reserve(table.commands.size() + table.aliases.size());
    for (std::string_view command : table.commands) {
        formed.push_back({command_form(command), command});
    }
    for (const CommandAlias& alias : table.aliases) {
        formed.push_back({std::string(alias.form), alias.command});
    }
    // Sorts by form using a projection. The aliases, appended last, are sorted in among the
    // command forms.
    std::ranges::sort(formed, {}, &FormedCommand::form);
    return formed;
}

// A one-element list, because each entry names a single command.
std::vector<std::string> one_command(std::string_view command) {
    std::vector<std::string> commands;
    commands.emplace_back(command);
    return commands;
}

// An allow- entry lists the command as allowed, a deny- entry as refused; every optional part
// stays absent.
PermissionEntry make_entry(std::string identifier, std::string_view command, bool allows) {
    // allows decides whether commands_allowed or commands_refused gets the single command; the
    // other list stays empty.
    return PermissionEntry{
        .identifier = std::move(identifier),
        .description = std::nullopt,
        .commands_allowed = allows ? one_command(command) : std::vector<std::string>{},
        .commands_refused = allows ? std::vector<std::string>{} : one_command(command),
        .scope_allow = std::nullopt,
        .scope_deny = std::nullopt,
        .target_platforms = std::nullopt,
        .version = std::nullopt};
}

// Copies the members into owned strings in table order; no member is checked against the
// manifest's entries.
PermissionGroup make_default_group(std::span<const std::string_view> members) {
    std::vector<std::string> stored;
    stored.reserve(members.size());
    for (std::string_view member : members) {
        stored.emplace_back(member);
    }
    return PermissionGroup{.identifier = std::string(default_group_identifier),
                           .description = std::string(),
                           .members = std::move(stored)};
}

PermissionManifest make_manifest(const ManifestTable& table) {
    PermissionGroup default_group = make_default_group(table.default_members);
    PermissionEntries permissions;
    std::vector<FormedCommand> formed = formed_commands(table);
    // All allow- entries are built first, then all deny- entries. For core:resources this yields
    // allow-close, which allows "close", and deny-close, which refuses it.
    for (std::string_view prefix : {allow_prefix, deny_prefix}) {
        for (const FormedCommand& each : formed) {
            // For example, prefix "deny-" with form "emit-to" gives deny-emit-to, which refuses
            // emit_to.
            std::string identifier = std::string(prefix) + each.form;
            insert_replacing(permissions, identifier,
                             make_entry(identifier, each.command, prefix == allow_prefix));
        }
    }
    // The manifest gets no extra groups and no global scope schema.
    return PermissionManifest{.default_group = std::move(default_group),
                              .permissions = std::move(permissions),
                              .extra_groups = {},
                              .global_scope_schema = std::nullopt};
}

} // namespace

// Makes one manifest for each of the twelve tables, keyed by the table's key. The tables are
// listed in key order, so each insert lands after the keys stored before it.
PermissionCatalogue build_permission_catalogue() {
    PermissionCatalogue catalogue;
    for (const ManifestTable& table : manifest_tables) {
        insert_replacing(catalogue, std::string(table.key), make_manifest(table));
    }
    return catalogue;
}

} // namespace zelvo
