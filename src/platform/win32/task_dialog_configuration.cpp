/*
 * Turns a platform-neutral dialog description into a TASKDIALOGCONFIG, and maps the identifier the
 * dialog returns back to a result. std::visit picks the button_set overload for the description's
 * button variant, which gives a ButtonSet: the stock buttons or custom buttons to show, and the
 * outcome of each identifier. The constructor converts the texts to UTF-16 and points the config
 * at its own members, so the object must outlive the TaskDialogIndirect call that uses config().
 * result_of_button rebuilds the same set from the same buttons, so the identifiers it looks up
 * match the ones that were shown.
 */
#include "platform/win32/task_dialog_configuration.hpp"

#include "platform/win32/utf16.hpp"

#include <utility>

namespace zelvo::win32 {

using window_shell::DialogButtons;
using window_shell::DialogKind;
using window_shell::NativeDialogDescription;
using window_shell::NativeDialogResult;
namespace dialog_buttons = window_shell::dialog_buttons;

namespace {

// The value written to cbSize; the static_assert stops the build if TASKDIALOGCONFIG has another
// size on this target.
constexpr UINT task_dialog_config_size = 160;
static_assert(sizeof(TASKDIALOGCONFIG) == task_dialog_config_size);

using Kind = NativeDialogResult::Kind;

// A button the dialog draws itself: the identifier it returns and the UTF-8 label that the
// constructor converts.
struct CustomButton {
    int id;
    std::string label;
};

// Pairs an identifier the dialog can return with the result that identifier stands for.
struct ButtonOutcome {
    int id;
    NativeDialogResult result;
};

// What the dialog shows for a button set and what each of its identifiers means.
struct ButtonSet {
    // TDCBF_ flags of the stock buttons; the custom sets leave this at zero and show only
    // custom_buttons.
    TASKDIALOG_COMMON_BUTTON_FLAGS common_buttons = 0;
    std::vector<CustomButton> custom_buttons;
    // Every identifier this set can return; result_of_button searches the list in order and takes
    // the first match.
    std::vector<ButtonOutcome> outcomes;
};

// A custom result carries the button's label, so the caller can tell which custom button was
// pressed.
NativeDialogResult custom(const std::string& label) {
    return NativeDialogResult{.kind = Kind::custom, .label = label};
}

NativeDialogResult common(Kind kind) {
    return NativeDialogResult{.kind = kind, .label = {}};
}

ButtonSet button_set(const dialog_buttons::Ok&) {
    return {TDCBF_OK_BUTTON, {}, {{IDOK, common(Kind::ok)}}};
}

ButtonSet button_set(const dialog_buttons::OkCancel&) {
    return {TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON,
            {},
            {{IDOK, common(Kind::ok)}, {IDCANCEL, common(Kind::cancel)}}};
}

ButtonSet button_set(const dialog_buttons::YesNo&) {
    return {TDCBF_YES_BUTTON | TDCBF_NO_BUTTON,
            {},
            {{IDYES, common(Kind::yes)}, {IDNO, common(Kind::no)}}};
}

ButtonSet button_set(const dialog_buttons::YesNoCancel&) {
    return {
        TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON,
        {},
        {{IDYES, common(Kind::yes)}, {IDNO, common(Kind::no)}, {IDCANCEL, common(Kind::cancel)}}};
}

// The custom sets show no stock buttons, and each outcome is a custom result with the label rather
// than an ok, yes, no or cancel kind.
ButtonSet button_set(const dialog_buttons::OkCustom& buttons) {
    return {0,
            {{ok_custom_button_id, buttons.ok_label}},
            {{ok_custom_button_id, custom(buttons.ok_label)}}};
}

ButtonSet button_set(const dialog_buttons::OkCancelCustom& buttons) {
    return {
        0,
        {{ok_custom_button_id, buttons.ok_label}, {cancel_custom_button_id, buttons.cancel_label}},
        {{ok_custom_button_id, custom(buttons.ok_label)},
         {cancel_custom_button_id, custom(buttons.cancel_label)}}};
}

// The Cancel button here has the same identifier as the one in OkCancelCustom; only the set in use
// decides what it means.
ButtonSet button_set(const dialog_buttons::YesNoCancelCustom& buttons) {
    return {0,
            {{yes_custom_button_id, buttons.yes_label},
             {no_custom_button_id, buttons.no_label},
             {cancel_custom_button_id, buttons.cancel_label}},
            {{yes_custom_button_id, custom(buttons.yes_label)},
             {no_custom_button_id, custom(buttons.no_label)},
             {cancel_custom_button_id, custom(buttons.cancel_label)}}};
}

ButtonSet button_set_of(const DialogButtons& buttons) {
    return std::visit([](const auto& variant) { return button_set(variant); }, buttons);
}

PCWSTR icon_of(DialogKind level) {
    switch (level) {
    case DialogKind::information:
        return TD_INFORMATION_ICON;
    case DialogKind::warning:
        return TD_WARNING_ICON;
    case DialogKind::error:
        return TD_ERROR_ICON;
    }
    // Each DialogKind enumerator returns above, so control reaches this point only with a value
    // outside the enumeration.
    std::unreachable();
}

// The owning window of a dialog as a Windows handle; none when the description names no owner.
HWND owner_window(const NativeDialogDescription& description) {
    // The owner's window value is taken as the HWND, and a null parent makes the dialog unowned.
    return description.owner ? static_cast<HWND>(description.owner->window) : nullptr;
}

} // namespace

TaskDialogConfiguration::TaskDialogConfiguration(const NativeDialogDescription& description)
    : title_(to_utf16(description.title)), message_(to_utf16(description.message)) {
    ButtonSet set = button_set_of(description.buttons);
    // All labels are stored before any pointer is taken, because buttons_ keeps c_str() pointers
    // into labels_ and any later change to labels_ could move those strings.
    labels_.reserve(set.custom_buttons.size());
    for (const CustomButton& button : set.custom_buttons) {
        labels_.push_back(to_utf16(button.label));
    }
    // Pairs each identifier with the label at the same index, so buttons_ and labels_ keep the
    // order of set.custom_buttons.
    for (std::size_t index = 0; index < set.custom_buttons.size(); ++index) {
        buttons_.push_back(TASKDIALOG_BUTTON{.nButtonID = set.custom_buttons[index].id,
                                             .pszButtonText = labels_[index].c_str()});
    }
    config_.cbSize = task_dialog_config_size;
    config_.hwndParent = owner_window(description);
    // TDF_ALLOW_DIALOG_CANCELLATION lets Esc and the close box end the dialog with IDCANCEL even
    // when no Cancel button is shown; a custom set has no IDCANCEL outcome, so result_of_button
    // returns Cancel for it.
    config_.dwFlags = TDF_SIZE_TO_CONTENT | TDF_ALLOW_DIALOG_CANCELLATION;
    config_.dwCommonButtons = set.common_buttons;
    config_.pszWindowTitle = title_.c_str();
    config_.pszMainIcon = icon_of(description.level);
    config_.pszContent = message_.c_str();
    config_.cButtons = static_cast<UINT>(buttons_.size());
    // With no custom buttons, cButtons is zero and pButtons stays null.
    config_.pButtons = buttons_.empty() ? nullptr : buttons_.data();
}

// For example, YesNoCancelCustom with no_custom_button_id gives custom(no_label), and IDCANCEL
// with the same set matches no outcome and falls through to Cancel.
NativeDialogResult result_of_button(const DialogButtons& buttons, int button_id) {
    for (ButtonOutcome& outcome : button_set_of(buttons).outcomes) {
        if (outcome.id == button_id) {
            // The set is a temporary made for this lookup, so moving the result out of it is
            // harmless.
            return std::move(outcome.result);
        }
    }
    return common(Kind::cancel);
}

} // namespace zelvo::win32
