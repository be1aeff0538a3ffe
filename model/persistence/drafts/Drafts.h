#pragma once
// Drafts: the packages of documents not yet saved under a name of their own,
// kept in the folder "Drafts" of the application support folder and listed
// on the start screen. Nothing is kept in memory; every call reads the
// folder again.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvo::Drafts {

inline constexpr const char* packageExtension = ".morvodoc";
// The time of a draft whose header does not read: it sorts after all others.
inline constexpr std::chrono::sys_seconds distantPast{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};

struct Draft {
    std::filesystem::path url;
    std::string id;
    std::string name;
    std::chrono::sys_seconds savedAt{distantPast};
    std::optional<std::string> source;
    bool operator==(const Draft&) const = default;

    // "thumbnail.png" inside the draft, when there is one.
    std::optional<std::filesystem::path> thumbnailURL() const;
};

// The Drafts folder, made when missing; throws PathError when it cannot be.
std::filesystem::path folder();
// Where the draft with this id lives; none for an id that is not a plain
// file name, which could otherwise point outside the folder.
std::optional<std::filesystem::path> packageFor(const std::string& id);

// Newest first, equal times in the folder's own order; adopts older
// autosave copies first. Never fails: a draft whose header does not read is
// listed as "Untitled" with the distant past.
std::vector<Draft> list();
// Delete whole packages, ignoring every failure. A symbolic link is removed
// itself, never followed.
void remove(const std::string& id);
void removeAt(const std::filesystem::path& url);
void removeAll();
// Turns the older autosave copies into draft packages; never fails. A copy
// whose package cannot be written stays for a later listing to try again.
void adoptAutosaves();

}  // namespace morvo::Drafts
