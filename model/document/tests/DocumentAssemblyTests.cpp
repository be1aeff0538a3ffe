#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <sys/stat.h>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/persistence/DocumentFile.h"
#include "model/testing/Builders.h"
#include "platform/files/Files.h"
#include "platform/paths/Paths.h"
#include "platform/tests/Scratch.h"

using namespace morvo;
namespace fs = std::filesystem;

namespace {

class AssemblyTest : public ::testing::Test {
protected:
    test::ScratchFolder scratch;
    std::shared_ptr<HeadlessRenderer> renderer = std::make_shared<HeadlessRenderer>();
    std::shared_ptr<Document> doc;

    void SetUp() override {
        setApplicationSupportOverride(scratch / "support");
        doc = Document::make(renderer);
        doc->newAssembly();
    }
    void TearDown() override {
        doc.reset();
        setApplicationSupportOverride({});
    }

    // A block part of the given size saved as a flat file at `path`.
    static fs::path savePart(const fs::path& path, double height, double width = 10) {
        fs::create_directories(path.parent_path());
        auto part = test::blockDocument(height, {test::Corners{0, 0, width, 10}});
        EXPECT_EQ(part->save(path), "Saved " + path.filename().string());
        return path;
    }

    static std::set<fs::path> filesUnder(const fs::path& folder) {
        std::set<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) found.insert(entry.path());
        return found;
    }

    const AssemblyModel& model() const { return *doc->assembly.get(); }
};

std::shared_ptr<Document> loaded(std::variant<std::shared_ptr<Document>, ComponentProblem> result) {
    if (auto* problem = std::get_if<ComponentProblem>(&result)) {
        ADD_FAILURE() << problem->description();
        return nullptr;
    }
    return std::get<std::shared_ptr<Document>>(result);
}

std::string problemText(const std::variant<std::shared_ptr<Document>, ComponentProblem>& result) {
    const auto* problem = std::get_if<ComponentProblem>(&result);
    return problem ? problem->description() : "(loaded)";
}

double volumeOf(const Document& document) { return document.massProperties.get()->volume; }

// Keeps what it is given and remembers when it was asked to fit the camera.
class FramingRenderer final : public DocumentRenderer {
public:
    std::vector<bool> frames;
    void setMesh(MKTessellationRef mesh, bool frame) override {
        mesh_ = std::move(mesh);
        faceTints.clear();
        tintRuns.reset();
        frames.push_back(frame);
    }
    const MKTessellationRef& mesh() const override { return mesh_; }
    void setSectionPlane(std::optional<std::array<float, 4>>) override {}
    const std::optional<std::array<float, 4>>& sectionPlane() const override { return plane_; }
    std::shared_ptr<DocumentRenderer> makeOffscreen() const override { return std::make_shared<HeadlessRenderer>(); }

private:
    MKTessellationRef mesh_;
    std::optional<std::array<float, 4>> plane_;
};

}  // namespace

TEST_F(AssemblyTest, OneComponentPerFileHowEverItIsReachedAndItWritesNothing) {
    const fs::path part = savePart(scratch / "parts" / "Bracket.morvo", 4);
    fs::create_directories(scratch / "parts" / "sub");
    fs::create_symlink(part, scratch / "link.morvo");
    const auto before = filesUnder(scratch / "parts");

    ComponentStore& store = doc->componentStore();
    auto component = loaded(store.load(part));
    ASSERT_TRUE(component);
    EXPECT_TRUE(component->isComponent.get());
    EXPECT_TRUE(component->shape());
    EXPECT_EQ(component->files.fileURL.get(), part);
    EXPECT_FALSE(component->files.hasUnsavedChanges.get());
    EXPECT_FALSE(component->files.presenter.get()) << "a component's package is not watched";
    EXPECT_FALSE(component->writeAutosave()) << "a component never autosaves or drafts";
    EXPECT_EQ(loaded(store.load(scratch / "parts" / "sub" / ".." / "Bracket.morvo")), component);
    EXPECT_EQ(loaded(store.load(scratch / "link.morvo")), component);
    EXPECT_EQ(store.entries.size(), 1u);
    EXPECT_FALSE(store.isStale(part));
    EXPECT_EQ(filesUnder(scratch / "parts"), before);

    auto other = loaded(store.load(savePart(scratch / "parts" / "Bolt.morvo", 6)));
    EXPECT_NE(other, component);
}

