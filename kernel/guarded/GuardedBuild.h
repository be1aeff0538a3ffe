#pragma once
// Kernel makers built under the crash guard. Internal to the kernel: this
// header names geometry-library types.

#include "kernel/guarded/CrashGuard.h"

#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <Message_ProgressRange.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>
#include <memory>
#include <vector>

namespace morvo {

// Set-up steps: fill a fresh maker before it builds.
using FilletSetUp = std::function<void(BRepFilletAPI_MakeFillet&)>;
using ChamferSetUp = std::function<void(BRepFilletAPI_MakeChamfer&)>;
using OffsetSetUp = std::function<void(BRepOffsetAPI_MakeOffset&)>;

// Adds each edge in order: with a radius running linearly from startRadius to
// endRadius along its own chain when variable, else with startRadius.
FilletSetUp addFilletEdges(std::vector<TopoDS_Edge> edges, bool variable, double startRadius, double endRadius);
// Adds each edge in order with one radius.
FilletSetUp addFilletEdgesConstant(std::vector<TopoDS_Edge> edges, double radius);
// Adds each edge in order with a symmetric chamfer of the distance.
ChamferSetUp addChamferEdges(std::vector<TopoDS_Edge> edges, double distance);

// Runs the set-up step and the maker's Build under the crash guard. False
// when a fault was caught: the maker is then in an unknown state and must be
// abandoned, never destroyed or used again. Exceptions pass on unchanged.
template <class Maker>
bool runGuarded(const std::function<void(Maker&)>& step, Maker& maker) {
    return runGuardedStep([&] {
        step(maker);
        maker.Build(Message_ProgressRange());
    });
}

// A rational-section fillet maker on the shape, set up and built under the
// guard. Null after a caught fault (the maker is abandoned); otherwise the
// caller checks IsDone. Exceptions from the step or Build pass on.
std::unique_ptr<BRepFilletAPI_MakeFillet> guardedFilletBuild(const TopoDS_Shape& shape, const FilletSetUp& step);

// A planar offset under the guard: the step initialises the offset maker,
// which then performs at the distance. Empty when it did not succeed or
// faulted. Exceptions pass on.
TopoDS_Shape guardedOffset(const OffsetSetUp& step, double distance);

// Makes `maker` forget ownership after a fault: its memory stays allocated
// because its destructor might fault on the state the crash left.
template <class Maker>
void abandonMaker(std::unique_ptr<Maker>& maker) {
    (void)maker.release();
}

}  // namespace morvo
