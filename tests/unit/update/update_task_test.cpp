/*
 * Runs the whole update task against fixture-served routes and scripted dialogs, recording stderr,
 * the dialogs shown and the paths the server was asked for. Each run builds a TaskShell, runs the
 * task on its own thread and joins it before collecting results. The scenarios cover no newer
 * version (silent), no endpoint, an unreachable host or an endless manifest (one stderr line, no
 * dialog), and a declined or unshowable question (no download). A failure after agreement must
 * write its line before the failure report appears.
 */
#include "task_harness.hpp"
#include "update/task/update_task.hpp"

#include <fmt/format.h>
#include <thread>

namespace zelvo::update {
namespace {

using zelvo::test::manifest_path;
using zelvo::test::ScriptedDialogs;
using zelvo::test::StderrCapture;
using zelvo::test::TaskShell;
using Answer = ScriptedDialogs::Answer;

// The version in this text must match the 1.3.0 that offer() and the failure cases publish.
constexpr std::string_view question =
    "A new version of Zelvo (1.3.0) is available. Install it now? The app will restart.";
constexpr std::string_view package_path = "/packages/Zelvo-1.3.0.zip";

// What one run of the task wrote, showed and asked the server for.
struct Outcome {
    std::string written;
    // Every dialog in the order shown, so index 0 is the question and index 1 the failure report.
    std::vector<window_shell::NativeDialogDescription> dialogs;
    // A stderr snapshot taken as each dialog is shown, letting tests prove a line was written
    // before a given dialog.
    std::vector<std::string> written_before_each_dialog;
    // Paths the fixture server saw, used to prove that no package was fetched.
    std::vector<std::string> requested;
};

class UpdateTask : public zelvo::test::ReleaseFixture {
protected:
    Outcome run(std::optional<std::string> endpoint, std::vector<Answer> answers,
                bool loop_ended = false) {
        // The capture is set up before the shell exists, so anything the task writes during
        // startup is included.
        const StderrCapture capture(stderr_file());
        Outcome outcome;
        // The callback takes outcome by reference; this holds because every dialog is shown before
        // the join below returns.
        auto dialogs = std::make_shared<ScriptedDialogs>(std::move(answers), [&] {
            outcome.written_before_each_dialog.push_back(capture.text());
        });
        TaskShell shell(std::move(endpoint), dialogs);
        // Ending the loop before the task starts leaves the shell unable to show any dialog.
        if (loop_ended) {
            shell.loop->end();
        }
        // Joining makes run() wait for the task to finish, so written, dialogs and requested are
        // final when read.
        std::thread([handle = shell.handle] { run_update_task(handle); }).join();
        outcome.written = capture.text();
        outcome.dialogs = dialogs->shown();
        outcome.requested = requested_targets();
        return outcome;
    }

