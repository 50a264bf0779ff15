/*
 * Turns a runtime error into text; the one kind there is yields the operating system's description
 * unchanged.
 */
#include "platform/runtime/runtime_error.hpp"

#include <utility>

namespace zelvo::runtime {

std::string describe_runtime_error(const RuntimeError& error) {
    switch (error.kind) {
    case RuntimeErrorKind::worker_start_failed:
        return error.detail;
    }
    std::unreachable();
}

} // namespace zelvo::runtime
