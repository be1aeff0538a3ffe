#pragma once
// Turns a memory fault inside a guarded kernel step into a failed attempt.
// Internal to the kernel: callers outside it see only the operations that
// use it.

#include <csignal>
#include <string>
#include <string_view>

namespace morvo {

// Installs the SIGSEGV/SIGBUS handler once per process. Any handler that was
// there before is kept and still called for faults outside a guarded step.
void installCrashHandlers();

// The process-wide handler: jumps back into the innermost guarded step of the
// faulting thread, or hands the signal on when that thread has none armed.
void crashSignalHandler(int signal, siginfo_t* info, void* context);

// Runs step(context) with this thread's guard armed. Returns true when the
// step ran to its end, false when a memory fault was caught. Exceptions pass
// through after the guard is disarmed. Nesting is safe.
bool runGuardedStep(void (*step)(void*), void* context);

template <class Step>
bool runGuardedStep(Step&& step) {
    auto call = [&step] { step(); };
    return runGuardedStep([](void* c) { (*static_cast<decltype(call)*>(c))(); }, &call);
}

// The signal number of the last fault a guard caught on this thread; 0 when
// none has been caught yet.
int lastFaultSignal();

// Runs a guarded step that writes through a null pointer; true when the
// guard caught it, so the program is safe from kernel faults on this machine.
bool crashGuardCatchesFault();

// The sentence of an operation whose kernel work faulted, e.g. "Fillet".
std::string crashSentence(std::string_view operation);

}  // namespace morvo
