#include "shell/thread_setup.hpp"

#include "platform/window_shell/failure_report.hpp"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace zelvo {
namespace {

constexpr const char* overflow_template = "\nthread '%s' overflowed its stack\n";
constexpr const char* failed_allocation_template = "failed to allocate %zu bytes of memory\n";
constexpr std::size_t signal_stack_size = 64 * 1024;
constexpr std::size_t report_buffer_size = 256;

// The guard area below this thread's stack: a fault there is a stack overflow.
thread_local std::uintptr_t guard_low = 0;
thread_local std::uintptr_t guard_high = 0;

void record_stack_guard() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
        return;
    }
    void* stack = nullptr;
    std::size_t stack_size = 0;
    std::size_t guard_size = 0;
    pthread_attr_getstack(&attributes, &stack, &stack_size);
    pthread_attr_getguardsize(&attributes, &guard_size);
    pthread_attr_destroy(&attributes);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto low = reinterpret_cast<std::uintptr_t>(stack);
    guard_high = low + page;
    guard_low = low - std::max<std::uintptr_t>(guard_size, page);
}

void write_raw(const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(STDERR_FILENO, text, length);
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void on_fault(int signal, siginfo_t* info, void*) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (address >= guard_low && address < guard_high) {
        char line[report_buffer_size];
        const int length = std::snprintf(line, sizeof line, overflow_template,
                                         window_shell::current_thread_name().c_str());
        write_raw(line, static_cast<std::size_t>(std::max(length, 0)));
        std::abort();
    }
    // Not an overflow: let the fault take its ordinary course.
    std::signal(signal, SIG_DFL);
}

} // namespace

void install_stack_overflow_report() {
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGBUS, &action, nullptr);
}

void prepare_thread(std::string name) {
    window_shell::set_current_thread_name(std::move(name));
    record_stack_guard();
    void* memory = mmap(nullptr, signal_stack_size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return;
    }
    stack_t signal_stack{};
    signal_stack.ss_sp = memory;
    signal_stack.ss_size = signal_stack_size;
    sigaltstack(&signal_stack, nullptr);
}

void report_failed_allocation(std::size_t size) noexcept {
    char line[report_buffer_size];
    const int length = std::snprintf(line, sizeof line, failed_allocation_template, size);
    write_raw(line, static_cast<std::size_t>(std::max(length, 0)));
    std::abort();
}

} // namespace zelvo
