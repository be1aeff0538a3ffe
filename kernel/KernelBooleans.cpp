// Whole-body booleans, multi-cuts, and splitting a shape into its solids or
// gathering shapes into one compound.

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"

namespace morvo {

namespace {

bool hasSolid(const TopoDS_Shape& shape) { return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_SOLID).More(); }

TopTools_ListOfShape listOf(const std::vector<MKShapeRef>& shapes, std::size_t from = 0) {
    TopTools_ListOfShape list;
    for (std::size_t i = from; i < shapes.size(); ++i) list.Append(shapeOf(shapes[i]));
    return list;
}

// Names carried from each input in turn (later inputs win), then leftovers.
MKShapeRef wrapNamed(BRepBuilderAPI_MakeShape& maker, const TopoDS_Shape& result,
                     const std::vector<const MKShape*>& inputs, std::string_view tag) {
    std::shared_ptr<MKShape> shape = wrapShape(result);
    MKShape::Impl& out = shape->impl();
    for (const MKShape* input : inputs)
        if (input) carryFaceNames(maker, input->impl().shape, input->impl().faceNames, out.shape, out.faceNames);
    nameRemainingFaces(out.shape, tag, out.faceNames);
    return shape;
}

}  // namespace

void runWithTools(BRepAlgoAPI_BuilderAlgo& algo, const TopoDS_Shape& argument, const TopTools_ListOfShape& tools) {
    TopTools_ListOfShape arguments;
    arguments.Append(argument);
    algo.SetArguments(arguments);
    if (auto* boolean = dynamic_cast<BRepAlgoAPI_BooleanOperation*>(&algo))
        boolean->SetTools(tools);
    else if (auto* splitter = dynamic_cast<BRepAlgoAPI_Splitter*>(&algo))
        splitter->SetTools(tools);
    algo.SetRunParallel(Standard_True);
    algo.Build();
}

bool isEmptyShape(const TopoDS_Shape& shape) { return shape.IsNull() || !TopoDS_Iterator(shape).More(); }

