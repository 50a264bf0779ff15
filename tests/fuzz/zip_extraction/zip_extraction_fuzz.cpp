// Zip extraction of any bytes into a fresh folder. The folder sits a few levels deep inside a
// folder of its own, so an entry that climbed out of it would land where it can be seen.
// Properties: nothing is written outside the extraction folder and no symbolic link is made in
// it; a failure has its text. Everything is removed after each input.

#include "harness_support.hpp"
#include "platform/archive/zip_extraction.hpp"

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

using zelvo::fuzz::require;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view scratch_name = "zelvo-zip-fuzz-XXXXXX";
constexpr std::string_view extraction_path = "a/b/c/into";

fs::path make_scratch_folder() {
    std::string pattern = (fs::temp_directory_path() / scratch_name).string();
    require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
    return pattern;
}

// True when `path` is the extraction folder, one of the folders on the way to it, or inside it.
bool allowed(const fs::path& scratch, const fs::path& path) {
    const fs::path relative = path.lexically_relative(scratch);
    const fs::path into = extraction_path;
    auto inside = into.begin();
    for (auto part = relative.begin(); part != relative.end(); ++part, ++inside) {
        if (inside == into.end()) {
            return true;
        }
        if (*part != *inside) {
            return false;
        }
    }
    return true;
}

void require_nothing_outside(const fs::path& scratch) {
    for (const auto& entry : fs::recursive_directory_iterator(scratch)) {
        require(allowed(scratch, entry.path()), "nothing lands outside the extraction folder");
        require(!entry.is_symlink(), "no symbolic link is made");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path scratch = make_scratch_folder();
    const fs::path into = scratch / extraction_path;
    fs::create_directories(into);
    const auto extracted = zelvo::extract_zip_archive(std::span(data, size), into);
    if (!extracted) {
        require(!zelvo::describe_zip_error(extracted.error()).empty(), "a failure has its text");
    }
    require_nothing_outside(scratch);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}
