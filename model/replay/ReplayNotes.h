#pragma once
// The replay's explanations of results that were built but show the user's
// geometry missed: a separate piece, a cut that removed nothing, holes beside
// the body, edges that refused a size.
#include <optional>
#include <string>

#include "kernel/MKTypes.h"
#include "model/replay/ReplayResult.h"

namespace morvo {

// Merges the step's new solid into the body by `op`; throws ReplayError with
// the kernel's sentence when the boolean fails.
MKShapeRef combineIntoBody(const MKShapeRef& body, const MKShapeRef& tool, MKBooleanOp op, const std::string& tag,
                           ReplayResult& result, bool expectSeparate);

// The note of a step (or pattern copy, by its tag) whose tool lands clear of
// the body: a join that made a separate piece, a cut that removed nothing.
void noteLandingClear(const std::string& tag, MKBooleanOp op, ReplayResult& result);

// Which holes are not over the body and which hang over its edge.
std::optional<std::string> holeCoverageNote(const MKBytes& points, const MKPlane& plane, const MKShapeRef& body,
                                            double diameter);

// "n edge(s) rejected at this size" and "n reference(s) lost".
std::optional<std::string> edgeReferenceNote(long long skipped, long long lost);

}  // namespace morvo
