#include "start/projects/Project.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "model/persistence/DocumentFile.h"
#include "model/persistence/package/DocumentPackage.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/text/NormalForm.h"

namespace morvo::Project {

namespace fs = std::filesystem;

namespace {

// The path as text without a trailing "/" (the root stays "/").
std::string withoutTrailingSlash(std::string text) {
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string lastComponent(const fs::path& path) {
    return fs::path(withoutTrailingSlash(path.string())).filename().string();
}

std::string baseName(const fs::path& path) {
    return fs::path(withoutTrailingSlash(path.string())).stem().string();
}

// Appends a relative path as text, the way an entry's file is joined to
// its folder: a leading "/" of the file does not make it absolute.
fs::path appendPathText(const fs::path& folder, std::string_view file) {
    while (!file.empty() && file.front() == '/') file.remove_prefix(1);
    std::string text = withoutTrailingSlash(folder.string());
    if (text != "/") text += '/';
    return fs::path(text + std::string(file));
}

// An entry may only name a place inside its folder: the file is edited by
// hand and may come from someone else.
bool staysInside(std::string_view file) {
    if (file.empty() || file.front() == '/') return false;
    std::size_t start = 0;
    while (start <= file.size()) {
        std::size_t end = file.find('/', start);
        if (end == std::string_view::npos) end = file.size();
        if (file.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool somethingAt(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// White space and line breaks, as a name's ends are trimmed of them.
constexpr std::array<std::string_view, 25> spaces = {
    "\t",       "\n",           "\v",           "\f",           "\r",           " ",
    "\u0085",   "\u00a0",       "\u1680",       "\u2000",       "\u2001",       "\u2002",
    "\u2003",   "\u2004",       "\u2005",       "\u2006",       "\u2007",       "\u2008",
    "\u2009",   "\u200a",       "\u2028",       "\u2029",       "\u202f",       "\u205f",
    "\u3000"};

std::string_view trimmed(std::string_view text) {
    for (bool cut = true; cut;) {
        cut = false;
        for (std::string_view space : spaces) {
            if (text.starts_with(space)) text.remove_prefix(space.size()), cut = true;
            if (text.ends_with(space)) text.remove_suffix(space.size()), cut = true;
        }
    }
    return text;
}

// Absolute, without "." and "..", symbolic links resolved as far as the
// path exists, as a list of components.
std::vector<std::string> standardComponents(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = path;
    fs::path resolved = fs::weakly_canonical(absolute, error);
    if (error) resolved = absolute.lexically_normal();
    std::vector<std::string> components;
    for (const fs::path& part : resolved.relative_path())
        if (!part.empty()) components.push_back(part.string());
    return components;
}

std::string kindOfDocumentAt(const fs::path& document) {
    try {
        const DocumentFile file = DocumentPackage::isPackage(document) ? DocumentPackage::read(document)
                                                                       : DocumentFile::decode(readFile(document));
        return documentKind(file);
    } catch (const std::exception&) {
        // What cannot be read shows as a part.
        return "part";
    }
}

}  // namespace

Failure Failure::notAProject(const fs::path& folder) {
    return Failure(Case::notAProject, "There is no project in " + lastComponent(folder));
}

Failure Failure::cannotWrite(const std::string& text) {
    return Failure(Case::cannotWrite, "The project could not be written: " + text);
}

std::optional<fs::path> enclosingFolder(const fs::path& document) {
    const fs::path folder = fs::path(withoutTrailingSlash(document.string())).parent_path();
    if (folder.empty() || !somethingAt(folder / manifestFileName)) return std::nullopt;
    return folder;
}

std::string folderName(const std::string& name) {
    std::string text = name;
    std::replace(text.begin(), text.end(), '/', '-');
    std::replace(text.begin(), text.end(), ':', '-');
    const std::string_view kept = trimmed(text);
    // "." and ".." would name the chosen folder itself or the one above it.
    if (kept.empty() || kept == "." || kept == "..") return "Untitled Project";
    return std::string(kept);
}

fs::path create(const std::string& name, const fs::path& parent) {
    const std::string folderText = folderName(name);
    const fs::path folder = parent / folderText;
    // Another project's list of documents is never replaced.
    if (somethingAt(folder / manifestFileName)) throw Failure::cannotWrite("There is already a project in " + folderText);
    ProjectManifest manifest;
    manifest.version = 1;
    manifest.name = name;
    std::string text;
    try {
        text = encodeManifest(manifest);
    } catch (const std::exception& error) {
        throw Failure::cannotWrite(error.what());
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw Failure::cannotWrite("The folder “" + folder.string() + "” cannot be created: " + error.message() + ".");
    try {
        writeNewFileAtomically(folder / manifestFileName, text);
    } catch (const FileError& failure) {
        if (somethingAt(folder / manifestFileName))
            throw Failure::cannotWrite("There is already a project in " + folderText);
        throw Failure::cannotWrite(failure.what());
    }
    return folder;
}

std::string encodeManifest(const ProjectManifest& manifest) {
    Json documents = Json::array();
    for (const auto& entry : manifest.documents) {
        Json item = {{"file", entry.file}, {"name", entry.name}};
        if (entry.kind) item["kind"] = *entry.kind;
        documents.push_back(std::move(item));
    }
    Json root = {{"documents", std::move(documents)}, {"name", manifest.name}, {"version", manifest.version}};
    if (manifest.lengthUnit) root["lengthUnit"] = *manifest.lengthUnit;
    if (manifest.notes) root["notes"] = *manifest.notes;
    // Slashes are written escaped; outside strings JSON has none.
    std::string text;
    for (char c : writeJson(root)) {
        if (c == '/') text += '\\';
        text += c;
    }
    return text;
}

ProjectManifest decodeManifest(const std::string& text) {
    const Json root = readJson(text);
    requireJsonObject(root, "");
    ProjectManifest manifest;
    manifest.version = readJsonInteger(requiredJsonMember(root, "version", "/version"), "/version");
    manifest.name = readJsonText(requiredJsonMember(root, "name", "/name"), "/name");
    if (const Json* notes = jsonMember(root, "notes")) manifest.notes = readJsonText(*notes, "/notes");
    if (const Json* unit = jsonMember(root, "lengthUnit")) manifest.lengthUnit = readJsonText(*unit, "/lengthUnit");
    const Json& documents = requiredJsonMember(root, "documents", "/documents");
    requireJsonArray(documents, "/documents");
    for (std::size_t index = 0; index < documents.size(); ++index) {
        const std::string path = "/documents/" + std::to_string(index);
        const Json& item = documents[index];
        requireJsonObject(item, path);
        ProjectManifest::Entry entry;
        entry.name = readJsonText(requiredJsonMember(item, "name", path + "/name"), path + "/name");
        entry.file = readJsonText(requiredJsonMember(item, "file", path + "/file"), path + "/file");
        if (const Json* kind = jsonMember(item, "kind")) entry.kind = readJsonText(*kind, path + "/kind");
        manifest.documents.push_back(std::move(entry));
    }
    return manifest;
}

ProjectManifest readManifest(const fs::path& folder) {
    try {
        // The guarded reader: a FIFO or a device named like the manifest
        // reads as no manifest instead of hanging.
        return decodeManifest(readFile(folder / manifestFileName, settingsReadLimit));
    } catch (const std::exception&) {
        throw Failure::notAProject(folder);
    }
}

void writeManifest(const ProjectManifest& manifest, const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw Failure::cannotWrite("The folder “" + folder.string() + "” cannot be created: " + error.message() + ".");
    std::string text;
    try {
        text = encodeManifest(manifest);
        writeFileAtomically(folder / manifestFileName, text);
    } catch (const std::exception& failure) {
        throw Failure::cannotWrite(failure.what());
    }
}

std::optional<std::string> relativePath(const fs::path& file, const fs::path& folder) {
    const auto inFile = standardComponents(file);
    const auto inFolder = standardComponents(folder);
    if (inFile.size() <= inFolder.size()) return std::nullopt;
    for (std::size_t index = 0; index < inFolder.size(); ++index)
        if (!canonicallyEqual(inFile[index], inFolder[index])) return std::nullopt;
    std::string rest;
    for (std::size_t index = inFolder.size(); index < inFile.size(); ++index)
        rest += (rest.empty() ? "" : "/") + inFile[index];
    return rest;
}

ProjectManifest addDocument(const fs::path& document, const std::optional<std::string>& name,
                            const std::optional<std::string>& kind, const fs::path& folder) {
    ProjectManifest manifest = readManifest(folder);
    const auto relative = relativePath(document, folder);
    if (!relative)
        throw Failure::cannotWrite(lastComponent(document) +
                                   " is outside the project folder — move it in first, so the project can be "
                                   "moved as one thing");
    std::erase_if(manifest.documents, [&](const auto& entry) { return canonicallyEqual(entry.file, *relative); });
    manifest.documents.push_back({name ? *name : baseName(document), *relative, kind});
    writeManifest(manifest, folder);
    return manifest;
}

Adopted adoptDocument(const fs::path& document, const fs::path& folder) {
    Adopted adopted{document, false};
    if (!relativePath(document, folder)) {
        const std::string fileName = lastComponent(document);
        adopted.url = appendPathText(folder, fileName);
        if (somethingAt(adopted.url)) throw Failure::cannotWrite(lastComponent(folder) + " already has a " + fileName);
        try {
            moveWithoutReplacing(document, adopted.url);
        } catch (const FileError&) {
            // A document that cannot leave its place is copied; the copy's
            // own error is the one to show.
            copyWithoutReplacing(document, adopted.url);
            adopted.copied = true;
        }
    }
    addDocument(adopted.url, std::nullopt, kindOfDocumentAt(adopted.url), folder);
    return adopted;
}

ProjectManifest relocateDocument(const fs::path& previous, const fs::path& now, const fs::path& folder) {
    ProjectManifest manifest = readManifest(folder);
    const auto from = relativePath(previous, folder);
    const auto to = relativePath(now, folder);
    if (!from || !to) return manifest;
    const auto entry = std::find_if(manifest.documents.begin(), manifest.documents.end(),
                                    [&](const auto& listed) { return canonicallyEqual(listed.file, *from); });
    if (entry == manifest.documents.end()) return manifest;
    // A name somebody chose stays; a name that was the file's own follows it.
    const bool namedAfterFile = canonicallyEqual(entry->name, baseName(previous));
    entry->file = *to;
    if (namedAfterFile) entry->name = baseName(now);
    writeManifest(manifest, folder);
    return manifest;
}

ProjectManifest removeDocument(const std::string& file, const fs::path& folder) {
    ProjectManifest manifest = readManifest(folder);
    std::erase_if(manifest.documents, [&](const auto& entry) { return canonicallyEqual(entry.file, file); });
    writeManifest(manifest, folder);
    return manifest;
}

void setLengthUnit(LengthUnit unit, const fs::path& folder) {
    ProjectManifest manifest = readManifest(folder);
    manifest.lengthUnit = std::string(LengthUnit::rawValue(unit));
    writeManifest(manifest, folder);
}

std::vector<ResolvedEntry> resolvedEntries(const ProjectManifest& manifest, const fs::path& folder) {
    std::vector<ResolvedEntry> resolved;
    for (const auto& entry : manifest.documents) {
        const fs::path url = appendPathText(folder, entry.file);
        std::error_code error;
        // An entry that points outside the folder is shown as missing, so
        // nobody is offered a file the project does not hold.
        const bool exists = staysInside(entry.file) && fs::exists(url, error);
        resolved.push_back({entry, url, exists});
    }
    return resolved;
}

std::string summary(const ProjectManifest& manifest, const fs::path& folder) {
    const auto resolved = resolvedEntries(manifest, folder);
    if (resolved.empty()) return "Empty project";
    const auto missing = std::count_if(resolved.begin(), resolved.end(), [](const auto& entry) { return !entry.exists; });
    std::string text = std::to_string(resolved.size()) + (resolved.size() == 1 ? " document" : " documents");
    if (missing > 0) text += " · " + std::to_string(missing) + " missing";
    return text;
}

std::string documentKind(const DocumentFile& document) { return document.plan ? "plan" : "part"; }

}  // namespace morvo::Project
