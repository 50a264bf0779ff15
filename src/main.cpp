#include "platform/os/failed_allocation.hpp"
#include "platform/os/standard_streams.hpp"
#include "shell/shell_main.hpp"
#include "shell/thread_setup.hpp"

#include <cstdlib>
#include <new>
#include <string>

// Every allocation of the program goes through these: a failed one ends the process at once
// with a line that reports its size. The memory comes from malloc, so every form of delete is
// replaced too and gives it back with free: the library's own delete is not bound to release
// what malloc gave (the address sanitizer reports that as a mismatch).
void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    zelvo::report_failed_allocation(size);
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
        return memory;
    }
    zelvo::report_failed_allocation(size);
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

int main() {
    // Before anything opens a descriptor: nothing of the program's own opens one before main.
    zelvo::open_closed_standard_streams();
    zelvo::install_stack_overflow_report();
    zelvo::prepare_thread(std::string(zelvo::main_thread_name));
    zelvo::shell_main();
    return EXIT_SUCCESS;
}
