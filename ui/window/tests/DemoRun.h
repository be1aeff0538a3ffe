#pragma once
// Running ui_demo as a user runs it, in a scratch folder of the test's own,
// and reading the layout it writes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/Files.h"
#include "platform/json/Json.h"

namespace morvo::demotest {

// The demo's exit status, its output written to `out`; -1 when it did not exit.
inline int run(const std::string& args, const std::string& out = "/dev/null") {
    std::string cmd = std::string("'") + UI_DEMO_PATH + "' " + args + " > '" + out + "' 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder removed with everything in it when the test ends.
struct Scratch {
    explicit Scratch(const std::string& prefix = "morvo_ui_demo_")
        : dir(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    // The path of `name` inside, written with `content` when there is any.
    std::string file(const std::string& name, const std::string& content = {}) {
        std::filesystem::path p = dir / name;
        if (!content.empty()) writeFileAtomically(p, content);
        return p.string();
    }
    std::filesystem::path dir;
};

// The first entry of a layout file with this label or id; null when none.
inline Json entry(const std::string& layoutFile, const std::string& key) {
    for (const auto& e : readJson(readFile(layoutFile)))
        if (e["label"] == key || e["id"] == key) return e;
    return {};
}

inline double at(const Json& e, int i) { return e["frame"][i].get<double>(); }

}  // namespace morvo::demotest
