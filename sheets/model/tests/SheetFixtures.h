#pragma once
// Sheet sets for tests: one holding an element of every kind, with every
// optional field filled somewhere and left out somewhere else.
#include "sheets/model/SheetSet.h"

namespace morvo::testing {

inline SheetSet everyKindSheetSet() {
    SheetSet set = SheetSet::init(PaperSize::a3);
    Sheet& sheet = set.sheets.front();
    sheet.created = 787654321.125;
    sheet.paperStyle = PaperStyle::blueprintLine;
    sheet.statusStamp = "PRELIMINARY";
    sheet.northArrowAt = Vec2{30.5, 40};
    sheet.northAngle = 0.25;
    sheet.scaleBarAt = Vec2{100, 12.75};
    sheet.wallFill = WallFill::hatch;
    sheet.architecturalDims = true;
    sheet.isCover = true;
    sheet.generalNotes = {"ALL WALLS 200", "SEE SHEET 2"};
    sheet.titleFields = {{"title", "Bracket"}, {"drawn", "AB"}};

    const ViewDirection named[] = {ViewDirection::Case::front, ViewDirection::Case::top,
                                   ViewDirection::custom({0, 2, 0}, {0, 0, 1})};
    ModelView base;
    base.id = 2;
    base.label = "Front";
    base.kind = {ViewKind::Base{named[0]}};
    base.centre = {120, 140};
    base.scale = 0.5;
    base.showHidden = true;
    base.overrides = {{"Extrude1.side0|Extrude1.end", {EdgeOverride::Action::Suppress{}}},
                      {"outline:3", {EdgeOverride::Action::Moved{{1.5, -2}}}},
                      {"outline:4", {EdgeOverride::Action::Trimmed{0.25, 1}}}};
    base.draft = {DraftEntity{DraftEntity::Line{40, {0, 0}, {10, 5}, DraftStyle::hidden}},
                  DraftEntity{DraftEntity::Arc{41, {1, 1}, 4, 0, 1.5, DraftStyle::centre}},
                  DraftEntity{DraftEntity::Circle{42, {2, 2}, 3, DraftStyle::phantom}},
                  DraftEntity{DraftEntity::Polyline{43, {{0, 0}, {1, 0}, {1, 1}}, true, DraftStyle::thin}},
                  DraftEntity{DraftEntity::Text{44, {5, 5}, "NOTE", 2.5, 0.1}},
                  DraftEntity{DraftEntity::Hatch{45, {{0, 0}, {4, 0}, {4, 4}}, MaterialHatch::brick}},
                  DraftEntity{DraftEntity::Point{46, {7, 7}}}};
    ModelView projected = base;
    projected.id = 3;
    projected.label = "Top";
    projected.kind = {ViewKind::Projected{2, named[1]}};
    projected.alongParent = 5;
    projected.scale.reset();
    projected.overrides.clear();
    projected.draft.clear();
    ModelView section = projected;
    section.id = 4;
    section.label = "A";
    section.kind = {ViewKind::Section{2, {{0, 0}, {10, 0}, {10, 5}}, SectionKind::offset}};
    section.alongParent.reset();
    ModelView detail = section;
    detail.id = 5;
    detail.label = "B";
    detail.kind = {ViewKind::Detail{2, {DetailClip::Circle{{3, 4}, 6}}, 2}};
    ModelView detailBox = detail;
    detailBox.id = 6;
    detailBox.kind = {ViewKind::Detail{2, {DetailClip::Box{{0, 0}, {5, 5}}}, 3}};
    ModelView auxiliary = section;
    auxiliary.id = 7;
    auxiliary.kind = {ViewKind::Auxiliary{2, "Extrude1.side2"}};
    ModelView broken = section;
    broken.id = 8;
    broken.kind = {ViewKind::Broken{2, Axis::y, -10, 25.5}};
    ModelView custom = section;
    custom.id = 9;
    custom.kind = {ViewKind::Base{named[2]}};
    ModelView plan = section;
    plan.id = 10;
    plan.kind = {ViewKind::Plan{4}};
    plan.layerVisibility = {{1, true}, {12, false}};
    plan.planAnchor = Vec2{1000, -250};
    ModelView elevation = plan;
    elevation.id = 11;
    elevation.kind = {ViewKind::Elevation{PlanElevation::Facing::east}};
    ModelView buildingSection = plan;
    buildingSection.id = 12;
    buildingSection.kind = {ViewKind::BuildingSection{{{0, 0}, {5000, 0}}}};
    sheet.views = {base, projected, section, detail, detailBox, auxiliary, broken, custom, plan, elevation,
                   buildingSection};

    SheetDimension plain;
    plain.id = 13;
    plain.viewId = 2;
    plain.a = {std::nullopt, 0, {-20, -15}, {0, 0}};
    plain.b = {std::nullopt, 0, {20, -15}, {1, 0}};
    plain.offset = 10;
    SheetDimension full = plain;
    full.id = 14;
    full.viewId.reset();
    full.kind = DimensionKind::angle;
    full.a.edgeKey = "Extrude1.side0|Extrude1.end";
    full.vertex = DimAnchor{"Extrude1.side1|Extrude1.end", 0.5, {1, 2}, {0.5, 0.5}};
    full.textOverride = "SEE NOTE";
    full.precision = 0;
    full.tolerance = {Tolerance::Deviation{0.1, 0.05}};
    full.countPrefix = 4;
    full.suffix = "THRU";
    full.dual = true;
    full.driven = DrivenLink{"feature:3.depth", -1};
    sheet.dimensions = {plain, full};
    const Tolerance tolerances[] = {{Tolerance::None{}},  {Tolerance::Symmetric{0.05}}, {Tolerance::Limits{10.1, 9.9}},
                                    {Tolerance::Basic{}}, {Tolerance::Reference{}},     {Tolerance::Fit{"H7/g6"}}};
    std::int64_t id = 15;
    for (const auto& tolerance : tolerances) {
        SheetDimension dim = plain;
        dim.id = id++;
        dim.kind = DimensionKind::ordinateY;
        dim.tolerance = tolerance;
        sheet.dimensions.push_back(dim);
    }

    sheet.notes = {SheetNote{30, std::nullopt, "GENERAL NOTE", std::nullopt, std::nullopt, {5, 5}},
                   SheetNote{31, 2, "BREAK EDGES", Vec2{1, 2}, Vec2{0.5, 0.25}, {9, 9}}};
    sheet.gdt = {SheetGdt{32, 2, {1, 1}, std::nullopt, SheetGdt::defaultOffset, false, "⌖", "⌀0.1", "A B", ""},
                 SheetGdt{33, 2, {2, 1}, Vec2{0.1, 0.9}, {20, 3}, true, "", "", "", "A"}};
    sheet.balloons = {SheetBalloon{34, 1, 2, {0, 0}, std::nullopt, SheetBalloon::defaultOffset},
                      SheetBalloon{35, 2, 2, {3, 3}, Vec2{1, 1}, {9, 9.0001}}};
    const SheetTable::Kind kinds[] = {
        {SheetTable::Kind::Generic{}},         {SheetTable::Kind::HoleTable{2}},
        {SheetTable::Kind::PartsList{}},       {SheetTable::Kind::Schedule{}},
        {SheetTable::Kind::PanelSchedule{}},   {SheetTable::Kind::PanelScheduleFor{2}},
        {SheetTable::Kind::LoadCalculation{}}, {SheetTable::Kind::PanelDirectory{1}},
        {SheetTable::Kind::PanelElevation{3}}, {SheetTable::Kind::OneLine{}},
        {SheetTable::Kind::ElectricalLegend{}}, {SheetTable::Kind::PlantingSchedule{}}};
    id = 50;
    for (const auto& kind : kinds)
        sheet.tables.push_back({id++, "TABLE", {"A", "B"}, {{"1", "2"}, {"3", ""}}, {10, 200}, kind});
    sheet.hatches = {SheetHatch{36, 2, {4, 4}, MaterialHatch::concrete}};
    sheet.clouds = {SheetCloud{37, {0, 0}, {50, 30}, 2}};
    sheet.wipeouts = {SheetWipeout{38, {10, 10}, {20, 15}}};
    sheet.revisions = {SheetRevision{39, "B", "Hole moved", "2026-12-01"}};
    sheet.draft = {DraftEntity{DraftEntity::Point{70, {1, 1}}}};

    Sheet second;
    second.id = 71;
    second.number = "2";
    second.name = "Sheet 2";
    second.size = PaperSize::ansiD;
    second.orientation = PaperOrientation::portrait;
    second.print = false;
    second.showZones = false;
    set.sheets.push_back(second);
    set.activeSheetId = 71;
    set.nextId = 72;
    set.style.hiddenDash = {};
    set.units.dual = true;
    set.titleTemplate.fields.back().placeholder = "NONE";
    set.titleTemplate.thirdAngle = false;
    return set;
}

}  // namespace morvo::testing
