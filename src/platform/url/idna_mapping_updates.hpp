#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvo::url::detail {

// ICU 72 carries the IDNA mapping table of Unicode 15.0. Later editions of UTS #46 map a few
// characters that it knows differently (Georgian capitals to small letters, U+1E9E to U+00DF,
// fillers and invisible operators to nothing, five CJK compatibility ideographs to their
// unified forms). Returns the UTF-8 `domain` with those characters mapped the current way, or
// nothing when it holds none of them.
std::optional<std::string> apply_idna_mapping_updates(std::string_view domain);

} // namespace zelvo::url::detail
