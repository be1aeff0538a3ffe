// The main window's arithmetic: the overlay column's top row, the chrome
// edges and the fractions of the canvas they cover, and the closures handed
// to the typed-entry fields and the axis indicator.
#include <algorithm>
#include <array>
#include <cmath>

#include "model/sketch/SketchController.h"
#include "platform/text/LengthText.h"
#include "ui/units/LengthUnit.h"
#include "ui/viewport/AxisIndicator.h"
#include "ui/viewport/ViewportRenderer.h"
#include "ui/window/MainWindowContent.h"

namespace morvo {

bool usesModelViewport(const Document& document) {
    const Document::Mode m = document.mode();
    return m == Document::Mode::modeling || m == Document::Mode::sketching || m == Document::Mode::manufacture ||
           m == Document::Mode::printing;
}

double topRowWidth(double width, bool browserShown, MorvoTheme::Appearance appearance) {
    const double w = std::max(width, kChromeMinimumWidth);
    if (!browserShown) return w;
    // Room left beside the document tree: its card and margins in light, its column in dark.
    const double tree = appearance == MorvoTheme::Appearance::light ? 292 : 220;
    return std::max(w - tree, kChromeMinimumWidth);
}

bool publishChromeFraction(const Document& document, ViewportRenderer& renderer, double width, double height) {
    if (!(width > 1) || !(height > 1)) return false;
    const double leadingEdge = document.view.chromeLeadingEdge.get();
    const double topEdge = document.view.chromeTopEdge.get();
    const double bottomEdge = document.view.chromeBottomEdge.get();
    ViewportRenderer::ChromeFraction next;
    next.leading = static_cast<float>(std::max(leadingEdge, 0.0) / width);
    next.top = static_cast<float>(std::max(topEdge, 0.0) / height);
    next.bottom = static_cast<float>(std::max(height - bottomEdge, 0.0) / height);
    const ViewportRenderer::ChromeFraction& now = renderer.chromeFraction;
    if (now.leading == next.leading && now.top == next.top && now.bottom == next.bottom) return false;
    renderer.chromeFraction = next;
    if (renderer.redraw) renderer.redraw();
    return true;
}

namespace {

// Observers hear of an edge only when it really moved.
void writeEdge(ObservedProperty<double>& edge, double value) {
    if (edge.get() != value) edge.set(value);
}

}  // namespace

void ChromeEdges::rowLeadingEdgeMeasured(double x, bool browserShown, Document& document, ViewportRenderer& renderer,
                                         gfx::Size canvas) {
    if (x == rowLeadingEdge) return;
    rowLeadingEdge = x;
    writeEdge(document.view.chromeLeadingEdge, std::max(x, browserShown ? browserTrailingEdge : 0.0));
    publishChromeFraction(document, renderer, canvas.width, canvas.height);
}

void ChromeEdges::browserTrailingEdgeMeasured(double x, Document& document, ViewportRenderer& renderer,
                                              gfx::Size canvas) {
    if (x == browserTrailingEdge) return;
    browserTrailingEdge = x;
    writeEdge(document.view.chromeLeadingEdge, std::max(x, rowLeadingEdge));
    publishChromeFraction(document, renderer, canvas.width, canvas.height);
}

void ChromeEdges::browserShownChanged(bool shown, Document& document, ViewportRenderer& renderer,
                                      gfx::Size canvas) const {
    writeEdge(document.view.chromeLeadingEdge, shown ? std::max(rowLeadingEdge, browserTrailingEdge) : rowLeadingEdge);
    publishChromeFraction(document, renderer, canvas.width, canvas.height);
}

void ChromeEdges::ribbonBottomMeasured(double y, Document& document, ViewportRenderer& renderer, gfx::Size canvas) {
    writeEdge(document.view.chromeTopEdge, y);
    publishChromeFraction(document, renderer, canvas.width, canvas.height);
}

void ChromeEdges::statusBarTopMeasured(double y, Document& document, ViewportRenderer& renderer, gfx::Size canvas) {
    writeEdge(document.view.chromeBottomEdge, y);
    publishChromeFraction(document, renderer, canvas.width, canvas.height);
}

namespace {

LengthUnit documentUnit(const Document& document) {
    return LengthUnit::fromRawValue(document.lengthUnit.get()).value_or(LengthUnit::millimetres);
}

}  // namespace

bool commitSketchLiveInput(Document& document, const std::vector<std::string>& texts) {
    const LengthUnit unit = documentUnit(document);
    std::vector<double> values;
    for (const std::string& text : texts) {
        const auto value = parseLength(text, unit);
        if (!value) return false;
        values.push_back(*value);
    }
    if (document.controller().applyLiveInput(values))
        document.rebuild(document.rebuildState.rebuildsSynchronously.get());
    else
        document.updateOverlay();
    return true;
}

std::string stepParameterText(Document& document, bool up, const std::string& text, ui::Modifiers held) {
    const double step = held.alt ? 10 : held.shift ? 0.1 : 1;
    const LengthUnit unit = documentUnit(document);
    const auto& parameter = document.selection.activeParameter.get();
    const double current = parseLength(text, unit).value_or(parameter ? parameter->value : 0);
    const double next = current + (up ? step : -step);
    const bool angular = parameter && parameter->kind == EditableParameter::Kind::angular;
    std::string shown = angular ? trimmedNumberText(next) : LengthUnit::format(unit, next);
    document.applyTypedValue(shown);
    return shown;
}

void commitParameterField(Document& document, const std::vector<std::string>& texts) {
    if (!texts.empty()) document.applyTypedValue(texts.front());
}

void commitBodyMove(Document& document, const std::vector<std::string>& texts) {
    document.applyMoveBodyFields(texts);
}

void snapToAxis(ViewportRenderer& renderer, const std::string& letter) {
    if (auto view = AxisIndicator::viewForAxis(letter, renderer.camera.azimuth, renderer.camera.elevation))
        renderer.camera.showStandardView(*view);
    renderer.cameraDidChange();
}

void orbitByDrag(ViewportRenderer& renderer, gfx::Size delta) {
    renderer.camera.azimuth -= static_cast<float>(delta.width * 0.008);
    renderer.camera.elevation = std::clamp(renderer.camera.elevation + static_cast<float>(delta.height * 0.008),
                                           -kOrbitElevationLimit, kOrbitElevationLimit);
    renderer.cameraDidChange();
}

std::string bodyMoveFieldId(const Document& document) {
    const auto& move = document.tools.armedBodyMove.get();
    const int editing = move && move->editing ? *move->editing : 0;
    return "bodyMove-" + std::to_string(editing);
}

std::string planLineTypeOrDefault(const std::string& raw) {
    static const std::array<const char*, 5> known{"continuous", "dashed", "chain", "match", "breakLine"};
    for (const char* name : known)
        if (raw == name) return raw;
    return "continuous";
}

}  // namespace morvo