    // A release of 1.3.0 whose package is served with a signature of the fixture key.
    void offer(std::string_view package_bytes) {
        // signed_file returns the stored file and a signature made with the fixture key; the
        // manifest points at package_path, which serves that file.
        const auto [file, signature] = signed_file("package.zip", package_bytes);
        write_routes({manifest_route("1.3.0", url_of(package_path), signature),
                      {{"path", package_path}, {"body_file", file.string()}}});
    }
};

// The question is an OK/Cancel information dialog with no owner window.
void expect_question(const window_shell::NativeDialogDescription& shown) {
    EXPECT_EQ(shown.title, "Update available");
    EXPECT_EQ(shown.message, question);
    EXPECT_TRUE(std::holds_alternative<window_shell::dialog_buttons::OkCancel>(shown.buttons));
    EXPECT_EQ(shown.level, window_shell::DialogKind::information);
    EXPECT_FALSE(shown.owner);
}

TEST_F(UpdateTask, NoNewerVersionWritesAndShowsNothing) {
    const auto [file, signature] = signed_file("package.zip", "PK\x03\x04");
    // A manifest offering 1.2.1 produces no prompt, so only the manifest path is requested.
    write_routes({manifest_route("1.2.1", url_of(package_path), signature)});

    const Outcome outcome = run(endpoint(), {});

    EXPECT_EQ(outcome.written, "");
    EXPECT_TRUE(outcome.dialogs.empty());
    EXPECT_EQ(outcome.requested, std::vector<std::string>{std::string(manifest_path)});
}

TEST_F(UpdateTask, WithoutEndpointsTheUpdaterIsUnavailable) {
    const Outcome outcome = run(std::nullopt, {});

    EXPECT_EQ(outcome.written, "updater unavailable: Updater does not have any endpoints set.\n");
    EXPECT_TRUE(outcome.dialogs.empty());
}

TEST_F(UpdateTask, AnUnreachableEndpointWritesOneLineAndShowsNothing) {
    // An unused port makes the connection fail at once.
    const std::uint16_t port = test::unused_port();
    const Outcome outcome =
        run(fmt::format("https://127.0.0.1:{}/latest-{{{{target}}}}.json", port), {});

    EXPECT_EQ(outcome.written, fmt::format("update check failed: error sending request for url "
                                           "(https://127.0.0.1:{}/latest-linux.json)\n",
                                           port));
    EXPECT_TRUE(outcome.dialogs.empty());
}

// A manifest without end is cut off at its limit; the shell runs on without a dialog.
TEST_F(UpdateTask, AnEndlessManifestWritesOneLineAndShowsNothing) {
    // The body opens a JSON string that never closes and the route never ends, so the read fails
    // as a body-decoding error.
    write_routes(
        {{{"path", manifest_path}, {"body", "{\"version\": \"1.3.0+"}, {"endless", true}}});

    const Outcome outcome = run(endpoint(), {});

    EXPECT_EQ(outcome.written,
              fmt::format("update check failed: error decoding response body for url ({})\n",
                          url_of(manifest_path)));
    EXPECT_TRUE(outcome.dialogs.empty());
}

TEST_F(UpdateTask, DecliningTheQuestionDownloadsNothing) {
    offer("PK\x03\x04 never downloaded");

    // Cancel on the question means the package route is never requested.
    const Outcome outcome = run(endpoint(), {{zelvo::test::result_cancel()}});

    ASSERT_EQ(outcome.dialogs.size(), 1U);
    expect_question(outcome.dialogs[0]);
    EXPECT_EQ(outcome.written, "");
    EXPECT_EQ(outcome.requested, std::vector<std::string>{std::string(manifest_path)});
}

TEST_F(UpdateTask, AQuestionThatCannotBeShownIsNeverAgreement) {
    offer("PK\x03\x04 never downloaded");

    // The scripted OK is never consumed because no dialog can appear, and the task neither
    // downloads nor writes anything.
    const Outcome outcome = run(endpoint(), {{zelvo::test::result_ok()}}, true);

    EXPECT_TRUE(outcome.dialogs.empty());
    EXPECT_EQ(outcome.written, "");
    EXPECT_EQ(outcome.requested, std::vector<std::string>{std::string(manifest_path)});
}

// Each failure after the user agreed: one line, then the failure report; its answer changes
// nothing.
TEST_F(UpdateTask, AFailedInstallIsWrittenThenShown) {
    struct Case {
        std::string name;
        std::function<void()> serve;
        std::string text;
    };
    // Each case rewires routes before its run: the manifest points at an unrouted path (404); the
    // package is signed with another key; the package is rewritten after signing; the body is cut
    // off after 4 bytes; or the package verifies but is not an installer.
    const std::vector<Case> cases{
        {"download answered 404",
         [&] {
             const auto [file, signature] = signed_file("package.zip", "PK\x03\x04");
             write_routes({manifest_route("1.3.0", url_of("/packages/missing.zip"), signature)});
         },
         "`Download request failed with status: 404 Not Found`"},
        {"signed with another key",
         [&] {
             const auto [file, signature] =
                 signed_file("package.zip", "PK\x03\x04 other key", "other-signing");
             write_routes({manifest_route("1.3.0", url_of(package_path), signature),
                           {{"path", package_path}, {"body_file", file.string()}}});
         },
         "The signature was created with a different key than the one provided"},
        {"package changed after signing",
         [&] {
             const auto [file, signature] = signed_file("package.zip", "PK\x03\x04 original");
             test::write_file(file, "PK\x03\x04 tampered");
             write_routes({manifest_route("1.3.0", url_of(package_path), signature),
                           {{"path", package_path}, {"body_file", file.string()}}});
         },
         "The signature verification failed"},
        {"package breaks off",
         [&] {
             const auto [file, signature] = signed_file("package.zip", "PK\x03\x04 whole");
             write_routes({manifest_route("1.3.0", url_of(package_path), signature),
                           {{"path", package_path}, {"body_file", file.string()}, {"cut_off", 4}}});
         },
         "error decoding response body"},
        {"hand-off refuses the package", [&] { offer("signed, but no installer"); },
         "invalid updater binary format"},
    };
    for (const auto& failure : cases) {
        // Each failure is tried with both report answers, and serve() re-registers its routes on
        // every pass.
        for (const auto& report_answer : {zelvo::test::result_ok(), zelvo::test::result_cancel()}) {
            SCOPED_TRACE(failure.name);
            failure.serve();
            const std::string line = fmt::format("update install failed: {}\n", failure.text);

            const Outcome outcome = run(endpoint(), {{zelvo::test::result_ok()}, {report_answer}});

            ASSERT_EQ(outcome.dialogs.size(), 2U);
            expect_question(outcome.dialogs[0]);
            const auto& report = outcome.dialogs[1];
            EXPECT_EQ(report.title, "Update failed");
            EXPECT_EQ(report.message, "Update failed to install: " + failure.text);
            EXPECT_TRUE(std::holds_alternative<window_shell::dialog_buttons::Ok>(report.buttons));
            EXPECT_EQ(report.level, window_shell::DialogKind::information);
            EXPECT_FALSE(report.owner);
            // Stderr is empty when the question shows, and already holds the line when the report
            // shows.
            EXPECT_EQ(outcome.written_before_each_dialog, (std::vector<std::string>{"", line}));
            // Nothing further is written after the report, whichever answer it got.
            EXPECT_EQ(outcome.written, line);
        }
    }
}

} // namespace
} // namespace zelvo::update
