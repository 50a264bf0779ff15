#include "shell/thread_setup.hpp"

#include "platform/gtk/script_engine.hpp"
#include "platform/window_shell/failure_report.hpp"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <pthread.h>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace zelvo {
namespace {

constexpr std::string_view overflow_line_start = "\nthread '";
constexpr std::string_view overflow_line_end = "' overflowed its stack\n";
constexpr std::size_t signal_stack_size = 64 * 1024;
constexpr std::size_t report_buffer_size = 256;

// Per prepared thread: the guard area below its stack (a fault there is a stack overflow) and
// the line that reports the overflow. Both are plain memory written before any fault, so the
// handler only reads them.
thread_local std::uintptr_t guard_low = 0;
thread_local std::uintptr_t guard_high = 0;
thread_local char overflow_line[report_buffer_size];
thread_local std::size_t overflow_line_length = 0;

// The handlers in place before ours were first installed, and the one directly below ours now
// (the script engine's once it has set itself up). Every fault that is not an overflow of a
// prepared thread goes on to the one below.
struct sigaction original_segv_action {};
struct sigaction original_bus_action {};
struct sigaction below_segv_action {};
struct sigaction below_bus_action {};

// Set while a fault is with the handler below ours. The script engine hands the faults it does
// not handle to the handler it replaced, which is ours; such a fault goes on to the original one.
thread_local bool passing_on = false;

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

void compose_overflow_line(std::string_view name) {
    const std::size_t name_room =
        report_buffer_size - overflow_line_start.size() - overflow_line_end.size();
    const std::string_view shown = name.substr(0, name_room);
    char* end = std::copy(overflow_line_start.begin(), overflow_line_start.end(), overflow_line);
    end = std::copy(shown.begin(), shown.end(), end);
    end = std::copy(overflow_line_end.begin(), overflow_line_end.end(), end);
    overflow_line_length = static_cast<std::size_t>(end - overflow_line);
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

// Hands a fault to `handler`. The default action ends the process as it would have without our
// handler.
void pass_on_fault(const struct sigaction& handler, int signal, siginfo_t* info, void* context) {
    const bool has_handler = handler.sa_handler != SIG_DFL && handler.sa_handler != SIG_IGN;
    if (has_handler && (handler.sa_flags & SA_SIGINFO) != 0) {
        handler.sa_sigaction(signal, info, context);
        return;
    }
    if (has_handler) {
        handler.sa_handler(signal);
        return;
    }
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal, &default_action, nullptr);
    raise(signal);
}

// Runs on the alternate signal stack and calls nothing that is not async-signal-safe.
void on_fault(int signal, siginfo_t* info, void* context) {
    const bool segv = signal == SIGSEGV;
    if (passing_on) {
        pass_on_fault(segv ? original_segv_action : original_bus_action, signal, info, context);
        return;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (address < guard_low || address >= guard_high) {
        passing_on = true;
        pass_on_fault(segv ? below_segv_action : below_bus_action, signal, info, context);
        passing_on = false;
        return;
    }
    write_raw(overflow_line, overflow_line_length);
    std::abort();
}

struct sigaction fault_action() {
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    return action;
}

// Puts ours back on top once the script engine has installed its handlers over it.
void install_above_script_engine() {
    const struct sigaction action = fault_action();
    sigaction(SIGSEGV, &action, &below_segv_action);
    sigaction(SIGBUS, &action, &below_bus_action);
}

} // namespace

void install_stack_overflow_report() {
    const struct sigaction action = fault_action();
    sigaction(SIGSEGV, &action, &original_segv_action);
    sigaction(SIGBUS, &action, &original_bus_action);
    below_segv_action = original_segv_action;
    below_bus_action = original_bus_action;
    gtk::after_script_engine_start(install_above_script_engine);
}

void prepare_thread(std::string name) {
    compose_overflow_line(name);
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

} // namespace zelvo
