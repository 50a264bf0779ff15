#pragma once

#include "platform/window_shell/backend.hpp"
#include "platform/window_shell/native_dialog.hpp"

#include <string>
#include <vector>

namespace zelvo::gtk {

// One button of a message dialog as GTK shows it, left to right.
struct DialogButtonSpec {
    std::string label;
    bool mnemonic = false; // an underscore in the label marks its access key
    int response = 0;

    bool operator==(const DialogButtonSpec&) const = default;
};

// The buttons of the set: GTK's own OK, Cancel, Yes and No buttons in GTK's order for the common
// sets, and the custom labels, shown as they are, in the set's order.
std::vector<DialogButtonSpec> dialog_button_layout(const window_shell::DialogButtons& buttons);

// The response that Return activates: the set's affirmative button.
int default_dialog_response(const window_shell::DialogButtons& buttons);

// The result for the response the dialog emitted: the button of the set with that response, and
// Cancel for anything else (Esc and the close box among it).
window_shell::NativeDialogResult result_of_response(const window_shell::DialogButtons& buttons,
                                                    int response);

// GtkMessageDialogs without a nested main loop: each dialog is shown without a modal grab and
// answers from its response signal, so the main thread goes on serving every other event.
class GtkMessageDialogHost final : public window_shell::MessageDialogHost {
public:
    void start_dialog(window_shell::NativeDialogDescription description,
                      window_shell::DialogResultCallback on_result) override;
};

} // namespace zelvo::gtk
