#include "shell/fault_handlers.hpp"

#include <atomic>

// glibc's sigaction under its second exported name: what the definition below hands every call
// on to, and what sets the process's handlers in the kernel.
extern "C" int __sigaction(int signal, const struct sigaction* action,
                           struct sigaction* previous) noexcept;

namespace zelvo {
namespace {

std::atomic<bool> holding{false};
struct sigaction below_segv {};
struct sigaction below_bus {};

struct sigaction* below_of(int signal) {
    if (signal == SIGSEGV) {
        return &below_segv;
    }
    if (signal == SIGBUS) {
        return &below_bus;
    }
    return nullptr;
}

} // namespace

void hold_fault_handlers(const struct sigaction& ours) {
    __sigaction(SIGSEGV, &ours, &below_segv);
    __sigaction(SIGBUS, &ours, &below_bus);
    holding.store(true, std::memory_order_release);
}

struct sigaction fault_handler_below(int signal) {
    return *below_of(signal);
}

void restore_default_fault_action(int signal) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    __sigaction(signal, &default_action, nullptr);
}

} // namespace zelvo

// Every sigaction call of the process comes here: the program exports this definition, so the
// libraries' calls bind to it before glibc's. Once ours are held, the fault signals' handlers
// that others set or ask for are the ones below ours; every other call goes to glibc unchanged.
extern "C" int sigaction(int signal, const struct sigaction* action,
                         struct sigaction* previous) noexcept {
    struct sigaction* below =
        zelvo::holding.load(std::memory_order_acquire) ? zelvo::below_of(signal) : nullptr;
    if (below == nullptr) {
        return __sigaction(signal, action, previous);
    }
    const struct sigaction replaced = *below;
    if (action != nullptr) {
        *below = *action;
    }
    if (previous != nullptr) {
        *previous = replaced;
    }
    return 0;
}
