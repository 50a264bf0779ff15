#include "platform/http/trust_bundle.hpp"

#include "build_config.hpp"
#include "platform/http/curl_global.hpp"

#include <cerrno>
#include <curl/curl.h>
#include <fstream>
#include <memory>
#include <sstream>

namespace zelvo::http {
namespace {

std::expected<std::string, int> read_whole_file(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::unexpected(errno != 0 ? errno : ENOENT);
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    return std::move(contents).str();
}

std::expected<std::optional<std::string>, int> load_trust_bundle() {
    const std::string_view extra_path = build_config::extra_ca_file;
    if (extra_path.empty()) {
        return std::optional<std::string>();
    }
    auto extra = read_whole_file(build_config::extra_ca_file);
    if (!extra) {
        return std::unexpected(extra.error());
    }
    std::string system_bundle;
    if (const auto path = system_bundle_path()) {
        system_bundle = read_whole_file(path->c_str()).value_or(std::string());
    }
    return join_trust_bundle(std::move(system_bundle), *extra);
}

} // namespace

const std::expected<std::optional<std::string>, int>& build_trust_bundle() {
    static const auto bundle = load_trust_bundle();
    return bundle;
}

std::optional<std::string> system_bundle_path() {
    initialise_curl_once();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                     &curl_easy_cleanup);
    char* path = nullptr;
    if (!handle || curl_easy_getinfo(handle.get(), CURLINFO_CAINFO, &path) != CURLE_OK ||
        path == nullptr) {
        return std::nullopt;
    }
    return std::string(path);
}

std::string join_trust_bundle(std::string system_bundle, std::string_view extra) {
    if (!system_bundle.empty() && system_bundle.back() != '\n') {
        system_bundle += '\n';
    }
    system_bundle += extra;
    return system_bundle;
}

} // namespace zelvo::http
