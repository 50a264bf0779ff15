#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvo::window_shell {

enum class ScriptFrames {
    all,      // every frame of the document
    top_only, // the top-level document only
};

// A script that a web view runs in each new document as it is created.
struct PageScript {
    std::string source;
    ScriptFrames frames;
};

// A plug-in script as the web view runs it: "(function () { " + script + " })();".
std::string wrap_plugin_script(std::string_view script);

} // namespace zelvo::window_shell
