#pragma once

#include "update/check/update_checker.hpp"
#include "update/release_record.hpp"
#include "update/update_error.hpp"

#include <expected>
#include <optional>

namespace zelvo::update {

// No update (nullopt), the offered release, or why the check failed.
using UpdateCheckResult = std::expected<std::optional<ReleaseRecord>, UpdateError>;

// Asks the checker's endpoints in order for a newer release for this machine. Blocks the calling
// thread while the requests run; meant for a worker thread.
UpdateCheckResult poll_update_check(const UpdateChecker& checker);

} // namespace zelvo::update
