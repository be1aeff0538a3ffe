#include "ui/window/TitleBarText.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "platform/text/NumberText.h"
#include "platform/ui/core/KeyNames.h"

namespace morvo {

namespace {
// Month names are fixed English: dates shown never depend on the locale.
std::string abbreviatedDate(double when) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = std::time_t(std::floor(when));
    std::tm tm{};
    localtime_r(&t, &tm);
    return cformat("%s %d, %d", months[tm.tm_mon], tm.tm_mday, tm.tm_year + 1900);
}
}  // namespace

std::string savedText(std::optional<double> lastSavedAt, double now) {
    if (!lastSavedAt) return "Not saved yet";
    double age = now - *lastSavedAt;
    if (age < 90) return "Saved just now";
    if (age < 3600) return cformat("Saved %d min ago", int(age / 60));
    if (age < 86400) return cformat("Saved %d hr ago", int(age / 3600));
    return "Saved " + abbreviatedDate(*lastSavedAt);
}

std::string readoutText(const TitleBarDocument& doc, double now) {
    return doc.hasUnsavedChanges() ? "Edited" : savedText(doc.lastSavedAt(), now);
}

std::string readoutTooltip(const TitleBarDocument& doc) {
    auto file = doc.filePath();
    return file ? *file : "This document has never been saved";
}

std::string chipTooltip(const TitleBarDocument& doc) {
    auto file = doc.filePath();
    return file ? "Click to rename — " + *file : "Click to name this document";
}

bool isOlderFlatFile(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".morvo";
}

ChipName chipName(const TitleBarDocument& doc, bool naming) {
    if (naming) return {ChipName::Kind::field, {}, false};
    auto file = doc.filePath();
    if (!file && !doc.draftName())
        if (auto proposed = doc.proposedName()) return {ChipName::Kind::proposed, *proposed, false};
    return {ChipName::Kind::display, doc.displayName(), file && isOlderFlatFile(*file)};
}

std::string paletteKeyCap() { return ui::platformKeyText("⌘K"); }
std::string paletteTooltip() { return ui::platformKeyText("Command palette (⌘K)"); }
std::string historyTooltip(bool showsHistory) { return showsHistory ? "Hide history" : "History"; }
std::string appearanceSwitchSymbol(MorvoTheme::Appearance a) {
    return a == MorvoTheme::Appearance::dark ? "sun.max" : "moon";
}
std::string appearanceSwitchTooltip(MorvoTheme::Appearance a) {
    return a == MorvoTheme::Appearance::dark ? "Switch to light" : "Switch to dark";
}

TitleBarButtons buttonEnablement(const TitleBarDocument& doc) {
    return {doc.hasUnsavedChanges(), doc.canUndo(), doc.canRedo()};
}

void beginRenaming(const TitleBarDocument& doc, RenameState& s) {
    // A proposed name is not put into the field: the placeholder shows instead.
    s.typedName = doc.filePath() ? doc.displayName() : doc.draftName().value_or("");
    s.naming = true;
    s.nameFocused = true;
}

namespace {
std::string trimmed(const std::string& s) {
    auto space = [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    size_t a = 0, b = s.size();
    // Also the no-break space and the line and paragraph separators.
    auto wideSpaceAt = [&](size_t i, size_t& len) {
        static const std::string wide[] = {"\u00a0", "\u2028", "\u2029", "\u3000",
                                           "\u2009", "\u200a", "\u2002", "\u2003"};
        for (const auto& w : wide)
            if (s.compare(i, w.size(), w) == 0) {
                len = w.size();
                return true;
            }
        return false;
    };
    for (;;) {
        size_t len = 0;
        if (a < b && space(static_cast<unsigned char>(s[a])))
            ++a;
        else if (a < b && wideSpaceAt(a, len) && a + len <= b)
            a += len;
        else
            break;
    }
    for (;;) {
        bool cut = false;
        if (b > a && space(static_cast<unsigned char>(s[b - 1]))) {
            --b;
            cut = true;
        } else {
            for (size_t len : {2u, 3u}) {
                size_t l = 0;
                if (b >= a + len && wideSpaceAt(b - len, l) && l == len) {
                    b -= len;
                    cut = true;
                    break;
                }
            }
        }
        if (!cut) break;
    }
    return s.substr(a, b - a);
}
}  // namespace

void commitRenaming(TitleBarDocument& doc, RenameState& s, const RenameHandler& onRename) {
    std::string name = trimmed(s.typedName);
    if (name.empty() && !doc.filePath()) {
        doc.clearDraftName();
        s.naming = false;
        return;
    }
    std::optional<std::string> refusal =
        onRename ? onRename(name) : std::optional<std::string>("This build cannot rename documents yet.");
    if (refusal) {
        doc.setNoteMessage(*refusal);  // the field stays open with the typed text
        return;
    }
    s.naming = false;
}

void cancelRenaming(RenameState& s) { s.naming = false; }

}  // namespace morvo
