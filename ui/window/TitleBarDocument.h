#pragma once
// What the title bar reads and changes of its document. The main window
// binds the real document to this; tests and the demo use a fake.

#include <optional>
#include <string>

#include "platform/observe/Observable.h"

namespace morvo {

class TitleBarDocument {
public:
    virtual ~TitleBarDocument() = default;

    virtual std::optional<std::string> filePath() const = 0;  // full path of the document's file
    virtual std::optional<std::string> draftName() const = 0;
    virtual void clearDraftName() = 0;
    virtual std::optional<std::string> proposedName() const = 0;
    // The file's name without its extension, else the draft name, else the
    // proposed name, else "Untitled".
    virtual std::string displayName() const = 0;
    virtual bool hasUnsavedChanges() const = 0;
    virtual std::optional<double> lastSavedAt() const = 0;  // seconds since 1970 UTC
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual bool showsHistory() const = 0;
    virtual void setShowsHistory(bool on) = 0;
    virtual void setNoteMessage(std::optional<std::string> message) = 0;
    // Fires whenever any of the values above changes.
    virtual ChangeSignal& changed() = 0;
};

}  // namespace morvo
