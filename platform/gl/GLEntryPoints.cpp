#include "platform/gl/GLEntryPoints.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace morvo::gl {

namespace {

struct Libraries {
    void* egl = nullptr;
    void* gles = nullptr;
    const char* failure = nullptr;
};

const Libraries& libraries() {
    static Libraries loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        loaded.egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!loaded.egl) {
            loaded.failure = "libEGL.so.1 cannot be loaded";
            return;
        }
        loaded.gles = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!loaded.gles) loaded.failure = "libGLESv2.so.2 cannot be loaded";
    });
    return loaded;
}

}  // namespace

bool loadEntryPoints(const char** reason) {
    const Libraries& loaded = libraries();
    if (loaded.failure && reason) *reason = loaded.failure;
    return !loaded.failure;
}

void* entryPoint(const char* name) {
    const Libraries& loaded = libraries();
    void* library = std::strncmp(name, "egl", 3) == 0 ? loaded.egl : loaded.gles;
    return library ? dlsym(library, name) : nullptr;
}

}  // namespace morvo::gl
