#pragma once

#include <optional>
#include <string>
#include <variant>

namespace zelvo::window_shell {

// The button sets of a message dialog, in their fixed order; the custom ones carry their labels.
namespace dialog_buttons {
struct Ok {};
struct OkCancel {};
struct YesNo {};
struct YesNoCancel {};
struct OkCustom {
    std::string ok_label;
};
struct OkCancelCustom {
    std::string ok_label;
    std::string cancel_label;
};
struct YesNoCancelCustom {
    std::string yes_label;
    std::string no_label;
    std::string cancel_label;
};
} // namespace dialog_buttons

using DialogButtons =
    std::variant<dialog_buttons::Ok, dialog_buttons::OkCancel, dialog_buttons::YesNo,
                 dialog_buttons::YesNoCancel, dialog_buttons::OkCustom,
                 dialog_buttons::OkCancelCustom, dialog_buttons::YesNoCancelCustom>;

// The label whose button agrees: the OK label of the two OK custom sets, the Yes label of the
// Yes/No/Cancel custom set; nothing for the sets without labels.
std::optional<std::string> ok_label(const DialogButtons& buttons);

} // namespace zelvo::window_shell
