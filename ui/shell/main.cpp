#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/script/ScriptRunner.h"
#include "platform/paths/Paths.h"
#include "ui/viewport/HeadlessDocument.h"

// Stand-in entry until the application shell lands: it runs scripts and says
// plainly that it cannot open a window yet.
int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The first "-Script" with an argument runs, even when that argument
    // begins with "-"; the runner ends the process.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-Script") == 0) {
            // Stores of the application go to a temporary folder so a script
            // never touches the user's libraries.
            try {
                morvo::setApplicationSupportOverride(morvo::temporaryFolder() / "morvo-headless-stores");
            } catch (const morvo::PathError& error) {
                std::printf("SCRIPT FAILED: %s\n", error.what());
                std::fflush(stdout);
                return 1;
            }
            // Script documents draw offscreen; without a device nothing runs,
            // and the script is not even read.
            auto headless = morvo::makeHeadlessDocument();
            morvo::ScriptRunner::runFile(argv[i + 1], headless.document.get());
        }
    }
    std::printf("Morvo: this build cannot open a window yet.\n");
    return 1;
}
