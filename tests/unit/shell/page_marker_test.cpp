/*
 * Checks install_page_marker, which sends the desktop marker script to a web view on each started
 * page load. The fixture links its web view's RecordingLoop and RecordingHost to the test thread,
 * so calls made there evaluate at once and calls from another thread must post. The loop keeps
 * posted tasks without running them and can be ended by hand.
 */
#include "platform/window_shell/webview.hpp"
#include "shell/page_marker.hpp"

#include <deque>
#include <gtest/gtest.h>
#include <thread>

namespace zelvo {
namespace {

using window_shell::PageLoadInfo;
using window_shell::PageLoadPhase;

class RecordingLoop final : public window_shell::EventLoopProxy {
public:
    bool post(std::function<void()> task) override {
        if (ended) {
            return false;
        }
        tasks.push_back(std::move(task));
        return true;
    }
    bool ended = false;
    std::deque<std::function<void()>> tasks;
};

class RecordingHost final : public window_shell::WindowHost {
public:
    std::expected<void, window_shell::ShellError> create_window(const WindowDefinition&) override {
        return {};
    }
    void evaluate_script(std::string_view, std::string script) override {
        scripts.push_back(std::move(script));
    }
    void destroy_all() override {}
    std::vector<std::string> scripts;
};

struct MarkerFixture : ::testing::Test {
    std::shared_ptr<RecordingLoop> loop = std::make_shared<RecordingLoop>();
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    window_shell::Webview webview{
        "main", "main", window_shell::RuntimeLink(loop, std::this_thread::get_id()), host};
    url::Url page = std::move(url::parse_url("http://127.0.0.1:27810/listings").value());
    url::Url other = std::move(url::parse_url("https://other.example/").value());
};

TEST_F(MarkerFixture, EveryStartedEventSendsTheMarkerOnceAndFinishedSendsNothing) {
    // Two started events for page and one for another origin give three scripts, while finished
    // gives none, so the marker does not depend on the URL.
    install_page_marker(webview, PageLoadInfo{page, PageLoadPhase::started});
    install_page_marker(webview, PageLoadInfo{page, PageLoadPhase::finished});
    install_page_marker(webview, PageLoadInfo{page, PageLoadPhase::started});
    install_page_marker(webview, PageLoadInfo{other, PageLoadPhase::started});

    EXPECT_EQ(host->scripts, std::vector<std::string>(3, "window.__ZELVO_DESKTOP__ = true;"));
    // The expected script above is 32 characters, so this ties the constant to that exact text.
    EXPECT_EQ(page_marker_script.size(), 32U);
}

TEST_F(MarkerFixture, AFailedRequestChangesNothing) {
    loop->ended = true;
    ::testing::internal::CaptureStderr();
    // From a second thread the call must post, and the ended loop refuses it: nothing is queued
    // and nothing is printed to stderr.
    std::thread([&] {
        install_page_marker(webview, PageLoadInfo{page, PageLoadPhase::started});
    }).join();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(loop->tasks.empty());

    // Back on the main thread the marker is sent directly, so the refused request left nothing
    // behind.
    install_page_marker(webview, PageLoadInfo{page, PageLoadPhase::started});
    EXPECT_EQ(host->scripts.size(), 1U);
}

} // namespace
} // namespace zelvo
