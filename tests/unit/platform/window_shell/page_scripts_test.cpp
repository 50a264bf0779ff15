/*
 * Checks the scripts the shell hands every web view: their order, the frames each runs in, what
 * the bridge script contains, and which settings entry each plug-in receives in setup. The first
 * test builds the real updater and dialog plug-ins over FakeShell. The second calls
 * assemble_page_scripts directly, with fake plug-ins and a changed context.
 */
#include "fake_backend.hpp"
#include "fake_plugin.hpp"
#include "platform/window_shell/dialog_plugin.hpp"
#include "platform/window_shell/updater_plugin.hpp"

#include <gtest/gtest.h>

namespace zelvo::window_shell {
namespace {

using test::built_in_context;
using test::fake_plugin;

TEST(PageScripts, TheProgramsWebViewsRunTheBridgeThenTheDialogScript) {
    test::FakeShell shell;
    ShellBuilder builder;
    builder.register_plugin(make_updater_plugin()).register_plugin(make_dialog_plugin());
    const auto application = shell.build(std::move(builder), built_in_context());
    ASSERT_TRUE(application) << application.error().text;
    const auto& app = ShellInternals::manager(application->handle);
    const auto& scripts = app.page_scripts();

    // There are just two scripts, the bridge for all frames and then the dialog plug-in's for the
    // top frame only, so the updater adds none here.
    ASSERT_EQ(scripts.size(), 2U);
    EXPECT_EQ(scripts[0].frames, ScriptFrames::all);
    EXPECT_NE(scripts[0].source.find("__ZELVO_INTERNALS__"), std::string::npos);
    // The call key appears quoted inside the bridge, and the bridge posts through the fake
    // backend's transport and contains nothing that names webkit.
    EXPECT_NE(scripts[0].source.find('"' + app.call_key() + '"'), std::string::npos);
    EXPECT_NE(scripts[0].source.find("var post = " + std::string(test::fake_bridge_transport)),
              std::string::npos)
        << "the bridge posts through the backend's transport";
    EXPECT_EQ(scripts[0].source.find("webkit"), std::string::npos);
    EXPECT_EQ(scripts[1].frames, ScriptFrames::top_only);
    // Plug-in scripts come wrapped in a function that runs at once. This one handles the message
    // and confirm commands but has no prompt.
    EXPECT_TRUE(scripts[1].source.starts_with("(function () { "));
    EXPECT_TRUE(scripts[1].source.ends_with(" })();"));
    EXPECT_NE(scripts[1].source.find("plugin:dialog|message"), std::string::npos);
    EXPECT_NE(scripts[1].source.find("plugin:dialog|confirm"), std::string::npos);
    EXPECT_EQ(scripts[1].source.find("prompt"), std::string::npos);
}

TEST(PageScripts, OrderIsBridgeFreezePluginsInListOrderThenGlobalScripts) {
    AppContext context = built_in_context();
    context.settings.app.security.prototype_freeze = true;
    const std::vector<std::string_view> globals{"global one", "global two"};
    // The context keeps only a pointer, so globals must outlive the assembly below.
    context.global_scripts = &globals;
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(fake_plugin("first", PageScript{"one", ScriptFrames::all}));
    plugins.push_back(fake_plugin("silent"));
    plugins.push_back(fake_plugin("second", PageScript{"two", ScriptFrames::top_only}));

    const auto scripts = assemble_page_scripts("KEY", "transport", plugins, context);

    std::vector<std::pair<std::string, ScriptFrames>> seen;
    // Starts at 1 to skip the bridge script at index 0.
    for (std::size_t i = 1; i < scripts.size(); ++i) {
        seen.emplace_back(scripts[i].source, scripts[i].frames);
    }
    // The freeze script comes second, for all frames. silent has no script and leaves no entry.
    // Plug-in scripts are wrapped and keep their frames, and global scripts come last, unwrapped
    // and for the top frame only.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, ScriptFrames>>{
                        {"Object.freeze(Object.prototype)", ScriptFrames::all},
                        {"(function () { one })();", ScriptFrames::all},
                        {"(function () { two })();", ScriptFrames::top_only},
                        {"global one", ScriptFrames::top_only},
                        {"global two", ScriptFrames::top_only},
                    }));
}

TEST(PageScripts, EachPluginIsSetUpWithItsOwnSettingsEntry) {
    test::FakeShell shell;
    auto updater = fake_plugin("updater");
    auto other = fake_plugin("other");
    // Raw pointers are taken before ownership moves into the builder, and they are read only while
    // application is alive.
    auto* updater_seen = updater.get();
    auto* other_seen = other.get();
    ShellBuilder builder;
    builder.register_plugin(std::move(updater)).register_plugin(std::move(other));
    AppContext context = built_in_context();
    const JsonValue expected = context.settings.plugins.at("updater");

    const auto application = shell.build(std::move(builder), std::move(context));
    ASSERT_TRUE(application);
    EXPECT_EQ(updater_seen->seen_settings, expected);
    // other has no entry in the settings, so it sees JSON null.
    EXPECT_TRUE(other_seen->seen_settings.is_null());
}

} // namespace
} // namespace zelvo::window_shell
