// The custom sizes sheet's state and operations.

#include "ui/fasteners/FastenerSizesSheet.h"

#include <cctype>

#include "model/document/Document.h"
#include "model/fasteners/FastenerLibrary.h"

namespace morvo {

namespace {

// The library tells once when it had to move an unreadable file aside; the
// note line is where the user hears of it.
void passOnLibraryNotice(Document& document, FastenerLibrary& library) {
    if (std::optional<std::string> notice = library.takeNotice()) document.messages.noteMessage.set(*notice);
}

std::string capitals(std::string text) {
    // ASCII only: other letters are kept as typed.
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

const std::array<FastenerHome, 2>& allFastenerHomes() {
    static const std::array<FastenerHome, 2> homes{FastenerHome::document, FastenerHome::library};
    return homes;
}

std::string_view fastenerHomeRawValue(FastenerHome home) {
    return home == FastenerHome::document ? "document" : "library";
}

std::string_view fastenerHomeTitle(FastenerHome home) {
    return home == FastenerHome::document ? "This Document" : "Library";
}

std::string_view fastenerHomeNote(FastenerHome home) {
    return home == FastenerHome::document ? "saved in the file, travels with it"
                                          : "on this computer, in every document's hole menu";
}

FastenerSize FastenerSizesSheet::blankDraft() {
    FastenerSize size;
    size.thread = 3;
    size.clearanceNormal = 3.4;
    size.clearanceClose = 3.2;
    size.tapDrill = 2.5;
    size.pitch = 0.5;
    size.cboreDiameter = 6.5;
    size.cboreDepth = 3.4;
    size.cskDiameter = 6;
    return size;
}

void FastenerSizesSheet::startNew() {
    editing.reset();
    draft = blankDraft();
    problem.reset();
}

void FastenerSizesSheet::load(const FastenerSize& size, FastenerHome from) {
    editing = Editing{from, size.name};
    draft = size;
    home = from;
    problem.reset();
}

void FastenerSizesSheet::save() {
    std::optional<std::string> refusal;
    if (home == FastenerHome::library) {
        const std::shared_ptr<FastenerLibrary> library = document->fastenerLibrary.get();
        if (!library) return;
        refusal = editing ? library->replace(editing->name, draft) : library->add(draft);
        passOnLibraryNotice(*document, *library);
    } else {
        refusal = editing ? document->replaceFastenerSize(editing->name, draft) : document->addFastenerSize(draft);
    }
    problem = refusal;
    if (!refusal) startNew();
}

void FastenerSizesSheet::remove(const std::string& name, FastenerHome from) {
    if (from == FastenerHome::library) {
        if (const std::shared_ptr<FastenerLibrary> library = document->fastenerLibrary.get()) {
            library->remove(name);
            passOnLibraryNotice(*document, *library);
        }
        problem.reset();
    } else {
        problem = document->deleteFastenerSize(name);
    }
    if (!problem && editing && editing->name == name) startNew();
}

std::string FastenerSizesSheet::editorTitle() const {
    return editing ? "EDIT " + capitals(editing->name) : "NEW SIZE";
}

bool FastenerSizesSheet::isLoaded(FastenerHome rowHome, const std::string& name) const {
    return editing && editing->home == rowHome && editing->name == name;
}

}  // namespace morvo
