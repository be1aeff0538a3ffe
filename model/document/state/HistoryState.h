#pragma once
// The document's undo history: snapshots of the saved document JSON, oldest
// first, and what the newest step knew about the unsaved mark.
#include <vector>

#include "model/persistence/DocumentFile.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

struct HistoryState {
    ObservedProperty<std::vector<DocumentFile>> undoStack;  // oldest first
    ObservedProperty<std::vector<DocumentFile>> redoStack;
    ObservedProperty<bool> dirtyBeforeLastStep{false};
    ObservedProperty<int> historyVersion{0};
};

}  // namespace morvo
