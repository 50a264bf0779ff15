#pragma once

#include <cstdint>

namespace zelvo::http {

// Whether a final status is a success: 200 to 299.
constexpr bool is_success_status(std::uint16_t status) {
    return status >= 200 && status <= 299;
}

} // namespace zelvo::http
