/*
 * Extracts an in-memory zip archive under a folder through libzip, which is loaded at run time.
 * The bytes become a read-only archive. For each entry, its facts are read and its name is split
 * into safe components. The entry is then either made as a chain of folders or copied into a file
 * opened relative to its parent folder's descriptor. Each folder on the way is opened one
 * component at a time with openat and O_NOFOLLOW from the root descriptor, so no symbolic link in
 * the tree is followed. libzip handles and error records sit in RAII wrappers that call back
 * through the same ZipLibrary table.
 */
#include "platform/archive/zip_extraction.hpp"

#include "platform/archive/zip_entry_path.hpp"
#include "platform/archive/zip_library.hpp"
#include "platform/os/unique_fd.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace zelvo {
namespace {

constexpr std::string_view compression_not_supported_text = "Compression method not supported";
constexpr std::string_view password_required_text = "Password required to decrypt file";
constexpr std::string_view unsafe_entry_path_text =
    "entry path leads outside the extraction folder";
constexpr std::string_view symbolic_link_text = "symbolic link entries are not supported";

constexpr mode_t folder_mode = 0755;
constexpr mode_t file_mode = 0644;
constexpr std::size_t copy_chunk_size = 65536;

// The deleters carry the ZipLibrary pointer because libzip is reached only through that table,
// which must outlive every handle made with it.
struct ArchiveDiscarder {
    const ZipLibrary* zip;
    void operator()(zip_t* archive) const { zip->discard(archive); }
};
struct EntryCloser {
    const ZipLibrary* zip;
    void operator()(zip_file_t* entry) const { zip->fclose(entry); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveDiscarder>;
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

// Owns a zip_error_t for the calls that report into one of ours.
class ReaderError {
public:
    // The error record is initialised here and finalised in the destructor, so it is released on
    // every return path; copying is deleted so it is finalised exactly once.
    explicit ReaderError(const ZipLibrary& zip) : zip_(zip) { zip_.error_init(&error_); }
    ReaderError(const ReaderError&) = delete;
    ReaderError& operator=(const ReaderError&) = delete;
    ~ReaderError() { zip_.error_fini(&error_); }
    zip_error_t* get() { return &error_; }

private:
    const ZipLibrary& zip_;
    zip_error_t error_;
};

ZipError io_failure() {
    return ZipError{ZipError::Kind::io, {}};
}

// System-level failures (read, seek, open, memory and the like) become io with no detail. Missing
// compression or encryption support gets a fixed unsupported reason, and a wrong password keeps
// its own kind. Multi-disk and unsupported operations carry libzip's text as unsupported, and
// every other code counts as an invalid archive.
ZipError zip_error_from(const ZipLibrary& zip, zip_error_t* error) {
    switch (zip.error_code_zip(error)) {
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_OPEN:
    case ZIP_ER_CLOSE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_REMOVE:
    case ZIP_ER_RENAME:
    case ZIP_ER_MEMORY:
        return io_failure();
    case ZIP_ER_COMPNOTSUPP:
        return ZipError{ZipError::Kind::unsupported, std::string(compression_not_supported_text)};
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_ENCRNOTSUPP:
        return ZipError{ZipError::Kind::unsupported, std::string(password_required_text)};
    case ZIP_ER_WRONGPASSWD:
        return ZipError{ZipError::Kind::invalid_password, {}};
    case ZIP_ER_MULTIDISK:
    case ZIP_ER_OPNOTSUPP:
        return ZipError{ZipError::Kind::unsupported, zip.error_strerror(error)};
    default:
        return ZipError{ZipError::Kind::invalid, zip.error_strerror(error)};
    }
}

ZipError archive_error(const ZipLibrary& zip, zip_t* archive) {
    return zip_error_from(zip, zip.get_error(archive));
}

std::expected<ArchiveHandle, ZipError> open_archive(const ZipLibrary& zip,
                                                    std::span<const std::uint8_t> bytes) {
    ReaderError error(zip);
    // With a zero free flag libzip never frees the buffer; the caller keeps ownership of the
    // bytes.
    zip_source_t* source = zip.source_buffer_create(bytes.data(), bytes.size(), 0, error.get());
    if (source == nullptr) {
        return std::unexpected(zip_error_from(zip, error.get()));
    }
    zip_t* archive = zip.open_from_source(source, ZIP_RDONLY, error.get());
    if (archive == nullptr) {
        // A failed open leaves the source with the caller, so it is freed here; after a successful
        // open the archive owns it and zip_discard releases it.
        zip.source_free(source);
        return std::unexpected(zip_error_from(zip, error.get()));
    }
    return ArchiveHandle(archive, ArchiveDiscarder{&zip});
}

// Opens the folder `name` inside `parent`, creating it when missing; a symbolic link or a file
// in its place is not entered.
std::expected<UniqueFd, ZipError> enter_folder(int parent, const std::string& name) {
    // An existing entry of that name passes mkdirat; openat then refuses a file through
    // O_DIRECTORY and a symbolic link through O_NOFOLLOW, both reported as io failures.
    if (::mkdirat(parent, name.c_str(), folder_mode) != 0 && errno != EEXIST) {
        return std::unexpected(io_failure());
    }
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::unexpected(io_failure());
    }
    return UniqueFd(fd);
}

std::expected<UniqueFd, ZipError> enter_folders(int root, std::span<const std::string> names) {
    // A duplicate of the root lets `current` own every descriptor it holds while the caller's root
    // stays open; for {"a","b"} it walks root, root/a, root/a/b, and with no names it returns a
    // new descriptor of the root itself.
    UniqueFd current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    if (!current) {
        return std::unexpected(io_failure());
    }
    for (const std::string& name : names) {
        auto next = enter_folder(current.get(), name);
        if (!next) {
            return std::unexpected(next.error());
        }
        current = std::move(*next);
    }
    return current;
}

std::expected<void, ZipError> copy_entry(const ZipLibrary& zip, zip_t* archive, zip_uint64_t index,
                                         int target, const std::string& target_name) {
    // Copies in 64 KiB chunks until fread returns 0; a negative count takes its error from the
    // entry, not from the archive.
    const EntryHandle entry(zip.fopen_index(archive, index, 0), EntryCloser{&zip});
    if (!entry) {
        return std::unexpected(archive_error(zip, archive));
    }
    std::vector<std::uint8_t> chunk(copy_chunk_size);
    while (true) {
        const zip_int64_t got = zip.fread(entry.get(), chunk.data(), chunk.size());
        if (got < 0) {
            return std::unexpected(zip_error_from(zip, zip.file_get_error(entry.get())));
        }
        if (got == 0) {
            return {};
        }
        const std::span<const std::uint8_t> piece(chunk.data(), static_cast<std::size_t>(got));
        // A false result from write_all ends the copy as io, and the bytes already written stay in
        // the file.
        if (!write_all(target, piece, target_name)) {
            return std::unexpected(io_failure());
        }
    }
}

struct EntryFacts {
    std::string name;
    bool encrypted = false;
    bool stored = false;
    bool folder = false;
    bool symbolic_link = false;
    bool owner_executable = false;
};

std::expected<EntryFacts, ZipError> read_entry_facts(const ZipLibrary& zip, zip_t* archive,
                                                     zip_uint64_t index) {
    // stat_init clears the record, and each field below is read only when its bit in `valid` is
    // set.
    zip_stat_t stat;
    zip.stat_init(&stat);
    if (zip.stat_index(archive, index, 0, &stat) != 0) {
        return std::unexpected(archive_error(zip, archive));
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip.file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return std::unexpected(archive_error(zip, archive));
    }
    EntryFacts facts;
    // A missing name becomes empty, which safe_entry_components refuses.
    facts.name = (stat.valid & ZIP_STAT_NAME) != 0 ? stat.name : "";
    facts.encrypted =
        (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE;
    facts.stored = (stat.valid & ZIP_STAT_COMP_METHOD) == 0 || stat.comp_method == ZIP_CM_STORE;
    facts.folder = is_folder_entry_name(facts.name);
    // Only Unix-made entries carry a mode, in the upper 16 bits of the external attributes:
    // 0x81ED0000 gives 0100755, a regular file with owner-execute. For entries from other systems,
    // only the trailing separator decides whether the entry is a folder.
    if (system == ZIP_OPSYS_UNIX) {
        const auto mode = static_cast<mode_t>(attributes >> 16);
        facts.folder = facts.folder || S_ISDIR(mode);
        facts.symbolic_link = S_ISLNK(mode);
        facts.owner_executable = (mode & S_IXUSR) != 0;
    }
    return facts;
}

std::expected<void, ZipError> extract_entry(const ZipLibrary& zip, zip_t* archive,
                                            zip_uint64_t index, int root) {
    auto facts = read_entry_facts(zip, archive, index);
    if (!facts) {
        return std::unexpected(facts.error());
    }
    if (facts->symbolic_link) {
        return std::unexpected(
            ZipError{ZipError::Kind::unsupported, std::string(symbolic_link_text)});
    }
    const auto components = safe_entry_components(facts->name);
    // A file needs at least one component for its own name, but a folder may have none: "./" names
    // the extraction folder and only reopens it.
    if (!components || (!facts->folder && components->empty())) {
        return std::unexpected(
            ZipError{ZipError::Kind::invalid, std::string(unsafe_entry_path_text)});
    }
    // A folder entry only creates the missing folders on its path. Its archived mode is not
    // applied, and each new folder gets 0755 less the umask.
    if (facts->folder) {
        auto entered = enter_folders(root, *components);
        if (!entered) {
            return std::unexpected(entered.error());
        }
        return {};
    }
    if (facts->encrypted) {
        return std::unexpected(
            ZipError{ZipError::Kind::unsupported, std::string(password_required_text)});
    }
    if (!facts->stored) {
        return std::unexpected(
            ZipError{ZipError::Kind::unsupported, std::string(compression_not_supported_text)});
    }
    // Every component except the last is a folder to enter; "a/b/c.txt" gives {"a","b"} and the
    // leaf "c.txt".
    const std::span<const std::string> parents(components->data(), components->size() - 1);
    auto parent = enter_folders(root, parents);
    if (!parent) {
        return std::unexpected(parent.error());
    }
    const std::string& leaf = components->back();
    // 0644, or 0744 with owner-execute, less the umask; an existing file keeps its old mode
    // because O_CREAT applies the mode only on creation.
    const mode_t mode = file_mode | (facts->owner_executable ? S_IXUSR : 0);
    // O_NOFOLLOW refuses a symbolic link already at the leaf's place, and O_TRUNC drops an
    // existing file's old contents.
    UniqueFd target(::openat(parent->get(), leaf.c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!target) {
        return std::unexpected(io_failure());
    }
    if (auto copied = copy_entry(zip, archive, index, target.get(), leaf); !copied) {
        return copied;
    }
    // An error reported when closing fails the entry as io.
    if (!target.close(leaf)) {
        return std::unexpected(io_failure());
    }
    return {};
}

} // namespace

std::expected<void, ZipError> extract_zip_archive(std::span<const std::uint8_t> archive,
                                                  const std::filesystem::path& folder) {
    const ZipLibrary* zip = zip_library();
    if (zip == nullptr) {
        return std::unexpected(io_failure());
    }
    auto opened = open_archive(*zip, archive);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    // The root is opened after the archive, so a malformed archive fails before the folder is
    // touched.
    const UniqueFd root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!root) {
        return std::unexpected(io_failure());
    }
    const zip_int64_t count = zip->get_num_entries(opened->get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        auto extracted =
            extract_entry(*zip, opened->get(), static_cast<zip_uint64_t>(index), root.get());
        // The first failing entry stops the loop; entries written before it remain.
        if (!extracted) {
            return extracted;
        }
    }
    return {};
}

} // namespace zelvo
