/*
 * Tests that ShellBuilder keeps plugins in the order they were registered, that registering a name
 * already present removes the earlier plugin and appends the new one at the end, and that setting
 * a page-load hook lets go of the previous hook.
 */
#include "fake_backend.hpp"
#include "fake_plugin.hpp"
#include "platform/window_shell/dialog_plugin.hpp"
#include "platform/window_shell/shell_builder.hpp"
#include "platform/window_shell/updater_plugin.hpp"

#include <gtest/gtest.h>

namespace zelvo::window_shell {
namespace {

using test::fake_plugin;

std::vector<std::string> plugin_names(const ShellBuilder& builder) {
    std::vector<std::string> names;
    for (const auto& plugin : builder.plugins()) {
        names.emplace_back(plugin->name());
    }
    return names;
}

TEST(ShellBuilder, KeepsThePluginsInRegistrationOrder) {
    ShellBuilder builder;
    builder.register_plugin(make_updater_plugin()).register_plugin(make_dialog_plugin());
    EXPECT_EQ(plugin_names(builder), (std::vector<std::string>{"updater", "dialog"}));
}

TEST(ShellBuilder, ReplacesAPluginOfTheSameNameAndAppendsIt) {
    ShellBuilder builder;
    builder.register_plugin(make_updater_plugin())
        .register_plugin(make_dialog_plugin())
        .register_plugin(fake_plugin("updater"));
    // The dynamic_cast confirms the last entry is the fake plugin, not the original updater.
    EXPECT_EQ(plugin_names(builder), (std::vector<std::string>{"dialog", "updater"}));
    EXPECT_NE(dynamic_cast<const test::FakePlugin*>(builder.plugins().back().get()), nullptr);
}

TEST(ShellBuilder, ANewHookReleasesTheEarlierOne) {
    using Function = std::function<void(const Webview&, const PageLoadInfo&)>;
    auto first = std::make_shared<const Function>([](const Webview&, const PageLoadInfo&) {});
    // The weak pointer watches the first hook without owning it, so its expiry shows the builder
    // dropped its reference.
    const std::weak_ptr<const Function> watch = first;
    ShellBuilder builder;
    builder.set_page_load_hook(std::move(first));
    builder.set_page_load_hook(
        std::make_shared<const Function>([](const Webview&, const PageLoadInfo&) {}));
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(builder.page_load_hook());
}

} // namespace
} // namespace zelvo::window_shell
