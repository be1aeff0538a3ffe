#include "ui/window/demo/StartScenes.h"

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

#include "platform/defaults/UserDefaults.h"
#include "platform/files/Files.h"
#include "platform/text/NumberText.h"
#include "platform/ui/draw/Draw.h"
#include "start/projects/Project.h"
#include "start/recents/RecentDocuments.h"
#include "start/screen/ProjectSheet.h"
#include "start/screen/StartScreen.h"
#include "ui/look/MorvoInk.h"
#include "ui/look/MorvoTheme.h"

namespace morvo::demo {

namespace fs = std::filesystem;

namespace {

struct Option {
    const char* scene;
    const char* name;
    bool value;
};
const Option kOptions[] = {
    {"start", "--drafts", true},       {"start", "--draft-source", false}, {"start", "--projects", true},
    {"start", "--recents", true},      {"start", "--resume", true},        {"start", "--no-upgrade", false},
    {"start", "--guide-new", false},   {"start", "--app-version", true},   {"start", "--light", false},   {"project-sheet", "--folder", true},
    {"project-sheet", "--no-new-part", false}, {"project-sheet", "--add-current", false},
};

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

// A folder of its own under the temporary folder, removed with its files
// when the scene ends.
struct ScratchFiles {
    fs::path folder;
    ScratchFiles() {
        std::string pattern = (fs::temp_directory_path() / "morvo-start-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
    }
    ~ScratchFiles() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
};

// The record's actions print their names and arguments under --trace.
StartScreen tracedRecord(bool trace) {
    auto say = [trace](std::string line) {
        if (!trace) return;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    auto plain = [say](const char* name) { return [say, name] { say(name); }; };
    StartScreen s;
    s.onNewProject = plain("onNewProject");
    s.onOpenProject = [say](const RecentProjects::Entry& e) { say("onOpenProject " + e.name); };
    s.onForgetProject = [say](const RecentProjects::Entry& e) { say("onForgetProject " + e.name); };
    s.onDropIntoProject = [say](const std::vector<fs::path>& files, const RecentProjects::Entry& e) {
        std::string line = "onDropIntoProject " + e.name;
        for (const auto& f : files) line += " " + f.string();
        say(line);
        return false;
    };
    s.onNewPart = plain("onNewPart");
    s.onNewPlan = plain("onNewPlan");
    s.onNewElectrical = plain("onNewElectrical");
    s.onNewBoard = plain("onNewBoard");
    s.onOpen = plain("onOpen");
    s.onOpenRecent = [say](const RecentDocuments::Entry& e) { say("onOpenRecent " + e.name); };
    s.onSample = [say](StartScreen::SampleKind k) { say("onSample " + std::string(StartScreen::rawValue(k))); };
    s.onWhatsNew = plain("onWhatsNew");
    s.onGuide = plain("onGuide");
    s.onGuides = plain("onGuides");
    s.onUpgradeRecents = plain("onUpgradeRecents");
    s.onOpenDraft = [say](const Drafts::Draft& d) { say("onOpenDraft " + d.name); };
    s.onDiscardDraft = [say](const Drafts::Draft& d) { say("onDiscardDraft " + d.name); };
    return s;
}

ui::View darkLook(ui::View v) {
    const auto appearance = MorvoTheme::Appearance::dark;
    return v.foreground(MorvoTheme::Palette::dark().fg1)
        .environment(MorvoTheme::AppearanceKey, appearance)
        .environment(ui::colorSchemeKey, colorScheme(appearance))
        .environment(MorvoTheme::AccentKey, MorvoTheme::accent(MorvoTheme::Side::parts, 0, appearance));
}

ui::View lightLook(ui::View v) {
    const auto appearance = MorvoTheme::Appearance::light;
    return v.foreground(MorvoTheme::Palette::light().fg1)
        .environment(MorvoTheme::AppearanceKey, appearance)
        .environment(ui::colorSchemeKey, colorScheme(appearance))
        .environment(MorvoTheme::AccentKey, MorvoTheme::accent(MorvoTheme::Side::parts, 0, appearance));
}

}  // namespace

bool isStartScene(const std::string& name) { return name == "start" || name == "project-sheet"; }

bool startOption(const std::string& name, const std::string& option, bool* takesValue) {
    for (const auto& o : kOptions)
        if (name == o.scene && option == o.name) {
            *takesValue = o.value;
            return true;
        }
    return false;
}

std::optional<StartScene> makeStartScene(const std::string& name, const std::vector<std::string>& options, bool trace,
                                         double now, std::string* error) {
    std::map<std::string, std::string> given;
    for (size_t i = 0; i < options.size(); ++i) {
        bool takesValue = false;
        startOption(name, options[i], &takesValue);
        std::string value;
        if (takesValue && i + 1 < options.size()) value = options[i + 1];
        given[options[i]] = value;
        if (takesValue) ++i;
    }
    auto has = [&](const char* o) { return given.count(o) > 0; };
    auto bad = [&](std::string sentence) {
        *error = std::move(sentence);
        return std::nullopt;
    };
    StartScene scene;

    if (name == "project-sheet") {
        if (!has("--folder")) return bad("The project sheet needs --folder F, a project folder.");
        fs::path folder = given["--folder"];
        ProjectSheet sheet;
        sheet.folder = folder;
        try {
            sheet.manifest = Project::readManifest(folder);
        } catch (const Project::Failure& failure) {
            return bad(failure.description());
        }
        auto say = [trace](std::string line) {
            if (trace) std::printf("%s\n", line.c_str());
        };
        sheet.onOpen = [say](const fs::path& url) { say("onOpen " + url.string()); };
        sheet.onClose = [say] { say("onClose"); };
        if (!has("--no-new-part")) sheet.onNewPart = [say] { say("onNewPart"); };
        if (has("--add-current")) sheet.onAddCurrent = [say] { say("onAddCurrent"); };
        scene.width = kProjectSheetWidth + 40;
        scene.height = 500;
        scene.root = [sheet] {
            return darkLook(ui::VStack({sheet.view(), ui::Spacer(0)}, 0)
                                .padding(20)
                                .background(ui::ColorFill(MorvoTheme::Palette::dark().panel)));
        };
        return scene;
    }

    // The start page.
    size_t draftCount = 0;
    if (has("--drafts")) {
        auto n = readNumber(given["--drafts"]);
        if (!n || *n < 0 || *n > 50 || std::floor(*n) != *n) return bad("--drafts is a whole number from 0 to 50.");
        draftCount = size_t(*n);
    }
    auto files = std::make_shared<ScratchFiles>();
    if (files->folder.empty()) return bad("No scratch folder could be made for the recent files.");
    auto defaults = std::shared_ptr<UserDefaults>(makeMemoryUserDefaults());
    // The list refers to the defaults it was made over: both live as long as the scene.
    auto recents = std::shared_ptr<RecentDocuments>(new RecentDocuments(*defaults), [defaults](RecentDocuments* r) {
        delete r;
    });
    if (has("--recents"))
        for (std::string file : split(given["--recents"], ',')) {
            bool gone = !file.empty() && file[0] == '!';
            if (gone) file.erase(0, 1);
            if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..")
                return bad("Each recent file is a plain file name, as Bracket.morvodoc.");
            const fs::path path = files->folder / file;
            writeFileAtomically(path, "{}");
            recents->noteOpened(path);
            if (gone) {
                std::error_code ignored;
                fs::remove(path, ignored);
            }
        }
    // Read again so a removed file shows as needing permission.
    recents->reload();

    StartScreen record = tracedRecord(trace);
    record.recents = recents;
    if (has("--no-upgrade")) record.onUpgradeRecents = nullptr;
    record.guideIsNew = has("--guide-new");
    if (has("--resume")) {
        auto say = trace;
        record.onResume = [say] {
            if (say) std::printf("onResume\n");
        };
        record.resumeTitle = given["--resume"];
    }
    const std::chrono::sys_seconds yesterday{std::chrono::seconds{static_cast<long long>(now) - 86400}};
    for (size_t i = 1; i <= draftCount; ++i) {
        Drafts::Draft draft;
        draft.id = "draft-" + std::to_string(i);
        draft.name = draftCount == 1 ? "Untitled" : "Untitled " + std::to_string(i);
        draft.url = files->folder / (draft.id + Drafts::packageExtension);
        draft.savedAt = yesterday;
        if (has("--draft-source")) draft.source = (files->folder / (draft.name + ".morvo")).string();
        record.drafts.push_back(draft);
    }
    if (has("--projects"))
        for (const std::string& item : split(given["--projects"], ',')) {
            auto colon = item.find(':');
            if (colon == std::string::npos || colon == 0)
                return bad("Each project is NAME:SUMMARY, as \"Oak Cottage:Empty project\".");
            RecentProjects::Entry entry;
            entry.name = item.substr(0, colon);
            entry.summary = item.substr(colon + 1);
            entry.folder = files->folder / entry.name;
            entry.id = entry.folder.string();
            record.projects.push_back(entry);
        }
    std::optional<std::string> version;
    if (has("--app-version")) version = given["--app-version"];
    const bool lightPage = has("--light");
    if (lightPage) record.appearance = MorvoTheme::Appearance::light;
    scene.root = [record, files, version, lightPage] {
        ui::View page = record.view();
        if (version) page = page.environment(versionTextKey, version);
        return lightPage ? lightLook(page) : darkLook(page);
    };
    return scene;
}

}  // namespace morvo::demo
