#pragma once

#include <cstdint>

namespace zelvo {

// Addresses [low, high); a fault at one of them means that the thread ran out of stack.
struct StackGuard {
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;

    bool contains(std::uintptr_t address) const { return address >= low && address < high; }
};

// The calling thread's guard. The main thread's stack grows on demand down to its size limit
// (or to the mapping below it), and the kernel keeps a gap of 256 pages free below that (its
// default stack_guard_gap). A frame larger than a page can land anywhere in the gap, so the main
// thread's guard is the whole gap and the stack's own range up to its top, where nothing else
// faults. Any other thread has the guard area that pthread keeps below its stack. The guard is
// empty when the stack cannot be found.
StackGuard current_stack_guard();

} // namespace zelvo
