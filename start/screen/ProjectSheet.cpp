#include "start/screen/ProjectSheet.h"

#include <utility>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/FormControls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Sheet.h"
#include "start/screen/StartScreen.h"
#include "ui/look/MorvoInk.h"

namespace morvo {

using ui::View;

namespace {

constexpr const char* kMissingTooltip = "This file is not where the project expects it";

View standardButton(const std::string& title, std::function<void()> action, ui::ColorScheme scheme) {
    return ui::Button([action = std::move(action)] { if (action) action(); }, ui::Text(title))
        .environment(ui::buttonStyleKey, ui::systemBorderedStyle(scheme))
        .environment(ui::controlSizeKey, ui::ControlSize::small)
        .font(ui::controlFontSize(ui::ControlSize::small))
        .accessibilityLabel(title);
}

View documentRow(const Project::ResolvedEntry& row, const std::function<void(const std::filesystem::path&)>& onOpen,
                 const ui::Environment& env) {
    const bool exists = row.exists;
    const gfx::Color primary = env.get(ui::foregroundKey);
    const gfx::Color tertiary = MorvoInk{MorvoInk::Role::tertiary}.resolve(env);
    const gfx::Color ink = exists ? primary : tertiary;
    const char* symbol = row.entry.kind == std::optional<std::string>("plan") ? "square.split.bottomrightquarter" : "cube";
    std::vector<View> lines{ui::Text(row.entry.name, {.color = ink}).font(12)};
    if (!exists)
        lines.push_back(ui::Text("Missing — " + row.entry.file, {.color = MorvoInk{MorvoInk::Role::warning}.resolve(env)})
                            .font(10));
    View label = ui::HStack({ui::Symbol(symbol, ink).testId(symbol).font(13), ui::VStack(std::move(lines), 1, ui::HAlign::leading),
                             ui::Spacer(0)},
                            9, ui::VAlign::center)
                     .padding({6, 9, 6, 9})
                     .frame({.maxWidth = gfx::infinity, .alignment = ui::Alignment::leading()})
                     .background(ui::Fill(ui::shapes::roundedRect(7), gfx::Color{255, 255, 255, exists ? 0.05 : 0.02}));
    auto url = row.url;
    return ui::Button([onOpen, url, exists] { if (exists && onOpen) onOpen(url); }, label)
        .disabled(!exists)
        .help(exists ? url.string() : kMissingTooltip)
        .accessibilityLabel(row.entry.name);
}

}  // namespace

View ProjectSheet::view() const {
    auto sheet = *this;
    return ui::Component([sheet](ui::BuildContext& bc) {
        const auto& env = bc.env();
        const auto scheme = env.get(ui::colorSchemeKey);
        const gfx::Color secondary = MorvoInk{MorvoInk::Role::secondary}.resolve(env);
        // Asked again on every drawing: a file may have come or gone since.
        auto rows = Project::resolvedEntries(sheet.manifest, sheet.folder);
        std::string summary = Project::summary(sheet.manifest, sheet.folder);
        RevealFile reveal = env.get(revealFileKey);
        auto folder = sheet.folder;

        View header = ui::HStack(
            {ui::VStack({ui::Text(sheet.manifest.name).font(16, gfx::FontWeight::medium).accessibilityLabel(sheet.manifest.name),
                         ui::Text(summary, {.color = secondary}).font(11).accessibilityLabel(summary)},
                        2, ui::HAlign::leading),
             ui::Spacer(),
             standardButton("Show in File Manager", [reveal, folder] { if (reveal) reveal(folder); }, scheme)},
            8, ui::VAlign::top);

        View documents;
        if (rows.empty()) {
            std::string hint = "New Part starts one here; saving a plan or a part into " + folder.filename().string() +
                               " adds it to the project.";
            documents = ui::VStack({ui::Text("Nothing in it yet.").font(12, gfx::FontWeight::medium).accessibilityLabel("Nothing in it yet."),
                                    ui::RichText(gfx::AttributedText{{gfx::TextRun{hint, MorvoTheme::font(11), secondary}}})
                                        .fixedSize(false, true)
                                        .accessibilityLabel(hint)},
                                   6, ui::HAlign::leading)
                            .padding({6, 0, 6, 0});
        } else {
            documents = ui::VStack(ui::ForEach(rows, [](const Project::ResolvedEntry& r) { return r.entry.file; },
                                               [&](const Project::ResolvedEntry& r) { return documentRow(r, sheet.onOpen, env); }),
                                   6, ui::HAlign::leading)
                            .testId("project.documents");
        }

        std::vector<View> footer;
        if (sheet.onNewPart) footer.push_back(standardButton("New Part", sheet.onNewPart, scheme));
        if (sheet.onAddCurrent) footer.push_back(standardButton("Add the Open Document", sheet.onAddCurrent, scheme));
        footer.push_back(ui::Spacer());
        footer.push_back(ui::buttonRole(standardButton("Done", sheet.onClose, scheme), ui::ButtonRole::defaultAction));

        return ui::VStack({header, ui::Divider(), documents, ui::HStack(std::move(footer), 8, ui::VAlign::center)}, 12,
                          ui::HAlign::leading)
            .padding(16)
            .frame(kProjectSheetWidth, std::nullopt, ui::Alignment::top())
            .fixedSize(false, true)
            .testId("project.sheet");
    });
}

}  // namespace morvo
