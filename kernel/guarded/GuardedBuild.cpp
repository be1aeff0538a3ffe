#include "kernel/guarded/GuardedBuild.h"

#include <ChFi3d_FilletShape.hxx>

namespace morvo {

FilletSetUp addFilletEdges(std::vector<TopoDS_Edge> edges, bool variable, double startRadius, double endRadius) {
    return [edges = std::move(edges), variable, startRadius, endRadius](BRepFilletAPI_MakeFillet& maker) {
        for (const TopoDS_Edge& edge : edges) {
            if (variable) {
                maker.Add(edge);
                const Standard_Integer chain = maker.NbContours();
                maker.SetRadius(startRadius, endRadius, chain, maker.NbEdges(chain));
            } else {
                maker.Add(startRadius, edge);
            }
        }
    };
}

FilletSetUp addFilletEdgesConstant(std::vector<TopoDS_Edge> edges, double radius) {
    return [edges = std::move(edges), radius](BRepFilletAPI_MakeFillet& maker) {
        for (const TopoDS_Edge& edge : edges) maker.Add(radius, edge);
    };
}

ChamferSetUp addChamferEdges(std::vector<TopoDS_Edge> edges, double distance) {
    return [edges = std::move(edges), distance](BRepFilletAPI_MakeChamfer& maker) {
        for (const TopoDS_Edge& edge : edges) maker.Add(distance, edge);
    };
}

std::unique_ptr<BRepFilletAPI_MakeFillet> guardedFilletBuild(const TopoDS_Shape& shape, const FilletSetUp& step) {
    auto maker = std::make_unique<BRepFilletAPI_MakeFillet>(shape, ChFi3d_Rational);
    if (!runGuarded(step, *maker)) {
        abandonMaker(maker);
        return nullptr;
    }
    return maker;
}

TopoDS_Shape guardedOffset(const OffsetSetUp& step, double distance) {
    auto maker = std::make_unique<BRepOffsetAPI_MakeOffset>();
    TopoDS_Shape kept;
    const bool ran = runGuardedStep([&] {
        step(*maker);
        maker->Perform(distance, 0.0);
        if (maker->IsDone()) kept = maker->Shape();
    });
    if (!ran) {
        abandonMaker(maker);
        return TopoDS_Shape();
    }
    return kept;
}

}  // namespace morvo
