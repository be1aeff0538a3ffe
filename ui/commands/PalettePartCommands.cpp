// The part document's own commands in the modelling and sketching
// workspaces, and the ready-made parts made in one step.
#include <cmath>
#include <cstdio>

#include "model/document/Document.h"
#include "model/part/NotAvailable.h"
#include "model/part/PartModel.h"
#include "model/replay/StepGeometry.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "ui/commands/PaletteBuild.h"

namespace morvo {

using Action = Document::ContextAction;

namespace {

// The channel rows' toast: an error (also one left from before), else the
// note, else the row's own text.
std::string channelOutcome(const Document& document, const std::string& fallback) {
    if (const auto& error = document.messages.errorMessage.get()) return *error;
    if (const auto& note = document.messages.noteMessage.get()) return *note;
    return fallback;
}

}  // namespace

void appendPartModellingCommands(const PaletteBuild& b) {
    Document& d = b.document;
    Document* doc = &d;
    auto toast = b.toaster();
    const std::shared_ptr<Sketch> sketch = d.controller().sketch.get();
    const bool hasOutline = sketch && !sketch->isAllConstruction();
    auto perform = [doc](Action action) { return [doc, action] { doc->performContextAction(action); }; };

    if (hasOutline) {
        b.add("extrude", "Extrude Sketch", "Pull the profile into a solid", "cube", "press pull pad boss",
              perform(Action::pressPull));
        b.add("revolve", "Revolve Sketch", std::nullopt, "circle.circle", "lathe spin", perform(Action::revolve));
    }
    b.add("fillet", "Fillet Selected Edges", std::nullopt, "scribble.variable", "round radius blend",
          perform(Action::fillet));
    b.add("chamfer", "Chamfer Selected Edges", std::nullopt, "line.diagonal", "bevel", perform(Action::chamfer));
    b.add("shell", "Shell \u2014 Open Selected Faces", std::nullopt, "shippingbox", "hollow thin wall",
          perform(Action::shell));

    const PaletteServices& services = paletteServices();
    if (d.shape() && services.installedSlicers) {
        for (const PaletteServices::Slicer& slicer : services.installedSlicers()) {
            std::string lower = slicer.name;
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            const std::string caseName = slicer.caseName;
            const std::string title = "Send to " + slicer.name;
            b.add("slicer-" + caseName, title, "The part as a 3MF, opened in " + slicer.name, "printer",
                  "print slice 3mf send printer " + lower, [doc, toast, caseName, title] {
                      auto send = paletteServices().sendToSlicer;
                      toast(send ? send(caseName, *doc) : notAvailableColon(title));
                  });
        }
    }

    appendGeneratorCommands(b);

    if (d.selectionCanSeparate())
        b.add("separate-regions", "Separate into Their Own Features", "Each shape gets a height of its own",
              "square.split.2x1", "split apart independent bodies lumps height", [doc] {
                  for (const Feature& feature : doc->selectedFeatures()) {
                      if (!doc->separableParts(feature.id)) continue;
                      doc->messages.errorMessage.set(doc->separateRegions(feature.id));
                      return;
                  }
              });
    b.add("sketch-text", "Text in the Sketch", "Type a word and place it as sketch geometry", "textformat",
          "text letter word engrave emboss type font lettering label",
          [doc] { doc->controller().setTool(SketchTool::text); });

    if (d.shape() && sketch && sketchSingleRun(*sketch)) {
        b.add("channel", "Channel Along the Sketch",
              "A groove 4 wide, 2 deep along the run or loop \u2014 the sheet takes other numbers", "minus.rectangle",
              "channel groove slot trench oring o-ring cut", [doc, toast] {
                  doc->addRectangularChannel(4, 2, 0, 0);
                  toast(channelOutcome(*doc, "Channel 4 wide, 2 deep"));
              });
        b.add("channel-snap", "Snap-in Cable Channel Along the Sketch",
              "For a \u23004 cable: a narrow opening over a wider cavity, so it clips in \u2014 the sheet takes the "
              "cable's size",
              "minus.rectangle", "channel cable clip snap charger cord route groove", [doc, toast] {
                  doc->addRectangularChannel(3.4, 5.5, 4.4, 1);
                  toast(channelOutcome(*doc, "Snap-in channel for a \u23004 cable"));
              });
    }

    b.add("cut-sketch", "Cut With This Sketch", "Extrude it as a cut rather than a boss", "square.on.square.dashed",
          "cut pocket subtract remove boolean hole recess",
          [doc] { doc->messages.errorMessage.set(doc->cutWithSketch()); });
    b.add("sketch-face", "Add Sketch on Selected Face", std::nullopt, "square.on.square", "plane",
          perform(Action::sketchOnFace));
    b.add("new-sketch", "New Sketch on Top Plane", std::nullopt, "pencil.and.outline", "draw xy",
          [doc] { doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0)); });
    b.add("drawing", "Open Drawing Sheet", "Multi-view sheet with dimensions", "doc.text.below.ecg",
          "blueprint sheet views paper", [doc] {
              if (!doc->hasSheetViews()) doc->addStandardViewSet();
              doc->switchMode(Document::Mode::drawing);
          });
}