TEST_F(AssemblyTest, AChangedFileIsStaleAndReloadsIntoTheSameDocumentKeepingTheLastBuildOnFailure) {
    const fs::path part = savePart(scratch / "Bracket.morvo", 4);
    ComponentStore& store = doc->componentStore();
    auto component = loaded(store.load(part));
    ASSERT_TRUE(component);
    EXPECT_NEAR(volumeOf(*component), 400, 1e-6);

    savePart(part, 8);
    EXPECT_TRUE(store.isStale(part));
    EXPECT_EQ(store.staleURLs(), std::vector<fs::path>{part});
    EXPECT_EQ(store.reload(part), std::nullopt);
    EXPECT_EQ(loaded(store.load(part)), component);
    EXPECT_NEAR(volumeOf(*component), 800, 1e-6);
    EXPECT_FALSE(store.isStale(part));

    fs::remove(part);
    EXPECT_TRUE(store.isStale(part));
    EXPECT_EQ(store.reload(part), ComponentProblem::missing("Bracket.morvo"));
    EXPECT_EQ(store.reload(part)->description(), "Bracket.morvo is missing");
    EXPECT_TRUE(component->shape());
    EXPECT_NEAR(volumeOf(*component), 800, 1e-6);
}

TEST_F(AssemblyTest, FilesThatCannotBeComponentsAreRefusedWithoutAnEntry) {
    ComponentStore& store = doc->componentStore();
    EXPECT_EQ(problemText(store.load(scratch / "Gone.morvo")), "Gone.morvo is missing");

    const fs::path assemblyFile = scratch / "Frame.morvo";
    ASSERT_EQ(doc->save(assemblyFile), "Saved Frame.morvo");
    EXPECT_EQ(problemText(store.load(assemblyFile)),
              "Frame.morvo is an assembly — placing one inside another comes later");

    // A pipe would block a reader for ever; it is refused at once.
    ASSERT_EQ(::mkfifo((scratch / "Pipe.morvo").c_str(), 0600), 0);
    EXPECT_EQ(problemText(store.load(scratch / "Pipe.morvo")), "Open failed: Pipe.morvo is not a Morvo document");

    writeFileAtomically(scratch / "Junk.morvo", "{ not json");
    EXPECT_TRUE(problemText(store.load(scratch / "Junk.morvo")).starts_with("Open failed: "));
    EXPECT_TRUE(store.entries.empty());
}

TEST_F(AssemblyTest, PlacingAPartTwiceGroundsTheFirstAndStandsTheSecondBesideIt) {
    EXPECT_EQ(doc->mode(), Document::Mode::assembly);
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());
    EXPECT_EQ(doc->messages.statusMessage.get(), "An empty assembly — place a part");
    EXPECT_FALSE(renderer->mesh());
    EXPECT_FALSE(doc->shape());

    const fs::path part = savePart(scratch / "Bracket.morvo", 4, 20);
    EXPECT_EQ(doc->placePart(part), "Placed Bracket:1");
    EXPECT_EQ(doc->placePart(part), "Placed Bracket:2");
    ASSERT_EQ(model().occurrences.size(), 2u);
    const Occurrence& first = model().occurrences[0];
    const Occurrence& second = model().occurrences[1];
    EXPECT_TRUE(first.grounded);
    EXPECT_FALSE(second.grounded);
    EXPECT_TRUE(first.visible && second.visible);
    EXPECT_EQ(first.placement, Placement::identity());
    EXPECT_EQ(second.placement, Placement({0, 0, 0, 1}, {30, 0, 0}));  // 20 − 0 + 10
    EXPECT_FALSE(first.relativePath) << "the assembly had no file yet";
    EXPECT_EQ(first.bookmark, part.string());
    EXPECT_EQ(doc->messages.statusMessage.get(), "2 occurrences of 1 part");
    EXPECT_EQ(doc->componentStore().entries.size(), 1u);
    EXPECT_TRUE(doc->shape());

    doc->undo();
    EXPECT_EQ(model().occurrences.size(), 1u);
    EXPECT_EQ(doc->messages.statusMessage.get(), "1 occurrence of 1 part");
}

TEST_F(AssemblyTest, PlacingRefusesBeforeItsUndoStep) {
    auto part = test::syncDocument();
    EXPECT_EQ(part->placePart(scratch / "x.morvo"), "Only an assembly places parts");
    EXPECT_EQ(doc->placePart(scratch / "Gone.morvo"), "Couldn't place it — Gone.morvo is missing");
    auto empty = test::syncDocument();
    ASSERT_EQ(empty->save(scratch / "Empty.morvo"), "Saved Empty.morvo");
    EXPECT_EQ(doc->placePart(scratch / "Empty.morvo"), "Empty.morvo has no solid to place");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(doc->placePart(savePart(scratch / "Bracket.morvo", 4), Placement({0, 0, 0, 1}, {nan, 0, 0})),
              "Not a placement: the rotation or the offset is not a number");
    EXPECT_TRUE(model().occurrences.empty());
    EXPECT_TRUE(doc->history.undoStack->empty());
}

