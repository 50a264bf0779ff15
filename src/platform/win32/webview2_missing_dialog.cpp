/*
 * Builds and shows one blocking task dialog with an error icon, an OK button and three paragraphs
 * separated by blank lines. The middle paragraph holds a hyperlink, and the callback opens it
 * through the shell.
 */
#include "platform/win32/webview2_missing_dialog.hpp"

#include "platform/win32/process_launch.hpp"
#include "platform/win32/windows_headers.hpp"

#include <string>

namespace zelvo::win32 {
namespace {

constexpr const wchar_t* dialog_title = L"Error";
constexpr const wchar_t* runtime_not_found = L"Could not find the WebView2 Runtime.";
constexpr const wchar_t* install_or_download =
    L"Please make sure that the WebView2 Runtime is installed, or download it from "
    L"<A HREF=\"https://developer.microsoft.com/microsoft-edge/webview2/\">Microsoft's WebView2 "
    L"download page</A>.";
constexpr const wchar_t* other_account =
    L"You may have it installed on another user account, but it is not available for this one.";
constexpr const wchar_t* paragraph_break = L"\n\n";

// With TDF_ENABLE_HYPERLINKS set, the dialog sends TDN_HYPERLINK_CLICKED with the link's HREF as a
// wide string in lParam. Every notification returns S_OK, which keeps the dialog's default
// behaviour.
HRESULT CALLBACK open_clicked_link(HWND, UINT notification, WPARAM, LPARAM link, LONG_PTR) {
    if (notification == TDN_HYPERLINK_CLICKED) {
        shell_execute_open(reinterpret_cast<const wchar_t*>(link), nullptr);
    }
    return S_OK;
}

} // namespace

void show_webview2_missing_dialog() {
    const std::wstring content = std::wstring(runtime_not_found) + paragraph_break +
                                 install_or_download + paragraph_break + other_account;
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    // Without this flag the dialog would show the <A> markup as plain text rather than as a link.
    config.dwFlags = TDF_ENABLE_HYPERLINKS;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = dialog_title;
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = content.c_str();
    config.pfCallback = open_clicked_link;
    // The dialog has no owner window and the pressed button is not read; `content` is local, so it
    // outlives this blocking call.
    TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

} // namespace zelvo::win32
