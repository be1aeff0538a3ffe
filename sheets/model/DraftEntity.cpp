#include "sheets/model/DraftEntity.h"

namespace morvo {

using sheetjson::Either;
using DE = DraftEntity;

template <class V>
static void visitFields(Either<DE::Line> auto& r, V& v) {
    v("id", r.id);
    v("a", r.a);
    v("b", r.b);
    v("style", r.style);
}

template <class V>
static void visitFields(Either<DE::Arc> auto& r, V& v) {
    v("id", r.id);
    v("centre", r.centre);
    v("radius", r.radius);
    v("start", r.start);
    v("end", r.end);
    v("style", r.style);
}

template <class V>
static void visitFields(Either<DE::Circle> auto& r, V& v) {
    v("id", r.id);
    v("centre", r.centre);
    v("radius", r.radius);
    v("style", r.style);
}

template <class V>
static void visitFields(Either<DE::Polyline> auto& r, V& v) {
    v("id", r.id);
    v("points", r.points);
    v("closed", r.closed);
    v("style", r.style);
}

template <class V>
static void visitFields(Either<DE::Text> auto& r, V& v) {
    v("id", r.id);
    v("at", r.at);
    v("text", r.text);
    v("height", r.height);
    v("angle", r.angle);
}

template <class V>
static void visitFields(Either<DE::Hatch> auto& r, V& v) {
    v("id", r.id);
    v("loop", r.loop);
    v("material", r.material);
}

template <class V>
static void visitFields(Either<DE::Point> auto& r, V& v) {
    v("id", r.id);
    v("at", r.at);
}

namespace {

constexpr std::array<std::string_view, 7> kCases{"line", "arc", "circle", "polyline", "text", "hatch", "point"};

template <class Alternative>
Alternative readPayload(const sheetjson::Case& c) {
    Alternative out;
    sheetjson::Reader reader{c.payload, c.path};
    visitFields(out, reader);
    return out;
}

}  // namespace

std::int64_t DraftEntity::id() const {
    return std::visit([](const auto& entity) { return entity.id; }, value);
}

Json DraftEntity::toJson() const {
    return std::visit(
        [this](const auto& entity) {
            Json payload = Json::object();
            sheetjson::Writer writer{payload};
            visitFields(entity, writer);
            return sheetjson::caseJson(kCases[value.index()], std::move(payload));
        },
        value);
}

DraftEntity DraftEntity::fromJson(const Json& json, const std::string& path) {
    const auto c = sheetjson::readCase(json, path, kCases);
    switch (c.index) {
        case 0: return {readPayload<Line>(c)};
        case 1: return {readPayload<Arc>(c)};
        case 2: return {readPayload<Circle>(c)};
        case 3: return {readPayload<Polyline>(c)};
        case 4: return {readPayload<Text>(c)};
        case 5: return {readPayload<Hatch>(c)};
        default: return {readPayload<Point>(c)};
    }
}

}  // namespace morvo
