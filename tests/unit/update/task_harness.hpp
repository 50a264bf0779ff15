#pragma once

// A running shell for the update task: the real plug-ins and updater settings pointed at a local
// HTTPS release server, a main thread of the test's, scripted dialog answers, and the standard
// error stream captured to a file.

#include "config/app_context.hpp"
#include "platform/window_shell/application.hpp"
#include "platform/window_shell/dialog_plugin.hpp"
#include "platform/window_shell/updater_plugin.hpp"
#include "support/minisign_tool.hpp"
#include "support/release_server_process.hpp"
#include "unit/platform/window_shell/fake_main_thread.hpp"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zelvo::test {

// Sends what the process writes to its standard error stream to a file while it lives.
class StderrCapture {
public:
    explicit StderrCapture(std::filesystem::path file) : file_(std::move(file)) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int target = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(target, STDERR_FILENO);
        ::close(target);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    ~StderrCapture() {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }

    std::string text() const {
        std::fflush(stderr);
        return test::read_file(file_);
    }

private:
    std::filesystem::path file_;
    int saved_ = -1;
};

inline constexpr const char* proxy_variables[] = {"all_proxy",  "ALL_PROXY",   "http_proxy",
                                                  "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                                  "no_proxy",   "NO_PROXY"};

inline const std::filesystem::path fixtures = ZELVO_TEST_FIXTURE_DIR;
inline constexpr std::string_view endpoint_path = "/latest-{{target}}.json";
inline constexpr std::string_view manifest_path = "/latest-linux.json";

// A shell built by the real window-shell layer with the program's two plug-ins, over a main
// thread of the test's.
inline window_shell::ShellHandle
build_task_shell(const std::optional<std::string>& endpoint,
                 std::shared_ptr<window_shell::MessageDialogHost> dialogs,
                 std::shared_ptr<window_shell::EventLoopState> state,
                 std::shared_ptr<FakeMainThread> loop) {
    AppContext context = std::move(build_app_context(CompiledAssets{}).value());
    window_shell::ShellBuilder builder;
    if (endpoint) {
        context.settings.plugins["updater"] = {
            {"endpoints", {*endpoint}}, {"pubkey", test::read_file(fixtures / "signing.pub.b64")}};
        builder.register_plugin(window_shell::make_updater_plugin());
    }
    builder.register_plugin(window_shell::make_dialog_plugin());
    const std::thread::id main_thread = loop->id();
    window_shell::Backend backend{
        .bridge_transport = {},
        .make_window_host = [](window_shell::AppManager&) { return std::make_shared<NoWindows>(); },
        .dialogs = std::move(dialogs)};
    auto application =
        window_shell::build_application(std::move(builder), std::move(context),
                                        window_shell::RuntimeLink(std::move(loop), main_thread),
                                        std::move(state), std::move(backend));
    if (!application) {
        throw std::runtime_error(application.error().text);
    }
    return application->handle;
}

// A shell built by the real window-shell layer with the program's plug-ins (the updater one only
// when an endpoint is given), over a main thread of the test's.
struct TaskShell {
    std::shared_ptr<window_shell::EventLoopState> state =
        std::make_shared<window_shell::EventLoopState>();
    std::shared_ptr<FakeMainThread> loop = std::make_shared<FakeMainThread>(state);
    window_shell::ShellHandle handle;

    TaskShell(const std::optional<std::string>& endpoint,
              std::shared_ptr<window_shell::MessageDialogHost> dialogs)
        : handle(build_task_shell(endpoint, std::move(dialogs), state, loop)) {}
};

// Release files made in a temporary folder and served by the local HTTPS release server.
class ReleaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* variable : proxy_variables) {
            ::unsetenv(variable);
        }
        write_routes({});
        server_.emplace(test::https_server_arguments(routes_file(), log_file()));
    }

    std::filesystem::path routes_file() const { return folder_.path() / "routes.json"; }
    std::filesystem::path log_file() const { return folder_.path() / "requests.log"; }
    std::string endpoint() const { return server_->https_url(endpoint_path); }
    std::string url_of(std::string_view path) const { return server_->https_url(path); }

    void write_routes(const std::vector<nlohmann::json>& routes) const {
        test::write_file(routes_file(), nlohmann::json(routes).dump());
    }

    // A file with the bytes, and the Base64 text of its minisign signature by the key.
    std::pair<std::filesystem::path, std::string>
    signed_file(std::string_view name, std::string_view bytes, std::string_view key = "signing") {
        const auto file = folder_.path() / name;
        test::write_file(file, bytes);
        const std::string signature =
            test::sign_file(fixtures / (std::string(key) + ".key"), file, std::string(name),
                            test::SignatureMode::prehashed);
        return {file, test::base64_encode(signature)};
    }

    static nlohmann::json manifest_route(std::string_view version, const std::string& url,
                                         const std::string& signature) {
        return {{"path", manifest_path},
                {"json",
                 {{"version", version},
                  {"platforms", {{"linux-x86_64", {{"url", url}, {"signature", signature}}}}}}}};
    }

    std::vector<std::string> requested_targets() const {
        std::vector<std::string> targets;
        for (const auto& entry : test::read_request_log(log_file())) {
            targets.push_back(entry["target"]);
        }
        return targets;
    }

    std::filesystem::path stderr_file() const { return folder_.path() / "stderr.txt"; }

    test::TemporaryFolder folder_;
    std::optional<test::ReleaseServer> server_;
};

} // namespace zelvo::test
