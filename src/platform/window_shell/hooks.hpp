#pragma once

#include "platform/url/url.hpp"
#include "platform/window_shell/shell_error.hpp"
#include "platform/window_shell/webview.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>

namespace zelvo::window_shell {

class ShellHandle;

enum class PageLoadPhase : std::uint8_t {
    started = 0,  // the new document has been committed
    finished = 1, // loading has finished
};

struct PageLoadInfo {
    const url::Url& page_url;
    PageLoadPhase phase;
};

// Called on the main thread for every page-load event whose document address parses as a URL.
using PageLoadHook =
    std::shared_ptr<const std::function<void(const Webview&, const PageLoadInfo&)>>;

// Called once on the main thread after the configured windows exist; an error ends start-up.
using StartupHook = std::function<std::expected<void, ShellError>(const ShellHandle&)>;

} // namespace zelvo::window_shell
