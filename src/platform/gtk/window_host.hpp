#pragma once

#include "config/window_definition.hpp"
#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/backend.hpp"
#include "platform/window_shell/event_loop.hpp"
#include "platform/window_shell/webview.hpp"

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _JSCValue JSCValue;
typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebView WebKitWebView;

namespace zelvo::gtk {

// The GTK windows of the application, each with one web view of the same label. Lives on the
// main thread; calls `on_last_window_closed` when the user has closed the last window.
class GtkWindowHost final : public window_shell::WindowHost,
                            public std::enable_shared_from_this<GtkWindowHost> {
public:
    GtkWindowHost(window_shell::AppManager& app, window_shell::RuntimeLink runtime_link,
                  std::function<void()> on_last_window_closed)
        : app_(app), runtime_link_(std::move(runtime_link)),
          on_last_window_closed_(std::move(on_last_window_closed)) {}
    ~GtkWindowHost() override;

    std::expected<void, window_shell::ShellError>
    create_window(const WindowDefinition& definition) override;

    void evaluate_script(std::string_view webview_label, std::string script) override;
    // Destroys every window without treating it as the user's last close: the process is about
    // to end by other means.
    void destroy_all() override;

    struct Entry {
        GtkWindowHost* host;
        std::string label;
        GtkWidget* window;
        WebKitWebView* view;
    };

private:
    static void on_window_destroyed(GtkWidget* window, void* data);
    static void on_load_changed(WebKitWebView* view, int event, void* data);
    static int on_page_call(WebKitUserContentManager* manager, JSCValue* value,
                            WebKitScriptMessageReply* reply, void* data);

    Entry* find(std::string_view label) const;
    void report_page_load(const Entry& entry, window_shell::PageLoadPhase phase);

    window_shell::AppManager& app_;
    window_shell::RuntimeLink runtime_link_;
    std::function<void()> on_last_window_closed_;
    std::vector<std::unique_ptr<Entry>> entries_;
    bool destroying_all_ = false;
};

} // namespace zelvo::gtk
