#include "ui/window/MilestoneNoteField.h"

#include "model/document/Document.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "ui/look/MorvoInk.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

using namespace ui;

namespace {

std::string trimmedNote(const std::string& text) {
    const char* blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::string milestoneTitle(const Document& document, std::int64_t milestoneId) {
    const auto store = document.checkpointStore();
    if (!store) return kMilestoneFallbackTitle;
    // The store reads a missing or damaged index as an empty list.
    for (const auto& record : store->readIndex())
        if (record.id == milestoneId) return record.label;
    return kMilestoneFallbackTitle;
}

void keepMilestoneNote(Document& document, std::int64_t milestoneId, const std::string& text) {
    const std::string note = trimmedNote(text);
    if (!note.empty()) document.setCheckpointNote(milestoneId, note);
    dismissMilestoneNote(document);
}

void dismissMilestoneNote(Document& document) { document.files.pendingNoteMilestoneId.set(std::nullopt); }

View MilestoneNoteField::view() const {
    MilestoneNoteField field = *this;
    return Component([field](BuildContext& bc) -> View {
        const auto appearance = MorvoTheme::appearance(bc.env());
        const auto& p = MorvoTheme::palette(appearance);
        auto text = bc.state("text", std::string());
        auto focused = bc.state("focused", false);
        auto doc = field.document;
        const std::int64_t id = field.milestoneId;

        View flag = Symbol("flag.fill", systemInks(colorScheme(appearance)).accent).font(11);
        View title = Text(milestoneTitle(*doc, id))
                         .font(11, FontWeight::semibold)
                         .foreground(p.fg1)
                         .fixedSize()
                         .testId("milestone.title");
        View entry = morvoField(TextField(text.binding(), {.placeholder = kMilestoneNotePlaceholder,
                                                           .focused = focused.binding(),
                                                           .onSubmit = [doc, id, text] {
                                                               keepMilestoneNote(*doc, id, text.get());
                                                           },
                                                           .onCancel = [doc] { dismissMilestoneNote(*doc); }})
                                     .font(11)
                                     .foreground(p.fg1))
                         .frame(260, std::nullopt)
                         .testId("milestone.field");
        View skip = Button([doc] { dismissMilestoneNote(*doc); }, Text("Skip").font(11))
                        .environment(buttonStyleKey, systemBorderedStyle(colorScheme(appearance)))
                        .accessibilityLabel("Skip");
        return HStack({flag, title, entry, skip}, 8)
            .padding(Insets{7, 12, 7, 12})
            .onAppear([focused] { focused.set(true); })
            .testId("milestoneNote");
    });
}

}  // namespace morvo
