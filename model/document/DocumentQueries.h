#pragma once
// Pieces of the document's queries that live outside the document: the
// program's short version and the decoded underlay image.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

class Document;

// The program's short version, "dev" for a build without one.
std::string appShortVersion();

// A decoded image: rows of RGBA bytes, top row first.
struct PlanImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace morvo
