#pragma once

namespace zelvo::http {

// Why no trust bundle could be chosen; a client that meets either cannot be built.
enum class TrustBundleError {
    extra_file_unreadable, // the extra authority file cannot be opened
    no_system_folder,      // an extra authority is named, but there is no system folder beside it
};

} // namespace zelvo::http
