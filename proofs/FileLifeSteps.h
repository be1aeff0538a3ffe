#pragma once
// The small steps the file-life proofs share: fresh part documents, marking
// a change the way an edit does, turning the main queue for a while, the
// proof folders in the private temporary folder, and the guard that keeps
// draft removals inside the headless stores.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/document/Document.h"
#include "model/persistence/drafts/Drafts.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/paths/Paths.h"
#include "proofs/FixedFacts.h"
#include "proofs/ProofSteps.h"

namespace morvo::filelife {

using proofsteps::syncDocument;

// A headless document reset to a new, empty part; rebuilds stay synchronous.
inline std::shared_ptr<Document> freshPart(const DocumentServices& services) {
    auto document = syncDocument(services);
    document->newDocument();
    document->rebuildState.rebuildsSynchronously.set(true);
    return document;
}

// What an edit does to the unsaved mark and the auto-saver.
inline void markChanged(Document& document) {
    document.files.hasUnsavedChanges.set(true);
    document.files.autoSaver.noteChange();
}

// Runs the main queue's due work for the given real time.
inline void runMainLoop(double seconds) {
    mainQueue().runUntil([] { return false; }, std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
}

// `["a", "b"]`, texts unescaped.
inline std::string quotedList(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? ", \"" : "\"") + texts[i] + "\"";
    return out + "]";
}

inline bool beginsWith(const std::string& text, const std::string& lead) { return text.rfind(lead, 0) == 0; }

inline std::string lowercaseExtension(const std::optional<std::filesystem::path>& url) {
    if (!url) return "";
    std::string extension = url->extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The proof's folder in the private temporary folder, removed and made
// again; failures are ignored and show in the checks that follow.
inline std::filesystem::path freshProofFolder(const std::string& name) {
    const auto folder = headlessTemporaryFolder() / name;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    return folder;
}
inline void removeProofFolder(const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove_all(headlessTemporaryFolder() / name, ignored);
}

// Whether `inner` lies inside `outer`, after resolving links and dots.
inline bool liesInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code error;
    const auto a = std::filesystem::weakly_canonical(inner, error);
    if (error) return false;
    const auto b = std::filesystem::weakly_canonical(outer, error);
    if (error) return false;
    const auto relative = a.lexically_relative(b);
    return !relative.empty() && *relative.begin() != "..";
}

// The proofs delete every draft they find. That is the user's unsaved work
// when a proof is started outside the headless run's stores, so removals run
// only while the Drafts folder lies in the stores inside the private
// temporary folder; otherwise one failed check says so and nothing is removed.
class DraftRemoval {
public:
    explicit DraftRemoval(const std::string& prefix) {
        try {
            const auto stores = headlessStoresFolder();
            allowed_ = liesInside(Drafts::folder(), stores) && liesInside(stores, headlessTemporaryFolder());
        } catch (const std::exception&) {
            allowed_ = false;
        }
        if (!allowed_) check(false, prefix + "the Drafts folder is the headless one");
    }
    bool allowed() const { return allowed_; }
    void removeAll() const {
        if (allowed_) Drafts::removeAll();
    }
    void remove(const std::string& id) const {
        if (allowed_) Drafts::remove(id);
    }

private:
    bool allowed_ = false;
};

// Removes a proof's drafts and its folder when the proof ends, however it ends.
struct ProofCleanUp {
    const DraftRemoval& removal;
    std::string folder;
    ~ProofCleanUp() {
        removal.removeAll();
        removeProofFolder(folder);
    }
};

inline std::vector<Drafts::Draft> listedDrafts() {
    try {
        return Drafts::list();
    } catch (const std::exception&) {
        return {};
    }
}

inline std::vector<std::string> draftNames(const std::vector<Drafts::Draft>& drafts) {
    std::vector<std::string> names;
    for (const auto& draft : drafts) names.push_back(draft.name);
    return names;
}

// Features of the part that are not sketch rows.
inline int solidFeatureCount(const Document& document) {
    int count = 0;
    for (const auto& feature : document.part().features.get())
        if (feature.kind != Feature::Kind::sketch) ++count;
    return count;
}

inline bool holdsKind(const Document& document, Feature::Kind kind) {
    for (const auto& feature : document.part().features.get())
        if (feature.kind == kind) return true;
    return false;
}

inline bool fileHoldsKind(const DocumentFile& file, const std::string& kind) {
    for (const auto& feature : file.features)
        if (feature.kind == kind) return true;
    return false;
}

inline std::size_t indexCount(const MKTessellationRef& mesh) { return mesh ? mesh->indices.size() / 4 : 0; }

// A check that waits on content another part of the program makes.
inline void unavailable(const std::string& label) { check(false, label + kNotInThisBuild); }

}  // namespace morvo::filelife
