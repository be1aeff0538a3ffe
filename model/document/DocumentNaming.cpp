#include "model/document/DocumentNaming.h"

#include "model/document/CarriedModels.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/gfx/text/Graphemes.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace {

// The code point at `at` and its length in bytes; an invalid byte reads as
// itself, length 1.
std::pair<char32_t, size_t> codePoint(std::string_view text, size_t at) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (at + length > text.size()) return {lead, 1};
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {lead, 1};
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

// White space and line breaks as Unicode has them.
bool isSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string trimmed(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        auto [c, length] = codePoint(text, start);
        if (!isSpace(c)) break;
        start += length;
    }
    size_t end = start;
    for (size_t at = start; at < text.size();) {
        auto [c, length] = codePoint(text, at);
        at += length;
        if (!isSpace(c)) end = at;
    }
    return std::string(text.substr(start, end - start));
}

std::string counted(std::int64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

bool isArrayWithItems(const Json* member) { return member && member->is_array() && !member->empty(); }

std::int64_t arrayCount(const Json* member) { return member && member->is_array() ? std::int64_t(member->size()) : 0; }

class CarriedJsonContent : public NamingContent {
public:
    CarriedJsonContent(std::optional<SheetSet> sheetSet, std::optional<Json> board, std::optional<Json> plan)
        : sheetSet_(std::move(sheetSet)), board_(std::move(board)), plan_(std::move(plan)) {}

    std::vector<std::string> sheetTitles() const override {
        std::vector<std::string> titles;
        if (!sheetSet_) return titles;
        for (const auto& sheet : sheetSet_->sheets) {
            const auto title = sheet.titleFields.find("title");
            if (title != sheet.titleFields.end()) titles.push_back(title->second);
        }
        return titles;
    }

    std::optional<std::int64_t> boardComponents() const override {
        if (!board_) return std::nullopt;
        return arrayCount(jsonMember(*board_, "components"));
    }

    std::optional<Plan> plan() const override {
        if (!plan_) return std::nullopt;
        Plan facts;
        facts.electrical = planIsElectrical(*plan_);
        facts.rooms = arrayCount(jsonMember(*plan_, "rooms"));
        facts.circuits = arrayCount(jsonMember(*plan_, "circuitsStored"));
        facts.hasWall = planHasWall(*plan_);
        facts.hasFixture = isArrayWithItems(jsonMember(*plan_, "fixturesStored"));
        return facts;
    }

private:
    std::optional<SheetSet> sheetSet_;
    std::optional<Json> board_;
    std::optional<Json> plan_;
};

}  // namespace

std::unique_ptr<NamingContent> NamingContent::ofDocument(const Document& document) {
    return std::make_unique<CarriedJsonContent>(document.sheets.sheetSet.get(), document.board.get(),
                                                document.plan.get());
}

std::string tidyName(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (size_t at = 0; at < text.size();) {
        auto [c, length] = codePoint(text, at);
        if (isSpace(c) || c == '/' || c == ':') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.append(text.substr(at, length));
        }
        at += length;
    }
    if (!word.empty()) words.push_back(std::move(word));
    std::string name;
    for (size_t i = 0; i < words.size() && i < 4; ++i) name += (i ? " " : "") + words[i];
    if (name.empty()) return "Untitled";
    return firstGraphemes(name, 40);
}

std::optional<std::string> Document::proposedName() const {
    if (files.draftName.get()) {
        std::string name = trimmed(*files.draftName.get());
        if (!name.empty()) return name;
    }
    for (const auto& feature : part().features.get()) {
        if (feature.kind == Feature::Kind::text && feature.textString && !feature.textString->empty())
            return tidyName(*feature.textString);
    }
    for (const auto& title : NamingContent::ofDocument(*this)->sheetTitles())
        if (!title.empty()) return tidyName(title);
    return contentName();
}

std::optional<std::string> Document::contentName() const {
    auto content = NamingContent::ofDocument(*this);
    if (auto components = content->boardComponents()) {
        if (*components == 0) return std::nullopt;
        return "Board · " + counted(*components, "part");
    }
    if (auto plan = content->plan()) {
        if (plan->electrical) {
            if (plan->circuits > 0) return "Electrical plan · " + counted(plan->circuits, "circuit");
            if (plan->hasWall || plan->hasFixture) return std::string("Electrical plan");
            return std::nullopt;
        }
        if (plan->rooms > 0) return "Floor plan · " + counted(plan->rooms, "room");
        if (plan->hasWall) return std::string("Floor plan");
        return std::nullopt;
    }

    using Kind = Feature::Kind;
    const auto& features = part().features.get();
    auto activeWhere = [&](auto test) {
        for (const auto& feature : features)
            if (!feature.suppressed && test(feature.kind)) return true;
        return false;
    };
    if (!activeWhere([](Kind kind) { return kind != Kind::sketch; })) return std::nullopt;
    for (const auto& feature : features)
        if (feature.kind == Kind::gear) return cformat("Gear m%.3g x %d", feature.gearModule, feature.gearTeeth);

    std::int64_t holes = 0;
    std::vector<Kind> solids;
    for (const auto& feature : features) {
        if (feature.kind == Kind::hole) ++holes;
        if (!feature.suppressed &&
            (feature.kind == Kind::extrude || feature.kind == Kind::revolve || feature.kind == Kind::loft ||
             feature.kind == Kind::sweep || feature.kind == Kind::imported))
            solids.push_back(feature.kind);
    }
    auto withHoles = [&](const std::string& noun) {
        return holes == 0 ? noun : noun + " with " + counted(holes, "hole");
    };
    if (!solids.empty() && std::all_of(solids.begin(), solids.end(), [](Kind kind) { return kind == Kind::revolve; }))
        return std::string("Turned part");
    if (activeWhere([](Kind kind) { return kind == Kind::loft || kind == Kind::sweep; }))
        return std::string("Swept part");
    if (activeWhere([](Kind kind) { return kind == Kind::lattice; })) return withHoles("Panel");
    if (solids.size() == 1 && solids[0] == Kind::extrude) return withHoles("Plate");
    if (activeWhere([](Kind kind) { return kind == Kind::shell; })) return std::string("Box");
    if (activeWhere([](Kind kind) { return kind == Kind::imported; })) return std::string("Imported part");
    return withHoles("Part");
}

}  // namespace morvo
