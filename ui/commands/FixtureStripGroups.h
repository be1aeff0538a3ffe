#pragma once
// Stand-in strip groups for the demo and the tests, until the ribbons build
// real ones: each is a plain block whose group (with its insets) is `full`
// points wide at full density and `compact` points at any other.

#include <optional>
#include <string>
#include <vector>

#include "ui/commands/CommandStrip.h"

namespace morvo {

struct FixtureGroupSpec {
    std::string name;
    double full = 0, compact = 0;
};

StripGroup fixtureStripGroup(const FixtureGroupSpec& spec);
// Reads "NAME:FULL/COMPACT,…"; none with `error` set to a sentence when the text is not that.
std::optional<std::vector<FixtureGroupSpec>> parseFixtureGroups(const std::string& text, std::string* error);

}  // namespace morvo
