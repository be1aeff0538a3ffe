#include "ui/shell/ProgramEntry.h"

#include <algorithm>
#include <array>
#include <utility>

namespace morvo::entry {

namespace {

constexpr std::array<std::string_view, 9> kHeadlessSwitches{
    "-SketchProof", "-CAMProof", "-Doughnut", "-SketchScene",   "-Snapshot",
    "-AutoProof",   "-UIProof",  "-Script",   "-AssemblyProof",
};

constexpr std::array<std::pair<std::string_view, Mode>, 9> kPlainModes{{
    {"-SketchProof", Mode::sketchProof},
    {"-CAMProof", Mode::camProof},
    {"-AssemblyProof", Mode::assemblyProof},
    {"-Doughnut", Mode::doughnut},
    {"-SketchScene", Mode::sketchScene},
    {"-Snapshot", Mode::snapshot},
    {"-AutoProof", Mode::autoProof},
    {"-UIProof", Mode::uiProof},
    {"-MoveProfile", Mode::moveProfile},
}};

// The index of the first argument after the executable equal to `word`.
std::size_t firstIndex(const std::vector<std::string>& arguments, std::string_view word) {
    for (std::size_t i = 1; i < arguments.size(); ++i)
        if (arguments[i] == word) return i;
    return arguments.size();
}

bool present(const std::vector<std::string>& arguments, std::string_view word) {
    return firstIndex(arguments, word) < arguments.size();
}

}  // namespace

bool redirectsStores(const std::vector<std::string>& arguments) {
    return std::any_of(kHeadlessSwitches.begin(), kHeadlessSwitches.end(),
                       [&](std::string_view word) { return present(arguments, word); });
}

Choice chooseMode(const std::vector<std::string>& arguments) {
    for (const auto& [word, mode] : kPlainModes)
        if (present(arguments, word)) return {mode, {}, false};
    // Only the first "-Script" counts, and only with an argument after it,
    // which is the path even when it begins with "-".
    if (std::size_t at = firstIndex(arguments, "-Script"); at + 1 < arguments.size())
        return {Mode::script, arguments[at + 1], true};
    if (std::size_t at = firstIndex(arguments, "-DumpRenders"); at < arguments.size()) {
        if (at + 1 < arguments.size() && !arguments[at + 1].starts_with("-"))
            return {Mode::dumpRenders, arguments[at + 1], true};
        return {Mode::dumpRenders, {}, false};
    }
    return {};
}

std::vector<std::filesystem::path> fileArguments(const std::vector<std::string>& arguments) {
    std::vector<std::filesystem::path> files;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word.empty() || word.starts_with("-")) continue;
        std::error_code error;
        const auto status = std::filesystem::status(word, error);
        if (!error && (std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status)))
            files.emplace_back(word);
    }
    return files;
}

}  // namespace morvo::entry
