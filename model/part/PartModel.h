#pragma once
// The modelling content of one part: its sketches, its feature history and
// the part-wide settings that travel with them. One per document, main
// thread only.
#include "model/part/Feature.h"
#include "model/part/SketchError.h"
#include "platform/observe/Observable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace morvo {

class Sketch;

// A named value of the part, used by value expressions.
struct PartVariable {
    std::string name;
    double value = 0;
    bool operator==(const PartVariable&) const = default;
};

// An observable property whose every assignment tells its observers, even of
// an equal value: views that list sketches or variables rebuild on each one.
template <std::equality_comparable T>
class AssignObservable {
public:
    const T& get() const { return inner_.get(); }
    const T* operator->() const { return &inner_.get(); }
    void set(T value) {
        inner_.edit([&](T& current) { current = std::move(value); });
    }
    template <class Edit>
    void edit(Edit&& change) {
        inner_.edit(std::forward<Edit>(change));
    }
    Subscription observe(std::function<void()> observer) { return inner_.observe(std::move(observer)); }

private:
    Observable<T> inner_;
};

class PartModel {
public:
    PartModel() = default;
    PartModel(const PartModel&) = delete;
    PartModel& operator=(const PartModel&) = delete;

    AssignObservable<std::vector<std::shared_ptr<Sketch>>> sketches;  // creation order
    Observable<std::vector<Feature>> features;                        // replay order
    Observable<std::int64_t> nextFeatureId{1};
    Observable<std::int64_t> nextSketchId{1};
    // Absent: every feature is active; i: only the features before index i.
    Observable<std::optional<std::int64_t>> rollbackIndex;
    AssignObservable<std::vector<PartVariable>> variables;
    Observable<std::optional<std::string>> partMaterialId;
    Observable<std::map<std::string, std::string>> bodyColours;  // by body key
    Observable<std::map<std::string, std::string>> bodyNames;    // by body key
    Observable<std::set<std::string>> hiddenBodies;

    // Take the counter's value as a new identifier and move the counter on.
    // Counters read back from a damaged file may sit at their limit: then
    // the call refuses (SketchError) instead of wrapping.
    std::int64_t takeSketchId();
    std::int64_t takeFeatureId();
};

}  // namespace morvo
