/*
 * Finds the address range where a fault on the calling thread counts as a stack overflow. For the
 * main thread it reads the process's memory mappings, takes the one that holds the current frame,
 * and bounds the stack's lowest point by the stack size limit and by the mapping below. For any
 * other thread it asks pthread for the stack's base and guard size.
 */
#include "shell/stack_guard.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace zelvo {
namespace {

constexpr const char* mappings_file = "/proc/self/maps";
constexpr std::uintptr_t stack_guard_gap_pages = 256;

std::uintptr_t page_size() {
    return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
}

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

// A line of the mappings file starts with "start-end" in hexadecimal.
std::optional<Mapping> read_mapping(const std::string& line) {
    Mapping mapping;
    const char* const last = line.data() + line.size();
    const auto start = std::from_chars(line.data(), last, mapping.start, 16);
    // A line whose start is not hexadecimal, or is not followed by '-', yields nothing and the
    // caller skips it.
    if (start.ec != std::errc{} || start.ptr == last || *start.ptr != '-') {
        return std::nullopt;
    }
    const auto end = std::from_chars(start.ptr + 1, last, mapping.end, 16);
    if (end.ec != std::errc{}) {
        return std::nullopt;
    }
    return mapping;
}

// The main thread's stack mapping (the one that holds `address`) and the end of the mapping
// directly below it (0 when there is none).
struct MainStack {
    std::uintptr_t top = 0;
    std::uintptr_t below_end = 0;
};

std::optional<MainStack> find_main_stack(std::uintptr_t address) {
    std::ifstream mappings(mappings_file);
    std::string line;
    std::uintptr_t previous_end = 0;
    while (std::getline(mappings, line)) {
        const auto mapping = read_mapping(line);
        if (!mapping) {
            continue;
        }
        // The mappings are listed by ascending address, so when the match is found previous_end is
        // the end of the mapping just below the stack.
        if (address >= mapping->start && address < mapping->end) {
            return MainStack{mapping->end, previous_end};
        }
        previous_end = mapping->end;
    }
    return std::nullopt;
}

StackGuard main_thread_guard() {
    const auto address = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const auto stack = find_main_stack(address);
    if (!stack) {
        return {};
    }
    std::uintptr_t low = stack->below_end;
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < stack->top) {
        // The stack cannot grow below top minus the limit, nor into the mapping below; the higher
        // bound wins. Example: top 0x7ffe0000000 and an 8 MiB limit give 0x7ffdf800000, unless the
        // mapping below ends higher.
        low = std::max<std::uintptr_t>(low, stack->top - limit.rlim_cur);
    }
    const std::uintptr_t gap = stack_guard_gap_pages * page_size();
    // With 4 KiB pages the gap is 1 MiB; a low bound at or under the gap gives a guard starting at
    // 0 instead of wrapping below zero.
    return StackGuard{low > gap ? low - gap : 0, stack->top};
}

StackGuard thread_guard() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
        return {};
    }
    void* stack = nullptr;
    std::size_t stack_size = 0;
    std::size_t guard_size = 0;
    pthread_attr_getstack(&attributes, &stack, &stack_size);
    pthread_attr_getguardsize(&attributes, &guard_size);
    pthread_attr_destroy(&attributes);
    const auto low = reinterpret_cast<std::uintptr_t>(stack);
    // The range is at least one page even when pthread reports a guard size of zero, and it ends
    // at the stack's lowest address.
    return StackGuard{low - std::max<std::uintptr_t>(guard_size, page_size()), low};
}

} // namespace

StackGuard current_stack_guard() {
    // Only the main thread's id equals the process id.
    return gettid() == getpid() ? main_thread_guard() : thread_guard();
}

} // namespace zelvo