TEST_F(AssemblyTest, MovingAndHidingTakeOneUndoStepEachAndRefuseWhatTheyCannotDo) {
    const fs::path part = savePart(scratch / "Bracket.morvo", 4);
    doc->placePart(part);
    doc->placePart(part);
    const Placement present = model().occurrences[1].placement;
    EXPECT_EQ(doc->moveOccurrence(1, Placement({0, 0, 0, 1}, {5, 0, 0})), "Bracket:1 is grounded — unground it to move it");
    EXPECT_EQ(doc->moveOccurrence(9, Placement()), "No such part");
    const Quaternion negated{-present.rotation.x, -present.rotation.y, -present.rotation.z, -present.rotation.w};
    EXPECT_EQ(doc->moveOccurrence(2, Placement(negated, present.translation)), "");
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(doc->moveOccurrence(2, Placement({0, 0, 0, 1}, {inf, 0, 0})),
              "Not a placement: the rotation or the offset is not a number");
    EXPECT_EQ(model().occurrences[1].placement, present);

    EXPECT_EQ(doc->moveOccurrence(2, Placement({0, 0, 0, 1}, {0, 40, 0})), "Moved Bracket:2");
    EXPECT_EQ(model().occurrences[1].placement.translation, (MKVec3{0, 40, 0}));
    doc->undo();
    EXPECT_EQ(model().occurrences[1].placement, present);

    const auto facesShown = renderer->mesh()->faces.size();
    doc->hideOccurrence(2);
    EXPECT_EQ(renderer->mesh()->faces.size(), facesShown / 2);
    EXPECT_EQ(doc->assemblies.assemblyFaces.size(), 1u);
    EXPECT_EQ(doc->messages.statusMessage.get(), "2 occurrences of 1 part");
    doc->undo();
    doc->redo();
    doc->hideOccurrence(2);
    doc->undo();
    EXPECT_TRUE(model().occurrences[1].visible) << "hiding twice took one step";
}

TEST_F(AssemblyTest, TheDrawnMeshTintsEachFileAndItsFaceRangesMapBackToTheParts) {
    const fs::path bracket = savePart(scratch / "Bracket.morvo", 4);
    const fs::path bolt = savePart(scratch / "Bolt.morvo", 6);
    doc->placePart(bracket);
    doc->placePart(bolt);
    doc->placePart(bracket);

    const auto& ranges = doc->assemblies.assemblyFaces;
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].lower, 1);
    EXPECT_EQ(ranges[0].upper, 6);
    EXPECT_EQ(ranges[1].lower, 7);
    EXPECT_EQ(ranges[1].upper, 12);
    EXPECT_EQ(ranges[2].lower, 13);
    EXPECT_EQ(ranges[2].upper, 18);
    EXPECT_EQ(ranges[0].component, ranges[2].component);
    EXPECT_EQ(doc->messages.statusMessage.get(), "3 occurrences of 2 parts");

    const auto& mesh = *renderer->mesh();
    ASSERT_EQ(mesh.faces.size(), 18u);
    ASSERT_EQ(renderer->faceTints.size(), 18u);
    const std::array<float, 4> first{0.62f, 0.68f, 0.76f, 1}, second{0.80f, 0.66f, 0.44f, 1};
    for (std::size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(mesh.faces[i].faceId, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(renderer->faceTints[i].faceId, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(renderer->faceTints[i].rgba, i / 6 == 1 ? second : first) << i;
    }
    EXPECT_FALSE(renderer->tintRuns);

    const auto mapped = doc->assemblyFace(13);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->first, 3);
    EXPECT_EQ(mapped->second, ranges[2].component->shape()->nameForFaceId(1));
    EXPECT_TRUE(mapped->second);
    EXPECT_FALSE(doc->assemblyFace(19));
    EXPECT_FALSE(doc->assemblyFace(0));
}

