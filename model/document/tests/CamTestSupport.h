#pragma once
// Parts for the machining tests: a 50 × 30 × 10 block and its faces found by
// which way they look.
#include <cmath>
#include <string>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/testing/Builders.h"

namespace morvo::test {

// The block (0, 0, 0)–(50, 30, 10): sketch 1, extrude 2.
inline std::shared_ptr<Document> camBlock() { return blockDocument(10, {Corners{0, 0, 50, 30}}); }

// The name of the flat face whose normal is closest to (x, y, z) and whose
// centre lies highest along it; empty when the shape has no such face.
inline std::string faceLooking(const Document& doc, double x, double y, double z, double atHeight = NAN) {
    const auto& shape = doc.shape();
    if (!shape) return {};
    const auto names = shape->faceNamesById();
    std::string best;
    double bestScore = -INFINITY;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto id = static_cast<std::int64_t>(i + 1);
        double n[3], c[3];
        if (names[i].empty() || !shape->normalOfFaceId(id, &n[0], &n[1], &n[2])) continue;
        shape->centerOfFaceId(id, &c[0], &c[1], &c[2]);
        if (n[0] * x + n[1] * y + n[2] * z < 0.999) continue;
        if (!std::isnan(atHeight) && std::fabs(c[2] - atHeight) > 1e-6) continue;
        const double score = c[0] * x + c[1] * y + c[2] * z;
        if (score > bestScore) {
            bestScore = score;
            best = names[i];
        }
    }
    return best;
}

inline std::string topFace(const Document& doc) { return faceLooking(doc, 0, 0, 1); }

// A setup with only a margin.
inline int setUpMargin(Document& doc, MKVec3 margin) {
    return doc.setUpStock(CAMOrigin::topFrontLeft, std::nullopt, std::nullopt, std::nullopt, std::nullopt, margin,
                          std::nullopt, std::nullopt);
}

}  // namespace morvo::test
