#pragma once
// A document with sketches and features for the replay builder's tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "model/document/Document.h"
#include "model/document/DocumentReplay.h"
#include "model/document/DocumentServices.h"
#include "model/document/tests/PrivateSupportFolder.h"
#include "model/part/PartModel.h"
#include "model/replay/BuildReplay.h"
#include "model/replay/StepLookups.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo::test {

struct BuildFixture : ::testing::Test {
    std::shared_ptr<Document> doc = Document::make(nullptr);

    std::shared_ptr<Sketch> addSketch(int id, SketchPlane plane = SketchPlane::datum(SketchPlane::Base::xy, 0)) {
        auto sketch = std::make_shared<Sketch>(id, plane);
        doc->part().sketches.edit([&](auto& all) { all.push_back(sketch); });
        return sketch;
    }
    std::shared_ptr<Sketch> addRectangleSketch(int id, double x0, double y0, double x1, double y1) {
        auto sketch = addSketch(id);
        sketch->addRectangle({x0, y0}, {x1, y1});
        return sketch;
    }
    void add(const Feature& feature) {
        doc->part().features.edit([&](auto& all) { all.push_back(feature); });
    }
    void edit(int id, const std::function<void(Feature&)>& change) {
        doc->part().features.edit([&](auto& all) {
            for (auto& f : all)
                if (f.id == id) change(f);
        });
    }
    std::vector<ReplayStep> build() { return buildReplay(*doc); }
};

inline std::vector<std::string> tags(const std::vector<ReplayStep>& steps) {
    std::vector<std::string> out;
    for (const auto& s : steps) out.push_back(s.tag);
    return out;
}

// The bounds (min u, min v, max u, max v) of a packed loop's segment ends.
inline std::array<double, 4> loopBounds(const MKBytes& loop) {
    std::array<double, 4> b{1e300, 1e300, -1e300, -1e300};
    for (const auto& s : unpackRecords<MKProfileSeg>(loop)) {
        for (auto [x, y] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}}) {
            b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
            b[2] = std::max(b[2], x), b[3] = std::max(b[3], y);
        }
    }
    return b;
}

}  // namespace morvo::test
