#include <gtest/gtest.h>

#include <thread>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/tests/KernelTestUtil.h"

namespace morvo {
namespace {

// A 10 mm box whose faces (by id) carry the given names ("" = unnamed).
std::shared_ptr<MKShape> namedBox(const std::vector<std::string>& names) {
    std::shared_ptr<MKShape> shape = wrapShape(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    const TopTools_IndexedMapOfShape faces = mapShapes(shape->impl().shape, TopAbs_FACE);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty()) bindName(shape->impl().faceNames, faces(static_cast<int>(i) + 1), names[i]);
    return shape;
}

TEST(FaceNames, LookupFallsBackToFirstPieceThenStrippedName) {
    struct Case {
        std::vector<std::string> names;
        std::string query;
        std::int64_t id;
    };
    const std::vector<Case> cases = {
        {{"A~1", "A~0", "B"}, "A", 2},
        {{"A~1", "A~0", "A~0"}, "A", 2},  // lowest id among several A~0
        {{"B", "A"}, "A~3", 2},
        {{"B", "A"}, "A~x", 0},
        {{"B", "A"}, "A~", 0},
        {{"B", "A"}, "A~3b", 0},
        {{"A", "A"}, "A", 0},
        {{"A", "A"}, "A~1", 0},  // the stripped lookup is ambiguous too
        {{"", "", "A~0~1"}, "A~0~1~5", 3},
        {{"A", "A~1"}, "A~1", 2},
        {{"A"}, "", 0},
        {{"A"}, "Z", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(namedBox(c.names)->faceIdForName(c.query), c.id) << c.query;
    }
}

TEST(FaceNames, NamesByIdAndOutOfRangeIds) {
    const auto shape = namedBox({"A", "", "C"});
    EXPECT_EQ(shape->faceCount(), 6);
    EXPECT_EQ(shape->faceNamesById(), (std::vector<std::string>{"A", "", "C", "", "", ""}));
    EXPECT_EQ(shape->nameForFaceId(3), "C");
    EXPECT_FALSE(shape->nameForFaceId(2));
    EXPECT_FALSE(shape->nameForFaceId(0));
    EXPECT_FALSE(shape->nameForFaceId(7));
    EXPECT_FALSE(shape->nameForEdgeId(0));
    EXPECT_FALSE(shape->nameForEdgeId(13));
}

TEST(EdgeNames, SharedBaseNamesAreNumberedByMidpointOrder) {
    // Box faces 1..6 are x=0, x=10, y=0, y=10, z=0, z=10. Naming x=0 and y=0
    // "A" and z=0 "B" gives two A^B edges; edges next to unnamed faces have none.
    const auto shape = namedBox({"A", "", "A", "", "B", ""});
    const std::vector<std::string> names = shape->edgeNamesById();
    ASSERT_EQ(names.size(), 12u);
    const TopTools_IndexedMapOfShape edges = shape->impl().edgeMap();
    int seen = 0;
    for (int i = 1; i <= 12; ++i) {
        const gp_Pnt m = edgeMidpoint(TopoDS::Edge(edges(i)));
        const std::string& name = names[i - 1];
        EXPECT_EQ(shape->nameForEdgeId(i).value_or(""), name);
        if (name.empty()) continue;
        ++seen;
        if (name == "A^A") {
            EXPECT_NEAR(m.X() + m.Y(), 0, 1e-9);  // the x=0 / y=0 corner edge
        } else if (name == "A^B~0") {
            EXPECT_NEAR(m.X(), 0, 1e-9);  // (0, 5, 0) sorts before (5, 0, 0)
        } else {
            EXPECT_EQ(name, "A^B~1");
            EXPECT_NEAR(m.X(), 5, 1e-9);
        }
    }
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(shape->edgeIdForName("A^B"), 0);
    EXPECT_NE(shape->edgeIdForName("A^B~1"), 0);
    EXPECT_EQ(shape->edgeIdForName(""), 0);
}

TEST(EdgeNames, CylinderSeamJoinsTheSideFaceWithItself) {
    const MKShapeRef disc = MKKernel::extrudeLoops({test::circleLoop(0, 0, 5)}, test::xyPlane(), 2, false, "c");
    ASSERT_TRUE(disc);
    const std::int64_t seam = disc->edgeIdForName("c|s|L0S0^c|s|L0S0");
    EXPECT_NE(seam, 0);
    EXPECT_NE(disc->edgeIdForName("c|end^c|s|L0S0"), 0);
}

TEST(EdgeNames, ConcurrentQueriesOnAFreshShapeAgree) {
    const MKShapeRef shape = MKKernel::extrudeLoops({test::rectLoop(0, 0, 20, 20), test::rectLoop(5, 5, 15, 15)},
                                                    test::xyPlane(), 10, false, "t");
    ASSERT_TRUE(shape);
    std::vector<std::vector<std::string>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) threads.emplace_back([&shape, &result] { result = shape->edgeNamesById(); });
    for (auto& t : threads) t.join();
    for (const auto& result : results) EXPECT_EQ(result, results[0]);
    EXPECT_EQ(results[0].size(), 24u);
}

TEST(NamingRoutines, PointOrderRoundsToTenthOfNanometre) {
    EXPECT_FALSE(pointLess(gp_Pnt(0, 0, 0), gp_Pnt(4e-8, -1, -1)));  // x equal after rounding
    EXPECT_TRUE(pointLess(gp_Pnt(0, 1, 0), gp_Pnt(4e-8, 2, -1)));
    EXPECT_TRUE(pointLess(gp_Pnt(0, 0, 0), gp_Pnt(5e-8, -1, -1)));  // half rounds away from zero
    EXPECT_TRUE(pointLess(gp_Pnt(-5e-8, 0, 0), gp_Pnt(0, -1, -1)));
    EXPECT_FALSE(pointLess(gp_Pnt(1, 2, 3), gp_Pnt(1, 2, 3)));
}

TEST(NamingRoutines, CarriedNamesSplitIntoNumberedPieces) {
    // Cutting a slot through the box splits the named bottom face in two.
    const auto box = namedBox({"L", "R", "F", "K", "B", "T"});
    const TopoDS_Shape slot = BRepPrimAPI_MakeBox(gp_Pnt(4, -1, -1), 2, 12, 5).Shape();
    BRepAlgoAPI_Cut cut(box->impl().shape, slot);
    ASSERT_TRUE(cut.IsDone());
    std::shared_ptr<MKShape> result = wrapShape(cut.Shape());
    carryFaceNames(cut, box->impl().shape, box->impl().faceNames, result->impl().shape, result->impl().faceNames);
    nameRemainingFaces(result->impl().shape, "s", result->impl().faceNames);

    std::vector<std::string> names = result->faceNamesById();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B~0", "B~1", "F", "K", "L", "R", "T", "s|?0", "s|?1", "s|?2"}));
    TopTools_IndexedMapOfShape faces = mapShapes(result->impl().shape, TopAbs_FACE);
    EXPECT_LT(faceCentroid(TopoDS::Face(faces(static_cast<int>(result->faceIdForName("B~0"))))).X(), 4);
    // The whole face's old name still finds its first piece.
    EXPECT_EQ(result->faceIdForName("B"), result->faceIdForName("B~0"));
}

TEST(NamingRoutines, FaceOrPiecesNumbersEvenASingleFaceCompound) {
    std::shared_ptr<MKShape> box = wrapShape(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    const TopTools_IndexedMapOfShape faces = mapShapes(box->impl().shape, TopAbs_FACE);
    BRep_Builder builder;
    TopoDS_Compound one;
    builder.MakeCompound(one);
    builder.Add(one, faces(2));
    MKFaceNames& names = box->impl().faceNames;
    nameFaceOrPieces(one, "P", names);
    nameFaceOrPieces(faces(1), "Q", names);
    nameFaceOrPieces(TopoDS_Shape(), "Z", names);
    EXPECT_EQ(box->faceNamesById(), (std::vector<std::string>{"Q", "P~0", "", "", "", ""}));
}

TEST(NamingRoutines, FilletFacesTakeTheEdgeBaseName) {
    const auto box = namedBox({"L", "R", "F", "K", "B", "T"});
    const TopTools_IndexedMapOfShape edges = box->impl().edgeMap();
    // The edge between the bottom and the front face.
    TopoDS_Edge chosen;
    for (int i = 1; i <= edges.Extent(); ++i)
        if (box->nameForEdgeId(i) == "B^F") chosen = TopoDS::Edge(edges(i));
    ASSERT_FALSE(chosen.IsNull());
    BRepFilletAPI_MakeFillet fillet(box->impl().shape);
    fillet.Add(1.0, chosen);
    fillet.Build();
    ASSERT_TRUE(fillet.IsDone());
    const std::shared_ptr<MKShape> result = nameFilletFaces(fillet, *box, {chosen}, "f");
    EXPECT_NE(result->faceIdForName("f|f|B^F"), 0);
    EXPECT_NE(result->faceIdForName("B"), 0);
    EXPECT_NE(result->faceIdForName("F"), 0);
    EXPECT_EQ(result->faceCount(), 7);
}

}  // namespace
}  // namespace morvo
