#pragma once
// The stock simulation's solids: what each toolpath removes, the stock less
// all of it, and what of a cut stock is still on the part or falls away.
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/cam/Toolpath.h"

namespace morvo {

// The diameter of the tool with an id, for toolpaths that carry none;
// nothing for a tool that is not known.
using ToolDiameterLookup = std::function<std::optional<double>(int toolId)>;

// A failed subtraction or stock box, carrying the kernel's own sentence.
struct StockCutError : std::runtime_error {
    explicit StockCutError(KernelError kernel);
    KernelError error;
};

// The solids the toolpaths remove, in toolpath order. Unknown tools and
// failed sweeps leave their material uncut.
std::vector<MKShapeRef> sweptSolids(const std::vector<Toolpath>& toolpaths, const ToolDiameterLookup& lookup);
// The stock less everything the toolpaths remove; throws StockCutError.
MKShapeRef cutStock(const MKShapeRef& stock, const std::vector<Toolpath>& toolpaths, const ToolDiameterLookup& lookup);
// The same from the box between two corners; throws StockCutError.
MKShapeRef cutStockBox(const MKVec3& min, const MKVec3& max, const std::vector<Toolpath>& toolpaths,
                       const ToolDiameterLookup& lookup);

struct StockRest {
    MKShapeRef rest;        // the pieces still on the part, or none
    double remaining = 0;   // mm³ still on the part
    double free = 0;        // mm³ in pieces that fall away
};

// What of a cut stock is not part; (none, 0, 0) when the subtraction fails.
StockRest restOfStock(const MKShapeRef& stock, const MKShapeRef& part);

// Gouges, stock left, loose pieces and rapids through stock for a whole job,
// in operation order; throws StockCutError when the stock box or the
// simulation fails.
CAMCheck checkJob(const MKShapeRef& part, const std::vector<Toolpath>& toolpaths, const MKVec3& stockMin,
                  const MKVec3& stockMax, const ToolDiameterLookup& lookup);

}  // namespace morvo
