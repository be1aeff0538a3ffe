#pragma once
// The script language: plain text, one command per line, that drives one
// document without a window through the same verbs the user interface uses.
// Everything here runs on the main thread; the runner keeps no state of its
// own beyond the constant command table.
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/document/EdgeSharpness.h"

namespace morvo {

class Document;
class MKShape;
class UserDefaults;
struct MKVec3;

namespace ScriptRunner {

using Words = std::vector<std::string>;

// The failure a handler raises: the sentence shown for the failed line,
// unchanged.
struct Message {
    std::string text;
};

// What one run gives back.
struct Outcome {
    std::vector<std::string> answers;  // in line order
    int failedLine = 0;                // 1-based; 0 when the run went to the end
    std::optional<std::string> failure;
};

// A handler reads its argument words, calls the document's verbs and either
// answers, answers nothing, or throws a Message. The document is absent
// when the run is given none; handlers then still check their words and
// refuse where they would need it.
using Handler = std::optional<std::string> (*)(Document* document, const Words& words);

struct Command {
    const char* name;   // compared exactly
    const char* usage;  // one line of help
    Handler handler;    // none for a family a script cannot run
};

inline constexpr std::size_t kCommandCount = 75;

// The ordered table: the lookup takes the first row whose name matches, and
// help lists the rows in this order.
const std::array<Command, kCommandCount>& commands();

// The first row named `word`, or none.
const Command* commandNamed(std::string_view word);

// Runs every line of `text` against the document.
Outcome run(std::string_view text, Document* document);

// Reads the script at `path` ("-" for standard input), runs it, prints the
// answers and the verdict to standard output and ends the process with exit
// status 0 or 1. Never returns.
[[noreturn]] void runFile(const std::string& path, Document* document);

// "line <n>: <sentence>".
std::string failureText(int line, std::string_view sentence);
// The usage lines of every row joined with line feeds, none after the last.
std::string helpText();

// What runFile prints for an outcome, line feeds included, and its status.
std::string outcomeReport(const Outcome& outcome);
inline int outcomeStatus(const Outcome& outcome) { return outcome.failure ? 1 : 0; }

// The script text at `path`, or none when it cannot be read as UTF-8.
// Standard input ("-") is read to its end with malformed sequences
// replaced by U+FFFD; `input` stands in for it in tests.
std::optional<std::string> readScript(const std::string& path, std::FILE* input = stdin);
// The line printed when a script cannot be read.
std::string cannotReadLine(const std::string& path);

// ---- text handling
// Cuts at LF, VT, FF, CR, U+0085, U+2028 and U+2029; each ends a line by itself.
std::vector<std::string_view> scriptLines(std::string_view text);
// Trims Unicode space separators (category Zs) and tabs from both ends.
std::string_view trimmedLine(std::string_view line);
// Splits at U+0020 only, dropping empty words.
Words lineWords(std::string_view line);
// Valid UTF-8 with every malformed sequence replaced by U+FFFD.
std::string decodeUtf8Lossy(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);

// ---- word readers (0-based indices into the argument words)
// The first `count` words as numbers.
std::vector<double> numbers(const Words& words, std::size_t count, std::string_view command);
// The number at `index`, or `fallback` when the list is shorter.
double optionalNumber(const Words& words, std::size_t index, double fallback);
// `value` itself; fails with "<word at index> is not a number" for infinity
// and not-a-number, which read as numbers but must never reach the kernel.
double finite(double value, const Words& words, std::size_t index);
// The number at `index`; fails with `missing` when the list is shorter.
double requiredNumber(const Words& words, std::size_t index, std::string_view missing);

// The file a command names: the words joined with spaces, double quotes
// stripped from both ends; a plain name goes into the script output folder
// when one is set; a leading "~" is the home folder; a relative path is taken
// from the current folder.
std::filesystem::path scriptPath(const Words& words, std::string_view command);
std::filesystem::path scriptPath(const Words& words, std::string_view command, const UserDefaults& defaults);

// ---- the script output folder
inline constexpr const char* kOutputFolderKey = "ScriptOutputFolderBookmark";
// The folder stored under the key when it still exists as a folder.
std::optional<std::filesystem::path> outputFolder();
std::optional<std::filesystem::path> outputFolder(const UserDefaults& defaults);

// The folder panel the "Script Output Folder…" menu item opens; filled by the
// toolkit. It gets the folder to open at (or none) and gives the folder the
// user confirmed, or none when cancelled.
struct FolderPanelRequest {
    std::string prompt;
    std::string message;
    std::optional<std::filesystem::path> startFolder;
};
using FolderPanel = std::optional<std::filesystem::path> (*)(const FolderPanelRequest& request);
void setFolderPanel(FolderPanel panel);
// The menu action: asks for a folder and stores the choice; cancelling
// changes nothing. Returns false when no folder panel is installed.
bool chooseOutputFolder();
bool chooseOutputFolder(UserDefaults& defaults, FolderPanel panel);

// The process's user defaults (the settings file; never redirected).
UserDefaults& userDefaults();

// ---- small pieces shared by the command families
// The lines joined with line feeds, none after the last.
std::string joinedLines(const std::vector<std::string>& lines);
// The outward unit normal of the face a name stands for (a name whose exact
// form is gone is tried again without its "~" suffix), or none.
using morvo::normalOfFaceNamed;
inline constexpr std::array<const char*, 4> edgeGroupWords{"top", "bottom", "vertical", "sharp"};
// "Morvo/Drafts" in the data folder, made once per process; it does not
// follow the headless redirection, so drafts a script keeps show on Home.
const std::filesystem::path& draftsFolder();

// ---- face and edge words (feature-editing commands)
// The persistent face names that face words stand for: a direction word
// (top bottom front back left right, any letter case) is the furthest flat
// face looking that way; any other word must be a face name as written.
// No words give no faces.
std::vector<std::string> facesFromWords(const Words& words, const Document& document, std::string_view command);
// True for a non-empty list of edge group words only (any letter case).
bool isEdgeGroupList(const Words& words);
// The named edges that lie in every group named, in id order.
std::vector<std::string> edgesInGroups(const Words& words, const Document& document, std::string_view command);
// The edge names that names or "#id" words stand for.
std::vector<std::string> edgesFromWords(const Words& words, const Document& document, std::string_view command);

// The sentence of a row whose work is not available: the not-available
// sentence after the command's name.
std::string notBuiltSentence(std::string_view command);
[[noreturn]] void failNotBuilt(std::string_view command);
// The document a row works on; without one the row's work is not available.
Document& needDocument(Document* document, std::string_view command);

}  // namespace ScriptRunner
}  // namespace morvo