TEST_F(AssemblyTest, ConstraintsAreCheckedBeforeTheirStepAndBrokenOnesAreCounted) {
    const fs::path part = savePart(scratch / "Block.morvo", 4);
    doc->placePart(part);
    doc->placePart(part);
    auto component = loaded(doc->componentStore().load(part));
    ASSERT_TRUE(component);
    // The top and the bottom faces of the block.
    std::optional<std::string> top, bottom;
    for (std::int64_t id = 1; id <= 6; ++id) {
        const auto name = component->shape()->nameForFaceId(id);
        ASSERT_TRUE(name);
        const auto plane = AssemblyPrimitive::fromShape(name, std::nullopt, *component->shape());
        if (!plane || plane->kind != AssemblyPrimitive::Case::plane) continue;
        if (plane->normal.z > 0.5) top = name;
        if (plane->normal.z < -0.5) bottom = name;
    }
    ASSERT_TRUE(top && bottom);

    using Kind = AssemblyConstraint::Kind;
    auto plain = test::syncDocument();
    EXPECT_EQ(plain->addConstraint(Kind::mate, {1, top, {}}, {2, bottom, {}}, 0), "Only an assembly has constraints");
    EXPECT_EQ(doc->addConstraint(Kind::mate, {1, top, {}}, {1, bottom, {}}, 0), "A constraint joins two different parts");
    EXPECT_EQ(doc->addConstraint(Kind::mate, {1, top, {}}, {7, bottom, {}}, 0),
              "Both parts must be in the assembly and found");
    EXPECT_EQ(doc->addConstraint(Kind::mate, {1, std::string("nowhere"), {}}, {2, bottom, {}}, 0),
              "That face or edge is not on the part");
    ASSERT_TRUE(model().constraints.empty());
    EXPECT_EQ(doc->history.undoStack->size(), 2u) << "only the two placements";

    EXPECT_EQ(doc->addConstraint(Kind::mate, {1, top, {}}, {2, bottom, {}}, 0), "Mate Block:1 to Block:2");
    EXPECT_FALSE(model().constraints[0].aligned);
    EXPECT_NEAR(model().occurrences[1].placement.translation.z, 4, 1e-4) << "the solved placement is kept";
    EXPECT_EQ(doc->messages.statusMessage.get(), "2 occurrences of 1 part");

    doc->updateConstraint(1, [](AssemblyConstraint& c) { c.b.face = "gone"; });
    EXPECT_EQ(doc->assemblies.brokenConstraints.get(),
              (std::map<std::int64_t, std::string>{{1, "a face or edge it held is gone from its part"}}));
    EXPECT_EQ(doc->messages.statusMessage.get(), "2 occurrences of 1 part · 1 constraint not met");
    doc->undo();
    EXPECT_TRUE(doc->assemblies.brokenConstraints->empty());

    doc->updateConstraint(1, [](AssemblyConstraint& c) { c.suppressed = true; });
    EXPECT_TRUE(doc->assemblies.brokenConstraints->empty());
    EXPECT_TRUE(doc->assemblies.unmetConstraints->empty());
}

TEST_F(AssemblyTest, SavingTakesRelativePathsFromTheNewFolderAndAMovedFolderStillFindsItsParts) {
    const fs::path a = scratch / "a";
    const fs::path bolt = savePart(a / "Shared" / "Bolt.morvo", 4);
    EXPECT_EQ(doc->placePart(bolt), "Placed Bolt:1");
    fs::create_directories(a / "Frames");
    ASSERT_EQ(doc->save(a / "Frames" / "Frame.morvodoc"), "Saved Frame.morvodoc");
    EXPECT_EQ(model().occurrences[0].relativePath, "../Shared/Bolt.morvo");

    const auto opened = Document::readDocumentFile(a / "Frames" / "Frame.morvodoc");
    ASSERT_TRUE(std::holds_alternative<DocumentFile>(opened));
    EXPECT_EQ(std::get<DocumentFile>(opened).assembly->occurrences[0].relativePath, "../Shared/Bolt.morvo");

    // The whole folder moves: the bookmark and the absolute path name
    // nothing now, the relative path still finds the part.
    doc.reset();
    fs::rename(a, scratch / "b");
    auto moved = Document::make(std::make_shared<HeadlessRenderer>());
    EXPECT_EQ(moved->open(scratch / "b" / "Frames" / "Frame.morvodoc"), "Opened Frame.morvodoc");
    EXPECT_EQ(moved->messages.statusMessage.get(), "1 occurrence of 1 part");
    EXPECT_TRUE(moved->assemblies.occurrenceProblems->empty());
    EXPECT_EQ(moved->componentURL(moved->assembly.get()->occurrences[0]),
              scratch / "b" / "Shared" / "Bolt.morvo");

    fs::remove(scratch / "b" / "Shared" / "Bolt.morvo");
    auto missing = Document::make(std::make_shared<HeadlessRenderer>());
    missing->open(scratch / "b" / "Frames" / "Frame.morvodoc");
    EXPECT_EQ(missing->messages.statusMessage.get(), "1 occurrence of 0 parts · 1 not found");
    EXPECT_EQ(missing->assemblies.occurrenceProblems.get().at(1), ComponentProblem::missing("Bolt.morvo"));
    ASSERT_EQ(missing->assembly.get()->occurrences.size(), 1u);

    // Saved elsewhere, a part not found keeps its references.
    const Occurrence kept = missing->assembly.get()->occurrences[0];
    ASSERT_EQ(missing->save(scratch / "Other.morvo"), "Saved Other.morvo");
    EXPECT_EQ(missing->assembly.get()->occurrences[0], kept);
}

