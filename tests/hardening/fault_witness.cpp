// Runs a program under ptrace and tells each fault signal delivered to it, then how it ended:
//   fault SIGSEGV code 1 address 0x0
//   ended by signal 11
// The last fault line tells whether the process died of the fault itself or of a signal that
// its handler sent (code -6, from tgkill).
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: fault_witness PROGRAM [ARGUMENT...]\n", stderr);
        return EXIT_FAILURE;
    }
    const pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        int signal = WSTOPSIG(status);
        if (signal == SIGTRAP) {
            signal = 0;
        }
        siginfo_t info{};
        if ((signal == SIGSEGV || signal == SIGBUS) &&
            ptrace(PTRACE_GETSIGINFO, child, nullptr, &info) == 0) {
            std::printf(
                "fault SIG%s code %d address 0x%jx\n", sigabbrev_np(signal), info.si_code,
                static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(info.si_addr)));
        }
        ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    }
    if (WIFSIGNALED(status)) {
        std::printf("ended by signal %d\n", WTERMSIG(status));
    } else {
        std::printf("exited with status %d\n", WEXITSTATUS(status));
    }
    return EXIT_SUCCESS;
}
