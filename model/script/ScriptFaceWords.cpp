// Face and edge words: how the feature-editing commands turn what a script
// line says into the persistent names that features hold.
#include <array>
#include <cmath>
#include <set>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/EdgeSharpness.h"
#include "model/script/ScriptRunner.h"
#include "model/script/ScriptSolidCommands.h"

namespace morvo::ScriptRunner {

namespace {

struct DirectionWord {
    const char* word;
    MKVec3 direction;
};

constexpr std::array<DirectionWord, 6> kDirectionWords{{
    {"top", {0, 0, 1}},
    {"bottom", {0, 0, -1}},
    {"front", {0, -1, 0}},
    {"back", {0, 1, 0}},
    {"left", {-1, 0, 0}},
    {"right", {1, 0, 0}},
}};

// A face faces the way a direction word names when its normal lies within
// about 2.6° of it.
constexpr double kDirectionMatch = 0.999;
// A later face must lie further along the direction by more than this.
constexpr double kCentreTieBreak = 1e-6;
// Top and bottom edges lie this close to the solid's highest or lowest z.
constexpr double kLevelTolerance = 0.01;
constexpr double kVerticalMatch = 0.999;

std::string lowered(std::string_view word) {
    std::string text(word);
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

double dot(const MKVec3& a, const MKVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

const MKShape& requireShape(const Document& document, std::string_view command) {
    if (!document.shape()) throw Message{std::string(command) + ": no solid"};
    return *document.shape();
}

// The furthest named flat face looking along `direction`; the first of two
// equally far faces wins.
std::optional<std::string> furthestFaceLooking(const MKShape& shape, const MKVec3& direction) {
    const auto names = shape.faceNamesById();
    std::optional<std::string> best;
    double bestReach = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        const auto id = static_cast<std::int64_t>(i + 1);
        MKVec3 normal;
        if (!shape.normalOfFaceId(id, &normal.x, &normal.y, &normal.z)) continue;
        if (!(dot(normal, direction) > kDirectionMatch)) continue;
        MKVec3 centre;
        if (!shape.centerOfFaceId(id, &centre.x, &centre.y, &centre.z)) continue;
        const double reach = dot(centre, direction);
        if (!best || reach > bestReach + kCentreTieBreak) {
            best = names[i];
            bestReach = reach;
        }
    }
    return best;
}

bool isGroupWord(const std::string& lowerWord) {
    for (const char* group : edgeGroupWords) {
        if (lowerWord == group) return true;
    }
    return false;
}

std::string joinedWith(const Words& words, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i) text += separator;
        text += words[i];
    }
    return text;
}

}  // namespace

std::vector<std::string> facesFromWords(const Words& words, const Document& document, std::string_view command) {
    if (words.empty()) return {};
    const MKShape& shape = requireShape(document, command);
    std::vector<std::string> faces;
    for (const std::string& word : words) {
        const std::string key = lowered(word);
        const DirectionWord* direction = nullptr;
        for (const auto& candidate : kDirectionWords) {
            if (key == candidate.word) direction = &candidate;
        }
        if (direction) {
            auto face = furthestFaceLooking(shape, direction->direction);
            if (!face) throw Message{std::string(command) + ": no flat face looks " + word};
            faces.push_back(std::move(*face));
            continue;
        }
        if (shape.faceIdForName(word) < 1)
            throw Message{std::string(command) + ": no face " + word +
                          " — names from `faces`, or top bottom front back left right"};
        faces.push_back(word);
    }
    return faces;
}

bool isEdgeGroupList(const Words& words) {
    if (words.empty()) return false;
    for (const std::string& word : words) {
        if (!isGroupWord(lowered(word))) return false;
    }
    return true;
}

std::vector<std::string> edgesInGroups(const Words& words, const Document& document, std::string_view command) {
    const MKShape& shape = requireShape(document, command);
    std::set<std::string> groups;
    for (const std::string& word : words) groups.insert(lowered(word));

    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
    const bool hasBox = MKKernel::tightBoundingBoxOf(document.shape(), min, max);

    const auto names = shape.edgeNamesById();
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name.empty()) continue;
        const auto id = static_cast<std::int64_t>(i + 1);
        MKVec3 centre;
        shape.centerOfEdgeId(id, &centre.x, &centre.y, &centre.z);
        if (groups.count("top") && !(hasBox && std::fabs(centre.z - max[2]) <= kLevelTolerance)) continue;
        if (groups.count("bottom") && !(hasBox && std::fabs(centre.z - min[2]) <= kLevelTolerance)) continue;
        if (groups.count("vertical")) {
            MKVec3 along;
            if (!shape.directionOfEdgeId(id, &along.x, &along.y, &along.z)) continue;
            if (!(std::fabs(along.z) > kVerticalMatch)) continue;
        }
        if (groups.count("sharp") && isNearFlatSeam(shape, name)) continue;
        kept.push_back(name);
    }
    if (kept.empty()) throw Message{std::string(command) + ": no edge is " + joinedWith(words, " and ")};
    return kept;
}

std::vector<std::string> edgesFromWords(const Words& words, const Document& document, std::string_view command) {
    if (words.empty()) throw Message{std::string(command) + " needs at least one edge — `edges` lists them"};
    const MKShape& shape = requireShape(document, command);
    const auto names = shape.edgeNamesById();
    const std::set<std::string_view> known(names.begin(), names.end());
    std::vector<std::string> edges;
    for (const std::string& word : words) {
        if (word.starts_with("#")) {
            const auto id = wholeNumber(std::string_view(word).substr(1));
            if (!id || *id < 1 || *id > shape.edgeCount())
                throw Message{std::string(command) + ": " + word + " is not an edge id on this solid"};
            auto name = shape.nameForEdgeId(*id);
            if (!name || name->empty())
                throw Message{std::string(command) + ": edge " + word +
                              " has no name, so a feature cannot hold on to it"};
            edges.push_back(std::move(*name));
            continue;
        }
        if (word.empty() || !known.count(word))
            throw Message{std::string(command) + ": no edge is named " + word + " — `edges` lists them"};
        edges.push_back(word);
    }
    return edges;
}

}  // namespace morvo::ScriptRunner
