#pragma once
// The custom sizes sheet: lists the user's own fastener sizes in their two
// homes (the document, the library on this computer) and edits one at a
// time. The sheet changes nothing itself: every change goes through the
// document's or the library's verbs, whose refusal sentence it shows.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/fasteners/FastenerSize.h"
#include "platform/ui/core/View.h"

namespace morvo {

class Document;

// Where an own size lives.
enum class FastenerHome { document, library };
const std::array<FastenerHome, 2>& allFastenerHomes();
std::string_view fastenerHomeRawValue(FastenerHome home);
std::string_view fastenerHomeTitle(FastenerHome home);
std::string_view fastenerHomeNote(FastenerHome home);

inline constexpr const char* kCustomSizesHeading = "CUSTOM SIZES";
inline constexpr const char* kFixedSizesNote =
    "The shipped metric and inch sizes are always there and cannot be edited. Give a size of your own a name of "
    "its own.";

// The sheet's state while it is shown, and its four operations.
struct FastenerSizesSheet {
    struct Editing {
        FastenerHome home = FastenerHome::document;
        std::string name;  // as stored
        bool operator==(const Editing&) const = default;
    };

    std::shared_ptr<Document> document;
    std::optional<Editing> editing;
    FastenerSize draft = blankDraft();
    FastenerHome home = FastenerHome::document;
    std::optional<std::string> problem;

    // The shipped M3's numbers with no name and no optional numbers.
    static FastenerSize blankDraft();

    void startNew();
    void load(const FastenerSize& size, FastenerHome from);
    // Add or Save: a refusal lands in `problem` and keeps the editor as it was.
    void save();
    void remove(const std::string& name, FastenerHome from);

    // "NEW SIZE" or "EDIT " and the stored name in capitals.
    std::string editorTitle() const;
    std::string saveTitle() const { return editing ? "Save" : "Add"; }
    bool isLoaded(FastenerHome rowHome, const std::string& name) const;
};

// The sheet's view for `document`; "Done" and Escape call `dismiss`.
ui::View fastenerSizesSheetView(std::shared_ptr<Document> document, std::function<void()> dismiss);
// `owner` presenting the sheet as its window's sheet while the document's
// showingFastenerSizes is true; closing the sheet clears it.
ui::View withFastenerSizesSheet(ui::View owner, std::shared_ptr<Document> document);

}  // namespace morvo
