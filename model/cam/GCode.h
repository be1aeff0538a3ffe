#pragma once
// G-code programs: writing a job's toolpaths through a post, and reading a
// program back into toolpaths so it can be compared with the job it came from.
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/cam/CAMStock.h"
#include "model/cam/CAMTool.h"
#include "model/cam/Post.h"
#include "model/cam/Toolpath.h"
#include "model/part/CAMParameters.h"

namespace morvo::GCode {

// One program item: an operation's toolpath, or a manual operation's line.
using Item = std::variant<Toolpath, CAMParameters>;

using ToolLookup = std::function<std::optional<CAMTool>(int id)>;

// The program text, always ending in one line feed. Never fails: the caller
// checks the job first.
std::string program(const std::vector<Item>& items, const CAMStock& stock, const Post& post, const ToolLookup& tool,
                    const std::string& name, std::time_t date, std::optional<CAMMaterial> material,
                    std::optional<double> spindleMax);

// The header with every G20/G21 word set to the unit, or the unit put first.
std::string withUnits(const std::string& header, bool inches);
// A rapid template without the words that place only other axes.
std::string keepingAxes(const std::string& templ, const std::vector<std::string>& axes);
// The line of a manual operation.
std::string manualLine(const CAMParameters& parameters, const Post& post);
// The ISO 8601 UTC form of a moment, e.g. 2026-03-01T14:05:09Z.
std::string internetDate(std::time_t date);

// The first reason a 3-axis machine cannot run these items, or none.
std::optional<std::string> threeAxisCheck(const std::vector<Item>& items, const Post& post, const ToolLookup& tool);
// Refuses a job with a coordinate or feed that is not a number.
std::optional<std::string> finiteCheck(const std::vector<Item>& items);

inline const std::string kNotANumberSentence =
    "An operation has a move that is not a number — rebuild the part and post again";

// Toolpaths read back from a program; unknown words are passed over.
std::vector<Toolpath> read(const std::string& text, const CAMStock& stock);

}  // namespace morvo::GCode
