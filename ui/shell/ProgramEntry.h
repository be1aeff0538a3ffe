#pragma once
// How the program entry reads its command line: which headless mode, if any,
// this process runs. Arguments are matched whole and case-sensitively,
// wherever they stand; the executable's path (the first argument) is no switch.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/part/NotAvailable.h"

namespace morvo::entry {

// In the order they are tried; the first present runs and ends the process.
enum class Mode {
    sketchProof,
    camProof,
    assemblyProof,
    doughnut,
    sketchScene,
    snapshot,
    autoProof,
    uiProof,
    moveProfile,
    script,       // argument: the path ("-" is standard input)
    dumpRenders,  // argument: the name filter, when hasArgument
    application,  // no mode switch: the interactive application
};

struct Choice {
    Mode mode = Mode::application;
    std::string argument;
    bool hasArgument = false;
};

// The nine switches whose presence points the application's data folder at
// the headless stores; "-MoveProfile" and "-DumpRenders" are not among them.
bool redirectsStores(const std::vector<std::string>& arguments);

Choice chooseMode(const std::vector<std::string>& arguments);

// The files the interactive application was started with, in argument
// order: each argument after the executable that does not begin with "-"
// and names an existing file or package folder.
std::vector<std::filesystem::path> fileArguments(const std::vector<std::string>& arguments);


}  // namespace morvo::entry
