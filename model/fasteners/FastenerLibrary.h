#pragma once
// The user's own fastener sizes on this machine, for every document: kept in
// "fasteners.json", loaded once when the library is made and written after
// every change. A library without a file keeps its sizes in memory only.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/fasteners/FastenerSize.h"
#include "platform/observe/Observable.h"

namespace morvo {

class FastenerLibrary {
public:
    // Starts empty; with a file, takes its sizes when it reads and decodes as
    // a whole. A missing or unreadable file leaves the library empty, quietly.
    explicit FastenerLibrary(std::optional<std::filesystem::path> url = std::nullopt);

    // The one library new documents use, on "fasteners.json" in the
    // application-support folder (memory only when there is none); made on
    // first use and kept for the life of the process.
    static const std::shared_ptr<FastenerLibrary>& shared();
    // Where the shared library keeps its file, or none.
    static std::optional<std::filesystem::path> defaultLocation();

    const std::optional<std::filesystem::path>& url() const { return url_; }
    // In the order they were added.
    const std::vector<FastenerSize>& sizes() const { return sizes_.get(); }
    Subscription observeSizes(std::function<void()> observer) { return sizes_.observe(std::move(observer)); }

    std::optional<FastenerSize> size(std::string_view name) const;
    // The shipped names, then the library's own, in order.
    std::vector<std::string> takenNames() const;

    // Each gives the refusal sentence, or none when the change was made and
    // saved. A refusal changes and writes nothing.
    std::optional<std::string> add(FastenerSize size);
    std::optional<std::string> replace(std::string_view oldName, FastenerSize edited);
    // Removes every size of that name (perhaps none) and saves.
    void remove(std::string_view name);
    // Writes the whole list atomically; failures leave the sizes in memory.
    void save();

    // Said once, for the note line: the file that could not be read was moved
    // aside before the first save over it (or could not be, and nothing is
    // being saved). Taking it clears it.
    std::optional<std::string> takeNotice();

private:
    // Keeps an unreadable file under a new name beside it; false when it
    // could not, so the caller must not write over it.
    bool keepUnreadableFileAside();

    std::optional<std::filesystem::path> url_;
    Observable<std::vector<FastenerSize>> sizes_;
    bool unreadableFileInPlace_ = false;
    bool toldOfUnsavedChanges_ = false;
    std::optional<std::string> notice_;
};

}  // namespace morvo
