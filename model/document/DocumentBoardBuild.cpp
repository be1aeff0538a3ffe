// The circuit board as a solid: the bare slab at once, or the full board
// with its part bodies and copper on the replay queue, where only the newest
// build reaches the screen.
#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "kernel/MKKernel.h"
#include "model/document/CarriedModels.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/replay/ReplayQueue.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

constexpr double kBareBoardDeflection = 0.05;
constexpr double kFullBoardDeflection = 0.1;

const std::string kBoardSolidsMissing = notAvailableAfter("board solids are");

std::string couldNotBuild(const std::string& description) { return "The board could not be built: " + description; }

// The outline's extent; the size line reads it as width and height.
std::pair<double, double> outlineSize(const Json& board) {
    const auto points = boardOutlinePoints(board);
    if (points.empty()) return {0, 0};
    double minX = points[0][0], maxX = minX, minY = points[0][1], maxY = minY;
    for (const auto& point : points) {
        minX = std::min(minX, point[0]), maxX = std::max(maxX, point[0]);
        minY = std::min(minY, point[1]), maxY = std::max(maxY, point[1]);
    }
    return {maxX - minX, maxY - minY};
}

using Assemble = std::function<std::optional<BoardBuilt>(const Json&, const std::optional<Json>&, double)>;

BoardBuildResult runAssembly(const Assemble& assemble, const Json& board, const std::optional<Json>& pours) {
    BoardBuildResult result;
    if (!assemble) {
        result.failure = kBoardSolidsMissing;
        return result;
    }
    try {
        result.built = assemble(board, pours, kFullBoardDeflection);
    } catch (const std::exception& error) {
        result.failure = error.what();
    }
    return result;
}

void clearTints(DocumentRenderer& renderer) {
    renderer.faceTints.clear();
    renderer.tintRuns.reset();
}

}  // namespace

bool Document::boardNeedsBuild() const {
    if (!hasBoard()) return false;
    const Json& board = *this->board.get();
    if (!boardSolidSource->has_value()) return boardOutlinePointCount(board) > 2;
    return *boardSolidSource.get() != board;
}

std::string Document::buildBoard() {
    if (!hasBoard()) return "Not a board";
    const Json board = *this->board.get();
    if (boardOutlinePointCount(board) < 3) return "Draw the board's outline first";
    const auto& builders = services_->boards;

    if (boardModelBare.get()) {
        MKShapeRef slab;
        int drills = 0;
        try {
            if (!builders.slab || !builders.drills) throw std::runtime_error(kBoardSolidsMissing);
            slab = builders.slab(board);
            drills = builders.drills(board);
        } catch (const std::exception& error) {
            const std::string message = couldNotBuild(error.what());
            messages.errorMessage.set(message);
            messages.statusMessage.set(message);
            return message;
        }
        if (!slab) {
            setShape(nullptr);
            boardSolidSource.set(board);
            clearTints(*renderer_);
            fullMesh = nullptr;
            renderer_->setMesh(nullptr, false);
            messages.statusMessage.set("Nothing to build");
            return messages.statusMessage.get();
        }
        setShape(slab);
        boardSolidSource.set(board);
        messages.errorMessage.set(std::nullopt);
        KernelError error;
        MKTessellationRef mesh = MKKernel::tessellate(slab, kBareBoardDeflection, &error);
        fullMesh = mesh;
        clearTints(*renderer_);
        if (mesh) {
            renderer_->setMesh(mesh, true);
            const auto [width, height] = outlineSize(board);
            messages.statusMessage.set(cformat("%.0f × %.0f × %.1f mm · %d hole%s · %.0f mm³", width, height,
                                               boardThickness(board), drills, drills == 1 ? "" : "s",
                                               MKKernel::volumeOf(slab)));
        } else {
            renderer_->setMesh(nullptr, false);
            messages.statusMessage.set("Built, but the model could not be drawn");
        }
        return messages.statusMessage.get();
    }

    if (builders.refreshPours) builders.refreshPours(*this);
    // Pours made for another version of the board would put copper where
    // the board no longer has it.
    std::optional<Json> pours;
    if (const auto& cache = boards.boardPourCache) {
        const Json* madeFor = jsonMember(*cache, "board");
        const Json* cached = jsonMember(*cache, "pours");
        if (madeFor && cached && *madeFor == board) pours = *cached;
    }
    const std::int64_t generation = ++rebuildState.boardBuildGeneration;
    Assemble assemble = builders.drills ? builders.assemble : Assemble{};

    if (rebuildState.rebuildsSynchronously.get()) {
        applyBoardBuild(runAssembly(assemble, board, pours), board);
        return messages.statusMessage.get();
    }

    const std::int64_t parts = boardComponentCount(board);
    messages.statusMessage.set("Building the board — " + std::to_string(parts) + " part" + (parts == 1 ? "" : "s") +
                               "…");
    std::weak_ptr<Document> weak = weak_from_this();
    replayQueue().async([board, pours, weak, generation, assemble] {
        boardBuildWork(board, pours, weak, generation, assemble);
    });
    return messages.statusMessage.get();
}

void Document::boardBuildWork(const Json& board, const std::optional<Json>& pours, std::weak_ptr<Document> document,
                              std::int64_t generation, const BoardAssemble& assemble) {
    auto result = std::make_shared<BoardBuildResult>(runAssembly(assemble, board, pours));
    mainQueue().post([board, document = std::move(document), generation, result] {
        auto held = document.lock();
        // A newer build was started meanwhile: this one is not shown.
        if (!held || held->rebuildState.boardBuildGeneration != generation) return;
        held->applyBoardBuild(*result, board);
    });
}

void Document::applyBoardBuild(const BoardBuildResult& result, const Json& board) {
    const auto& drillsOf = services_->boards.drills;
    if (result.failure || (result.built && !drillsOf)) {
        const std::string message = couldNotBuild(result.failure.value_or(kBoardSolidsMissing));
        messages.errorMessage.set(message);
        messages.statusMessage.set(message);
        return;
    }
    if (!result.built) {
        setShape(nullptr);
        boardSolidSource.set(board);
        clearTints(*renderer_);
        fullMesh = nullptr;
        renderer_->setMesh(nullptr, false);
        messages.statusMessage.set("Nothing to build");
        return;
    }
    const BoardBuilt& built = *result.built;
    setShape(built.shape);
    boardSolidSource.set(board);
    messages.errorMessage.set(std::nullopt);
    fullMesh = built.mesh;
    renderer_->setMesh(built.mesh, true);
    renderer_->faceTints = built.tints;
    renderer_->tintRuns.reset();
    const int drills = drillsOf(board);
    const auto [width, height] = outlineSize(board);
    messages.statusMessage.set(cformat("%.0f × %.0f × %.1f mm · %d hole%s · %d part bod%s · %d copper", width, height,
                                       boardThickness(board), drills, drills == 1 ? "" : "s", built.bodies,
                                       built.bodies == 1 ? "y" : "ies", built.copperItems));
}

}  // namespace morvo
