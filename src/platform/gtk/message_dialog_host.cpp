/*
 * Builds and shows GTK message dialogs for the window shell's requests. Visitors turn a button
 * set, held as a variant, into an ordered list of button specs and a default response. That same
 * list maps a response back to a result, so layout and results stay in step. start_dialog creates
 * the dialog, adds icon, wrapping and buttons, then connects a response handler whose heap-held
 * data is freed with the connection.
 */
#include "platform/gtk/message_dialog_host.hpp"

#include <gtk/gtk.h>
#include <string_view>
#include <utility>

namespace zelvo::gtk {
namespace {

namespace buttons = window_shell::dialog_buttons;
using window_shell::DialogKind;
using window_shell::NativeDialogResult;

constexpr std::string_view ok_text = "_OK";
constexpr std::string_view cancel_text = "_Cancel";
constexpr std::string_view yes_text = "_Yes";
constexpr std::string_view no_text = "_No";
constexpr std::string_view information_icon = "dialog-information";
constexpr std::string_view warning_icon = "dialog-warning";
constexpr std::string_view error_icon = "dialog-error";

// Responses of the custom buttons, the identifiers the Windows build gives them.
constexpr int ok_custom_response = 1000;
constexpr int cancel_custom_response = 1001;
constexpr int yes_custom_response = 1004;
constexpr int no_custom_response = 1008;

// Stock buttons carry mnemonic labels such as "_OK" and go through gtk_dialog_add_button;
// caller-given custom labels are set with gtk_button_new_with_label, so an underscore in them is
// shown as written.
DialogButtonSpec common(std::string_view label, int response) {
    return {std::string(label), true, response};
}

DialogButtonSpec custom(const std::string& label, int response) {
    return {label, false, response};
}

struct LayoutOf {
    // Buttons are listed in the order they are added to the dialog: stock sets put the affirmative
    // button last, custom sets put it first.
    std::vector<DialogButtonSpec> operator()(const buttons::Ok&) const {
        return {common(ok_text, GTK_RESPONSE_OK)};
    }
    std::vector<DialogButtonSpec> operator()(const buttons::OkCancel&) const {
        return {common(cancel_text, GTK_RESPONSE_CANCEL), common(ok_text, GTK_RESPONSE_OK)};
    }
    std::vector<DialogButtonSpec> operator()(const buttons::YesNo&) const {
        return {common(no_text, GTK_RESPONSE_NO), common(yes_text, GTK_RESPONSE_YES)};
    }
    std::vector<DialogButtonSpec> operator()(const buttons::YesNoCancel&) const {
        return {common(cancel_text, GTK_RESPONSE_CANCEL), common(no_text, GTK_RESPONSE_NO),
                common(yes_text, GTK_RESPONSE_YES)};
    }
    std::vector<DialogButtonSpec> operator()(const buttons::OkCustom& set) const {
        return {custom(set.ok_label, ok_custom_response)};
    }
    std::vector<DialogButtonSpec> operator()(const buttons::OkCancelCustom& set) const {
        return {custom(set.ok_label, ok_custom_response),
                custom(set.cancel_label, cancel_custom_response)};
    }
    std::vector<DialogButtonSpec> operator()(const buttons::YesNoCancelCustom& set) const {
        return {custom(set.yes_label, yes_custom_response),
                custom(set.no_label, no_custom_response),
                custom(set.cancel_label, cancel_custom_response)};
    }
};

// Every set defaults to its affirmative button, never to Cancel or No.
struct DefaultResponseOf {
    int operator()(const buttons::Ok&) const { return GTK_RESPONSE_OK; }
    int operator()(const buttons::OkCancel&) const { return GTK_RESPONSE_OK; }
    int operator()(const buttons::YesNo&) const { return GTK_RESPONSE_YES; }
    int operator()(const buttons::YesNoCancel&) const { return GTK_RESPONSE_YES; }
    int operator()(const buttons::OkCustom&) const { return ok_custom_response; }
    int operator()(const buttons::OkCancelCustom&) const { return ok_custom_response; }
    int operator()(const buttons::YesNoCancelCustom&) const { return yes_custom_response; }
};

GtkMessageType message_type_of(DialogKind kind) {
    switch (kind) {
    case DialogKind::information:
        return GTK_MESSAGE_INFO;
    case DialogKind::warning:
        return GTK_MESSAGE_WARNING;
    case DialogKind::error:
        return GTK_MESSAGE_ERROR;
    }
    std::unreachable();
}

std::string_view icon_name_of(DialogKind kind) {
    switch (kind) {
    case DialogKind::information:
        return information_icon;
    case DialogKind::warning:
        return warning_icon;
    case DialogKind::error:
        return error_icon;
    }
    std::unreachable();
}

// GTK 3 message dialogs show no icon of their own: the kind's icon goes before the text.
void add_kind_icon(GtkMessageDialog* dialog, DialogKind kind) {
    // The icon goes into the box that holds the message area and is moved to position 0 so it
    // comes before the text, aligned to the top for multi-line messages.
    GtkWidget* text_area = gtk_message_dialog_get_message_area(dialog);
    GtkWidget* row = gtk_widget_get_parent(text_area);
    GtkWidget* icon = gtk_image_new_from_icon_name(icon_name_of(kind).data(), GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(icon, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(row), icon, 0);
    gtk_widget_show(icon);
}

// The message's lines break inside long words too: GTK keeps the dialog's lines within about
// sixty characters, but never breaks a word, so one long word would widen the dialog past the
// screen and push its buttons off it.
void wrap_inside_words(GtkMessageDialog* dialog) {
    GtkWidget* text_area = gtk_message_dialog_get_message_area(dialog);
    GList* parts = gtk_container_get_children(GTK_CONTAINER(text_area));
    // Each label child gets the mode, so the primary text and any secondary text both wrap.
    for (GList* part = parts; part != nullptr; part = part->next) {
        if (GTK_IS_LABEL(part->data)) {
            gtk_label_set_line_wrap_mode(GTK_LABEL(part->data), PANGO_WRAP_WORD_CHAR);
        }
    }
    // The list returned by gtk_container_get_children belongs to the caller and is freed here; the
    // widgets in it are not.
    g_list_free(parts);
}

void add_buttons(GtkDialog* dialog, const window_shell::DialogButtons& set) {
    for (const auto& button : dialog_button_layout(set)) {
        if (button.mnemonic) {
            gtk_dialog_add_button(dialog, button.label.c_str(), button.response);
            continue;
        }
        GtkWidget* widget = gtk_button_new_with_label(button.label.c_str());
        // A plain button must be allowed to be the default for the default response set below to
        // reach it.
        gtk_widget_set_can_default(widget, TRUE);
        gtk_widget_show(widget);
        gtk_dialog_add_action_widget(dialog, widget, button.response);
    }
    // Set after all buttons exist, so the default response can match one of them.
    gtk_dialog_set_default_response(dialog, default_dialog_response(set));
}

// What an open dialog keeps until it is destroyed.
struct OpenDialog {
    window_shell::DialogButtons buttons;
    window_shell::DialogResultCallback on_result;
};

void on_response(GtkDialog* dialog, gint response, gpointer data) {
    auto& open = *static_cast<OpenDialog*>(data);
    // The callback is emptied before it runs, so a second response reports nothing; the dialog is
    // destroyed either way.
    if (auto report = std::exchange(open.on_result, nullptr)) {
        report(result_of_response(open.buttons, response));
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void release_open_dialog(gpointer data, GClosure*) {
    // Destroy notify of the handler's closure, which runs when the handler goes with the widget
    // and frees the buttons and callback.
    delete static_cast<OpenDialog*>(data);
}

} // namespace

std::vector<DialogButtonSpec> dialog_button_layout(const window_shell::DialogButtons& buttons) {
    return std::visit(LayoutOf{}, buttons);
}

int default_dialog_response(const window_shell::DialogButtons& buttons) {
    return std::visit(DefaultResponseOf{}, buttons);
}

// Only a response belonging to one of the set's buttons counts: a stock response maps to its kind,
// and a custom one returns the button's label. Anything else, such as closing the window, reports
// cancel; closing an OkCustom dialog therefore gives cancel even though it has no cancel button.
NativeDialogResult result_of_response(const window_shell::DialogButtons& buttons, int response) {
    for (const auto& button : dialog_button_layout(buttons)) {
        if (button.response != response) {
            continue;
        }
        switch (response) {
        case GTK_RESPONSE_OK:
            return {NativeDialogResult::Kind::ok, {}};
        case GTK_RESPONSE_CANCEL:
            return {NativeDialogResult::Kind::cancel, {}};
        case GTK_RESPONSE_YES:
            return {NativeDialogResult::Kind::yes, {}};
        case GTK_RESPONSE_NO:
            return {NativeDialogResult::Kind::no, {}};
        default:
            return {NativeDialogResult::Kind::custom, button.label};
        }
    }
    return {NativeDialogResult::Kind::cancel, {}};
}

void GtkMessageDialogHost::start_dialog(window_shell::NativeDialogDescription description,
                                        window_shell::DialogResultCallback on_result) {
    // With an owner, the dialog is modal to it and destroyed with it; without one it is a
    // free-standing window centred on the screen.
    GtkWindow* owner =
        description.owner ? static_cast<GtkWindow*>(description.owner->window) : nullptr;
    const auto flags =
        owner ? static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT)
              : static_cast<GtkDialogFlags>(0);
    // The message goes in as an argument, never as a format or markup.
    GtkWidget* widget = gtk_message_dialog_new(owner, flags, message_type_of(description.level),
                                               GTK_BUTTONS_NONE, "%s", description.message.c_str());
    gtk_window_set_title(GTK_WINDOW(widget), description.title.c_str());
    gtk_window_set_position(GTK_WINDOW(widget),
                            owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    wrap_inside_words(GTK_MESSAGE_DIALOG(widget));
    add_kind_icon(GTK_MESSAGE_DIALOG(widget), description.level);
    add_buttons(GTK_DIALOG(widget), description.buttons);
    // add_buttons used `description.buttons` above, before it is moved here; the connection owns
    // the OpenDialog until release_open_dialog.
    g_signal_connect_data(widget, "response", G_CALLBACK(on_response),
                          new OpenDialog{std::move(description.buttons), std::move(on_result)},
                          release_open_dialog, static_cast<GConnectFlags>(0));
    // Returns at once; the result arrives later through on_response.
    gtk_widget_show(widget);
}

} // namespace zelvo::gtk
