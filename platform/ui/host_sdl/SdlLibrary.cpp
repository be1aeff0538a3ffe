// The window library is loaded when the first window opens, not when the
// program starts: scripts, proofs and thumbnails never open one, and SDL
// brings some thirty-five audio, X11 and Wayland libraries with it whose
// loading and relocation took a large part of a headless run's start-up.
//
// Each SDL function the host calls is defined here under its own name and
// forwards to the library, looked up on first use. The host's code stays
// plain SDL; when the library is missing, every call fails the way SDL's own
// calls fail (a null, zero or -1) and SDL_GetError says why.

#include <SDL.h>
#include <dlfcn.h>

#include <string>

namespace {

constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

struct Library {
    void* handle = nullptr;
    std::string failure;
};

const Library& library() {
    static const Library loaded = [] {
        Library l;
        l.handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!l.handle) {
            const char* why = ::dlerror();
            l.failure = std::string("the window library ") + kLibraryName + " could not be loaded" +
                        (why ? std::string(" (") + why + ")" : std::string());
        }
        return l;
    }();
    return loaded;
}

template <typename Function>
Function resolve(const char* name) {
    const Library& l = library();
    return l.handle ? reinterpret_cast<Function>(::dlsym(l.handle, name)) : nullptr;
}

}  // namespace

#define MORVO_SDL_FORWARD(Ret, Name, Params, Args, Fallback)      \
    extern "C" Ret SDLCALL Name Params {                          \
        static const auto real = resolve<decltype(&Name)>(#Name); \
        if (!real) return Fallback;                               \
        return real Args;                                         \
    }

extern "C" const char* SDLCALL SDL_GetError(void) {
    static const auto real = resolve<decltype(&SDL_GetError)>("SDL_GetError");
    return real ? real() : library().failure.c_str();
}

MORVO_SDL_FORWARD(SDL_Cursor*, SDL_CreateCursor,
                  (const Uint8* data, const Uint8* mask, int w, int h, int hot_x, int hot_y),
                  (data, mask, w, h, hot_x, hot_y), {})
MORVO_SDL_FORWARD(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
                  (window, index, flags), {})
MORVO_SDL_FORWARD(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id), {})
MORVO_SDL_FORWARD(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                  (renderer, format, access, w, h), {})
MORVO_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                  (title, x, y, w, h, flags), {})
MORVO_SDL_FORWARD(void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer), void())
MORVO_SDL_FORWARD(void, SDL_DestroyTexture, (SDL_Texture * texture), (texture), void())
MORVO_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
MORVO_SDL_FORWARD(void, SDL_FreeCursor, (SDL_Cursor * cursor), (cursor), void())
MORVO_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), {})
MORVO_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
MORVO_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
MORVO_SDL_FORWARD(void*, SDL_GL_GetProcAddress, (const char* proc), (proc), {})
MORVO_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)
MORVO_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
MORVO_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
MORVO_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())
MORVO_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), (), {})
MORVO_SDL_FORWARD(SDL_Keycode, SDL_GetKeyFromName, (const char* name), (name), {})
MORVO_SDL_FORWARD(SDL_Window*, SDL_GetKeyboardFocus, (void), (), {})
MORVO_SDL_FORWARD(SDL_Keymod, SDL_GetModState, (void), (), {})
MORVO_SDL_FORWARD(SDL_Window*, SDL_GetMouseFocus, (void), (), {})
MORVO_SDL_FORWARD(int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h), -1)
MORVO_SDL_FORWARD(SDL_Scancode, SDL_GetScancodeFromKey, (SDL_Keycode key), (key), {})
MORVO_SDL_FORWARD(Uint32, SDL_GetTicks, (void), (), {})
MORVO_SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), {})
MORVO_SDL_FORWARD(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), {})
MORVO_SDL_FORWARD(void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y), void())
MORVO_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
MORVO_SDL_FORWARD(const char*, SDL_GetWindowTitle, (SDL_Window * window), (window), {})
MORVO_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
MORVO_SDL_FORWARD(void, SDL_MaximizeWindow, (SDL_Window * window), (window), void())
MORVO_SDL_FORWARD(void, SDL_MinimizeWindow, (SDL_Window * window), (window), void())
MORVO_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
MORVO_SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event), -1)
MORVO_SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
MORVO_SDL_FORWARD(void, SDL_RaiseWindow, (SDL_Window * window), (window), void())
MORVO_SDL_FORWARD(Uint32, SDL_RegisterEvents, (int numevents), (numevents), {})
MORVO_SDL_FORWARD(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
MORVO_SDL_FORWARD(int, SDL_RenderCopy,
                  (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect),
                  (renderer, texture, srcrect, dstrect), -1)
MORVO_SDL_FORWARD(void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer), void())
MORVO_SDL_FORWARD(void, SDL_RestoreWindow, (SDL_Window * window), (window), void())
MORVO_SDL_FORWARD(void, SDL_SetCursor, (SDL_Cursor * cursor), (cursor), void())
MORVO_SDL_FORWARD(const char*, SDL_GetHint, (const char* name), (name), nullptr)
MORVO_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), {})
MORVO_SDL_FORWARD(int, SDL_SetWindowHitTest, (SDL_Window * window, SDL_HitTest callback, void* callback_data),
                  (window, callback, callback_data), -1)
MORVO_SDL_FORWARD(void, SDL_SetWindowMinimumSize, (SDL_Window * window, int min_w, int min_h), (window, min_w, min_h),
                  void())
MORVO_SDL_FORWARD(void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y), void())
MORVO_SDL_FORWARD(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h), void())
MORVO_SDL_FORWARD(void, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title), void())
MORVO_SDL_FORWARD(int, SDL_ShowCursor, (int toggle), (toggle), -1)
MORVO_SDL_FORWARD(void, SDL_ShowWindow, (SDL_Window * window), (window), void())
MORVO_SDL_FORWARD(void, SDL_StartTextInput, (void), (), void())
MORVO_SDL_FORWARD(void, SDL_StopTextInput, (void), (), void())
MORVO_SDL_FORWARD(void, SDL_SetTextInputRect, (const SDL_Rect* rect), (rect), void())
MORVO_SDL_FORWARD(Uint8, SDL_EventState, (Uint32 type, int state), (type, state), 0)
MORVO_SDL_FORWARD(SDL_bool, SDL_HasClipboardText, (void), (), SDL_FALSE)
MORVO_SDL_FORWARD(char*, SDL_GetClipboardText, (void), (), nullptr)
MORVO_SDL_FORWARD(int, SDL_SetClipboardText, (const char* text), (text), -1)
MORVO_SDL_FORWARD(void, SDL_free, (void* mem), (mem), void())
MORVO_SDL_FORWARD(int, SDL_UpdateTexture, (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                  (texture, rect, pixels, pitch), -1)
MORVO_SDL_FORWARD(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout), 0)
