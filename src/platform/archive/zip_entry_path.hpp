#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// The folder components of an archive entry's name, to be placed under the extraction folder.
// Both "/" and "\" separate components (the archives are made for Windows); empty and "."
// components are dropped, so no components name the extraction folder itself. A name that is
// empty, absolute ("/x", "\x", a drive such as "C:") or holds a ".." component has no safe place:
// the answer is empty.
std::optional<std::vector<std::string>> safe_entry_components(std::string_view name);

// Whether the entry's name marks a folder (it ends with a separator).
bool is_folder_entry_name(std::string_view name);

} // namespace zelvo
