#include "platform/gtk/download_guard.hpp"

#include <gtk/gtk.h>
#include <utility>
#include <webkit2/webkit2.h>

namespace zelvo::gtk {
namespace {

constexpr const char* save_dialog_title = "Save File";
constexpr const char* save_label = "_Save";
constexpr const char* cancel_label = "_Cancel";
constexpr const char* guarded_key = "zelvo-downloads-guarded";

// The download whose save dialog is open, with a reference on each of the two.
struct OpenQuestion {
    WebKitDownload* download = nullptr;
    GtkFileChooserNative* dialog = nullptr;
};

OpenQuestion open_question;

const char* download_folder() {
    const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    return folder != nullptr ? folder : g_get_home_dir();
}

GtkWindow* window_of(WebKitDownload* download) {
    WebKitWebView* view = webkit_download_get_web_view(download);
    if (view == nullptr) {
        return nullptr;
    }
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
    return GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
}

// Hands the chosen file to the download. The dialog has asked before replacing a file, so an
// existing file may be replaced; a file that appears only afterwards makes the download fail.
void save_to_chosen_file(WebKitDownload* download, GtkFileChooser* chooser) {
    GFile* file = gtk_file_chooser_get_file(chooser);
    if (file == nullptr) {
        webkit_download_cancel(download);
        return;
    }
    if (g_file_query_exists(file, nullptr)) {
        webkit_download_set_allow_overwrite(download, TRUE);
    }
    char* uri = g_file_get_uri(file);
    webkit_download_set_destination(download, uri);
    g_free(uri);
    g_object_unref(file);
}

void on_save_answered(GtkNativeDialog* dialog, int response, void*) {
    const OpenQuestion question = std::exchange(open_question, {});
    if (response == GTK_RESPONSE_ACCEPT) {
        save_to_chosen_file(question.download, GTK_FILE_CHOOSER(dialog));
    } else {
        webkit_download_cancel(question.download);
    }
    g_object_unref(question.download);
    g_object_unref(question.dialog);
}

// The dialog belongs to the window but is not modal: a page that starts one download after
// another must not keep the user from closing the window.
void ask_destination(WebKitDownload* download, const char* suggested_name) {
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(save_dialog_title, window_of(download),
                                    GTK_FILE_CHOOSER_ACTION_SAVE, save_label, cancel_label);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_folder(chooser, download_folder());
    gtk_file_chooser_set_current_name(chooser, suggested_name);
    g_signal_connect(dialog, "response", G_CALLBACK(on_save_answered), nullptr);
    open_question = {WEBKIT_DOWNLOAD(g_object_ref(download)), dialog};
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Handled here in every case, so the engine's own handler never picks a file by itself; the
// download waits until the dialog is answered.
gboolean on_decide_destination(WebKitDownload* download, const char* suggested_name, void*) {
    if (open_question.download != nullptr) {
        webkit_download_cancel(download);
        return TRUE;
    }
    ask_destination(download, suggested_name);
    return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, void*) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

} // namespace

void guard_downloads(WebKitWebContext* context) {
    if (g_object_get_data(G_OBJECT(context), guarded_key) != nullptr) {
        return;
    }
    g_object_set_data(G_OBJECT(context), guarded_key, GINT_TO_POINTER(TRUE));
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

} // namespace zelvo::gtk
