#pragma once
// A project is a plain folder that holds the documents of one job beside a
// manifest, "Project.morvoproject": JSON that names the project, lists its
// documents by paths relative to the folder and may carry the unit new parts
// start in. Relative paths keep the folder movable as one thing; plain text
// keeps it repairable by hand.
//
// Every operation reads the manifest afresh, changes it whole and writes it
// back atomically; nothing is cached.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/units/LengthUnit.h"

namespace morvo {

struct DocumentFile;

struct ProjectManifest {
    struct Entry {
        std::string name;
        // Relative to the project folder, "/" between levels.
        std::string file;
        // "part" or "plan"; anything else shows as a part.
        std::optional<std::string> kind;

        bool operator==(const Entry&) const = default;
    };

    // Kept as read: no operation compares it.
    std::int64_t version = 1;
    std::string name;
    std::optional<std::string> notes;
    std::vector<Entry> documents;
    // The stored name of a LengthUnit; absent or unknown means millimetres.
    std::optional<std::string> lengthUnit;

    bool operator==(const ProjectManifest&) const = default;
};

namespace Project {

inline constexpr const char* manifestFileName = "Project.morvoproject";

class Failure : public std::runtime_error {
public:
    enum class Case { notAProject, cannotWrite };

    static Failure notAProject(const std::filesystem::path& folder);
    static Failure cannotWrite(const std::string& text);

    Case kind() const { return kind_; }
    // The sentence the application shows.
    std::string description() const { return what(); }

private:
    Failure(Case kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
    Case kind_;
};

// One manifest entry against the disk.
struct ResolvedEntry {
    ProjectManifest::Entry entry;
    std::filesystem::path url;
    bool exists = false;

    bool operator==(const ResolvedEntry&) const = default;
};

// The folder directly holding the document, when it holds a manifest.
std::optional<std::filesystem::path> enclosingFolder(const std::filesystem::path& document);

// The folder to make for a project of that name.
std::string folderName(const std::string& name);

// Makes the folder and its first manifest; returns the folder. Throws
// Failure (cannotWrite), also when the folder already holds a project.
std::filesystem::path create(const std::string& name, const std::filesystem::path& parent);

// Throws Failure (notAProject) when the manifest is missing, unreadable or
// malformed; never makes one up.
ProjectManifest readManifest(const std::filesystem::path& folder);
// Throws Failure (cannotWrite); the previous manifest then stays.
void writeManifest(const ProjectManifest& manifest, const std::filesystem::path& folder);

// The manifest's text as written, and back (throws JsonError).
std::string encodeManifest(const ProjectManifest& manifest);
ProjectManifest decodeManifest(const std::string& text);

// The file's path inside the folder, symbolic links resolved; none when it
// is not inside (a folder is never inside itself).
std::optional<std::string> relativePath(const std::filesystem::path& file, const std::filesystem::path& folder);

// Lists the document once, at the end; returns the manifest as written.
ProjectManifest addDocument(const std::filesystem::path& document, const std::optional<std::string>& name,
                            const std::optional<std::string>& kind, const std::filesystem::path& folder);

struct Adopted {
    std::filesystem::path url;
    bool copied = false;
};
// Moves the document into the folder (copies it when it cannot be moved)
// and lists it. Throws Failure, or the copy's FileError.
Adopted adoptDocument(const std::filesystem::path& document, const std::filesystem::path& folder);

// Follows a document to its new place; an entry named after the file takes
// the new file's name. Unchanged (and not rewritten) when either place is
// outside the folder or no entry has the previous one.
ProjectManifest relocateDocument(const std::filesystem::path& previous, const std::filesystem::path& now,
                                 const std::filesystem::path& folder);

ProjectManifest removeDocument(const std::string& file, const std::filesystem::path& folder);

void setLengthUnit(LengthUnit unit, const std::filesystem::path& folder);

std::vector<ResolvedEntry> resolvedEntries(const ProjectManifest& manifest, const std::filesystem::path& folder);

// "Empty project", "1 document", "3 documents · 1 missing".
std::string summary(const ProjectManifest& manifest, const std::filesystem::path& folder);

// "plan" when the document holds a floor plan, else "part".
std::string documentKind(const DocumentFile& document);

}  // namespace Project
}  // namespace morvo
