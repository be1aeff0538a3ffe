#pragma once
// Hand-made kernel drawings, so the record's lookups can be checked without
// projecting a solid.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/views/MKProjection.h"

namespace morvo {

inline MKProjectedEdge lineEdge(double x1, double y1, double x2, double y2, int sourceEdgeId = 0) {
    MKProjectedEdge e;
    e.kind = MKProjectedEdge::line;
    e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
    e.sourceEdgeId = sourceEdgeId;
    return e;
}

inline MKTypedProjectionRef drawing(std::vector<MKProjectedEdge> edges, std::vector<double> points = {},
                                    std::map<std::int64_t, std::string> names = {}) {
    auto projection = std::make_shared<MKTypedProjection>();
    projection->edges = packRecords(edges);
    projection->points = packRecords(points);
    projection->edgeNames = std::move(names);
    for (const auto& e : edges) {
        projection->minX = std::min({projection->minX, e.x1, e.x2});
        projection->minY = std::min({projection->minY, e.y1, e.y2});
        projection->maxX = std::max({projection->maxX, e.x1, e.x2});
        projection->maxY = std::max({projection->maxY, e.y1, e.y2});
    }
    return projection;
}

}  // namespace morvo
