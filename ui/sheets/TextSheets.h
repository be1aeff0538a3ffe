#pragma once
// The two small text sheets: the general notes of the current drawing sheet,
// and the make block sheet that turns the selected plan lines and fixtures
// into a reusable symbol. Both keep their text to themselves until the user
// confirms; their rules for splitting and trimming are plain functions.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"
#include "ui/sheets/TextSheetsDocument.h"

namespace morvo {

inline constexpr const char* kGeneralNotesTitle = "GENERAL NOTES";
inline constexpr const char* kGeneralNotesCaption = "One note per line — they print numbered down the sheet.";
inline constexpr const char* kMakeBlockTitle = "MAKE BLOCK";
inline constexpr const char* kMakeBlockCaption =
    "The selected lines and fixtures become one symbol you can place again. Attributes are text slots each copy "
    "fills in — one name per line.";
inline constexpr const char* kMakeBlockNothingSelected = "Nothing selected to make a block of";
inline constexpr const char* kMakeBlockMade = "Block made — Block ▸ Insert places another";
inline constexpr const char* kDefaultBlockName = "BLOCK";

// The notes of a text: one per line, trimmed of blanks, tabs and other
// spaces at both ends; empty lines are dropped.
std::vector<std::string> generalNotesFromText(const std::string& text);
// The notes as one text, one per line.
std::string generalNotesText(const std::vector<std::string>& notes);
// Attribute names: the text cut at every kind of line break (a carriage
// return and line feed count as one), empty names dropped, nothing trimmed.
std::vector<std::string> blockAttributeNames(const std::string& text);

struct GeneralNotesSheet {
    std::shared_ptr<TextSheetsDocument> document;
    ui::Binding<bool> isPresented;

    ui::View view() const;
};

struct MakeBlockSheet {
    std::shared_ptr<TextSheetsDocument> document;
    ui::Binding<bool> isPresented;
    std::function<void(const std::string&)> showToast;

    ui::View view() const;
};

}  // namespace morvo
