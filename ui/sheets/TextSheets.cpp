#include "ui/sheets/TextSheets.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/TextInputs.h"
#include "platform/ui/draw/Draw.h"
#include "ui/commands/CommandHeader.h"
#include "ui/look/MorvoInk.h"

namespace morvo {

using namespace ui;

namespace {

// The length of the white space other than line breaks at `i` (blanks, tabs
// and the Unicode space separators), 0 when there is none.
std::size_t spaceAt(const std::string& s, std::size_t i) {
    auto b = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    if (b(i) == ' ' || b(i) == '\t') return 1;
    if (b(i) == 0xC2 && b(i + 1) == 0xA0) return 2;                                     // no-break space
    if (b(i) == 0xE1 && b(i + 1) == 0x9A && b(i + 2) == 0x80) return 3;                 // ogham space
    if (b(i) == 0xE2 && b(i + 1) == 0x80 && (b(i + 2) <= 0x8A || b(i + 2) == 0xAF)) return 3;  // en quad … hair, narrow
    if (b(i) == 0xE2 && b(i + 1) == 0x81 && b(i + 2) == 0x9F) return 3;                 // medium mathematical space
    if (b(i) == 0xE3 && b(i + 1) == 0x80 && b(i + 2) == 0x80) return 3;                 // ideographic space
    return 0;
}

std::string trimmedOfSpaces(const std::string& s) {
    std::size_t start = 0;
    while (std::size_t n = spaceAt(s, start)) start += n;
    // From the end: find the last position after which only spaces follow.
    std::size_t end = start, at = start;
    while (at < s.size()) {
        if (std::size_t n = spaceAt(s, at)) {
            at += n;
        } else {
            ++at;
            while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
            end = at;
        }
    }
    return s.substr(start, end - start);
}

View monoEditor(View editor, MorvoTheme::Appearance a, double height) {
    // A little room between the border and the text.
    return editor.font(11, FontWeight::regular, "JetBrains Mono")
        .padding(4)
        .frame(300, height)
        .overlay(StrokeBorder(shapes::rectangle(), MorvoInk{MorvoInk::Role::quaternary}.resolve(a), 1)
                     .allowsHitTesting(false));
}

View buttonRow(std::function<void()> cancel, const std::string& verb, std::function<void()> confirm) {
    return HStack({Spacer(0),
                   Button(std::move(cancel), Text("Cancel")).environment(buttonStyleKey, morvoBordered(false))
                       .accessibilityLabel("Cancel"),
                   Button(std::move(confirm), Text(verb)).environment(buttonStyleKey, morvoProminent())
                       .accessibilityLabel(verb)},
                  8);
}

}  // namespace

std::vector<std::string> generalNotesFromText(const std::string& text) {
    std::vector<std::string> notes;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string note = trimmedOfSpaces(text.substr(start, end - start));
        if (!note.empty()) notes.push_back(std::move(note));
        start = end + 1;
    }
    return notes;
}

std::string generalNotesText(const std::vector<std::string>& notes) {
    std::string text;
    for (std::size_t i = 0; i < notes.size(); ++i) text += (i ? "\n" : "") + notes[i];
    return text;
}

std::vector<std::string> blockAttributeNames(const std::string& text) {
    std::vector<std::string> names;
    std::string name;
    auto b = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    for (std::size_t i = 0; i < text.size();) {
        std::size_t breakLength = 0;
        unsigned char c = b(i);
        if (c == '\n' || c == '\v' || c == '\f')
            breakLength = 1;
        else if (c == '\r')
            breakLength = b(i + 1) == '\n' ? 2 : 1;
        else if (c == 0xC2 && b(i + 1) == 0x85)
            breakLength = 2;  // next line
        else if (c == 0xE2 && b(i + 1) == 0x80 && (b(i + 2) == 0xA8 || b(i + 2) == 0xA9))
            breakLength = 3;  // line and paragraph separators
        if (breakLength) {
            if (!name.empty()) names.push_back(std::move(name));
            name.clear();
            i += breakLength;
        } else {
            name += text[i++];
        }
    }
    if (!name.empty()) names.push_back(std::move(name));
    return names;
}

View GeneralNotesSheet::view() const {
    GeneralNotesSheet sheet = *this;
    return Component([sheet](BuildContext& bc) -> View {
        // Seeded once, when the sheet appears; Cancel discards the edit.
        auto text = bc.state("text", generalNotesText(sheet.document->sheetGeneralNotes()));
        auto focused = bc.state("focused", true);
        MorvoTheme::Appearance a = MorvoTheme::appearance(bc.env());
        auto close = [sheet] { sheet.isPresented.set(false); };
        auto save = [sheet, text] {
            sheet.document->setSheetGeneralNotes(generalNotesFromText(text.get()));
            sheet.isPresented.set(false);
        };
        return VStack({CommandHeader{kGeneralNotesTitle}.view(),
                       Text(kGeneralNotesCaption).font(10).foreground(MorvoInk{MorvoInk::Role::secondary}.resolve(a)),
                       monoEditor(TextEditor(text.binding(), {.focused = focused.binding()}), a, 150)
                           .testId("notes"),
                       buttonRow(close, "Save", save)},
                      10, HAlign::leading)
            .padding(14)
            .fixedSize();
    });
}

View MakeBlockSheet::view() const {
    MakeBlockSheet sheet = *this;
    return Component([sheet](BuildContext& bc) -> View {
        auto name = bc.state("name", std::string(kDefaultBlockName));
        auto attributes = bc.state("attributes", std::string());
        MorvoTheme::Appearance a = MorvoTheme::appearance(bc.env());
        auto close = [sheet] { sheet.isPresented.set(false); };
        auto make = [sheet, name, attributes] {
            PlanSelection selection = sheet.document->planSelection();
            auto made = sheet.document->makeBlock(name.get(), selection.fixtureIds, selection.lineIds,
                                                  blockAttributeNames(attributes.get()));
            if (!made) {
                // The sheet stays open with its text, to try again.
                if (sheet.showToast)
                    sheet.showToast(sheet.document->lastRefusal().value_or(kMakeBlockNothingSelected));
                return;
            }
            sheet.isPresented.set(false);
            if (sheet.showToast) sheet.showToast(kMakeBlockMade);
        };
        View caption = RichText(gfx::AttributedText{{gfx::TextRun{kMakeBlockCaption, {"Inter", 10}}}})
                           .foreground(MorvoInk{MorvoInk::Role::secondary}.resolve(a))
                           .frame(300, std::nullopt, Alignment::leading());
        View nameField = morvoField(TextField(name.binding(), {.placeholder = "Name", .expands = true})
                                        .font(11, FontWeight::regular, "JetBrains Mono")
                                        .accessibilityLabel("Name"))
                             .frame(300, std::nullopt);
        return VStack({CommandHeader{kMakeBlockTitle}.view(), caption, nameField,
                       monoEditor(TextEditor(attributes.binding()), a, 70).testId("attributes"),
                       buttonRow(close, "Make", make)},
                      10, HAlign::leading)
            .padding(14)
            .fixedSize();
    });
}

}  // namespace morvo
