#include "model/persistence/package/DocumentPackage.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "exchange/zip/ZipWriter.h"
#include "model/persistence/package/PackagePresenter.h"
#include "platform/digest/Digest.h"
#include "platform/files/Coordination.h"
#include "platform/files/Files.h"
#include "platform/host/Host.h"
#include "platform/json/IsoDate.h"
#include "platform/paths/Paths.h"
#include "platform/text/Base64.h"

namespace fs = std::filesystem;

namespace morvo::DocumentPackage {
namespace {

constexpr const char* kPackageExtension = ".morvodoc";

std::string folderName(const fs::path& url) {
    fs::path clean = url;
    if (!clean.has_filename() && clean.has_parent_path()) clean = clean.parent_path();
    return clean.filename().string();
}

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool isValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        std::uint32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::optional<std::string> optionalText(const Json& json, const char* key) {
    const Json* member = jsonMember(json, key);
    if (!member) return std::nullopt;
    return readJsonText(*member, std::string("/") + key);
}

std::chrono::sys_seconds dateMember(const Json& json, const char* key) {
    const std::string path = std::string("/") + key;
    const std::string text = readJsonText(requiredJsonMember(json, key, path), path);
    auto date = readIsoDate(text);
    if (!date) throw JsonError(path + ": \"" + text + "\" is not an ISO 8601 date");
    return *date;
}

std::chrono::sys_seconds now() { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); }

// The plan's blocks whose model carries bytes or a side-file reference.
template <class Visit>
void forEachBlockModel(std::optional<Json>& plan, Visit visit) {
    if (!plan || !plan->is_object()) return;
    auto blocks = plan->find("blocksStored");
    if (blocks == plan->end() || !blocks->is_array()) return;
    for (Json& block : *blocks) {
        if (!block.is_object()) continue;
        auto model = block.find("model");
        if (model == block.end() || !model->is_object()) continue;
        visit(*model);
    }
}

std::optional<std::string> textMember(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

bool insideFolder(const fs::path& item, const fs::path& folder) {
    const fs::path a = item.lexically_normal();
    const fs::path b = folder.lexically_normal();
    auto i = a.begin();
    for (auto f = b.begin(); f != b.end(); ++f, ++i) {
        if (f->empty()) continue;  // the trailing "" of "Drafts/"
        if (i == a.end() || *i != *f) return false;
    }
    return true;
}

std::optional<fs::path> applicationDraftsFolder() {
    try {
        return applicationSupportFolder() / "Drafts";
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// ---- header

Json Container::toJson() const {
    Json json = Json::object();
    json["containerVersion"] = containerVersion;
    json["documentId"] = documentId;
    json["app"] = app;
    json["created"] = isoDateText(created);
    json["lastWritten"] = isoDateText(lastWritten);
    if (draftName) json["draftName"] = *draftName;
    if (source) json["source"] = *source;
    if (exports) json["exports"] = *exports;
    if (writerId) json["writerId"] = *writerId;
    if (writerHost) json["writerHost"] = *writerHost;
    return json;
}

Container Container::fromJson(const Json& json) {
    requireJsonObject(json, "");
    Container header;
    header.containerVersion =
        readJsonInteger(requiredJsonMember(json, "containerVersion", "/containerVersion"), "/containerVersion");
    header.documentId = readJsonText(requiredJsonMember(json, "documentId", "/documentId"), "/documentId");
    header.app = readJsonText(requiredJsonMember(json, "app", "/app"), "/app");
    header.created = dateMember(json, "created");
    header.lastWritten = dateMember(json, "lastWritten");
    header.draftName = optionalText(json, "draftName");
    header.source = optionalText(json, "source");
    if (const Json* exports = jsonMember(json, "exports")) {
        requireJsonArray(*exports, "/exports");
        std::vector<Json> records;
        for (std::size_t i = 0; i < exports->size(); ++i) {
            requireJsonObject((*exports)[i], "/exports/" + std::to_string(i));
            records.push_back((*exports)[i]);
        }
        header.exports = std::move(records);
    }
    header.writerId = optionalText(json, "writerId");
    header.writerHost = optionalText(json, "writerHost");
    return header;
}

std::optional<Container> readContainer(const fs::path& url) {
    try {
        return Container::fromJson(readJson(readFile(url / "container.json")));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string writerHost() { return computerName().value_or("another Mac"); }

WriterStamp currentWriterStamp() { return {PackagePresenter::writerId(), writerHost(), applicationVersion()}; }

// ---- names

bool isContentDigest(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool isModelFormat(const std::string& text) {
    return !text.empty() && text.size() <= 16 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// ---- recognising and reading

bool isPackage(const fs::path& url) {
    fs::path clean = url;
    if (!clean.has_filename() && clean.has_parent_path()) clean = clean.parent_path();
    if (lowerCased(clean.extension().string()) == kPackageExtension) return true;
    std::error_code error;
    if (!fs::is_directory(clean, error)) return false;
    return fs::exists(clean / "document.json", error);
}

std::optional<std::string> ensureDownloaded(const fs::path&) { return std::nullopt; }

DocumentFile read(const fs::path& url) {
    const std::string name = folderName(url);
    std::string text;
    try {
        text = readFile(url / "document.json");
    } catch (const FileRefusal& refusal) {
        throw Refusal(refusal.what());
    } catch (const std::exception&) {
        throw Refusal(name + " has no document.json inside it");
    }
    DocumentFile document = DocumentFile::decode(text);

    for (auto& feature : document.features) {
        if (!feature.brepRef) continue;
        const std::string& ref = *feature.brepRef;
        // A reference that is not a digest is treated as a body that is not there.
        std::optional<std::string> body;
        if (isContentDigest(ref)) {
            try {
                body = readFile(url / "imported" / (ref + ".brep"));
            } catch (const FileRefusal& refusal) {
                throw Refusal(refusal.what());
            } catch (const std::exception&) {}
        }
        if (!body || !isValidUtf8(*body))
            throw Refusal("An imported body (" + ref.substr(0, 12) + "\u2026) is missing from " + name + "/imported");
        feature.brep = std::move(*body);
    }

    forEachBlockModel(document.plan, [&](Json& model) {
        const auto ref = textMember(model, "ref");
        if (!ref) return;
        const auto format = textMember(model, "format").value_or("");
        if (!isContentDigest(*ref) || !isModelFormat(format)) return;  // read as data that is lost
        try {
            model["data"] = base64Encode(readFile(url / "models" / (*ref + "." + format)));
        } catch (const std::exception&) {
            // A lost model file never refuses the document.
        }
    });
    return document;
}

// ---- writing

namespace {

// A copy of `document` whose imported bodies and block models are side files
// of the package, each written unless a file of its content is there. The
// side files new to the package are listed in `added`.
DocumentFile withSideFiles(const DocumentFile& document, const fs::path& url, std::vector<fs::path>& added) {
    DocumentFile copy = document;
    copy.version = copy.minimumVersion(false);

    auto makeFolder = [&](const fs::path& folder) {
        std::error_code made;
        fs::create_directories(folder, made);
        if (made) throw FileError("Could not make the folder " + folder.string() + ": " + made.message());
    };
    auto addSideFile = [&](const fs::path& file, std::string_view bytes) {
        std::error_code error;
        if (fs::exists(file, error)) return;
        writeFileAtomically(file, bytes);
        added.push_back(file);
    };

    for (auto& feature : copy.features) {
        if (!feature.brep || feature.brep->empty()) continue;
        const std::string digest = sha256Hex(*feature.brep);
        const fs::path folder = url / "imported";
        makeFolder(folder);
        addSideFile(folder / (digest + ".brep"), *feature.brep);
        feature.brepRef = digest;
        feature.brep.reset();
    }

    forEachBlockModel(copy.plan, [&](Json& model) {
        const auto data = textMember(model, "data");
        if (!data) return;
        const auto format = textMember(model, "format").value_or("");
        // Bytes that cannot get a plain file name, or are not base64, stay inline.
        if (!isModelFormat(format)) return;
        const auto bytes = base64Decode(*data);
        if (!bytes) return;
        const std::string digest = sha256Hex(*bytes);
        const fs::path folder = url / "models";
        makeFolder(folder);
        addSideFile(folder / (digest + "." + format), *bytes);
        model["ref"] = digest;
        model.erase("data");
    });
    return copy;
}

}  // namespace

void write(const DocumentFile& document, const fs::path& url, const std::optional<std::string>& thumbnailPng,
           const std::optional<std::string>& draftName, const std::optional<std::string>& source,
           const std::optional<std::string>& writerId, const std::optional<std::string>& writerHost,
           const std::string& app) {
    std::error_code error;
    fs::create_directories(url, error);
    if (error) throw FileError("Could not make the folder " + url.string() + ": " + error.message());

    // The document and the thumbnail are checked before the first byte is
    // written, so a refused one leaves the package as it was.
    checkWriteTarget(url / "document.json");
    if (thumbnailPng) checkWriteTarget(url / "thumbnail.png");

    // Side files new to the package go again when a later one fails; once
    // document.json names them they stay.
    std::vector<fs::path> added;
    DocumentFile copy;
    try {
        copy = withSideFiles(document, url, added);
        writeFileAtomically(url / "document.json", copy.encoded());
    } catch (...) {
        for (const auto& file : added) fs::remove(file, error);
        throw;
    }

    const auto existing = readContainer(url);
    Container header;
    header.containerVersion = 1;
    header.documentId = existing ? existing->documentId : newUuidText();
    header.created = existing ? existing->created : now();
    header.lastWritten = now();
    header.app = app;
    header.writerId = writerId;
    header.writerHost = writerHost;
    header.draftName = draftName ? draftName : (existing ? existing->draftName : std::nullopt);
    if (source)
        header.source = source->empty() ? std::nullopt : source;
    else
        header.source = existing ? existing->source : std::nullopt;
    header.exports = existing ? existing->exports : std::nullopt;
    writeFileAtomically(url / "container.json", writeJson(header.toJson()));

    if (thumbnailPng) writeFileAtomically(url / "thumbnail.png", *thumbnailPng);
    removeLeftovers(url);
}

void writeCoordinated(const DocumentFile& document, const fs::path& url, const std::optional<std::string>& thumbnailPng,
                      const std::optional<std::string>& draftName, const std::optional<std::string>& source,
                      const std::optional<std::string>& writerId, const std::optional<std::string>& writerHost,
                      const std::string& app) {
    if (auto drafts = applicationDraftsFolder(); drafts && insideFolder(url, *drafts)) {
        write(document, url, thumbnailPng, draftName, source, writerId, writerHost, app);
        return;
    }
    // A package this save made is removed again when the save fails.
    std::error_code error;
    const bool existed = fs::exists(fs::symlink_status(url, error));
    try {
        coordinateWriting(url, [&](const fs::path& at) {
            write(document, at, thumbnailPng, draftName, source, writerId, writerHost, app);
        });
    } catch (...) {
        if (!existed) fs::remove_all(url, error);
        throw;
    }
}

void writeExports(const std::vector<Json>& exports, const fs::path& url) {
    auto header = readContainer(url);
    if (!header) return;
    if (exports.empty())
        header->exports.reset();
    else
        header->exports = exports;
    writeFileAtomically(url / "container.json", writeJson(header->toJson()));
}

// ---- archive

std::string archive(const fs::path& url) {
    const std::string root = folderName(url);
    std::error_code error;
    fs::recursive_directory_iterator walk(url, fs::directory_options::skip_permission_denied, error);
    if (error) throw Refusal("Nothing to archive at " + root);

    fs::path base = url;
    if (!base.has_filename() && base.has_parent_path()) base = base.parent_path();
    ZipWriter zip;
    for (auto it = walk; it != fs::recursive_directory_iterator();) {
        const fs::path item = it->path();
        std::error_code status;
        if (fs::symlink_status(item, status).type() == fs::file_type::regular && !status) {
            const std::string relative = item.lexically_relative(base).generic_string();
            zip.add(root + "/" + relative, readFile(item));
        }
        it.increment(error);
        if (error) throw FileError("Could not walk " + root + ": " + error.message());
    }
    return zip.finish();
}

}  // namespace morvo::DocumentPackage