TEST_F(AssemblyTest, TheCameraFitsOnlyTheFirstDrawingAndComponentsGoWithTheirAssembly) {
    const fs::path part = savePart(scratch / "Bracket.morvo", 4);
    auto framing = std::make_shared<FramingRenderer>();
    auto assembly = Document::make(framing);
    assembly->newAssembly();
    framing->frames.clear();
    assembly->placePart(part);
    assembly->placePart(part);
    EXPECT_EQ(framing->frames, (std::vector<bool>{true, false}));

    std::weak_ptr<Document> component = loaded(assembly->componentStore().load(part));
    ASSERT_FALSE(component.expired());
    assembly.reset();
    EXPECT_TRUE(component.expired()) << "no component outlives its assembly";
}

TEST_F(AssemblyTest, AnInsertIsAlignedWhenItsCirclesFaceTheSameWayAndAConflictIsAddedButUnmet) {
    auto pin = test::syncDocument();
    auto sketch = pin->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch->addCircle(sketch->addPoint(0, 0), 3);
    ASSERT_TRUE(pin->addExtrude(10, MKBooleanOp::none));
    pin->exitSketch();
    ASSERT_EQ(pin->save(scratch / "Pin.morvo"), "Saved Pin.morvo");
    doc->placePart(scratch / "Pin.morvo");
    doc->placePart(scratch / "Pin.morvo");
    auto component = loaded(doc->componentStore().load(scratch / "Pin.morvo"));
    ASSERT_TRUE(component);
    std::optional<std::string> circle, flat;
    const MKShape& shape = *component->shape();
    for (std::int64_t id = 1; id <= shape.edgeCount() && !circle; ++id) {
        const auto name = shape.nameForEdgeId(id);
        const auto primitive = AssemblyPrimitive::fromShape(std::nullopt, name, shape);
        if (primitive && primitive->kind == AssemblyPrimitive::Case::circle) circle = name;
    }
    for (std::int64_t id = 1; id <= shape.faceCount() && !flat; ++id) {
        const auto name = shape.nameForFaceId(id);
        const auto primitive = AssemblyPrimitive::fromShape(name, std::nullopt, shape);
        if (primitive && primitive->kind == AssemblyPrimitive::Case::plane) flat = name;
    }
    ASSERT_TRUE(circle && flat);

    using Kind = AssemblyConstraint::Kind;
    const auto flatRefusal = AssemblyConstraint::refusal(
        Kind::insert, *AssemblyPrimitive::fromShape(flat, std::nullopt, shape),
        *AssemblyPrimitive::fromShape(flat, std::nullopt, shape));
    ASSERT_TRUE(flatRefusal);
    EXPECT_EQ(doc->addConstraint(Kind::insert, {1, flat, {}}, {2, flat, {}}, 0), *flatRefusal);

    EXPECT_EQ(doc->addConstraint(Kind::insert, {1, {}, circle}, {2, {}, circle}, 0), "Insert Pin:1 to Pin:2");
    EXPECT_TRUE(model().constraints.back().aligned);
    EXPECT_EQ(doc->addConstraint(Kind::flush, {1, flat, {}}, {2, flat, {}}, 0), "Flush Pin:1 to Pin:2");
    EXPECT_FALSE(model().constraints.back().aligned);
    EXPECT_EQ(doc->addConstraint(Kind::flush, {1, flat, {}}, {2, flat, {}}, 7),
              "Flush added, but it cannot be met as the parts stand");
    EXPECT_EQ(model().constraints.size(), 3u);
    EXPECT_TRUE(doc->messages.statusMessage.get().ends_with(" not met"))
        << doc->messages.statusMessage.get();

    // Turned over, the second pin's circle faces the other way.
    doc->undo();
    doc->undo();
    doc->undo();
    ASSERT_TRUE(model().constraints.empty());
    EXPECT_EQ(doc->moveOccurrence(2, Placement({1, 0, 0, 0}, {30, 0, 0})), "Moved Pin:2");
    doc->addConstraint(Kind::insert, {1, {}, circle}, {2, {}, circle}, 0);
    EXPECT_FALSE(model().constraints.back().aligned);
}
