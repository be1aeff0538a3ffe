#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "proofs/EarsProof.h"
#include "proofs/SuiteSlots.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace morvo;

namespace {

MKBytes corners(const std::vector<std::array<double, 3>>& records) {
    MKBytes bytes(records.size() * 24);
    std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

MKShapeRef extrudedPolygon(const std::vector<std::pair<double, double>>& points, double height) {
    std::vector<MKProfileSeg> loop;
    for (std::size_t i = 0; i < points.size(); ++i) {
        MKProfileSeg seg;
        seg.x1 = points[i].first;
        seg.y1 = points[i].second;
        seg.x2 = points[(i + 1) % points.size()].first;
        seg.y2 = points[(i + 1) % points.size()].second;
        loop.push_back(seg);
    }
    MKBytes bytes(loop.size() * sizeof(MKProfileSeg));
    std::memcpy(bytes.data(), loop.data(), bytes.size());
    return MKKernel::extrudeLoops({bytes}, MKPlane{}, height, false, "F1");
}

}  // namespace

TEST(EarsCornerRecords, holdOnlyForFiveSquareOutsideCorners) {
    const std::array<double, 3> a{0, 0, 90}, b{30, 0, 90}, c{30, 10, 90}, d{10, 30, 90}, e{0, 30, 90};
    struct Case {
        const char* what;
        MKBytes buffer;
        bool holds;
    } cases[] = {
        {"five square outside corners", corners({a, b, c, d, e}), true},
        {"the inside corner among them", corners({a, b, c, {10, 10, 90}, e}), false},
        {"one corner not square", corners({a, b, c, d, {0, 30, 90.001}}), false},
        {"four records only: never read past the buffer", corners({a, b, c, d}), false},
        {"a torn record", MKBytes(119, 0), false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(cornerRecordsCheck(c.buffer), c.holds) << c.what;
}

TEST(EarsCornerRecords, theKernelFindsTheFiveOutsideCornersOfTheL) {
    const auto l = extrudedPolygon({{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}}, 4);
    ASSERT_TRUE(l);
    const MKBytes found = MKKernel::bedCornersOf(l, 100);
    EXPECT_EQ(found.size(), 5u * 24);
    EXPECT_TRUE(cornerRecordsCheck(found));
}

TEST(EarsUprightEdges, aPlateHasFourNamedUprightEdges) {
    const auto plate = extrudedPolygon({{0, 0}, {40, 0}, {40, 20}, {0, 20}}, 5);
    ASSERT_TRUE(plate);
    std::vector<std::string> names;
    for (std::int64_t id = 1; id <= plate->edgeCount(); ++id)
        if (auto name = uprightEdgeName(*plate, id)) names.push_back(*name);
    EXPECT_EQ(names.size(), 4u);
    for (const auto& name : names) EXPECT_NE(name.find('^'), std::string::npos) << name;
    EXPECT_FALSE(uprightEdgeName(*plate, plate->edgeCount() + 1));
}

TEST(EarsProof, fixturesThatBuildNothingGiveTenFailedChecksAndNoCrash) {
    test::ScratchTemporaryFolder temp;
    DocumentServices services;
    services.printing.addMouseEars = [](Document&, std::optional<double>, double, double) { return 0; };
    services.printing.firstLayerArea = [](Document&, const PrintSimulationSettings&) {
        return std::optional<double>();
    };
    services.part.addFillet = [](Document&, const std::vector<std::string>&, double) {};
    const std::string out = test::printedBy([&] { runEarsProof(services, EarsScripts{"", "", "", ""}); });
    EXPECT_EQ(checkCount, 10) << out;
    EXPECT_EQ(failures.size(), 10u) << out;
    for (const auto& failed : failures) EXPECT_TRUE(failed.starts_with("ears: ")) << failed;
    EXPECT_NE(out.find("FAIL  ears: the L's closed form — got nan, expected 2117.8097245096174"), std::string::npos)
        << out;
}

TEST(EarsProof, staysUnlinkedWhileThePrintingVerbsAreMissing) {
    const SuiteSlot* ears = nullptr;
    for (const auto& slot : suiteSlots())
        if (slot.subsystem == 42 && std::string_view(slot.name) == "ears") ears = &slot;
    ASSERT_TRUE(ears);
    EXPECT_FALSE(slotRuns(*ears, DocumentServices{}));
    DocumentServices filled;
    filled.printing.addMouseEars = [](Document&, std::optional<double>, double, double) { return 0; };
    filled.printing.firstLayerArea = [](Document&, const PrintSimulationSettings&) { return std::optional<double>(); };
    EXPECT_FALSE(slotRuns(*ears, filled));
    filled.part.addFillet = [](Document&, const std::vector<std::string>&, double) {};
    EXPECT_TRUE(slotRuns(*ears, filled));
}
