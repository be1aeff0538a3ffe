#include "ui/viewport/FeatureCard.h"

#include "model/document/Document.h"
#include "platform/text/NumberText.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/TextStyles.h"
#include "ui/look/MorvoInk.h"

namespace morvo {

namespace {

using Kind = Feature::Kind;

constexpr double kWidth = 226, kPadding = 10, kTextWidth = kWidth - 2 * kPadding;

std::string pickedCount(std::size_t count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s") + " picked on the model";
}

// The first table holding a message for the feature wins: a refusal to build
// says more than a warning about the result.
std::optional<std::string> firstMessage(const Document& document, int id) {
    const std::map<int, std::string>* tables[] = {
        &document.messages.unbuiltFeatures.get(), &document.machining.camWarnings.get(),
        &document.machining.toolpathErrors.get(), &document.messages.featureWarnings.get()};
    for (const auto* table : tables) {
        if (auto found = table->find(id); found != table->end()) return found->second;
    }
    return std::nullopt;
}

}  // namespace

FeatureCard::Parts FeatureCard::Parts::make(const Feature& feature, const Document& document, bool active) {
    Parts parts;
    const std::optional<std::string> sketchLabel =
        feature.sketchId ? document.sketchPlaneLabel(*feature.sketchId) : std::nullopt;
    parts.title = feature.displayName(sketchLabel);

    if (feature.kind != Kind::sketch && sketchLabel) {
        parts.on = sketchLabel;
    } else if (!feature.edgeNames.empty()) {
        parts.on = pickedCount(feature.edgeNames.size(), "edge");
    } else if (!feature.faceNames.empty()) {
        parts.on = pickedCount(feature.faceNames.size(), "face");
    }

    if (feature.op == MKBooleanOp::join) parts.operation = "joined to the body";
    if (feature.op == MKBooleanOp::cut) parts.operation = "cut from the body";

    if (feature.suppressed) {
        parts.state = "suppressed — the build skips it";
    } else if (!active) {
        parts.state = "after the history marker — not in the model you see";
    }

    const auto& seconds = document.rebuildState.lastStepSeconds.get();
    if (auto found = seconds.find(feature.id); found != seconds.end() && found->second >= 0.0005) {
        const double x = found->second;
        parts.timing = x < 1 ? cformat("%.0f ms", x * 1000) : cformat("%.2f s", x);
    }

    parts.warning = firstMessage(document, feature.id);
    parts.hint = clickHint(feature);
    return parts;
}

std::string FeatureCard::clickHint(const Feature& feature) {
    switch (feature.kind) {
        case Kind::sketch:
            return "Click opens the sketch.";
        case Kind::shell:
            return "Click arms the wall thickness.";
        case Kind::pattern:
            return "Click opens the pattern's sheet.";
        case Kind::lattice:
            return "Click opens the lattice's sheet.";
        case Kind::mirrorBody:
            return "Click opens the mirror's sheet.";
        case Kind::splitBody:
            return "Click opens the split's sheet.";
        case Kind::gear:
            return "Click opens the gear's sheet.";
        case Kind::moveBody:
            return "Click arms the move — drag the body on the grid, or type X, Y and Z.";
        case Kind::camSetup:
        case Kind::camContour:
        case Kind::camPocket:
        case Kind::camDrill:
        case Kind::camFace:
        case Kind::camEngrave:
        case Kind::camManual:
        case Kind::camSurface:
            return "Click picks this operation out on the model; double-click selects it.";
        default:
            return "Click arms its number on the model, where it can be dragged or typed.";
    }
}

std::vector<std::string> FeatureCard::lines(const Feature& feature, const Document& document, bool active) {
    const Parts parts = Parts::make(feature, document, active);
    std::vector<std::string> out{parts.title};
    const std::pair<const char*, const std::optional<std::string>*> labelled[] = {
        {"On", &parts.on},
        {"Does", &parts.operation},
        {"State", &parts.state},
        {"Built", &parts.timing},
        {"Warning", &parts.warning}};
    for (const auto& [label, text] : labelled) {
        if (*text) out.push_back(std::string(label) + ": " + **text);
    }
    out.push_back(parts.hint);
    return out;
}

ui::View FeatureCard::view() const {
    using namespace ui;
    const Parts parts = document ? Parts::make(feature, *document, active) : Parts{};
    return Component([parts](BuildContext& bc) -> View {
        const MorvoTheme::Appearance appearance = MorvoTheme::appearance(bc.env());
        auto ink = [appearance](MorvoInk::Role role) { return MorvoInk{role}.resolve(appearance); };
        auto wrapped = [](const std::string& text, double width, Color colour) {
            WrapOptions options;
            options.font = MorvoTheme::font(10);
            options.width = width;
            options.color = colour;
            return WrappedText(text, options).fixedSize(false, true);
        };

        std::vector<View> column{Text(parts.title).font(12, gfx::FontWeight::semibold, "JetBrains Mono")};
        const std::pair<const char*, const std::optional<std::string>*> rows[] = {
            {"On", &parts.on}, {"Does", &parts.operation}, {"State", &parts.state}, {"Built", &parts.timing}};
        for (const auto& [label, text] : rows) {
            if (!*text) continue;
            column.push_back(BaselineHStack(
                {Text(label).font(9, gfx::FontWeight::medium).foreground(ink(MorvoInk::Role::tertiary))
                     .frame(32, std::nullopt, Alignment::leading()),
                 wrapped(**text, kTextWidth - 32 - 6, ink(MorvoInk::Role::secondary))},
                6));
        }
        if (parts.warning) {
            const Color warning = ink(MorvoInk::Role::warning);
            column.push_back(BaselineHStack(
                {Symbol("exclamationmark.triangle.fill", warning).font(9), wrapped(*parts.warning, kTextWidth - 14, warning)},
                5));
        }
        // The divider: a hairline across the card at half strength.
        column.push_back(ColorFill(ink(MorvoInk::Role::tertiary)).frame(std::nullopt, 1).opacity(0.5));
        column.push_back(wrapped(parts.hint, kTextWidth, ink(MorvoInk::Role::tertiary)));
        return VStack(std::move(column), 5, HAlign::leading)
            .padding(kPadding)
            .frame(kWidth, std::nullopt, Alignment::leading());
    });
}

}  // namespace morvo
