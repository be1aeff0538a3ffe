#pragma once
// The script's slicer row, filled from the slicer hand-off: which slicers
// this computer has, and the part written where Send to Slicer puts it.
#include "model/script/ScriptMakingCommands.h"
#include "platform/apps/Apps.h"

namespace morvo {

// `apps` must outlive every script run; the system's launcher does.
void installSlicerScriptServices(ScriptRunner::MakingServices& services, AppLauncher& apps);

}  // namespace morvo
