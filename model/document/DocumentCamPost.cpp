// Posting the machining job: the checks, the program and writing its file.
#include <ctime>

#include "model/cam/GCode.h"
#include "model/cam/ToolLibrary.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "platform/files/Files.h"

namespace morvo {

namespace {

GCode::ToolLookup libraryTools() {
    return [](int id) { return ToolLibrary::shared().tool(id); };
}

}  // namespace

std::vector<GCode::Item> Document::programItems() const {
    std::vector<GCode::Item> items;
    const auto& toolpaths = machining.toolpaths.get();
    for (const Feature& feature : part_->features.get()) {
        if (auto found = toolpaths.find(feature.id); found != toolpaths.end())
            items.emplace_back(found->second);
        else if (feature.kind == Feature::Kind::camManual && !feature.suppressed && feature.cam)
            items.emplace_back(*feature.cam);
    }
    return items;
}

std::optional<std::string> Document::postCheck(const Post& post) const {
    if (const auto& failure = messages.buildFailure.get())
        return "The model didn't fully rebuild (" + *failure +
               ") — fix that first; the toolpaths are for a different part";
    const auto items = programItems();
    if (auto refusal = GCode::threeAxisCheck(items, post, libraryTools())) return refusal;
    // A broken toolpath would otherwise reach the machine as "nan" or "inf".
    return GCode::finiteCheck(items);
}

std::optional<std::string> Document::postProgram(const Post& post) const {
    const auto stock = camStock();
    if (!stock || machining.toolpaths->empty() || postCheck(post)) return std::nullopt;
    const auto setup = camSetupFeature();
    const std::optional<CAMMaterial> material = setup && setup->cam ? setup->cam->camMaterial() : std::nullopt;
    return GCode::program(programItems(), *stock, post, libraryTools(), displayName(), std::time(nullptr), material,
                          camSpindleCap());
}

std::string Document::writeProgram(const std::filesystem::path& url, const Post& post, bool remember) {
    if (!camSetupFeature()) return "Set up the stock first";
    if (!machining.toolpaths->empty())
        if (auto refusal = postCheck(post)) return *refusal;
    const auto text = postProgram(post);
    if (!text) return "Add an operation first — there is nothing to post";
    try {
        writeFileAtomically(url, *text);
    } catch (const std::exception& error) {
        return std::string("Could not write the program: ") + error.what();
    }
    machining.postedGCode.set(true);
    // Only a file this call wrote is remembered: a refusal leaves whatever
    // another program keeps at the location alone.
    if (remember) rememberExport(RememberedExport::Kind::gcode, url, std::nullopt, std::nullopt, post.id);
    std::size_t lines = 0;
    for (char c : *text) lines += c == '\n';
    return "Wrote " + url.filename().string() + " — " + std::to_string(lines) + " lines for " + post.name;
}

}  // namespace morvo
