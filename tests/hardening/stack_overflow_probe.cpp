// Sets the main thread up as the program's entry does, then ends in the fault that its argument
// names: "overflow <frame bytes>" recurses with frames of that size until the stack runs out;
// "null-write" writes to an address in the lowest page, which is never mapped. Built without stack
// probes, as code compiled elsewhere may be: a frame larger than a page jumps over the pages below
// the stack instead of touching them one by one.
#include "shell/thread_setup.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view usage = "usage: stack_overflow_probe overflow 8192|65536 | null-write\n";

// The volatile frame keeps every call and its whole size on the stack.
template <std::size_t frame_size> [[gnu::noinline]] std::size_t overflow_stack(std::size_t depth) {
    volatile char frame[frame_size];
    frame[0] = static_cast<char>(depth);
    if (depth == std::numeric_limits<std::size_t>::max()) {
        return 0;
    }
    return overflow_stack<frame_size>(depth + 1) + static_cast<std::size_t>(frame[0]);
}

// Address 16 lies in the never-mapped lowest page (a null pointer's member, as it were).
void write_to_the_null_page() {
    volatile std::uintptr_t unmapped = 16;
    *reinterpret_cast<volatile int*>(unmapped) = 1;
}

int fail_usage() {
    std::fputs(usage.data(), stderr);
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv) {
    zelvo::install_stack_overflow_report();
    zelvo::prepare_thread(std::string(zelvo::main_thread_name));
    const std::string_view fault = argc > 1 ? argv[1] : "";
    if (fault == "null-write") {
        write_to_the_null_page();
        return EXIT_SUCCESS;
    }
    if (fault != "overflow" || argc < 3) {
        return fail_usage();
    }
    const std::string_view size = argv[2];
    if (size == "8192") {
        return static_cast<int>(overflow_stack<8192>(0));
    }
    if (size == "65536") {
        return static_cast<int>(overflow_stack<65536>(0));
    }
    return fail_usage();
}
