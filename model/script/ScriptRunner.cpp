#include "model/part/NotAvailable.h"
#include "model/script/ScriptRunner.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <pwd.h>
#include <unistd.h>

#include "kernel/MKShape.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/Files.h"
#include "platform/paths/Paths.h"
#include "platform/text/NumberText.h"

namespace morvo::ScriptRunner {

namespace fs = std::filesystem;

const Command* commandNamed(std::string_view word) {
    for (const Command& row : commands()) {
        if (word == row.name) return &row;
    }
    return nullptr;
}

Outcome run(std::string_view text, Document* document) {
    Outcome outcome;
    int number = 0;
    for (std::string_view raw : scriptLines(text)) {
        ++number;
        std::string_view line = trimmedLine(raw);
        if (line.empty() || line.front() == '#') continue;
        Words words = lineWords(line);
        if (words.empty()) continue;  // a line of separators that are not U+0020
        std::string word = std::move(words.front());
        words.erase(words.begin());
        const Command* row = commandNamed(word);
        auto stop = [&](std::string sentence) {
            outcome.failedLine = number;
            outcome.failure = std::move(sentence);
        };
        if (!row) {
            stop(word + " is not a command — help lists them");
            return outcome;
        }
        try {
            if (!row->handler) failNotBuilt(row->name);
            if (auto answer = row->handler(document, words)) outcome.answers.push_back(std::move(*answer));
        } catch (const Message& message) {
            stop(message.text);
            return outcome;
        } catch (const std::exception& error) {
            stop(error.what());
            return outcome;
        }
    }
    return outcome;
}

std::string failureText(int line, std::string_view sentence) {
    return "line " + std::to_string(line) + ": " + std::string(sentence);
}

std::string helpText() {
    std::string text;
    for (const Command& row : commands()) {
        if (!text.empty()) text += '\n';
        text += row.usage;
    }
    return text;
}

std::string outcomeReport(const Outcome& outcome) {
    std::string report;
    for (const std::string& answer : outcome.answers) report += answer + '\n';
    if (outcome.failure)
        report += "SCRIPT FAILED: " + failureText(outcome.failedLine, *outcome.failure) + '\n';
    else
        report += "SCRIPT OK\n";
    return report;
}

std::string cannotReadLine(const std::string& path) {
    return "SCRIPT FAILED: cannot read " + path +
           " — a sandboxed app reads its own container; pipe the file in with -Script - instead";
}

std::optional<std::string> readScript(const std::string& path, std::FILE* input) {
    if (path == "-") {
        std::string bytes;
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, input)) > 0) bytes.append(buffer, n);
        return decodeUtf8Lossy(bytes);
    }
    std::error_code error;
    if (fs::is_directory(path, error)) return std::nullopt;
    try {
        std::string bytes = readFile(path);
        if (!isValidUtf8(bytes)) return std::nullopt;
        return bytes;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

namespace {

[[noreturn]] void finish(const std::string& text, int status) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    // Library teardown at exit must never change the status reported.
    std::_Exit(status);
}

}  // namespace

void runFile(const std::string& path, Document* document) {
    auto text = readScript(path);
    if (!text) finish(cannotReadLine(path) + '\n', 1);
    Outcome outcome = run(*text, document);
    finish(outcomeReport(outcome), outcomeStatus(outcome));
}

// ---- word readers

std::vector<double> numbers(const Words& words, std::size_t count, std::string_view command) {
    if (words.size() < count)
        throw Message{std::string(command) + " needs " + std::to_string(count) + " numbers, got " +
                      std::to_string(words.size())};
    std::vector<double> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto value = readNumber(words[i]);
        if (!value) throw Message{std::string(command) + ": " + words[i] + " is not a number"};
        values.push_back(*value);
    }
    return values;
}

double optionalNumber(const Words& words, std::size_t index, double fallback) {
    if (index >= words.size()) return fallback;
    auto value = readNumber(words[index]);
    if (!value) throw Message{words[index] + " is not a number"};
    return *value;
}

double finite(double value, const Words& words, std::size_t index) {
    if (!std::isfinite(value)) throw Message{words[index] + " is not a number"};
    return value;
}

double requiredNumber(const Words& words, std::size_t index, std::string_view missing) {
    if (index >= words.size()) throw Message{std::string(missing)};
    auto value = readNumber(words[index]);
    if (!value) throw Message{words[index] + " is not a number"};
    return *value;
}

// ---- paths

namespace {

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

}  // namespace

fs::path scriptPath(const Words& words, std::string_view command) { return scriptPath(words, command, userDefaults()); }

fs::path scriptPath(const Words& words, std::string_view command, const UserDefaults& defaults) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    std::size_t start = text.find_first_not_of('"');
    if (start == std::string::npos) throw Message{std::string(command) + " needs a path"};
    text = text.substr(start, text.find_last_not_of('"') + 1 - start);
    if (text.find('/') == std::string::npos) {
        if (auto folder = outputFolder(defaults)) return *folder / text;
    }
    if (text == "~") return homeFolder();
    if (text.starts_with("~/")) return homeFolder() / text.substr(2);
    fs::path path(text);
    return path.is_absolute() ? path : fs::current_path() / path;
}

// ---- the script output folder

std::optional<fs::path> outputFolder() { return outputFolder(userDefaults()); }

std::optional<fs::path> outputFolder(const UserDefaults& defaults) {
    auto stored = defaults.get<std::string>(kOutputFolderKey);
    if (!stored || stored->empty()) return std::nullopt;
    fs::path folder(*stored);
    std::error_code error;
    if (!folder.is_absolute() || !fs::is_directory(folder, error)) return std::nullopt;
    return folder;
}

namespace {
FolderPanel installedPanel = nullptr;
}

void setFolderPanel(FolderPanel panel) { installedPanel = panel; }

bool chooseOutputFolder() { return chooseOutputFolder(userDefaults(), installedPanel); }

bool chooseOutputFolder(UserDefaults& defaults, FolderPanel panel) {
    if (!panel) return false;
    FolderPanelRequest request{
        "Use This Folder",
        "Scripts run with Morvo.Co -Script save and export here when given a plain file name.",
        outputFolder(defaults),
    };
    auto chosen = panel(request);
    if (!chosen) return true;
    std::error_code error;
    fs::path folder = fs::absolute(*chosen, error);
    if (error || !fs::is_directory(folder, error)) return true;
    try {
        defaults.set(kOutputFolderKey, folder.string());
    } catch (const std::exception&) {
        // A choice that cannot be stored leaves the setting as it was.
    }
    return true;
}

UserDefaults& userDefaults() { return standardUserDefaults(); }

// ---- shared pieces

const fs::path& draftsFolder() {
    static const fs::path folder = [] {
        fs::path drafts = dataFolder() / "Morvo" / "Drafts";
        std::error_code error;
        fs::create_directories(drafts, error);
        return drafts;
    }();
    return folder;
}

std::string notBuiltSentence(std::string_view command) { return notAvailableColon(command); }

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

void failNotBuilt(std::string_view command) { throw Message{notBuiltSentence(command)}; }

Document& needDocument(Document* document, std::string_view command) {
    if (!document) failNotBuilt(command);
    return *document;
}

}  // namespace morvo::ScriptRunner
