#pragma once
// Help ▸ Report a Problem: a folder a user can send along with an account of
// what went wrong — the document as it was, a plain-text description of its
// state, a fixed README and a copy of the viewport's event trace. Nothing in
// the program reads such a folder back.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace morvo {

class Document;

// What the folder holds besides the README, in the order they are written.
inline constexpr const char* kProblemReportDocumentName = "document.morvo";
inline constexpr const char* kProblemReportTextName = "report.txt";
inline constexpr const char* kProblemReportReadmeName = "README.txt";
inline constexpr const char* kProblemReportEventsName = "events.log";
// The viewport's event trace, in the user's private temporary folder.
inline constexpr const char* kEventTraceName = "morvo-events.log";

// The README of every report folder; no line feed after its last line.
const std::string& problemReportReadme();

// The text of report.txt for the document as it is now, dated `date`.
std::string problemReportText(const Document& document, std::chrono::system_clock::time_point date);

// Writes the folder (made with its parents): document.morvo, report.txt and
// README.txt atomically, then events.log when an event trace exists. Answers
// "Report written to <folder name>", or "Could not write the report: <why>"
// at the first failure, leaving what was written before it.
std::string writeProblemReport(const std::filesystem::path& folder, const Document& document);

// The menu action: asks for a new folder's place and name through the file
// panel, writes the report there and shows the folder in the file manager
// whether or not the write succeeded. Answers the toast's line; none when
// the panel was cancelled, and the panel's not-available sentence when the
// build has no file panel, writing nothing in both cases.
std::optional<std::string> chooseProblemReportFolder(Document& document);
// The same at a given moment (for the proposed name), revealing through `reveal`.
std::optional<std::string> chooseProblemReportFolder(Document& document, std::chrono::system_clock::time_point now,
                                                     const std::function<void(const std::filesystem::path&)>& reveal);

// The panel's texts.
inline constexpr const char* kProblemReportPanelTitle = "Report a Problem";
inline constexpr const char* kProblemReportPanelPrompt = "Write Report";
inline constexpr const char* kProblemReportPanelMessage =
    "A folder with the document, a description of its state, and the event log. Send it with what you saw.";
// "Morvo Report 2025-01-31 09.15", in local time.
std::string proposedProblemReportName(std::chrono::system_clock::time_point now);
const std::string& chooseFolderNotAvailable();

}  // namespace morvo
