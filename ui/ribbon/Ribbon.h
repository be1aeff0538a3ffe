#pragma once
// The ribbon's three kinds of button. A strip supplies a title (also the
// glossary key of the tooltip), a symbol and what the control does:
// - a command button runs its action, then gives the keyboard back to the
//   viewport;
// - a sheet tool button arms one drawing-sheet tool, shows while it is armed,
//   and a second press puts the select tool back;
// - a sketch tool button arms one sketch tool and shows while it is armed.
// Each face is a ribbon label wearing the glossary help of its title, in the
// plain button style, so the ribbon's own look shows.
//
// A `Ribbon` made by a window holds what its groups share: the document, the
// toast, the appearance, the presentation flags of the panels its buttons
// open, the view state of its pop-ups and the stored settings its controls
// read and write. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kernel/solver/MKSolveRecords.h"
#include "model/sketch/SketchTool.h"
#include "platform/ui/layout/Geometry.h"
#include "platform/observe/ObservedProperty.h"
#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"
#include "ui/ribbon/RibbonFlags.h"

namespace morvo {

class Document;
class SheetController;
class UserDefaults;
struct StripGroup;
struct SheetTool;

namespace ui {
class Window;
}

struct Ribbon {
    using ShowToast = std::function<void(const std::string&)>;

    // Every view state starts at its default; the stored settings are read
    // from `defaults` (the standard user defaults when none is given) each
    // time they are asked for. The six edit requests of the document are
    // followed from now on, not for the values they hold already.
    Ribbon(std::shared_ptr<Document> document, ShowToast showToast,
           MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light, std::function<void()> onGoHome = nullptr,
           UserDefaults* defaults = nullptr);
    Ribbon(const Ribbon&) = delete;
    Ribbon& operator=(const Ribbon&) = delete;
    ~Ribbon();

    std::shared_ptr<Document> document;
    ShowToast showToast;
    MorvoTheme::Appearance appearance;
    std::function<void()> onGoHome;

    // ---- view state
    std::string drivingText;
    bool showingBoardLabel = false;
    std::string boardLabelDraft;
    // The dimension waiting for its value; the value pop-over is open while set.
    ObservedProperty<std::optional<MKConstraintKind>> dimensionKind;
    // The value offered for it, kept between uses.
    ObservedProperty<double> dimensionValue{10};

    // ---- presentation flags. Raising one whose panel is not installed toasts
    // the panel's refusal and lowers the flag, so no flag stays raised with
    // nothing on screen.
    bool isShowing(RibbonFlag flag) const;
    void setShowing(RibbonFlag flag, bool showing);
    ui::Binding<bool> flagBinding(RibbonFlag flag);
    // The pegboard generator's kind; `showingSkadis` reads true while one is set.
    const std::optional<SkadisKind>& showingSkadis() const { return skadis_.get(); }
    void setShowingSkadis(std::optional<SkadisKind> kind);
    // Told whenever any flag changes.
    Subscription observeFlags(std::function<void()> observer) { return flagsChanged_.observe(std::move(observer)); }

    // ---- stored settings, written back at once
    std::string planLineTypeRaw() const;
    void setPlanLineTypeRaw(const std::string& raw);
    double wallThickness() const;
    void setWallThickness(double millimetres);
    double exportDeflection() const;
    void setExportDeflection(double deflection);
    double cutKerf() const;
    void setCutKerf(double kerf);
    double exportClearance() const;
    void setExportClearance(double clearance);

    // ---- the strip
    // The groups of the strip the document shows now, each with a new id.
    // The drawing strip makes the document's sheet controller first.
    std::vector<StripGroup> stripGroups();
    // Sketching a part in the light appearance: the Finish Sketch button
    // follows the strip.
    bool showsFinishSketch() const;
    // The band: the strip through the command strip, the Finish Sketch
    // button where it shows, and the guide's target for every button.
    ui::View view();
    static ui::View finishSketchButton(std::shared_ptr<Document> document);

    // The control the document's running guide points at: none without a
    // guide, past its last step, or on a step that names no target.
    static std::optional<std::string> guideTarget(const Document& document);

    // The corner radius of an armed tool's highlight.
    static constexpr double kHighlightRadius = 7;

    // A ribbon label of the title and symbol, wearing the help of the title.
    static ui::View ribbonLabel(const std::string& title, const std::string& symbol);
    static ui::View ribbonButtonLabel(const std::string& title, const std::string& symbol) {
        return ribbonLabel(title, symbol);
    }
    // The press of a command button: the action, then the keyboard back to
    // the viewport of `window`.
    static std::function<void()> ribbonButtonAction(std::function<void()> action, std::weak_ptr<ui::Window*> window);
    static ui::View commandButton(const std::string& title, const std::string& symbol, std::function<void()> action);

    // Whether `tool` counts as the controller's current tool: the same
    // dimension kind, datum flag or drafting tool; any payload of the other
    // placing tools; never while selecting, panning or dragging.
    static bool sheetToolIsActive(const SheetController& controller, const SheetTool& tool);
    // The press of a sheet tool button that was `active` when built: select
    // when it was, else its own tool; then the keyboard back to the viewport.
    static void activateSheetTool(SheetController& controller, bool active, const SheetTool& tool,
                                  std::weak_ptr<ui::Window*> window);
    // The label with the armed highlight behind it, clear when not armed.
    static ui::View sheetToolLabel(const std::string& title, const std::string& symbol, bool active);
    // Drawn again whenever the controller's tool changes.
    static ui::View sheetToolButton(std::shared_ptr<SheetController> controller, const SheetTool& tool,
                                    const std::string& title, const std::string& symbol);

    // The tool's case name with its first letter capitalised: "Select" … "Dimension".
    static std::string sketchToolTitle(SketchTool tool);
    // Highlighted while the document's sketch controller has this tool armed.
    static ui::View sketchToolLabel(const std::shared_ptr<Document>& document, SketchTool tool);
    // Arms the tool; pressing an armed one arms it again, and the keyboard
    // stays where it is.
    static void sketchToolAction(Document& document, SketchTool tool);
    static ui::View sketchToolButton(std::shared_ptr<Document> document, SketchTool tool);

    // ---- shared actions of the sketch strip and the pop-ups
    // Adds the constraint to the sketch selection, closes the value pop-over
    // and rebuilds; beeps when the sketch refused it.
    void applyConstraint(MKConstraintKind kind, double value);
    // (The sketch edit runners are beside the sketch groups, which know the
    // sketch editor's commands.)
    // The plan ribbon's Arc Wall: armed with the stored wall thickness and no
    // wall type counts as active.
    bool arcWallIsActive() const;
    void toggleArcWall();
    ui::View arcWallLabel() const;
    // The pop-ups over the strip: the repeat-mode and sketch-pattern panels
    // (cards in the light appearance, pop-overs at their buttons in the dark)
    // and the dimension value entry at the Constrain menu.
    ui::View withPopUps(ui::View strip);
    // The controls' named bounds, as the last layout published them.
    ObservedProperty<ui::Anchors> anchors;

private:
    UserDefaults& defaults() const;
    void storeNumber(const char* key, double value);
    void followEditRequests();

    UserDefaults* defaults_;
    std::array<ObservedProperty<bool>, kRibbonFlagCount> flags_;
    ObservedProperty<std::optional<SkadisKind>> skadis_;
    ChangeSignal flagsChanged_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace morvo
