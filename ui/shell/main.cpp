#include <cstdio>
#include <cstring>

// Stand-in entry until the application shell lands: it knows no switches yet,
// so it says plainly what this build cannot do rather than pretend.
int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-Script") == 0) {
            std::printf("SCRIPT FAILED: this build cannot run scripts yet\n");
            return 1;
        }
    }
    std::printf("Morvo: this build cannot open a window yet.\n");
    return 1;
}
