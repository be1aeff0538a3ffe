#pragma once

// The STEP and STL translators live in a module of their own, loaded on the
// first STEP or STL file: the five translator libraries they need hold about a
// third of the kernel's start-up relocations, which every headless run paid
// for before it did anything.

#include <istream>
#include <string>

class TopoDS_Shape;

namespace morvo::step {

enum class WriteOutcome { written, transferFailed, writeFailed };

// The module's entry points. Open CASCADE failures are thrown as they are.
struct Table {
    int version;
    WriteOutcome (*writeStep)(const TopoDS_Shape& shape, const char* path);
    // `meshed` already carries its triangles.
    bool (*writeStl)(const TopoDS_Shape& meshed, const char* path);
    // False when the reader refuses the text; `shape` is the transferred roots.
    bool (*readStep)(const char* name, std::istream& stream, TopoDS_Shape* shape);
};

constexpr int kTableVersion = 1;

// The loaded module, or null with `why` set when it cannot be loaded.
const Table* module(std::string* why);

}  // namespace morvo::step

// The symbol the module exports.
extern "C" const morvo::step::Table* morvoStepModuleTable();
