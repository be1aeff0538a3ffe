// Every tabular element of a sheet: stored and computed tables, the hole
// table with its marks on the view, the electrical legend, the revision
// table and a cover sheet's index.
#include <algorithm>

#include "model/part/NotAvailable.h"
#include "platform/text/NumberText.h"
#include "sheets/scene/SceneBuilder.h"
#include "sheets/scene/SceneRenderer.h"
#include "sheets/scene/ScenePoints.h"
#include "sheets/scene/TitleTexts.h"

namespace morvo {

using namespace scenepoints;

namespace {

using Rows = std::vector<std::vector<std::string>>;

const std::vector<std::string> kHoleColumns{"HOLE", "X", "Y", "\u2300", "NOTE"};
const std::vector<std::string> kPartsColumns{"ITEM", "QTY", "DESCRIPTION", "MATERIAL"};
const std::vector<std::string> kScheduleColumns{"MARK", "TYPE", "WIDTH", "HEIGHT"};
const std::vector<std::string> kPanelColumns{"CKT", "CIRCUIT", "BKR \u00B7 WIRE", "VA",
                                             "VA",  "BKR \u00B7 WIRE", "CIRCUIT", "CKT"};
const std::vector<std::string> kLoadColumns{"LOAD", "BASIS", "VA"};
const std::vector<std::string> kPlantingColumns{"KEY",  "QTY",    "BOTANICAL NAME", "COMMON NAME",
                                                "SIZE", "SPREAD", "REMARKS"};
const std::vector<std::string> kRevisionColumns{"REV", "DESCRIPTION", "DATE"};

std::string scheduleType(const PlanTableProducer::ScheduleRow& row) {
    if (row.window) return "Window";
    if (!row.doorStyle) return "Door";
    const std::string& style = *row.doorStyle;
    if (style == "swing") return "Single door";
    if (style == "double") return "Double door";
    if (style == "sliding") return "Sliding door";
    if (style == "bifold") return "Bifold door";
    if (style == "cased") return "Cased opening";
    return "Door";
}

std::string notAvailableRow() { return notAvailableAre("Rows"); }

}  // namespace

PlanTableProducer& planTableProducer() {
    static PlanTableProducer producer;
    return producer;
}

std::vector<double> SceneBuilder::columnWidths(const std::vector<std::string>& columns, const Rows& rows) const {
    const double th = sheetSet.style.textHeight;
    std::vector<double> widths;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        double widest = SceneRenderer::textWidth({{}, columns[j], th, 0, TextAnchor::centre, true});
        for (const auto& row : rows)
            widest = std::max(widest, SceneRenderer::textWidth(
                                          {{}, j < row.size() ? row[j] : "", th, 0, TextAnchor::centre, true}));
        widths.push_back(std::max(widest + 4, 14.0));
    }
    return widths;
}

void SceneBuilder::drawTable(const SceneOwner& owner, const std::string& title,
                             const std::vector<std::string>& columns, const Rows& rows, Vec2 topLeft,
                             SheetDisplayList& list) {
    const double th = sheetSet.style.textHeight;
    const std::vector<double> widths = columnWidths(columns, rows);
    double total = 0;
    for (double w : widths) total += w;

    std::vector<ScenePath> paths;
    std::vector<SceneText> texts;
    double top = topLeft.y;
    if (!title.empty()) {
        paths.push_back(ScenePath::rectangle({topLeft.x, top - 6}, {topLeft.x + total, top}));
        texts.push_back({{topLeft.x + total / 2, top - 3}, title, th, 0, TextAnchor::centre, true});
        top -= 6;
    }
    auto drawRow = [&](const std::vector<std::string>& cells, bool heading) {
        double x = topLeft.x;
        for (std::size_t k = 0; k < cells.size() && k < widths.size(); ++k) {
            paths.push_back(ScenePath::rectangle({x, top - 6}, {x + widths[k], top}));
            texts.push_back({{x + widths[k] / 2, top - 3}, cells[k], th, 0, TextAnchor::centre, heading});
            x += widths[k];
        }
        top -= 6;
    };
    drawRow(columns, true);
    for (const auto& row : rows) drawRow(row, false);

    SceneItem table = item(owner, PenClass::titleThin, std::move(paths), std::move(texts));
    table.z = 1;
    list.append(std::move(table));
}

std::vector<std::string> SceneBuilder::holeRowCells(const SheetTables::HoleRow& row) {
    return {row.tag, cformat("%g", row.x), cformat("%g", row.y), "\u2300" + cformat("%g", row.diameter), row.note};
}

