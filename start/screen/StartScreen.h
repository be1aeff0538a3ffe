#pragma once
// The page a window shows while no document is open in it. The root view
// builds one StartScreen record on every change of its own state; the page
// keeps no state and changes nothing itself: every control calls one action
// of the record, and the root view carries it out.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/persistence/drafts/Drafts.h"
#include "platform/ui/core/View.h"
#include "start/recents/RecentDocuments.h"
#include "start/recents/RecentProjects.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

namespace gfx {
class Image;
}

struct StartScreen {
    // The sample parts offered, in the order of their cards.
    enum class SampleKind { plate, bracket, slot, roundedPlate, faceBoss, pulley };
    static const std::vector<SampleKind>& allSampleKinds();
    // The case name ("roundedPlate").
    static std::string_view rawValue(SampleKind kind);
    // Exactly one of the six raw texts, letter case and all; else none.
    static std::optional<SampleKind> sampleKindFromRaw(std::string_view raw);
    static std::string_view cardTitle(SampleKind kind);
    static std::string_view cardDetail(SampleKind kind);

    using Action = std::function<void()>;
    using ProjectAction = std::function<void(const RecentProjects::Entry&)>;
    using DraftAction = std::function<void(const Drafts::Draft&)>;

    // The page follows its observed entries directly.
    std::shared_ptr<RecentDocuments> recents;
    std::vector<RecentProjects::Entry> projects;
    Action onNewProject;
    ProjectAction onOpenProject;
    ProjectAction onForgetProject;
    // Whether the drop was taken; the card does not use the answer.
    std::function<bool(const std::vector<std::filesystem::path>&, const RecentProjects::Entry&)> onDropIntoProject;
    Action onNewPart;
    Action onNewPlan;
    Action onNewElectrical;
    Action onNewBoard;
    Action onOpen;
    std::function<void(const RecentDocuments::Entry&)> onOpenRecent;
    std::function<void(SampleKind)> onSample;
    Action onWhatsNew;
    Action onGuide;
    Action onGuides;
    // Optional: left empty, the upgrade link is not shown.
    Action onUpgradeRecents;
    bool guideIsNew = false;
    // Optional: left empty, there is no resume button.
    Action onResume;
    std::string resumeTitle;
    std::vector<Drafts::Draft> drafts;
    DraftAction onOpenDraft;
    DraftAction onDiscardDraft;
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::dark;

    // The whole start screen, chosen afresh on every rebuild: the light
    // design, the bare page for the screenshot proof run, or the page
    // scrolling over the backdrop.
    ui::View view() const;
    // The dark page: the centred column of sections over the backdrop.
    ui::View page() const;
    // The brand with its version on the left, the main actions on the right.
    ui::View header() const;
    static ui::View backdrop();
    static ui::View sectionHead(const std::string& text);

    // The items of the lists.
    ui::View draftRow(const Drafts::Draft& draft) const;
    std::vector<ui::View> workspaceCards() const;
    std::vector<ui::View> recentCards(const std::vector<RecentDocuments::Entry>& entries) const;
    std::vector<ui::View> exampleCards() const;
    ui::View projectCard(const RecentProjects::Entry& entry) const;

    // Whether the upgrade link shows for these entries.
    bool showsUpgradeLink(const std::vector<RecentDocuments::Entry>& entries) const;
    // "OpenCascade 7.6.3 · millimetres".
    static std::string creditsText();
    // The recent card's detail: the numeric relative date, and the warning
    // when the system will ask for permission again.
    static std::string recentDetail(const RecentDocuments::Entry& entry, std::chrono::sys_seconds now);
    // "Draft, saved yesterday — kept until you name it or discard it".
    static std::string draftStatus(const Drafts::Draft& draft, std::chrono::sys_seconds now);
};

// Shows a file or folder selected in the file manager. The page calls the
// one written here (the desktop's file manager unless a writer above says
// otherwise), so checks can watch it without starting a file manager.
using RevealFile = std::function<void(const std::filesystem::path&)>;
extern const ui::EnvironmentKey<RevealFile> revealFileKey;

// The version text the header reads in place of the build's own, when set
// (the demo program's stand-in); it goes through the same parsing.
extern const ui::EnvironmentKey<std::optional<std::string>> versionTextKey;

// The picture of a sample part, rendered by the renderer installed below; a
// build without one (or a renderer without a device) gives none, and the
// example card shows its placeholder.
using SamplePreviewRenderer = std::function<std::shared_ptr<const gfx::Image>(StartScreen::SampleKind, bool day)>;
void installSamplePreviewRenderer(SamplePreviewRenderer renderer);
std::shared_ptr<const gfx::Image> samplePreview(StartScreen::SampleKind kind, bool day);

}  // namespace morvo