namespace {

// The arm a snap-fit hook needs so the material bends without breaking;
// 0 when the material's strain is not known.
double snapFitArmLength(const PaletteSnapFit& hook) {
    auto strainOf = paletteServices().generators.allowedStrain;
    std::optional<double> strain = strainOf ? strainOf(hook.materialId) : std::nullopt;
    if (!strain) return 0;
    const double g = hook.margin * *strain;
    return g > 0 ? std::sqrt(1.5 * hook.undercut * hook.thickness / g) : 0;
}

std::string formatted(const char* format, double value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

void appendGeneratorCommands(const PaletteBuild& b) {
    Document& d = b.document;
    Document* doc = &d;
    auto toast = b.toaster();
    const std::string suffix = d.shape() ? ", joined to this part" : "";
    using Generators = PaletteServices::Generators;

    // A generator row: runs the verb when the generators are there, else says
    // it cannot; on success toasts `success` (when given), on failure the
    // generator's reason or "Could not generate".
    using Run = std::function<bool(const Generators&, Document&)>;
    using Has = std::function<bool(const Generators&)>;
    auto generator = [&](std::string id, std::string title, std::string subtitle, std::string symbol,
                         std::string keywords, Has has, Run run, std::function<std::string()> success) {
        std::string shown = title;
        b.add(std::move(id), std::move(title), subtitle + suffix, std::move(symbol), std::move(keywords),
              [doc, toast, shown, has, run, success] {
                  const Generators& generators = paletteServices().generators;
                  if (!has(generators)) return toast(notAvailableColon(shown));
                  const bool made = run(generators, *doc);
                  if (!success) return;
                  if (made) return toast(success());
                  const auto& error = doc->messages.errorMessage.get();
                  toast(error ? *error : std::string("Could not generate"));
              });
    };
    auto fixed = [](std::string text) { return [text] { return text; }; };

    if (d.canSketchOnSelectedFace())
        b.add("skadis-clips", "Sk\u00e5dis Clips on Selected Face",
              "Two clips at the board's pitch, with the sheet's defaults", "wand.and.stars",
              "skadis ikea pegboard clip peg generate", [doc, toast] {
                  const Generators& generators = paletteServices().generators;
                  if (!generators.placeSkadisClips)
                      return toast(notAvailableColon("Sk\u00e5dis Clips on Selected Face"));
                  std::optional<std::string> face = doc->selectedFaceName();
                  if (!face) return;
                  // Two clips 4.8 wide: the 5 mm slot less the clearance.
                  generators.placeSkadisClips(*doc, {*face, {4.8, 4.8}, 1, {0.2, 4, 8, 3, 0.5}, false});
              });

    generator(
        "knob", "Knob", "\u230030 \u00d7 14, twelve flutes, a D-shaft bore for a 6 mm pot", "dial.medium",
        "knob dial fluted grip potentiometer shaft generate", [](const Generators& g) { return bool(g.generateKnob); },
        [](const Generators& g, Document& doc) { return g.generateKnob(doc, PaletteKnob{}); },
        fixed("Knob \u230030 \u2014 twelve flutes, D-shaft bore"));
    generator(
        "gridfinity-baseplate", "Gridfinity Baseplate", "A 2 \u00d7 2 tray of sockets the bins' feet drop into",
        "square.grid.3x3", "gridfinity baseplate base plate tray socket generate",
        [](const Generators& g) { return bool(g.generateGridfinityBaseplate); },
        [](const Generators& g, Document& doc) { return g.generateGridfinityBaseplate(doc, 2, 2); },
        fixed("Gridfinity baseplate 2 \u00d7 2"));
    generator(
        "cable-clip", "Cable Clip", "A C for a \u23005 cable on a foot with M3 holes", "wand.and.stars",
        "cable clip c clamp cord tidy screw generate", [](const Generators& g) { return bool(g.generateCableClip); },
        [](const Generators& g, Document& doc) { return g.generateCableClip(doc, PaletteCableClip{}); },
        fixed("Cable clip for \u23005 \u2014 4.4 mouth, M3 screws"));
    generator(
        "box-with-lid", "Box with Lid", "80 \u00d7 60 \u00d7 30 outside, 2.4 walls, a lip that presses in",
        "shippingbox", "box lid case tin container generate press fit",
        [](const Generators& g) { return bool(g.generateBox); },
        [](const Generators& g, Document& doc) { return g.generateBox(doc, PaletteBox{}, false); },
        fixed("Box 80 \u00d7 60 \u00d7 30 \u2014 now the lid, into a new part"));
    generator(
        "box-lid", "Box Lid", "The lid for that box: a plate with a lip, 0.2 clearance", "rectangle",
        "box lid cover press fit generate", [](const Generators& g) { return bool(g.generateBox); },
        [](const Generators& g, Document& doc) { return g.generateBox(doc, PaletteBox{}, true); },
        fixed("Lid 80 \u00d7 60, 0.2 clearance on the lip"));
    generator(
        "spacer", "Spacer", "\u230010 \u00d7 10 with a \u23005.5 bore", "wand.and.stars",
        "spacer standoff washer ring bushing generate", [](const Generators& g) { return bool(g.generateSpacer); },
        [](const Generators& g, Document& doc) { return g.generateSpacer(doc, 10, 5.5, 10); }, nullptr);
    generator(
        "skadis-hook", "Sk\u00e5dis Hook", "A plate with two clips and an arm", "wand.and.stars",
        "skadis ikea pegboard hook peg generate", [](const Generators& g) { return bool(g.generateSkadisHook); },
        [](const Generators& g, Document& doc) { return g.generateSkadisHook(doc, 2, true, 0.2, 25); }, nullptr);
    generator(
        "skadis-coupon", "Sk\u00e5dis Fit Coupon", "Three clip widths to print and try", "wand.and.stars",
        "skadis ikea pegboard fit test coupon generate",
        [](const Generators& g) { return bool(g.generateSkadisCoupon); },
        [](const Generators& g, Document& doc) { return g.generateSkadisCoupon(doc, true, 0.2); }, nullptr);
    generator(
        "snap-fit", "Snap-Fit Hook", "A 2 mm arm with a 1 mm hook, its length sized so PLA bends without breaking",
        "wand.and.stars", "snap fit hook clip catch latch cantilever generate",
        [](const Generators& g) { return bool(g.generateSnapFit); },
        [](const Generators& g, Document& doc) { return g.generateSnapFit(doc, PaletteSnapFit{}); },
        [] {
            return formatted("Snap-fit hook \u2014 arm %.1f long, print it lying down",
                             snapFitArmLength(PaletteSnapFit{}));
        });
    generator(
        "fit-coupon", "Fit Coupon",
        "Six holes a tenth apart and a \u230010 peg \u2014 the first it slides in is your printer's fit",
        "wand.and.stars", "fit coupon clearance tolerance press slide loose test print generate",
        [](const Generators& g) { return bool(g.generateFitCoupon); },
        [](const Generators& g, Document& doc) { return g.generateFitCoupon(doc, 10); },
        fixed("Fit coupon \u2014 print it, try the peg in each hole"));
    generator(
        "cable-coupon", "Cable Clip Coupon",
        "Three snap-in channels for a \u23004 cable, grips 6/10/14 %, to print and try", "wand.and.stars",
        "cable clip coupon snap fit test print generate",
        [](const Generators& g) { return bool(g.generateCableCoupon); },
        [](const Generators& g, Document& doc) { return g.generateCableCoupon(doc, true, 4); },
        fixed("Cable clip coupon for \u23004 \u2014 print it face up, press the cable in"));
}

}  // namespace morvo
