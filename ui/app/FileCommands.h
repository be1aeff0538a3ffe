#pragma once
// The pending menu command: every menu item that works on a document sets it,
// and the window that shows the document clears it and runs the command.

#include <optional>
#include <string>

#include "platform/observe/ObservedProperty.h"

namespace morvo {

class FileCommands {
public:
    enum class Kind {
        new_,  // "new" is taken by the language
        open,
        save,
        saveAs,
        exportSTEP,
        exportSTL,
        importSTEP,
        importTerrain,
        undo,
        redo,
        settings,
        reportProblem,
        revertToMilestone,
        revertToCheckpoint,
    };
    // Assigning the value it already holds notifies nobody, so a command
    // chosen twice before the window reacts is posted once.
    ObservedProperty<std::optional<Kind>> pending;
};

// "new", "open", "save", "saveAs", … as traces print them.
std::string kindName(FileCommands::Kind kind);

}  // namespace morvo
