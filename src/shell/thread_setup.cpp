#include "shell/thread_setup.hpp"

#include "platform/os/raw_write.hpp"
#include "platform/window_shell/failure_report.hpp"
#include "shell/fault_handlers.hpp"
#include "shell/stack_guard.hpp"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace zelvo {
namespace {

constexpr std::string_view overflow_line_start = "\nthread '";
constexpr std::string_view overflow_line_end = "' overflowed its stack\n";
constexpr std::size_t signal_stack_size = 64 * 1024;
constexpr std::size_t report_buffer_size = 256;

// Per prepared thread: the addresses where a fault is an overflow of its stack, and the line that
// reports the overflow. Both are plain memory written before any fault, so the handler only
// reads them.
thread_local StackGuard stack_guard;
thread_local char overflow_line[report_buffer_size];
thread_local std::size_t overflow_line_length = 0;

void compose_overflow_line(std::string_view name) {
    const std::size_t name_room =
        report_buffer_size - overflow_line_start.size() - overflow_line_end.size();
    const std::string_view shown = name.substr(0, name_room);
    char* end = std::copy(overflow_line_start.begin(), overflow_line_start.end(), overflow_line);
    end = std::copy(shown.begin(), shown.end(), end);
    end = std::copy(overflow_line_end.begin(), overflow_line_end.end(), end);
    overflow_line_length = static_cast<std::size_t>(end - overflow_line);
}

// Hands a signal to `handler`. When that is the default action, ours is taken away: on return the
// faulting instruction runs again and ends the process as it would have without our handler, with
// the fault's own address in the core. The kernel never ignores a fault, so a handler that
// ignores the signal counts as the default for one. A signal that another process sent has no
// instruction to repeat: it is ignored or sent again.
void pass_on(const struct sigaction& handler, int signal, siginfo_t* info, void* context) {
    const bool has_handler = handler.sa_handler != SIG_DFL && handler.sa_handler != SIG_IGN;
    if (has_handler && (handler.sa_flags & SA_SIGINFO) != 0) {
        handler.sa_sigaction(signal, info, context);
        return;
    }
    if (has_handler) {
        handler.sa_handler(signal);
        return;
    }
    const bool sent = info->si_code <= 0;
    if (sent && handler.sa_handler == SIG_IGN) {
        return;
    }
    restore_default_fault_action(signal);
    if (sent) {
        raise(signal);
    }
}

// Runs on the alternate signal stack and calls nothing that is not async-signal-safe.
void on_fault(int signal, siginfo_t* info, void* context) {
    const bool fault = info->si_code > 0;
    if (fault && stack_guard.contains(reinterpret_cast<std::uintptr_t>(info->si_addr))) {
        write_raw(STDERR_FILENO, overflow_line, overflow_line_length);
        std::abort();
    }
    pass_on(fault_handler_below(signal), signal, info, context);
}

struct sigaction fault_action() {
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    return action;
}

// An alternate signal stack with a guard page of its own below it, so that a handler that runs
// out of it faults instead of writing over whatever lies below.
void install_signal_stack() {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* memory =
        mmap(nullptr, page + signal_stack_size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return;
    }
    char* const usable = static_cast<char*>(memory) + page;
    if (mprotect(usable, signal_stack_size, PROT_READ | PROT_WRITE) != 0) {
        munmap(memory, page + signal_stack_size);
        return;
    }
    stack_t signal_stack{};
    signal_stack.ss_sp = usable;
    signal_stack.ss_size = signal_stack_size;
    sigaltstack(&signal_stack, nullptr);
}

} // namespace

void install_stack_overflow_report() {
    hold_fault_handlers(fault_action());
}

void prepare_thread(std::string name) {
    compose_overflow_line(name);
    window_shell::set_current_thread_name(std::move(name));
    stack_guard = current_stack_guard();
    install_signal_stack();
}

} // namespace zelvo