void SceneBuilder::addTables(SheetDisplayList& list) {
    for (const auto& table : sheet.tables) addComputedTable(table, list);
}

void SceneBuilder::addComputedTable(const SheetTable& table, SheetDisplayList& list) {
    const SceneOwner owner = SceneOwner::of(SceneOwner::Case::table, table.id);
    const PlanTableProducer& producer = planTableProducer();
    auto drawn = [&](const std::vector<std::string>& columns, const Rows& rows, const std::string& title) {
        drawTable(owner, title, columns, rows, table.at, list);
    };
    // A plan source this build lacks: the headings and one row saying so.
    auto missingRows = [&](const std::vector<std::string>& columns) {
        list.noteNotDrawn(kTableRowsNotDrawn);
        drawn(columns, {{notAvailableRow()}}, table.title);
    };
    // A drawing this build lacks: only the sentence, where the drawing goes.
    auto missingDrawing = [&] {
        list.noteNotDrawn(kTableRowsNotDrawn);
        SceneItem note = item(owner, PenClass::titleThin, {},
                              {{table.at, notAvailableRow(), sheetSet.style.textHeight, 0, TextAnchor::left, false}});
        note.z = 1;
        list.append(std::move(note));
    };
    auto placedDrawing = [&](const std::optional<PlanTableProducer::Drawing>& drawing) {
        if (!drawing) return;
        SceneItem placed = item(owner, PenClass::titleThin, drawing->paths, drawing->texts);
        placed.z = 1;
        list.append(std::move(placed));
    };

    std::visit(
        [&](const auto& kind) {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, SheetTable::Kind::Generic>) {
                drawn(table.columns, table.rows, table.title);
            } else if constexpr (std::is_same_v<K, SheetTable::Kind::PartsList>) {
                const auto source = calloutSource.lock();
                drawn(kPartsColumns, source ? source->scenePartsListRows() : table.rows, table.title);
            } else if constexpr (std::is_same_v<K, SheetTable::Kind::HoleTable>) {
                const auto source = calloutSource.lock();
                const auto view = projectedView(kind.viewId);
                if (!source || !view) return;
                const auto holes = source->sceneHoleTableRows(*view);
                Rows rows;
                for (const auto& hole : holes) rows.push_back(holeRowCells(hole));
                drawn(kHoleColumns, rows, table.title);

                const Vec2 G = view->pagePoint(view->modelMin);
                std::vector<ScenePath> marks{ScenePath::line(sub(G, {4, 0}), add(G, {4, 0})),
                                             ScenePath::line(sub(G, {0, 4}), add(G, {0, 4})),
                                             ScenePath::circle(G, 1.5)};
                std::vector<SceneText> tags;
                for (const auto& hole : holes)
                    tags.push_back({add(view->pagePoint(hole.centre),
                                        {view->scale * hole.diameter / 2 + 2.5, 2.5}),
                                    hole.tag, 2.5, 0, TextAnchor::left, false});
                tags.push_back({add(G, {-3, -5}), "0,0", 2, 0, TextAnchor::right, false});
                SceneItem origin = item(owner, PenClass::text, std::move(marks), std::move(tags));
                origin.z = 2;
                list.append(std::move(origin));
            } else if constexpr (std::is_same_v<K, SheetTable::Kind::Schedule>) {
                if (!plan) return drawn(kScheduleColumns, table.rows, table.title);
                if (!producer.scheduleRows) return missingRows(kScheduleColumns);
                Rows rows;
                for (const auto& row : producer.scheduleRows(*plan))
                    rows.push_back({row.mark, scheduleType(row), cformat("%g", row.width), row.heightText});
                drawn(kScheduleColumns, rows, table.title);
            } else if constexpr (std::is_same_v<K, SheetTable::Kind::PanelSchedule>) {
                if (!plan) return drawn(kPanelColumns, table.rows, table.title);
                if (!producer.panelScheduleRows) return missingRows(kPanelColumns);
                drawn(kPanelColumns, producer.panelScheduleRows(*plan, std::nullopt), table.title);
            } else if constexpr (std::is_same_v<K, SheetTable::Kind::PanelScheduleFor>) {
                if (!plan) return drawn(kPanelColumns, table.rows, table.title);
                if (!producer.panelScheduleRows || !producer.panelTitle) return missingRows(kPanelColumns);
                const auto panel = producer.panelTitle(*plan, kind.panelId);
                // A panel id that names no panel leaves the choice of panel to the source.
                const auto rows = producer.panelScheduleRows(
                    *plan, panel ? std::optional<std::int64_t>(kind.panelId) : std::nullopt);
                drawn(kPanelColumns, rows, panel ? "PANEL SCHEDULE \u2014 " + upperCasedText(*panel) : table.title);
            } else if constexpr (std::is_same_v<K, SheetTable::Kind::LoadCalculation>) {
                if (!plan) return drawn(kLoadColumns, table.rows, table.title);
                if (!producer.loadCalculationRows) return missingRows(kLoadColumns);
                drawn(kLoadColumns, producer.loadCalculationRows(*plan), table.title);
            } else if constexpr (std::is_same_v<K, SheetTable::Kind::PlantingSchedule>) {
                if (!plan) return drawn(kPlantingColumns, table.rows, table.title);
                if (!producer.plantingRows) return missingRows(kPlantingColumns);
                drawn(kPlantingColumns, producer.plantingRows(*plan, unit), table.title);
            } else if constexpr (std::is_same_v<K, SheetTable::Kind::OneLine>) {
                if (!plan) return;
                if (!producer.oneLine) return missingDrawing();
                placedDrawing(producer.oneLine(*plan, table.at));
            } else if constexpr (std::is_same_v<K, SheetTable::Kind::PanelDirectory>) {
                if (!plan) return;
                if (!producer.panelDirectory) return missingDrawing();
                placedDrawing(producer.panelDirectory(*plan, kind.panelId, table.at));
            } else if constexpr (std::is_same_v<K, SheetTable::Kind::PanelElevation>) {
                if (!plan) return;
                if (!producer.panelElevation) return missingDrawing();
                placedDrawing(producer.panelElevation(*plan, kind.panelId, table.at));
            } else if constexpr (std::is_same_v<K, SheetTable::Kind::ElectricalLegend>) {
                if (!plan) return;
                if (!producer.electricalKinds) return missingDrawing();
                auto kinds = producer.electricalKinds(*plan);
                if (kinds.empty()) return;
                sortFixtureKinds(kinds, [](const PlanTableProducer::LegendKind& k) {
                    return FixtureLegendKey{k.group, k.displayName};
                });
                const double th = sheetSet.style.textHeight;
                const Vec2 at = table.at;
                std::vector<ScenePath> paths{ScenePath::rectangle({at.x, at.y - 6}, {at.x + 46, at.y})};
                std::vector<SceneText> texts{{{at.x + 23, at.y - 3}, table.title, th, 0, TextAnchor::centre, true}};
                double top = at.y - 6;
                for (const auto& k : kinds) {
                    paths.push_back(ScenePath::rectangle({at.x, top - 6}, {at.x + 46, top}));
                    const double size = std::max(k.footprint.x, k.footprint.y);
                    const double f = size > 1e-9 ? 3.6 / size : 0;
                    const Vec2 c{at.x + 6, top - 3};
                    for (const auto& stroke : k.strokes) {
                        if (stroke.size() < 2) continue;
                        std::vector<Vec2> points;
                        for (const auto& p : stroke) points.push_back(add(c, mul(p, f)));
                        paths.push_back(ScenePath::polyline(std::move(points), false));
                    }
                    texts.push_back({{at.x + 12, top - 3}, k.displayName, th, 0, TextAnchor::left, false});
                    top -= 6;
                }
                SceneItem legend = item(owner, PenClass::titleThin, std::move(paths), std::move(texts));
                legend.z = 1;
                list.append(std::move(legend));
            }
        },
        table.kind.value);
}

void SceneBuilder::addRevisions(SheetDisplayList& list) {
    if (sheet.revisions.empty()) return;
    Rows rows;
    for (const auto& revision : sheet.revisions) rows.push_back({revision.rev, revision.note, revision.date});
    double total = 0;
    for (double w : columnWidths(kRevisionColumns, rows)) total += w;
    const PageRect border = sheet.borderRect();
    drawTable(SceneOwner::of(SceneOwner::Case::revisions), "REVISIONS", kRevisionColumns, rows,
              {border.max.x - zoneBand() - total, border.max.y - zoneBand()}, list);
}

void SceneBuilder::addSheetIndex(SheetDisplayList& list) {
    Rows rows;
    for (const auto& s : sheetSet.sheets) rows.push_back({s.number, s.name});
    const PageRect border = sheet.borderRect();
    drawTable(SceneOwner::of(SceneOwner::Case::sheet), "SHEET INDEX", {"NO.", "SHEET"}, rows,
              {border.min.x + zoneBand() + 10, border.max.y - zoneBand() - 10}, list);
}

}  // namespace morvo
