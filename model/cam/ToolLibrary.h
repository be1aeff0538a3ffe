#pragma once
// The user's own cutting tools beside the six built-in ones, kept in
// "tools.json" in the user's data folder (Morvo). The list in memory is the
// truth once read; every add or remove rewrites the whole file. A library
// without a location keeps its tools in memory only.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/cam/CAMTool.h"
#include "platform/observe/Observable.h"

namespace morvo {

class ToolLibrary {
public:
    // Starts empty; with a file, takes its tools when it reads and decodes as
    // a whole list. A missing or unreadable file leaves it empty, quietly.
    explicit ToolLibrary(std::optional<std::filesystem::path> url = std::nullopt);

    // The one library of the program, made on first use at fileURL().
    static ToolLibrary& shared();
    // "Morvo/tools.json" in $XDG_DATA_HOME (else ~/.local/share), the folder
    // made on every lookup; none with neither variable set. Deliberately not
    // the headless stores' folder: scripts read the user's own tools.
    static std::optional<std::filesystem::path> fileURL();

    const std::optional<std::filesystem::path>& url() const { return url_; }
    // In the order they were added.
    const std::vector<CAMTool>& custom() const { return custom_.get(); }
    Subscription observeCustom(std::function<void()> observer) { return custom_.observe(std::move(observer)); }

    // The built-in tools, then the custom ones.
    std::vector<CAMTool> allTools() const;
    // The first tool with that id, built-in tools first.
    std::optional<CAMTool> tool(int id) const;

    // Adds a new custom tool under the next free id and saves; the refusal
    // sentence, or none when added.
    std::optional<std::string> add(CAMTool tool);
    // Removes every custom tool with that id, then saves in any case.
    void remove(int id);
    // Writes the custom tools atomically; failures are dropped.
    void save();

private:
    std::optional<std::filesystem::path> url_;
    Observable<std::vector<CAMTool>> custom_;
    bool unreadableFileInPlace_ = false;
};

}  // namespace morvo
