#pragma once
// The slicer applications a part is handed to as a 3MF file: finding which
// are installed, writing the part into the "Send to Slicer" folder and
// opening it there, with a reminder of the stops to add on the slicer's
// layer slider.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/part/LayerChange.h"
#include "platform/apps/Apps.h"

namespace morvo {

class Document;
class UserDefaults;

struct Slicer {
    enum class Kind { bambuStudio, orcaSlicer, prusaSlicer, cura };

    static const std::vector<Kind>& all();
    static std::string rawValue(Kind slicer);
    static std::string displayName(Kind slicer);
    // Desktop entry ids: the Flatpak's first, then the distributions'.
    static const std::vector<std::string>& desktopIds(Kind slicer);
    // AppImage or program names inside an applications folder.
    static const std::vector<std::string>& appNames(Kind slicer);

    // Where the slicer is installed, or none.
    static std::optional<AppLocation> applicationURL(Kind slicer, AppLauncher& apps);
    static std::vector<Kind> installed(AppLauncher& apps);

    // Writes the part as "<private temp>/Send to Slicer/<name>.3mf": the
    // message and the file, or the refusal and no file.
    static std::pair<std::string, std::optional<std::filesystem::path>> exportPart(Document& document);

    // The sentence to show. A failure to open, reported later, becomes the
    // document's error on the main queue.
    static std::string send(Kind slicer, Document& document, AppLauncher& apps, const UserDefaults& defaults);
    static std::string send(Kind slicer, Document& document);

    // "Sent to <name> — <file>", or with stops the sentence that lists them.
    static std::string sentSentence(const std::string& name, const std::string& fileName,
                                    const std::vector<std::pair<LayerChange::Kind, double>>& stops);
};

}  // namespace morvo