MKShapeRef MKKernel::common(const MKShapeRef& first, const MKShapeRef& second, std::string_view tag,
                            KernelError* error) {
    kernelInit();
    try {
        BRepAlgoAPI_Common common(shapeOf(first), shapeOf(second));
        common.Build();
        if (!common.IsDone()) {
            setError(error, 26, "Intersection failed");
            return nullptr;
        }
        const TopoDS_Shape result = common.Shape();
        if (isEmptyShape(result) || !hasSolid(result)) {
            setError(error, 101, "Intersection produced an empty result — the bodies don't overlap");
            return nullptr;
        }
        return wrapNamed(common, result, {first.get(), second.get()}, tag);
    } catch (const Standard_Failure& failure) {
        setFailure(error, 26, "Intersection failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::combine(const MKShapeRef& body, const MKShapeRef& tool, MKBooleanOp op, std::string_view tag,
                             KernelError* error) {
    kernelInit();
    if (op == MKBooleanOp::none) return tool;
    const bool join = op == MKBooleanOp::join;
    try {
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> boolean;
        if (join)
            boolean = std::make_unique<BRepAlgoAPI_Fuse>(shapeOf(body), shapeOf(tool));
        else
            boolean = std::make_unique<BRepAlgoAPI_Cut>(shapeOf(body), shapeOf(tool));
        boolean->Build();
        if (!boolean->IsDone()) {
            setError(error, join ? 22 : 23, join ? "Join failed" : "Cut failed");
            return nullptr;
        }
        const TopoDS_Shape result = boolean->Shape();
        if (isEmptyShape(result) || !hasSolid(result)) {
            setError(error, 24,
                     op == MKBooleanOp::cut ? "The cut removes all the material — nothing would be left"
                                            : "Boolean produced an empty result");
            return nullptr;
        }
        return wrapNamed(*boolean, result, {body.get(), tool.get()}, tag);
    } catch (const Standard_Failure& failure) {
        setFailure(error, 25, "Boolean failed: ", failure);
        return nullptr;
    }
}

std::optional<MKKernel::CombinedCopies> MKKernel::combineCopies(const MKShapeRef& body,
                                                                const std::vector<MKShapeRef>& tools, MKBooleanOp op) {
    kernelInit();
    if (!body || tools.size() < 2 || (op != MKBooleanOp::cut && op != MKBooleanOp::join)) return std::nullopt;
    try {
        // Tools apart from each other cannot change each other's result, so
        // each copy meets the body as it would alone.
        std::vector<Bnd_Box> boxes(tools.size());
        for (std::size_t i = 0; i < tools.size(); ++i) {
            if (!tools[i]) return std::nullopt;
            BRepBndLib::Add(shapeOf(tools[i]), boxes[i]);
            boxes[i].Enlarge(0.01);
        }
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                if (!boxes[i].IsOut(boxes[j])) return std::nullopt;

        std::unique_ptr<BRepAlgoAPI_BooleanOperation> boolean;
        if (op == MKBooleanOp::join)
            boolean = std::make_unique<BRepAlgoAPI_Fuse>();
        else
            boolean = std::make_unique<BRepAlgoAPI_Cut>();
        runWithTools(*boolean, shapeOf(body), listOf(tools));
        if (boolean->HasErrors()) return std::nullopt;
        const TopoDS_Shape result = boolean->Shape();
        if (isEmptyShape(result) || !hasSolid(result)) return std::nullopt;

        std::shared_ptr<MKShape> shape = wrapShape(result);
        MKFaceNames& names = shape->impl().faceNames;
        const TopTools_IndexedMapOfShape resultFaces = mapShapes(result, TopAbs_FACE);
        // Each input's named faces to their one image in the result; false
        // when a face splits or an image already has a name.
        auto carry = [&](const MKShape& input, std::vector<TopoDS_Shape>* images) {
            for (TopExp_Explorer it(input.impl().shape, TopAbs_FACE); it.More(); it.Next()) {
                const TopoDS_Shape& face = it.Current();
                const std::string* name = findName(input.impl().faceNames, face);
                if (!name) continue;
                std::vector<TopoDS_Shape> found;
                for (const TopoDS_Shape& m : boolean->Modified(face))
                    if (m.ShapeType() == TopAbs_FACE && resultFaces.Contains(m)) found.push_back(m);
                if (found.empty() && !boolean->IsDeleted(face) && resultFaces.Contains(face)) found.push_back(face);
                if (found.size() > 1) return false;
                if (found.empty()) continue;
                if (findName(names, found.front())) return false;
                bindName(names, found.front(), *name);
                if (images) images->push_back(found.front());
            }
            return true;
        };
        std::vector<TopoDS_Shape> bodyImages;
        if (!carry(*body, &bodyImages)) return std::nullopt;
        std::vector<std::vector<TopoDS_Shape>> toolImages(tools.size());
        for (std::size_t i = 0; i < tools.size(); ++i)
            if (!carry(*tools[i], &toolImages[i])) return std::nullopt;
        for (int i = 1; i <= resultFaces.Extent(); ++i)
            if (!findName(names, resultFaces(i))) return std::nullopt;

        CombinedCopies combined;
        combined.clear.assign(tools.size(), false);
        if (op == MKBooleanOp::cut) {
            // A tool that leaves none of its faces behind either cut nothing or
            // took a whole piece away; which one takes the copy's own cut.
            for (const auto& images : toolImages)
                if (images.empty()) return std::nullopt;
        } else {
            // A joined tool lands clear when no solid holding its faces holds
            // a face of the body.
            std::vector<TopTools_IndexedMapOfShape> solids;
            for (TopExp_Explorer it(result, TopAbs_SOLID); it.More(); it.Next())
                solids.push_back(mapShapes(it.Current(), TopAbs_FACE));
            auto solidsHolding = [&](const std::vector<TopoDS_Shape>& faces) {
                std::vector<bool> holds(solids.size(), false);
                for (const TopoDS_Shape& face : faces)
                    for (std::size_t s = 0; s < solids.size(); ++s)
                        if (solids[s].Contains(face)) holds[s] = true;
                return holds;
            };
            const std::vector<bool> withBody = solidsHolding(bodyImages);
            for (std::size_t i = 0; i < tools.size(); ++i) {
                const std::vector<bool> withTool = solidsHolding(toolImages[i]);
                bool touches = false;
                for (std::size_t s = 0; s < solids.size(); ++s) touches = touches || (withTool[s] && withBody[s]);
                // A tool inside the body leaves no faces and no piece.
                combined.clear[i] = !toolImages[i].empty() && !touches;
            }
        }
        combined.shape = shape;
        return combined;
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

MKShapeRef MKKernel::fuseAll(const std::vector<MKShapeRef>& bodies, std::string_view tag, KernelError* error) {
    kernelInit();
    if (bodies.empty()) {
        setError(error, 70, "Nothing to fuse");
        return nullptr;
    }
    if (bodies.size() == 1) return bodies.front();
    try {
        BRepAlgoAPI_Fuse fuse;
        runWithTools(fuse, shapeOf(bodies.front()), listOf(bodies, 1));
        if (fuse.HasErrors() || isEmptyShape(fuse.Shape())) {
            setError(error, 71, "Fuse failed");
            return nullptr;
        }
        std::vector<const MKShape*> inputs;
        for (const MKShapeRef& body : bodies) inputs.push_back(body.get());
        return wrapNamed(fuse, fuse.Shape(), inputs, tag);
    } catch (const Standard_Failure& failure) {
        setFailure(error, 72, "Fuse failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::cutAll(const std::vector<MKShapeRef>& tools, const MKShapeRef& shape, std::string_view tag,
                            KernelError* error) {
    kernelInit();
    if (tools.empty()) return shape;
    try {
        BRepAlgoAPI_Cut cut;
        runWithTools(cut, shapeOf(shape), listOf(tools));
        if (cut.HasErrors()) {
            setError(error, 73, "Cut failed");
            return nullptr;
        }
        std::vector<const MKShape*> inputs = {shape.get()};
        for (const MKShapeRef& tool : tools) inputs.push_back(tool.get());
        return wrapNamed(cut, cut.Shape(), inputs, tag);
    } catch (const Standard_Failure& failure) {
        setFailure(error, 74, "Cut failed: ", failure);
        return nullptr;
    }
}

std::vector<MKShapeRef> MKKernel::solidsOf(const MKShapeRef& shape) {
    kernelInit();
    try {
        const TopTools_IndexedMapOfShape solids = mapShapes(shapeOf(shape), TopAbs_SOLID);
        std::vector<MKShapeRef> result;
        for (int i = 1; i <= solids.Extent(); ++i) {
            std::shared_ptr<MKShape> solid = wrapShape(solids(i));
            nameRemainingFaces(solid->impl().shape, "lump", solid->impl().faceNames);
            result.push_back(solid);
        }
        return result;
    } catch (const Standard_Failure&) {
        return {};
    }
}

MKShapeRef MKKernel::compoundOf(const std::vector<MKShapeRef>& shapes) {
    kernelInit();
    TopoDS_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const MKShapeRef& shape : shapes)
        if (shape && !shape->impl().shape.IsNull()) builder.Add(compound, shape->impl().shape);
    std::shared_ptr<MKShape> result = wrapShape(compound);
    MKFaceNames& names = result->impl().faceNames;
    for (const MKShapeRef& shape : shapes) {
        if (!shape) continue;
        for (MKFaceNames::Iterator it(shape->impl().faceNames); it.More(); it.Next())
            if (!names.IsBound(it.Key())) names.Bind(it.Key(), it.Value());
    }
    nameRemainingFaces(compound, "compound", names);
    return result;
}

std::int64_t MKKernel::solidCountOf(const MKShapeRef& shape) {
    kernelInit();
    try {
        return mapShapes(shapeOf(shape), TopAbs_SOLID).Extent();
    } catch (const Standard_Failure&) {
        return 0;
    }
}

}  // namespace morvo
