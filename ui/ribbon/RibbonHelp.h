#pragma once
// The help behind every ribbon control, keyed by the control's title: a
// one-line tooltip of what it does (with its key, or what it acts on), and a
// fuller text that adds what it needs first and what happens next. A title
// the glossary does not know is its own help, so a new control never shows
// an empty tip. Safe from any thread.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace morvo {

struct RibbonHelp {
    struct Entry {
        std::string does;  // follows the title and an em dash
        std::optional<std::string> extra;  // the control's key, or what it acts on
    };
    struct Flow {
        std::optional<std::string> needs;
        std::optional<std::string> then;
    };

    // Built once, on first use, from one literal list each; never changed
    // afterwards. Key glyphs stay as written (⇧, ⌥); the texts below show
    // them through the platform's key names.
    static const std::unordered_map<std::string, Entry>& glossary();
    static const std::unordered_map<std::string, Flow>& details();
    // The titles of each table in the order of its list.
    static const std::vector<std::string>& glossaryTitles();
    static const std::vector<std::string>& detailTitles();

    // "Title — does · extra"; the title itself when it has no entry.
    static std::string tooltip(std::string_view title);
    // The tooltip, then "\nNeeds: ….", then "\nThen: …." where the details hold them.
    static std::string fullText(std::string_view title);
};

}  // namespace morvo
