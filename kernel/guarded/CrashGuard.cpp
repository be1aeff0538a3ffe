#include "kernel/guarded/CrashGuard.h"

#include <csetjmp>
#include <cstdlib>
#include <mutex>

namespace morvo {
namespace {

thread_local sigjmp_buf* armed = nullptr;
thread_local int faultSignal = 0;

struct sigaction previousSegv {};
struct sigaction previousBus {};

// A small per-thread alternate stack, so that a stack overflow inside a
// guarded step can still run the handler and jump back.
constexpr std::size_t kAltStackSize = 64 * 1024;

struct AltStack {
    void* memory = nullptr;
    bool installed = false;

    void ensure() {
        if (installed) return;
        installed = true;
        stack_t current{};
        if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
            return;  // the thread has one already
        memory = std::malloc(kAltStackSize);
        if (memory == nullptr) return;
        stack_t stack{};
        stack.ss_sp = memory;
        stack.ss_size = kAltStackSize;
        if (sigaltstack(&stack, nullptr) != 0) {
            std::free(memory);
            memory = nullptr;
        }
    }

    ~AltStack() {
        if (memory == nullptr) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        std::free(memory);
    }
};

thread_local AltStack altStack;

// Puts the outer step's buffer back however the inner step ends.
struct ArmedScope {
    sigjmp_buf* previous;
    ~ArmedScope() { armed = previous; }
};

void handOn(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = signal == SIGBUS ? previousBus : previousSegv;
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction != nullptr) {
            previous.sa_sigaction(signal, info, context);
            return;
        }
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    // No earlier reporter: end the process the way the fault would have.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

}  // namespace

void crashSignalHandler(int signal, siginfo_t* info, void* context) {
    if (sigjmp_buf* target = armed) {
        faultSignal = signal;
        siglongjmp(*target, 1);
    }
    handOn(signal, info, context);
}

void installCrashHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = crashSignalHandler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
        sigaction(SIGSEGV, &action, &previousSegv);
        sigaction(SIGBUS, &action, &previousBus);
    });
}

bool runGuardedStep(void (*step)(void*), void* context) {
    installCrashHandlers();
    altStack.ensure();
    sigjmp_buf buffer;
    ArmedScope scope{armed};
    if (sigsetjmp(buffer, 1) != 0) {
        return false;  // back from a fault; the scope puts the outer buffer back
    }
    armed = &buffer;
    step(context);
    return true;
}

int lastFaultSignal() { return faultSignal; }

bool crashGuardCatchesFault() {
    const bool ran = runGuardedStep([] {
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    });
    return !ran && lastFaultSignal() != 0;
}

std::string crashSentence(std::string_view operation) {
    return std::string(operation) +
           " crashed the kernel on this geometry — the feature is skipped. Try a smaller size or fewer edges.";
}

}  // namespace morvo
