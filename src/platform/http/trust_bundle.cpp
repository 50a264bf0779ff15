/*
 * Finds the system certificate locations of the TLS layer behind libcurl and chooses, together
 * with an optional extra file, which authorities a request trusts. It then writes that choice onto
 * an easy handle. system_authorities asks a throwaway handle for its default folder and file; when
 * libcurl is unavailable or no handle can be made, both come back empty. choose_trust_bundle
 * combines them with the extra file, and apply_trust_bundle sets the result for both the server
 * and the proxy connection.
 */
#include "platform/http/trust_bundle.hpp"

#include "platform/http/curl_library.hpp"

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace zelvo::http {
namespace {

std::optional<std::string> handle_location(const CurlLibrary& library, CURL* handle,
                                           CURLINFO location) {
    char* path = nullptr;
    if (library.easy_getinfo(handle, location, &path) != CURLE_OK || path == nullptr) {
        return std::nullopt;
    }
    return std::string(path);
}

bool is_readable(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    ::close(file);
    return true;
}

const char* path_or_null(const std::optional<std::string>& path) {
    return path ? path->c_str() : nullptr;
}

} // namespace

SystemAuthorities system_authorities() {
    const CurlLibrary* library = curl_library();
    if (library == nullptr) {
        return {};
    }
    const std::unique_ptr<CURL, decltype(CurlLibrary::easy_cleanup)> handle(library->easy_init(),
                                                                            library->easy_cleanup);
    if (!handle) {
        return {};
    }
    return {handle_location(*library, handle.get(), CURLINFO_CAPATH),
            handle_location(*library, handle.get(), CURLINFO_CAINFO)};
}

std::expected<TrustBundle, TrustBundleError> choose_trust_bundle(std::string_view extra_file,
                                                                 const SystemAuthorities& system) {
    if (extra_file.empty()) {
        // Without an extra file, only one system location is used: the folder when there is one,
        // else the file, which may itself be absent.
        if (system.folder) {
            return TrustBundle{std::nullopt, system.folder};
        }
        return TrustBundle{system.file, std::nullopt};
    }
    std::string extra(extra_file);
    if (!is_readable(extra)) {
        return std::unexpected(TrustBundleError::extra_file_unreadable);
    }
    // The extra file occupies the file slot, so the system store can then come only from the
    // folder; without one, only the extra authorities would be trusted.
    if (!system.folder) {
        return std::unexpected(TrustBundleError::no_system_folder);
    }
    return TrustBundle{std::move(extra), system.folder};
}

bool apply_trust_bundle(const CurlLibrary& library, CURL* handle, const TrustBundle& bundle) {
    const char* file = path_or_null(bundle.authority_file);
    const char* folder = path_or_null(bundle.authority_folder);
    // An absent part is passed as null rather than skipped, so the handle ends with exactly these
    // locations; && stops at the first refused option and leaves the later ones unset.
    return library.easy_setopt(handle, CURLOPT_CAINFO, file) == CURLE_OK &&
           library.easy_setopt(handle, CURLOPT_CAPATH, folder) == CURLE_OK &&
           library.easy_setopt(handle, CURLOPT_PROXY_CAINFO, file) == CURLE_OK &&
           library.easy_setopt(handle, CURLOPT_PROXY_CAPATH, folder) == CURLE_OK;
}

} // namespace zelvo::http
