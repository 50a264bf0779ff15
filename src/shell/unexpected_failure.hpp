#pragma once

#include <string_view>

namespace zelvo {

// What a start-up step reports when an operation returns a failure it cannot go on from (43
// characters); ": " and the failure's description follow it.
inline constexpr std::string_view unexpected_failure_sentence =
    "an operation returned an unexpected failure";

} // namespace zelvo
