// Reads the open message dialogs of an application through the accessibility bus, as a screen
// reader would, and prints them as JSON: each dialog's accessible name, its texts, its icons and
// its buttons with their places on the screen, so that a test can click them.
#include <atspi/atspi.h>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace {

using nlohmann::json;

// The name is copied before it is freed, and a null name becomes an empty string.
std::string name_of(AtspiAccessible* node) {
    gchar* name = atspi_accessible_get_name(node, nullptr);
    std::string text = name ? name : "";
    g_free(name);
    return text;
}

// A node without a component interface, or whose extents cannot be read, is reported at 0,0 with
// size 0, so every button object has the same four keys. The extents are in screen coordinates, so
// a test can click at them directly.
json extents_of(AtspiAccessible* node) {
    json place = {{"x", 0}, {"y", 0}, {"width", 0}, {"height", 0}};
    AtspiComponent* component = atspi_accessible_get_component_iface(node);
    if (component == nullptr) {
        return place;
    }
    if (AtspiRect* rect =
            atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr)) {
        place = {{"x", rect->x}, {"y", rect->y}, {"width", rect->width}, {"height", rect->height}};
        g_free(rect);
    }
    g_object_unref(component);
    return place;
}

// Walks a dialog's subtree depth first. Labels, icons and push buttons are recorded and not
// entered further, and every other role is searched into, so a label nested inside a panel still
// lands in "labels", in tree order.
void collect_parts(AtspiAccessible* node, json& dialog) {
    const gint count = atspi_accessible_get_child_count(node, nullptr);
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
        if (child == nullptr) {
            continue;
        }
        switch (atspi_accessible_get_role(child, nullptr)) {
        case ATSPI_ROLE_LABEL:
            dialog["labels"].push_back(name_of(child));
            break;
        case ATSPI_ROLE_ICON:
            dialog["icons"].push_back(name_of(child));
            break;
        // The braces give the json local its own scope inside the switch.
        case ATSPI_ROLE_PUSH_BUTTON: {
            json button = extents_of(child);
            button["name"] = name_of(child);
            dialog["buttons"].push_back(button);
            break;
        }
        default:
            collect_parts(child, dialog);
            break;
        }
        // Each child fetched by index is a reference this loop owns; it is dropped after use,
        // after the recursion too.
        g_object_unref(child);
    }
}

// Only the application's direct children whose role is alert or dialog are reported; its other
// windows are skipped.
void collect_dialogs(AtspiAccessible* application, json& dialogs) {
    const gint count = atspi_accessible_get_child_count(application, nullptr);
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* window = atspi_accessible_get_child_at_index(application, i, nullptr);
        if (window == nullptr) {
            continue;
        }
        const AtspiRole role = atspi_accessible_get_role(window, nullptr);
        if (role == ATSPI_ROLE_ALERT || role == ATSPI_ROLE_DIALOG) {
            // The three arrays are made up front, so a dialog that has none of a part still prints
            // an empty list, not null.
            json dialog = {{"name", name_of(window)},
                           {"labels", json::array()},
                           {"icons", json::array()},
                           {"buttons", json::array()}};
            collect_parts(window, dialog);
            dialogs.push_back(dialog);
        }
        g_object_unref(window);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog_reader APPLICATION-NAME\n");
        return EXIT_FAILURE;
    }
    const std::string_view wanted = argv[1];
    if (atspi_init() < 0) {
        std::fprintf(stderr, "cannot reach the accessibility bus\n");
        return EXIT_FAILURE;
    }
    json dialogs = json::array();
    // The applications on the bus are the desktop's children. Every application carrying the
    // wanted name is searched, and their dialogs go into one array.
    AtspiAccessible* desktop = atspi_get_desktop(0);
    const gint count = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (application == nullptr) {
            continue;
        }
        if (name_of(application) == wanted) {
            collect_dialogs(application, dialogs);
        }
        g_object_unref(application);
    }
    g_object_unref(desktop);
    // Always prints an array, empty when no such application or no dialog is open, and the exit
    // status is success even then.
    std::printf("%s\n", dialogs.dump().c_str());
    return EXIT_SUCCESS;
}
