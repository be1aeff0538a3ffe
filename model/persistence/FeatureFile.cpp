#include <string_view>
#include <type_traits>

#include "model/part/FeatureFields.h"
#include "model/persistence/DocumentFile.h"
#include "model/persistence/RecordFields.h"

namespace morvo {

using FeatureFile = DocumentFile::FeatureFile;

// Every key of the field list, then the record's own brepRef; `symmetric` is
// written apart and never read.
template <class Self, class V>
static void visitFields(Self& f, V& v) {
#define MORVO_FEATURE_FILE_KEY(member, keyed, stored) v(#member, f.member);
    MORVO_FEATURE_FIELDS(MORVO_FEATURE_FILE_KEY)
#undef MORVO_FEATURE_FILE_KEY
    v("brepRef", f.brepRef);
}

namespace {

using Stored = FeatureStored;

bool isSymmetricName(const std::optional<std::string>& endCondition) {
    return endCondition == "symmetric" || endCondition == "throughAllBoth";
}

std::optional<Feature::Kind> enumNamed(std::string_view name, Feature::Kind*) { return featureKindNamed(name); }
std::optional<Feature::EndCondition> enumNamed(std::string_view name, Feature::EndCondition*) {
    return endConditionNamed(name);
}
std::optional<Feature::PatternKind> enumNamed(std::string_view name, Feature::PatternKind*) {
    return patternKindNamed(name);
}
std::optional<LatticeStyle> enumNamed(std::string_view name, LatticeStyle*) { return latticeStyleNamed(name); }
std::optional<ChannelProfile> enumNamed(std::string_view name, ChannelProfile*) { return channelProfileNamed(name); }
std::optional<HoleStyle> enumNamed(std::string_view name, HoleStyle*) { return holeStyleNamed(name); }

template <class T>
constexpr bool isOptional = false;
template <class T>
constexpr bool isOptional<std::optional<T>> = true;

// A value as the file holds it: an enumeration by its name.
template <class T>
auto storedForm(const T& value) {
    if constexpr (std::is_enum_v<T>)
        return std::string(storedName(value));
    else
        return value;
}

// A value read back from its stored form; nothing for a name the program
// does not know.
template <class T, class S>
std::optional<T> readForm(const S& stored) {
    if constexpr (std::is_enum_v<T>)
        return enumNamed(stored, static_cast<T*>(nullptr));
    else
        return stored;
}

// Writes one field into its slot by its stored form. feature is the whole
// feature, for the fields that go with a text or a gear.
template <Stored form, class Slot, class Value>
void store(Slot& slot, const Value& value, const Value& fallback, const Feature& feature) {
    if constexpr (form == Stored::withText || form == Stored::sparseWithText) {
        if (!feature.textString) return;
    } else if constexpr (form == Stored::withGear) {
        if (feature.gearModule == 0) return;
    }

    if constexpr (form == Stored::always) {
        slot = value;
    } else if constexpr (form == Stored::byName) {
        slot = storedForm(value);
    } else if constexpr (form == Stored::byNumber) {
        slot = static_cast<int>(value);
    } else if constexpr (form == Stored::asPairs) {
        if (value.empty()) return;
        slot.emplace();
        for (const auto& [x, y] : value) slot->push_back({x, y});
    } else if constexpr (isOptional<Value>) {
        if (value) slot = storedForm(*value);
    } else if constexpr (form == Stored::sparse || form == Stored::sparseWithText) {
        if (!(value == fallback)) slot = storedForm(value);
    } else {
        slot = storedForm(value);
    }
}

// Reads one field from its slot by its stored form; an absent key gives the
// field's default.
template <Stored form, class Slot, class Value>
void load(const Slot& slot, Value& value, const Value& fallback) {
    if constexpr (form == Stored::always) {
        value = slot;
    } else if constexpr (form == Stored::byName) {
        value = readForm<Value>(slot).value_or(fallback);
    } else if constexpr (form == Stored::byNumber) {
        // Numbers outside the enumeration are refused by the unknown-parts
        // check before a file gets here.
        value = static_cast<Value>(slot);
    } else if constexpr (form == Stored::asPairs) {
        value = fallback;
        if (slot)
            for (const auto& pair : *slot)
                if (pair.size() == 2) value.emplace_back(pair[0], pair[1]);
    } else if constexpr (isOptional<Value>) {
        value = slot ? readForm<typename Value::value_type>(*slot) : std::nullopt;
    } else {
        value = slot ? readForm<Value>(*slot).value_or(fallback) : fallback;
    }
}

// Calls act(form, slot, value, fallback) for every field of the list, with
// form its stored form as a constant.
template <class Record, class FeatureRef, class Act>
void pairFields(Record& record, FeatureRef& feature, Act act) {
    static const Feature defaults;
#define MORVO_PAIR_FEATURE_FIELD(member, keyed, stored) \
    act(std::integral_constant<Stored, Stored::stored>{}, record.member, feature.member, defaults.member);
    MORVO_FEATURE_FIELDS(MORVO_PAIR_FEATURE_FIELD)
#undef MORVO_PAIR_FEATURE_FIELD
}

}  // namespace

Json FeatureFile::toJson() const {
    Json out = records::encodeRecord(*this);
    out["symmetric"] = symmetric;
    return out;
}

FeatureFile FeatureFile::fromJson(const Json& json, const std::string& path) {
    auto record = records::decodeRecord<FeatureFile>(json, path);
    record.symmetric = isSymmetricName(record.endCondition);
    return record;
}

FeatureFile FeatureFile::fromFeature(const Feature& f) {
    FeatureFile r;
    pairFields(r, f, [&](auto form, auto& slot, const auto& value, const auto& fallback) {
        store<decltype(form)::value>(slot, value, fallback, f);
    });
    r.symmetric = isSymmetricName(r.endCondition);
    return r;
}

std::optional<Feature> FeatureFile::makeFeature() const {
    if (!featureKindNamed(kind)) return std::nullopt;
    Feature f;
    pairFields(*this, f, [](auto form, const auto& slot, auto& value, const auto& fallback) {
        load<decltype(form)::value>(slot, value, fallback);
    });
    return f;
}

}  // namespace morvo
