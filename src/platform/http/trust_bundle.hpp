#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::http {

// The PEM certificates every request trusts when the build names an extra certificate
// authority: the system bundle, then the extra file. Absent when the build names none, so the
// TLS layer keeps its own defaults. Read once per process; the error is the errno of reading the
// extra file.
const std::expected<std::optional<std::string>, int>& build_trust_bundle();

// The TLS layer's own bundle file, when it has one.
std::optional<std::string> system_bundle_path();

// The system bundle followed by the extra certificates, a line break between them.
std::string join_trust_bundle(std::string system_bundle, std::string_view extra);

} // namespace zelvo::http
