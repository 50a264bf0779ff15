// Downloads one package with download_update and verifies it, as the update task does.
// Usage: download_package URL SIGNATURE_FILE PUBLIC_KEY_FILE (both files hold Base64 text).

#include "update/download/update_download.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads the file as raw bytes and strips every trailing line feed and carriage return, so a Base64
// file saved with either LF or CRLF endings yields just its text.
std::string read_text(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    using namespace zelvo;
    // Exit status 2 marks a usage or URL error and 1 a failed download, so a calling script can
    // tell the two apart.
    if (argc != 4) {
        std::fputs("usage: download_package URL SIGNATURE_FILE PUBLIC_KEY_FILE\n", stderr);
        return 2;
    }
    auto url = url::parse_url(argv[1]);
    if (!url) {
        std::fputs("invalid URL\n", stderr);
        return 2;
    }
    UpdaterConfig settings;
    settings.pubkey = read_text(argv[3]);
    // The fixed current and new versions and the target make this a 1.2.1 to 1.2.2 update. The
    // progress and finish callbacks passed below do nothing, so only the download and its
    // signature check run.
    update::ReleaseRecord record({}, *std::move(url));
    record.updater_settings = std::move(settings);
    record.app_name = "Zelvo";
    record.before_exit_hook = [] {};
    record.current_version = "1.2.1";
    record.version = "1.2.2";
    record.target = "windows-x86_64";
    record.signature = read_text(argv[2]);
    const auto package = update::download_update(
        record, [](std::size_t, std::optional<std::uint64_t>) {}, [] {});
    if (!package) {
        std::fprintf(stderr, "download failed: %s\n",
                     update::describe_update_error(package.error()).c_str());
        return 1;
    }
    // On success the program prints only the package's byte count.
    std::printf("%zu\n", package->size());
    return 0;
}
