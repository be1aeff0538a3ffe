#pragma once
// Where the document lives and what it has written there: the file and the
// project folder, the draft, the autosave, the checkpoints, the last good
// state and the other writers' saves followed through the presenter.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "model/document/DocumentHolders.h"
#include "model/persistence/checkpoints/LastGood.h"
#include "platform/json/Json.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

class PackagePresenter;

// A fresh random (version 4) UUID in upper-case text.
std::string newUuidText();

// Another writer's save of this document, offered to the user.
struct ExternalChange {
    int checkpointId = 0;
    std::string host;
    bool operator==(const ExternalChange&) const = default;
};

struct FileState {
    ObservedProperty<std::optional<std::filesystem::path>> projectFolder;
    AutoSaver autoSaver;
    ObservedProperty<std::optional<std::filesystem::path>> fileURL;
    ObservedProperty<bool> hasUnsavedChanges{false};
    ObservedProperty<std::optional<std::string>> savedDigest;
    ObservedProperty<std::string> draftId{newUuidText()};
    ObservedProperty<std::optional<std::string>> draftName;
    ObservedProperty<std::optional<Clock::time_point>> lastSavedAt;
    ObservedProperty<std::optional<Json>> lastCheckpointFile;
    ObservedProperty<bool> suppressAutoCheckpoint{false};
    ObservedProperty<std::optional<Clock::time_point>> lastCheckpointThumbnailAt;
    ObservedProperty<std::optional<int>> comparingCheckpointId;
    ObservedProperty<std::optional<std::string>> lastGoodDigestWritten;
    ObservedProperty<std::optional<Clock::time_point>> lastGoodMeshWrittenAt;
    ObservedProperty<std::optional<std::string>> lastGoodMeshDigest;
    ObservedProperty<std::optional<LastGood::Offer>> lastGoodOffer;
    ObservedProperty<std::optional<int>> pendingNoteMilestoneId;
    ObservedProperty<bool> checkLastGoodAfterBuild{false};
    ObservedProperty<std::shared_ptr<PackagePresenter>> presenter;
    ObservedProperty<std::optional<std::string>> lastExternalDigest;
    ObservedProperty<std::optional<ExternalChange>> externalChange;
};

}  // namespace morvo
