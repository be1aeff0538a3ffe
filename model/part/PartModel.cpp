#include "model/part/PartModel.h"

#include <limits>

namespace morvo {
namespace {

std::int64_t take(Observable<std::int64_t>& counter, const char* refusal) {
    const std::int64_t value = counter.get();
    if (value == std::numeric_limits<std::int64_t>::max()) throw SketchError(refusal);
    counter.set(value + 1);
    return value;
}

}  // namespace

std::int64_t PartModel::takeSketchId() {
    return take(nextSketchId, "The part has no sketch identifiers left to give out");
}

std::int64_t PartModel::takeFeatureId() {
    return take(nextFeatureId, "The part has no feature identifiers left to give out");
}

}  // namespace morvo
