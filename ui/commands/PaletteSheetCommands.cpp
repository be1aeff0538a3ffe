// The drawing workspace's commands of a part document: back to the model,
// the standard views, one more view, dimensions, a parts list, and the paper.
#include <array>
#include <utility>

#include "model/document/Document.h"
#include "model/part/NotAvailable.h"
#include "sheets/model/SheetSet.h"
#include "sheets/scene/SheetDisplayList.h"
#include "ui/commands/PaletteBuild.h"

namespace morvo {

namespace {

using Direction = ViewDirection::Case;

constexpr std::array<Direction, 7> kAddedDirections{Direction::front, Direction::top,    Direction::right,
                                                    Direction::isometric, Direction::back, Direction::left,
                                                    Direction::bottom};
constexpr std::array<PaperSize, 8> kSizes{PaperSize::a4,    PaperSize::a3,    PaperSize::a2,    PaperSize::a1,
                                          PaperSize::ansiA, PaperSize::ansiB, PaperSize::ansiC, PaperSize::ansiD};

struct StyleRow {
    PaperStyle style;
    const char* name;
};
constexpr std::array<StyleRow, 4> kStyles{{{PaperStyle::minimal, "Modern Minimal"},
                                           {PaperStyle::blueprint, "Classic Blueprint"},
                                           {PaperStyle::blueprintLine, "Blueprint \u2014 Line"},
                                           {PaperStyle::vellum, "Ink on Vellum"}}};

std::string lowercased(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

SheetSet sheetSetOf(const Document& document) {
    const auto& set = document.sheets.sheetSet.get();
    return set ? *set : SheetSet::init(PaperSize::ansiB);
}

bool dimensionable(const ModelView& view) {
    return std::holds_alternative<ViewKind::Base>(view.kind.value) ||
           std::holds_alternative<ViewKind::Plan>(view.kind.value) ||
           std::holds_alternative<ViewKind::Elevation>(view.kind.value) ||
           std::holds_alternative<ViewKind::BuildingSection>(view.kind.value);
}

// One new base view of the direction at the centre of the current sheet,
// at the scale of its first view; one undo step and one sheet version, and
// the new view selected.
void addView(Document& document, Direction direction) {
    const SheetSet set = sheetSetOf(document);
    const std::optional<Sheet> current = set.activeSheet();
    Vec2 centre{210, 148.5};
    std::optional<double> scale;
    if (current) {
        PaperExtent paper = millimetres(current->size);
        if (current->orientation == PaperOrientation::portrait) std::swap(paper.width, paper.height);
        centre = {paper.width / 2, paper.height / 2};
        if (!current->views.empty()) scale = current->views.front().scale;
    }
    if (!current) return;
    std::int64_t added = 0;
    document.mutateSheet(std::nullopt, [&](Sheet& sheet, SheetSet& whole) {
        ModelView view;
        view.id = added = whole.takeId();
        view.label = ViewDirection(direction).title();
        view.kind.value = ViewKind::Base{ViewDirection(direction)};
        view.centre = centre;
        view.scale = scale;
        view.showHidden = false;
        view.showCentreMarks = true;
        view.showThreads = true;
        sheet.views.push_back(std::move(view));
    });
    document.sheets.sheetSelectionStorage.set({SceneOwner::of(SceneOwner::Case::view, added)});
}

}  // namespace

void appendSheetCommands(const PaletteBuild& b) {
    Document& d = b.document;
    Document* doc = &d;
    auto toast = b.toaster();
    const SheetSet set = sheetSetOf(d);
    const std::optional<Sheet> current = set.activeSheet();
    // The verbs of the sheet editor that the rows call, or the sentence
    // saying they are not here.
    auto missing = [toast](const std::string& title) { toast(notAvailableColon(title)); };

    b.add("model", "Back to Modelling", std::nullopt, "cube", "3d viewport",
          [doc] { doc->switchMode(Document::Mode::modeling); });
    b.add("relayout", "Re-layout Standard Views", std::nullopt, "square.grid.2x2", "front top right isometric",
          [doc] { doc->addStandardViewSet(); });

    for (Direction direction : kAddedDirections) {
        const std::string name = ViewDirection(direction).title();
        b.add("add-view-" + lowercased(name), "Add " + name + " View", "A new view on this sheet", "plus.rectangle",
              "view projection add " + lowercased(name), [doc, direction] { addView(*doc, direction); });
    }

    if (current)
        for (const ModelView& view : current->views) {
            if (!dimensionable(view)) continue;
            const std::int64_t viewId = view.id;
            const std::string title = "Dimension Automatically";
            b.add("auto-dimension", title, "Overall sizes and every hole", "wand.and.stars",
                  "auto dimension measure sizes", [doc, viewId, missing, title] {
                      auto verb = paletteServices().autoDimensionView;
                      if (!verb) return missing(title);
                      verb(*doc, viewId);
                  });
            break;
        }

    b.add("parts-list", "Add Parts List", std::nullopt, "list.bullet.rectangle", "bom bill of materials table",
          [doc, missing] {
              auto verb = paletteServices().addPartsList;
              if (!verb) return missing("Add Parts List");
              verb(*doc, std::nullopt);
          });

    for (PaperSize size : kSizes) {
        const std::string raw(sheetEnumName(size));
        b.add("sheet-" + raw, "Sheet Size: " + shortName(size), "The paper this sheet is drawn on", "doc",
              "paper size sheet " + raw, [doc, size] { doc->setSheetSize(std::nullopt, size, std::nullopt); });
    }

    for (const StyleRow& row : kStyles) {
        const std::string raw(sheetEnumName(row.style));
        const std::string title = std::string("Paper Style: ") + row.name;
        b.add("paper-style-" + raw, title, "How this sheet looks, on screen and on paper", "paintpalette",
              "paper style blueprint vellum look theme " + raw, [doc, raw, title, missing] {
                  auto verb = paletteServices().setPaperStyle;
                  if (!verb) return missing(title);
                  verb(*doc, std::nullopt, raw, false);
              });
    }

    if (set.sheets.size() > 1)
        b.add("paper-style-all", "Paper Style for Every Sheet", "This sheet's look on the whole set",
              "paintpalette.fill", "paper style set all sheets", [doc, missing] {
                  auto verb = paletteServices().setPaperStyle;
                  if (!verb) return missing("Paper Style for Every Sheet");
                  const std::optional<Sheet> sheet = sheetSetOf(*doc).activeSheet();
                  if (!sheet) return;
                  const PaperStyle style = sheet->paperStyle.value_or(PaperStyle::minimal);
                  verb(*doc, std::nullopt, std::string(sheetEnumName(style)), true);
              });
}

}  // namespace morvo
