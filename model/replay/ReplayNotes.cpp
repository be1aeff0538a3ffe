#include "model/replay/ReplayNotes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/MKKernel.h"
#include "model/replay/ReplayGeometry.h"

namespace morvo {

namespace {

bool isDecimal(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<int> readInt(const std::string& text) {
    if (!isDecimal(text)) return std::nullopt;
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void noteLandingClear(const std::string& tag, MKBooleanOp op, ReplayResult& result) {
    // A pattern copy (F12i3) speaks of its copy by number; the feature id
    // is what stands before the "i".
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : tag) {
        if (c == 'i') {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    std::optional<int> copy;
    if (pieces.size() == 2) copy = readInt(pieces[1]);
    std::optional<int> featureId;
    if (!pieces.empty() && !pieces[0].empty()) featureId = readInt(pieces[0].substr(1));

    std::string message;
    if (op == MKBooleanOp::join)
        message = copy ? "Copy " + std::to_string(*copy + 1) +
                             " of the pattern lands clear of the body and made a separate "
                             "piece \u2014 a shorter step keeps it on"
                       : "This profile does not touch the body, so it made a separate piece "
                         "\u2014 move it so the two overlap";
    else
        message = copy ? "Copy " + std::to_string(*copy + 1) +
                             " of the pattern cuts nothing \u2014 it lands clear of the body"
                       : "This cut does not reach the body, so nothing was removed";
    noteAndWarn(message, result, featureId);
}

MKShapeRef combineIntoBody(const MKShapeRef& body, const MKShapeRef& tool, MKBooleanOp op, const std::string& tag,
                           ReplayResult& result, bool expectSeparate) {
    if (!body) return tool;
    if (op == MKBooleanOp::none) {
        appendNote("Replaced the existing body \u2014 undo to bring it back", result.note);
        return tool;
    }
    const std::int64_t solidsBefore = MKKernel::solidCountOf(body);
    KernelError error;
    MKShapeRef combined = MKKernel::combine(body, tool, op, tag, &error);
    if (!combined) throw ReplayError::kernel(error);
    const std::int64_t solidsAfter = MKKernel::solidCountOf(combined);

    if (op == MKBooleanOp::join && solidsAfter > solidsBefore && !expectSeparate) {
        noteLandingClear(tag, op, result);
    } else if (op == MKBooleanOp::cut && solidsAfter == solidsBefore) {
        const double before = MKKernel::volumeOf(body);
        const double tolerance = before >= 1 ? before * 1e-6 : 1e-6;
        if (std::abs(MKKernel::volumeOf(combined) - before) < tolerance) noteLandingClear(tag, op, result);
    }
    return combined;
}

std::optional<std::string> holeCoverageNote(const MKBytes& points, const MKPlane& plane, const MKShapeRef& body,
                                            double diameter) {
    const auto centres = unpackPoints(points);
    if (centres.empty()) return std::nullopt;
    const double ring = diameter * 0.5 * 0.98;
    // Nine rays a centre: the centre and eight points just inside the rim.
    std::vector<MKVec3> origins;
    origins.reserve(centres.size() * 9);
    for (const auto& c : centres) {
        for (int i = -1; i < 8; ++i) {
            double x = c[0], y = c[1];
            if (i >= 0) {
                double theta = i / 8.0 * 2 * std::numbers::pi;
                x += ring * std::cos(theta), y += ring * std::sin(theta);
            }
            ReplayPoint3 o = planePoint(plane, x, y);
            origins.push_back(MKVec3{o[0], o[1], o[2]});
        }
    }
    const std::vector<double> distances =
        MKKernel::distancesToFirstHitIn(body, origins, MKVec3{-plane.normalX, -plane.normalY, -plane.normalZ}, 1e-6);
    int notOver = 0, overhanging = 0;
    for (std::size_t at = 0; at < distances.size(); at += 9) {
        const auto hits = std::count_if(distances.begin() + static_cast<std::ptrdiff_t>(at),
                                        distances.begin() + static_cast<std::ptrdiff_t>(at + 9),
                                        [](double d) { return d >= 0; });
        if (hits == 0)
            ++notOver;
        else if (hits < 9)
            ++overhanging;
    }
    const int n = static_cast<int>(centres.size());
    const std::string count = std::to_string(n);
    std::optional<std::string> note;
    if (notOver >= 1 && notOver == n)
        appendNote(n == 1 ? "This hole is not over the body, so nothing was drilled"
                          : "None of the " + count + " holes are over the body, so nothing was drilled",
                   note);
    else if (notOver >= 1)
        appendNote(std::to_string(notOver) + " of the " + count +
                       " holes are not over the body \u2014 those bores drilled nothing",
                   note);
    if (overhanging >= 1)
        appendNote(overhanging == 1 && n == 1 ? "This hole hangs over the edge \u2014 only part of it is drilled"
                                              : std::to_string(overhanging) + " of the " + count +
                                                    " holes hang over the edge \u2014 only part of each is drilled",
                   note);
    return note;
}

std::optional<std::string> edgeReferenceNote(long long skipped, long long lost) {
    std::optional<std::string> note;
    if (skipped >= 1) note = std::to_string(skipped) + " edge(s) rejected at this size";
    if (lost > 0) {
        std::string text = std::to_string(lost) + " reference(s) lost";
        note = note ? *note + kNoteSeparator + text : text;
    }
    return note;
}

}  // namespace morvo
