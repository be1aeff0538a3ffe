#pragma once
// Switches read once from the command line, so views never scan argv.

namespace morvo::ui {

struct RunFlags {
    bool uiProof = false;  // the exact argument "-UIProof": still, flat, deterministic drawing

    static RunFlags parse(int argc, const char* const* argv);
    static const RunFlags& current();
    static void setCurrent(const RunFlags& flags);
};

}  // namespace morvo::ui
