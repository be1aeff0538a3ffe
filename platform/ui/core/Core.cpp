#include <chrono>
#include <cstring>
#include <vector>

#include "platform/ui/core/Clock.h"
#include "platform/ui/core/RunFlags.h"

namespace morvo::ui {

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::shared_ptr<Clock> realClock() {
    static auto clock = std::make_shared<RealClock>();
    return clock;
}

namespace {
RunFlags& flagsStore() {
    static RunFlags flags;
    return flags;
}
}  // namespace

RunFlags RunFlags::parse(int argc, const char* const* argv) {
    RunFlags f;
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], "-UIProof") == 0) f.uiProof = true;
    return f;
}
const RunFlags& RunFlags::current() { return flagsStore(); }
void RunFlags::setCurrent(const RunFlags& flags) { flagsStore() = flags; }

}  // namespace morvo::ui
