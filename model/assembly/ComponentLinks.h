#pragma once
// How an assembly names its part files, and why a part could not be had.
// Paths only: nothing here opens a file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace morvo {

class Document;

// Why a component could not be had: no file at its path (carrying the file
// name), or a file that cannot be used (carrying the sentence to show).
struct ComponentProblem {
    enum class Case { missing, refused };
    Case kind = Case::missing;
    std::string text;

    static ComponentProblem missing(std::string fileName) { return {Case::missing, std::move(fileName)}; }
    static ComponentProblem refused(std::string sentence) { return {Case::refused, std::move(sentence)}; }
    // "<file name> is missing", or the refusal's own sentence.
    std::string description() const { return kind == Case::missing ? text + " is missing" : text; }
    bool operator==(const ComponentProblem&) const = default;
};

// Which face ids of the drawn assembly mesh belong to one occurrence.
struct AssemblyFaceRange {
    std::int64_t lower = 0;  // closed range of merged face ids
    std::int64_t upper = 0;
    // The component's own face id that `lower` stands for.
    std::int64_t firstComponentFaceId = 0;
    std::int64_t occurrenceId = 0;
    std::shared_ptr<Document> component;

    bool holds(std::int64_t faceId) const { return lower <= faceId && faceId <= upper; }
};

// The path with "." and ".." removed and symbolic links resolved, as far as
// it exists; the same file reached two ways gives the same text.
std::filesystem::path resolvedFilePath(const std::filesystem::path& path);

// The file's path seen from the folder ("../Shared/Bolt.morvodoc",
// "Parts/Bracket.morvodoc"), both resolved first; none when the two share
// no path component or the file is the folder itself.
std::optional<std::string> relativeFilePath(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace morvo
