#pragma once

#include <cstdint>
#include <string>

namespace zelvo::runtime {

enum class RuntimeErrorKind : std::uint8_t {
    worker_start_failed,
};

// Why a runtime could not be made; `detail` is the operating system's description.
struct RuntimeError {
    RuntimeErrorKind kind = RuntimeErrorKind::worker_start_failed;
    std::string detail;
};

std::string describe_runtime_error(const RuntimeError& error);

} // namespace zelvo::runtime
