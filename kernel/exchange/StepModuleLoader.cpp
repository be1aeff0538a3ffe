#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kernel/exchange/StepModule.h"

namespace morvo::step {
namespace {

constexpr const char* kModuleFile = "morvo-step.so";

// Where the module may be, by full path only (never the loader's search path):
// beside an installed program in lib/morvo, then where this build made it.
std::vector<std::filesystem::path> candidates() {
    std::vector<std::filesystem::path> out;
    std::error_code failed;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) out.push_back(program.parent_path().parent_path() / "lib" / "morvo" / kModuleFile);
#ifdef MORVO_STEP_MODULE_BUILD_PATH
    out.emplace_back(MORVO_STEP_MODULE_BUILD_PATH);
#endif
    return out;
}

struct Loaded {
    const Table* table = nullptr;
    std::string failure;
};

Loaded load() {
    Loaded loaded;
    std::string tried;
    for (const auto& path : candidates()) {
        std::error_code missing;
        if (!std::filesystem::exists(path, missing)) continue;
        void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            tried = why ? why : path.string();
            continue;
        }
        using Entry = const Table* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(handle, "morvoStepModuleTable"));
        const Table* table = entry ? entry() : nullptr;
        if (table && table->version == kTableVersion) {
            loaded.table = table;
            return loaded;
        }
        tried = path.string() + " is not this program's translator module";
        ::dlclose(handle);
    }
    loaded.failure = "the STEP and STL translator module (" + std::string(kModuleFile) + ") could not be loaded";
    if (!tried.empty()) loaded.failure += " (" + tried + ")";
    return loaded;
}

}  // namespace

const Table* module(std::string* why) {
    static const Loaded loaded = load();
    if (!loaded.table && why) *why = loaded.failure;
    return loaded.table;
}

}  // namespace morvo::step
