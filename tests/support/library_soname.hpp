#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace zelvo::test {

// What a shell command writes to its standard output.
inline std::string command_output(const std::string& command) {
    std::string output;
    const std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe) {
        return output;
    }
    char buffer[4096];
    for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        output.append(buffer, read);
    }
    return output;
}

// The soname that readelf reads from lib<stem>.so in the library folder that pkg-config names
// for `module`; empty when there is none.
inline std::string pkg_config_soname(std::string_view module, std::string_view stem) {
    std::string folder = command_output("pkg-config --variable=libdir " + std::string(module));
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == ' ')) {
        folder.pop_back();
    }
    const std::string dynamic =
        command_output("readelf -d '" + folder + "/lib" + std::string(stem) + ".so'");
    constexpr std::string_view marker = "Library soname: [";
    const auto start = dynamic.find(marker);
    if (start == std::string::npos) {
        return {};
    }
    const auto name = start + marker.size();
    return dynamic.substr(name, dynamic.find(']', name) - name);
}

} // namespace zelvo::test
