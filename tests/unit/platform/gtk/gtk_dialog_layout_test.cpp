/*
 * Checks the mapping between window_shell button sets and GTK. dialog_button_layout gives each
 * set's buttons as a label, a flag and a response id in display order, and default_dialog_response
 * picks the id that Return activates. result_of_response turns a response id back into a
 * NativeDialogResult. Built-in sets are expected to use GTK's mnemonic labels and GTK_RESPONSE ids
 * with the flag true. Custom sets keep their own labels with the flag false and numeric ids.
 */
#include "platform/gtk/message_dialog_host.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace zelvo::gtk {
namespace {

namespace buttons = window_shell::dialog_buttons;
using window_shell::DialogButtons;
using window_shell::NativeDialogResult;
using Kind = NativeDialogResult::Kind;

TEST(GtkDialogLayout, CommonSetsUseGtksButtonsAndCustomSetsTheirLabelsInOrder) {
    // Common sets put the cancel or negative buttons before the affirmative one, while custom sets
    // keep the order they were given in. The three-button custom set gets ids 1004, 1008 and 1001,
    // so ids are not button positions.
    const std::vector<std::pair<DialogButtons, std::vector<DialogButtonSpec>>> cases{
        {buttons::Ok{}, {{"_OK", true, GTK_RESPONSE_OK}}},
        {buttons::OkCancel{},
         {{"_Cancel", true, GTK_RESPONSE_CANCEL}, {"_OK", true, GTK_RESPONSE_OK}}},
        {buttons::YesNo{}, {{"_No", true, GTK_RESPONSE_NO}, {"_Yes", true, GTK_RESPONSE_YES}}},
        {buttons::YesNoCancel{},
         {{"_Cancel", true, GTK_RESPONSE_CANCEL},
          {"_No", true, GTK_RESPONSE_NO},
          {"_Yes", true, GTK_RESPONSE_YES}}},
        {buttons::OkCustom{"Save_as"}, {{"Save_as", false, 1000}}},
        {buttons::OkCancelCustom{"Install", "Later"},
         {{"Install", false, 1000}, {"Later", false, 1001}}},
        {buttons::YesNoCancelCustom{"Sure", "Nope", "Skip"},
         {{"Sure", false, 1004}, {"Nope", false, 1008}, {"Skip", false, 1001}}},
    };
    for (const auto& [set, layout] : cases) {
        // set.index() tells which button-set alternative produced the failing layout.
        EXPECT_EQ(dialog_button_layout(set), layout) << "button set " << set.index();
    }
}

TEST(GtkDialogLayout, ReturnActivatesTheAffirmativeButton) {
    const std::vector<std::pair<DialogButtons, int>> cases{
        {buttons::Ok{}, GTK_RESPONSE_OK},
        {buttons::OkCancel{}, GTK_RESPONSE_OK},
        {buttons::YesNo{}, GTK_RESPONSE_YES},
        {buttons::YesNoCancel{}, GTK_RESPONSE_YES},
        {buttons::OkCustom{"Fine"}, 1000},
        {buttons::OkCancelCustom{"Install", "Later"}, 1000},
        {buttons::YesNoCancelCustom{"Sure", "Nope", "Skip"}, 1004},
    };
    // Return always maps to the first button of a custom set and to OK or Yes for a common one.
    for (const auto& [set, response] : cases) {
        EXPECT_EQ(default_dialog_response(set), response) << "button set " << set.index();
    }
}

// A custom button reports its own label. Any id outside the set in use comes back as cancel with
// an empty label, even an id that belongs to another set, such as GTK_RESPONSE_OK for OkCustom.
TEST(GtkDialogResponse, EachButtonReportsItselfAndAnythingElseIsCancel) {
    const DialogButtons custom = buttons::YesNoCancelCustom{"Sure", "Nope", "Skip"};
    const std::vector<std::tuple<DialogButtons, int, NativeDialogResult>> cases{
        {buttons::Ok{}, GTK_RESPONSE_OK, {Kind::ok, ""}},
        {buttons::OkCancel{}, GTK_RESPONSE_CANCEL, {Kind::cancel, ""}},
        {buttons::YesNo{}, GTK_RESPONSE_YES, {Kind::yes, ""}},
        {buttons::YesNo{}, GTK_RESPONSE_NO, {Kind::no, ""}},
        {buttons::OkCancelCustom{"Install", "Later"}, 1000, {Kind::custom, "Install"}},
        {buttons::OkCancelCustom{"Install", "Later"}, 1001, {Kind::custom, "Later"}},
        {custom, 1004, {Kind::custom, "Sure"}},
        {custom, 1008, {Kind::custom, "Nope"}},
        {custom, 1001, {Kind::custom, "Skip"}},
        // Esc and the close box.
        {buttons::Ok{}, GTK_RESPONSE_DELETE_EVENT, {Kind::cancel, ""}},
        {buttons::OkCancel{}, GTK_RESPONSE_DELETE_EVENT, {Kind::cancel, ""}},
        // Responses the set in use does not have.
        {buttons::Ok{}, GTK_RESPONSE_YES, {Kind::cancel, ""}},
        {buttons::OkCancel{}, 1000, {Kind::cancel, ""}},
        {buttons::OkCustom{"Fine"}, GTK_RESPONSE_OK, {Kind::cancel, ""}},
        {custom, GTK_RESPONSE_NONE, {Kind::cancel, ""}},
    };
    for (const auto& [set, response, result] : cases) {
        EXPECT_EQ(result_of_response(set, response), result)
            << "button set " << set.index() << ", response " << response;
    }
}

} // namespace
} // namespace zelvo::gtk
