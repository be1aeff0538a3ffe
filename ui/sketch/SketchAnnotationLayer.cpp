#include "ui/sketch/SketchAnnotationLayer.h"

#include "model/document/DimensionText.h"
#include "model/document/Document.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Menu.h"
#include "ui/look/MorvoTheme.h"

#include <optional>

namespace morvo {

namespace {

using ui::View;

// The thin material of the platform's labels, drawn as a flat translucent fill.
gfx::Color thinMaterial(ui::ColorScheme scheme) {
    return scheme == ui::ColorScheme::dark ? gfx::Color{40, 40, 44, 0.72} : gfx::Color{250, 250, 252, 0.72};
}

gfx::Color withOpacity(gfx::Color colour, double opacity) {
    colour.alpha *= opacity;
    return colour;
}

// Removes every occurrence of `what`.
std::string without(std::string text, const std::string& what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
    return text;
}

// Centred on `at`: a point-sized frame at the origin holds it centred.
View centredOn(View control, gfx::Point at) { return control.fixedSize().frame(0, 0).offset(at.x, at.y); }

const ui::Alignment kTopLeading{ui::HAlign::leading, ui::VAlign::top};

View labelBox(View content, double radius, gfx::Color border, ui::ColorScheme scheme) {
    return content.background(ui::ZStack({ui::Fill(ui::shapes::roundedRect(radius, true), thinMaterial(scheme)),
                                          ui::StrokeBorder(ui::shapes::roundedRect(radius, true), border, 1)}));
}

}  // namespace

std::vector<SketchAnnotationLayer::Placed> SketchAnnotationLayer::placedAnnotations() const {
    std::vector<Placed> placed;
    if (!document || document->mode() != Document::Mode::sketching) return placed;
    const auto size = document->view.viewportPointSize.get();
    if (!(size.width > 1 && size.height > 1)) return placed;
    SketchController& controller = document->controller();
    const auto sketch = controller.sketch.get();
    if (!sketch) return placed;
    const auto unit = lengthTextUnitNamed(controller.lengthUnit.get()).value_or(LengthTextUnit::millimetres);
    const std::array<float, 16>& m = document->view.viewProjection.get();  // column-major
    for (SketchAnnotation& annotation : annotations(*sketch, unit)) {
        const float v[4] = {static_cast<float>(annotation.anchor.x), static_cast<float>(annotation.anchor.y),
                            static_cast<float>(annotation.anchor.z), 1.0f};
        float clip[4] = {0, 0, 0, 0};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) clip[row] += m[column * 4 + row] * v[column];
        // Behind the eye, or on its plane.
        if (!(clip[3] > 1e-6f)) continue;
        const double nx = static_cast<double>(clip[0]) / clip[3], ny = static_cast<double>(clip[1]) / clip[3];
        const gfx::Point at{size.width * (nx + 1) / 2, size.height * (1 - ny) / 2};
        // A label just off the edge may still show part of itself.
        if (!(at.x > -60 && at.x < size.width + 60 && at.y > -40 && at.y < size.height + 40)) continue;
        placed.push_back({std::move(annotation), at});
    }
    return placed;
}

std::string SketchAnnotationLayer::editTextFor(const SketchAnnotation& annotation) {
    const auto* dimension = std::get_if<SketchAnnotation::Dimension>(&annotation.kind);
    if (!dimension) return {};
    return without(without(dimension->text, "R"), "\u00B0");
}

bool SketchAnnotationLayer::commitEdit(std::int64_t constraintId, const std::string& text) const {
    return document && setDimensionText(*document, constraintId, text);
}

void SketchAnnotationLayer::removeConstraint(std::int64_t constraintId) const {
    if (!document) return;
    SketchController& controller = document->controller();
    const auto sketch = controller.sketch.get();
    if (!sketch) return;
    if (controller.willMutate) controller.willMutate();
    sketch->removeConstraint(constraintId);
    sketch->solve();
    document->rebuild(document->rebuildState.rebuildsSynchronously.get());
}

View DimensionLabel(const SketchAnnotation& annotation) {
    const auto* dimension = std::get_if<SketchAnnotation::Dimension>(&annotation.kind);
    const std::string text = dimension ? dimension->text : std::string();
    const bool failed = annotation.isFailed;
    return ui::Component([text, failed](ui::BuildContext& bc) {
        const auto scheme = bc.env().get(ui::colorSchemeKey);
        const gfx::Color border =
            failed ? ui::systemInks(scheme).red : withOpacity(MorvoTheme::accent(bc.env()).base, 0.5);
        return labelBox(
                   ui::Text(text).font(10, gfx::FontWeight::medium, "JetBrains Mono").padding(gfx::Insets{2, 5, 2, 5}),
                   4, border, scheme)
            .fixedSize();
    });
}

