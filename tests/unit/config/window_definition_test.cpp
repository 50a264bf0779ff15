/*
 * Tests for the window definitions: build_main_window must differ from default_window_definition
 * in exactly six settings and hold the expected values. page_address_from_text must sort a text
 * into one of the PageAddress alternatives, which are ExternalUrl, AppPath and CustomSchemeUrl.
 */
#include "build_config.hpp"
#include "config/window_definition.hpp"

#include <gtest/gtest.h>
#include <string>
#include <variant>

namespace zelvo {
namespace {

// Checks that the six fields differ, then copies the defaults back into them and requires full
// equality, so any other setting that drifts from the default fails the test.
TEST(WindowDefinitionTest, MainWindowDiffersFromTheDefaultInExactlySixSettings) {
    const WindowDefinition standard = default_window_definition();
    const auto built = build_main_window();
    ASSERT_TRUE(built.has_value());
    const WindowDefinition& main = *built;

    EXPECT_NE(main.start_url, standard.start_url);
    EXPECT_NE(main.title, standard.title);
    EXPECT_NE(main.width, standard.width);
    EXPECT_NE(main.height, standard.height);
    EXPECT_NE(main.min_width, standard.min_width);
    EXPECT_NE(main.min_height, standard.min_height);

    // With those six put back, nothing else is left that differs.
    WindowDefinition restored = main;
    restored.start_url = standard.start_url;
    restored.title = standard.title;
    restored.width = standard.width;
    restored.height = standard.height;
    restored.min_width = standard.min_width;
    restored.min_height = standard.min_height;
    // Relies on WindowDefinition's operator== comparing every field.
    EXPECT_EQ(restored, standard);
}

TEST(WindowDefinitionTest, MainWindowOpensOnTheListingsPageAtItsSize) {
    const auto main = build_main_window();
    ASSERT_TRUE(main.has_value());
    EXPECT_EQ(main->label, "main");
    EXPECT_TRUE(main->create_at_startup);
    EXPECT_EQ(main->title, "Zelvo");
    const auto* external = std::get_if<ExternalUrl>(&main->start_url);
    ASSERT_NE(external, nullptr);
    // The start address is the build-time start_url, parsed as an external URL whose path is
    // /listings.
    EXPECT_EQ(external->url.href(), build_config::start_url);
    EXPECT_EQ(external->url.pathname(), "/listings");
    EXPECT_EQ(main->width, 1400.0);
    EXPECT_EQ(main->height, 900.0);
    EXPECT_EQ(main->min_width, 900.0);
    EXPECT_EQ(main->min_height, 600.0);
    EXPECT_FALSE(main->max_width.has_value());
    EXPECT_FALSE(main->max_height.has_value());
    EXPECT_TRUE(main->resizable);
    EXPECT_TRUE(main->maximizable);
    EXPECT_TRUE(main->minimizable);
    EXPECT_TRUE(main->closable);
    EXPECT_FALSE(main->centered);
    EXPECT_FALSE(main->start_maximized);
    EXPECT_FALSE(main->fullscreen);
    EXPECT_FALSE(main->data_directory.has_value());
}

TEST(WindowDefinitionTest, DefaultWindowStartsAtTheAppPathIndexHtml) {
    // The default window starts at the relative app path index.html.
    EXPECT_EQ(default_window_definition().start_url, PageAddress(AppPath{"index.html"}));
}

// Names the PageAddress alternative a case expects, so the table can state it without building a
// variant.
enum class AddressKind { external_url, app_path, custom_scheme_url };

struct AddressCase {
    const char* text;
    AddressKind kind;
    const char* held; // the href of a parsed URL, or the path of an app path
};

class PageAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(PageAddressTest, ClassifiesTheText) {
    const AddressCase& c = GetParam();
    // Each branch asserts the held alternative before calling std::get, so a wrong classification
    // fails the assertion instead of throwing.
    const PageAddress address = page_address_from_text(c.text);
    switch (c.kind) {
    case AddressKind::external_url:
        ASSERT_TRUE(std::holds_alternative<ExternalUrl>(address));
        EXPECT_EQ(std::get<ExternalUrl>(address).url.href(), c.held);
        break;
    case AddressKind::custom_scheme_url:
        ASSERT_TRUE(std::holds_alternative<CustomSchemeUrl>(address));
        EXPECT_EQ(std::get<CustomSchemeUrl>(address).url.href(), c.held);
        break;
    case AddressKind::app_path:
        ASSERT_TRUE(std::holds_alternative<AppPath>(address));
        EXPECT_EQ(std::get<AppPath>(address).path, c.held);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PageAddressTest,
    testing::Values(
        AddressCase{"https://zelvo.example/listings", AddressKind::external_url,
                    "https://zelvo.example/listings"},
        AddressCase{"http://127.0.0.1:27810/listings", AddressKind::external_url,
                    "http://127.0.0.1:27810/listings"},
        AddressCase{"HTTPS://Zelvo.Example", AddressKind::external_url, "https://zelvo.example/"},
        AddressCase{"index.html", AddressKind::app_path, "index.html"},
        AddressCase{"pages/about.html", AddressKind::app_path, "pages/about.html"},
        AddressCase{"", AddressKind::app_path, ""},
        // An http URL without a host does not parse, so it is taken as a path.
        AddressCase{"https://", AddressKind::app_path, "https://"},
        AddressCase{"zelvo://localhost/index.html", AddressKind::custom_scheme_url,
                    "zelvo://localhost/index.html"},
        AddressCase{"file:///srv/index.html", AddressKind::custom_scheme_url,
                    "file:///srv/index.html"},
        AddressCase{"https-app:index", AddressKind::custom_scheme_url, "https-app:index"}));

} // namespace
} // namespace zelvo
