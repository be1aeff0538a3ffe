#include "model/part/CAMParameters.h"

#include <limits>
#include <type_traits>

namespace morvo {
namespace {

constexpr std::array<std::string_view, 7> materialNames = {"aluminium", "mildSteel", "brass", "plastic",
                                                           "hardwood",  "plywood",   "mdf"};
constexpr std::array<std::string_view, 7> materialLabels = {
    "Aluminium", "Mild steel", "Brass", "Plastic (acrylic, HDPE)", "Hardwood", "Plywood", "MDF"};
constexpr std::array<std::string_view, 4> originNames = {"topFrontLeft", "topCentre", "bottomFrontLeft",
                                                         "bottomCentre"};

std::string place(const std::string& path) { return path.empty() ? "/" : path; }

Json encoded(const MKVec3& v) { return Json::array({v.x, v.y, v.z}); }
Json encoded(CAMOrigin origin) { return std::string(storedName(origin)); }
template <class T>
Json encoded(const T& value) {
    return Json(value);
}

template <class T>
T decoded(const Json& json, const std::string& path) {
    if constexpr (std::is_same_v<T, MKVec3>) {
        requireJsonArray(json, path);
        if (json.size() != 3) throw JsonError("The value at " + place(path) + " is not a list of three numbers.");
        return MKVec3{readJsonNumber(json[0], path + "/0"), readJsonNumber(json[1], path + "/1"),
                      readJsonNumber(json[2], path + "/2")};
    } else if constexpr (std::is_same_v<T, CAMOrigin>) {
        auto origin = camOriginNamed(readJsonText(json, path));
        if (!origin) throw JsonError("The value at " + place(path) + " is not a program zero this program knows.");
        return *origin;
    } else if constexpr (std::is_same_v<T, int>) {
        return static_cast<int>(
            readJsonInteger(json, path, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    } else if constexpr (std::is_same_v<T, double>) {
        return readJsonNumber(json, path);
    } else if constexpr (std::is_same_v<T, bool>) {
        return readJsonBool(json, path);
    } else {
        return readJsonText(json, path);
    }
}

}  // namespace

const std::array<CAMMaterial, 7>& allCAMMaterials() {
    static const std::array<CAMMaterial, 7> all = {CAMMaterial::aluminium, CAMMaterial::mildSteel, CAMMaterial::brass,
                                                   CAMMaterial::plastic,   CAMMaterial::hardwood,  CAMMaterial::plywood,
                                                   CAMMaterial::mdf};
    return all;
}

std::string_view storedName(CAMMaterial material) { return materialNames[static_cast<std::size_t>(material)]; }

std::optional<CAMMaterial> camMaterialNamed(std::string_view rawValue) {
    for (CAMMaterial material : allCAMMaterials())
        if (storedName(material) == rawValue) return material;
    return std::nullopt;
}

std::string_view label(CAMMaterial material) { return materialLabels[static_cast<std::size_t>(material)]; }

const std::array<CAMOrigin, 4>& allCAMOrigins() {
    static const std::array<CAMOrigin, 4> all = {CAMOrigin::topFrontLeft, CAMOrigin::topCentre,
                                                 CAMOrigin::bottomFrontLeft, CAMOrigin::bottomCentre};
    return all;
}

std::string_view storedName(CAMOrigin origin) { return originNames[static_cast<std::size_t>(origin)]; }

std::optional<CAMOrigin> camOriginNamed(std::string_view rawValue) {
    for (CAMOrigin origin : allCAMOrigins())
        if (storedName(origin) == rawValue) return origin;
    return std::nullopt;
}

Json CAMParameters::toJson() const {
    Json out = Json::object();
#define MORVO_CAM_PARAMETER_WRITE(member, type) \
    if (member) out[#member] = encoded(*member);
    MORVO_CAM_PARAMETER_FIELDS(MORVO_CAM_PARAMETER_WRITE)
#undef MORVO_CAM_PARAMETER_WRITE
    return out;
}

CAMParameters CAMParameters::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    CAMParameters record;
#define MORVO_CAM_PARAMETER_READ(member, type) \
    if (const Json* value = jsonMember(json, #member)) record.member = decoded<type>(*value, path + "/" #member);
    MORVO_CAM_PARAMETER_FIELDS(MORVO_CAM_PARAMETER_READ)
#undef MORVO_CAM_PARAMETER_READ
    return record;
}

}  // namespace morvo