View ConstraintBadge(const SketchAnnotation& annotation) {
    const std::string symbol = annotation.symbolName();
    const bool failed = annotation.isFailed;
    return ui::Component([symbol, failed](ui::BuildContext& bc) {
        const auto scheme = bc.env().get(ui::colorSchemeKey);
        const auto& inks = ui::systemInks(scheme);
        const gfx::Color ink = failed ? inks.red : inks.secondary;
        const gfx::Color border = failed ? inks.red : withOpacity(inks.secondary, 0.35);
        return labelBox(ui::Symbol(symbol, ink).font(8, gfx::FontWeight::semibold).frame(15, 15), 3, border, scheme)
            .accessibilityValue(failed ? "failed" : "");
    });
}

View SketchAnnotationLayer::body() const {
    const SketchAnnotationLayer layer = *this;
    return ui::Component([layer](ui::BuildContext& bc) -> View {
        auto editing = bc.state<std::optional<SketchAnnotation>>("editing", std::nullopt);
        auto editText = bc.state<std::string>("editText", std::string());
        auto editFocused = bc.state<bool>("editFocused", false);
        Document* document = layer.document.get();
        if (!document) return ui::EmptyView();
        bc.observeWith(&document->mode(),
                       [document](std::function<void()> tell) { return document->observeMode(std::move(tell)); });
        bc.observeProperty(document->view.viewProjection);
        bc.observeProperty(document->view.viewportPointSize);
        SketchController& controller = document->controller();
        bc.observeProperty(controller.sketch);
        bc.observeProperty(controller.lengthUnit);
        if (const auto sketch = controller.sketch.get()) {
            bc.observeProperty(sketch->constraints);
            bc.observeProperty(sketch->points);
            bc.observeProperty(sketch->failedConstraintIds);
            bc.observeProperty(sketch->plane);
        }

        std::vector<View> controls;
        for (const Placed& placed : layer.placedAnnotations()) {
            const SketchAnnotation& annotation = placed.annotation;
            const std::string key = "annotation" + std::to_string(annotation.id);
            View control = ui::EmptyView();
            if (editing.get() && editing.get()->id == annotation.id) {
                ui::TextFieldOptions options;
                options.focused = editFocused.binding();
                options.alignment = ui::HAlign::center;
                options.onSubmit = [layer, editing, editText, editFocused] {
                    const auto edited = editing.get();
                    if (!edited) return;
                    if (!layer.commitEdit(edited->id, editText.get())) ui::beep();
                    editing.set(std::nullopt);
                    editFocused.set(false);
                };
                options.onCancel = [editing, editFocused] {
                    editing.set(std::nullopt);
                    editFocused.set(false);
                };
                const auto scheme = bc.env().get(ui::colorSchemeKey);
                control = labelBox(ui::TextField(editText.binding(), options)
                                       .font(10, gfx::FontWeight::semibold, "JetBrains Mono")
                                       .frame(48, std::nullopt)
                                       .padding(gfx::Insets{2, 4, 2, 4}),
                                   4, MorvoTheme::accent(bc.env()).base, scheme)
                              .onAppear([editFocused] { editFocused.set(true); })
                              .testId("dimensionEdit");
            } else if (std::holds_alternative<SketchAnnotation::Dimension>(annotation.kind)) {
                control = ui::Button(
                              [editing, editText, annotation] {
                                  editText.set(editTextFor(annotation));
                                  editing.set(annotation);
                              },
                              DimensionLabel(annotation))
                              .help("Click to change this dimension")
                              .testId(key);
            } else {
                const std::int64_t id = annotation.id;
                control = ui::Button([layer, id] { layer.removeConstraint(id); }, ConstraintBadge(annotation))
                              .help("Click to remove this constraint")
                              .testId(key);
            }
            controls.push_back(centredOn(control, placed.point).id(key));
        }
        const bool sketching = document->mode() == Document::Mode::sketching;
        return ui::ZStack(std::move(controls), kTopLeading)
            .frame(View::Flex{std::nullopt, std::nullopt, gfx::infinity, std::nullopt, std::nullopt, gfx::infinity,
                              kTopLeading})
            .allowsHitTesting(sketching);
    });
}

}  // namespace morvo
