#pragma once
// The variable fillet sheet: rounds the selected edges with a radius that may
// change from one end of each edge to the other; an empty End makes an
// ordinary constant round. The document's fillet verb does the work.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"
#include "ui/sheets/SheetFrame.h"

namespace morvo {

class Document;

inline constexpr const char* kFilletTitle = "VARIABLE FILLET";
inline constexpr double kFilletSheetWidth = 300;

class FilletSheet {
public:
    FilletSheet(std::shared_ptr<Document> document, ui::Binding<bool> isPresented, SheetToast showToast);

    std::string startText;
    std::string endText;
    bool startFocused = true;

    // On being shown: the radii last used, in the document's unit.
    void prefill();

    bool endIsEmpty() const;
    // "<n> edge(s) selected".
    std::string edgeCaption() const;
    std::string hint() const;
    bool canApply() const;

    void cancel() { isPresented_.set(false); }
    // Does nothing while Start does not read; else closes the sheet, rounds
    // the selected edges and toasts what it made (or the refusal).
    void apply();

    static ui::View view(std::shared_ptr<Document> document, ui::Binding<bool> isPresented, SheetToast showToast);

private:
    std::shared_ptr<Document> document_;
    ui::Binding<bool> isPresented_;
    SheetToast showToast_;
};

}  // namespace morvo
