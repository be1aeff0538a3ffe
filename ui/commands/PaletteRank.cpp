#include "ui/commands/CommandPalette.h"

#include <glib.h>

#include <algorithm>
#include <memory>

#include "platform/gfx/text/Graphemes.h"

namespace morvo {

namespace {

std::string glibText(gchar* made) {
    if (!made) return {};
    std::string text = made;
    g_free(made);
    return text;
}

}  // namespace

std::string paletteLowercase(std::string_view text) {
    std::string valid(text);
    if (!g_utf8_validate(valid.data(), static_cast<gssize>(valid.size()), nullptr))
        valid = glibText(g_utf8_make_valid(valid.data(), static_cast<gssize>(valid.size())));
    // Lower-casing can leave marks out of canonical order (and normal form
    // C composes them again), so normalising comes last.
    std::string lower = glibText(g_utf8_strdown(valid.data(), static_cast<gssize>(valid.size())));
    return glibText(g_utf8_normalize(lower.data(), static_cast<gssize>(lower.size()), G_NORMALIZE_NFC));
}

std::optional<int> paletteMatchScore(std::string_view query, std::string_view text) {
    if (query.empty()) return 0;
    const std::vector<std::string> wanted = splitGraphemes(paletteLowercase(query));
    const std::vector<std::string> letters = splitGraphemes(paletteLowercase(text));
    std::size_t i = 0;
    int sum = 0;
    long last = -10;
    for (std::size_t j = 0; j < letters.size() && i < wanted.size(); ++j) {
        if (letters[j] != wanted[i]) continue;
        int points = j == 0 || letters[j - 1] == " " ? 9 : 1;
        if (static_cast<long>(j) == last + 1) points += 4;
        sum += points;
        ++i;
        last = static_cast<long>(j);
    }
    if (i < wanted.size()) return std::nullopt;
    return sum;
}

std::vector<PaletteCommand> CommandPalette::rank(std::string_view query, const std::vector<PaletteCommand>& commands) {
    if (query.empty()) return commands;
    const std::string q = paletteLowercase(query);
    std::vector<std::pair<const PaletteCommand*, int>> scored;
    for (const PaletteCommand& command : commands) {
        std::optional<int> score = paletteMatchScore(query, command.searchText());
        if (!score) continue;
        const std::string keywords = paletteLowercase(command.keywords);
        std::size_t start = 0;
        while (start <= keywords.size()) {
            std::size_t end = keywords.find(' ', start);
            if (end == std::string::npos) end = keywords.size();
            if (end > start && keywords.compare(start, end - start, q) == 0) {
                *score += 1000;
                break;
            }
            start = end + 1;
        }
        scored.emplace_back(&command, *score);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<PaletteCommand> ranked;
    ranked.reserve(scored.size());
    for (const auto& [command, score] : scored) ranked.push_back(*command);
    return ranked;
}

}  // namespace morvo
