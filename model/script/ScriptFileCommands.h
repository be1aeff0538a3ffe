#pragma once
// The commands that read and write files: open, load, save, draft, export,
// recents, render and sample.
#include <optional>
#include <string>

#include "model/script/ScriptRunner.h"

namespace morvo::ScriptRunner {

std::optional<std::string> cmdOpen(Document* document, const Words& words);
std::optional<std::string> cmdLoad(Document* document, const Words& words);
std::optional<std::string> cmdSave(Document* document, const Words& words);
std::optional<std::string> cmdDraft(Document* document, const Words& words);
std::optional<std::string> cmdExport(Document* document, const Words& words);
std::optional<std::string> cmdRecents(Document* document, const Words& words);
std::optional<std::string> cmdRender(Document* document, const Words& words);
std::optional<std::string> cmdSample(Document* document, const Words& words);

}  // namespace morvo::ScriptRunner
