#pragma once
// The toolkit's save and open panels as the rest of the program asks for
// them: one request, answered modally with a path, a cancel, or the news that
// no panel is installed. The panels themselves install a responder here; tests
// and headless runs install their own, which answers at once and may record
// what it was asked.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morvo::ui {

struct FilePanelRequest {
    enum class Kind { save, open };
    Kind kind = Kind::save;
    std::string title;
    std::string message;
    std::string prompt;
    // Save panels: the name the field starts with.
    std::string proposedName;
    std::optional<std::filesystem::path> startFolder;
    // Extensions without the dot ("morvodoc"); empty takes any name, so a
    // save panel's name may become a new folder.
    std::vector<std::string> allowedExtensions;
    bool canCreateFolders = false;
    // Open panels: folders are chosen rather than entered.
    bool choosesFolders = false;

    bool operator==(const FilePanelRequest&) const = default;
};

struct FilePanelAnswer {
    enum class Kind { chosen, cancelled, unavailable };
    Kind kind = Kind::unavailable;
    std::filesystem::path path;  // chosen only

    static FilePanelAnswer chosen(std::filesystem::path path) { return {Kind::chosen, std::move(path)}; }
    static FilePanelAnswer cancelled() { return {Kind::cancelled, {}}; }
    bool isChosen() const { return kind == Kind::chosen; }
};

// Answers one request: the chosen path, or none when the user cancelled.
using FilePanelResponder = std::function<std::optional<std::filesystem::path>(const FilePanelRequest&)>;

// Installs the process's responder (main thread); an empty one removes it.
// Returns the one it replaces.
FilePanelResponder setFilePanelResponder(FilePanelResponder responder);

// Runs the panel modally through the installed responder; `unavailable`
// when there is none.
FilePanelAnswer runFilePanel(const FilePanelRequest& request);

// Installs a responder for the life of a scope and puts the earlier one back.
class ScopedFilePanelResponder {
public:
    explicit ScopedFilePanelResponder(FilePanelResponder responder)
        : previous_(setFilePanelResponder(std::move(responder))) {}
    ~ScopedFilePanelResponder() { setFilePanelResponder(std::move(previous_)); }
    ScopedFilePanelResponder(const ScopedFilePanelResponder&) = delete;
    ScopedFilePanelResponder& operator=(const ScopedFilePanelResponder&) = delete;

private:
    FilePanelResponder previous_;
};

}  // namespace morvo::ui
