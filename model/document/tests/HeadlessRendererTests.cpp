#include "model/document/DocumentRenderer.h"

#include <gtest/gtest.h>

namespace morvo {

TEST(HeadlessRenderer, SectionPlaneAsksForARedrawOnlyWhenItChanges) {
    HeadlessRenderer renderer;
    int redraws = 0;
    renderer.redraw = [&] { ++redraws; };
    renderer.setSectionPlane(std::nullopt);
    renderer.setSectionPlane(std::array<float, 4>{0, 0, 1, 5});
    renderer.setSectionPlane(std::array<float, 4>{0, 0, 1, 5});
    renderer.setSectionPlane(std::nullopt);
    EXPECT_EQ(redraws, 2);
}

TEST(HeadlessRenderer, ANewMeshDropsTheFaceTints) {
    HeadlessRenderer renderer;
    renderer.faceTints = {{3, {1, 0, 0, 1}}};
    renderer.tintRuns = std::vector<DocumentRenderer::TintRun>{{0, 3, {1, 0, 0, 1}}};
    auto mesh = std::make_shared<const MKTessellation>();
    renderer.setMesh(mesh, true);
    EXPECT_EQ(renderer.mesh(), mesh);
    EXPECT_TRUE(renderer.faceTints.empty());
    EXPECT_FALSE(renderer.tintRuns.has_value());
    EXPECT_NE(renderer.makeOffscreen(), nullptr);
}

}  // namespace morvo
