// Picture check under Xvfb: the debug drawing of a posed hit mesh (wireframe,
// normals, one lifted triangle) lights the pixels where the camera projects
// points of the lines drawn, and no others.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/collision/hit_mesh/hit_mesh.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/game/collision/game_pass_picture.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

using GamePassPicture::LitNear;

class HitMeshDrawPicture : public GamePassPicture::Scene {};

enum class Draw { Wire, Normals, Triangle1, TriangleOutOfRange };

struct Case {
    const char* what;
    Draw draw;
    std::vector<QvVector> lit, dark;  // mesh-local points
};

TEST_F(HitMeshDrawPicture, LinesWhereTheCameraProjectsThem) {
    // A square of side 20 in z = 0, facing +z; triangle 0 holds y <= x.
    std::vector<uint8_t> bytes = WriteHitMesh(
        {HitMeshQuad({-10, -10, 0, 1}, {10, -10, 0, 1}, {10, 10, 0, 1}, {-10, 10, 0, 1}, 1)});
    const SHitMesh* mesh = HitMesh::Prepare(bytes.data(), uint32_t(bytes.size()));
    ASSERT_NE(nullptr, mesh);
    SShapeTransform pose;
    const QvVector4 at = {5, 0, 0, 1};
    SShapeTransform::Init(&pose, &at);
    Look({0, 40, 60}, {0, 0, 0});

    const float c = 10.0f / 3;  // centroid offsets of the two triangles
    const Case cases[] = {
        {"wireframe", Draw::Wire, {{0, -10, 0}, {10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {3, 3, 0}},
         {{5, -5, 0}, {-5, 5, 0}}},
        {"normals", Draw::Normals, {{c, -c, 4}, {-c, c, 4}, {c, -c, 2}}, {{0, -10, 0}, {10, 0, 0}}},
        {"triangle 1 lifted", Draw::Triangle1, {{0, 10, 0.2f}, {-10, 0, 0.2f}},
         {{0, -10, 0}, {10, 0, 0}}},
        {"triangle out of range", Draw::TriangleOutOfRange, {}, {{0, 10, 0}, {-10, 0, 0}}},
    };
    for (const Case& k : cases) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        switch (k.draw) {
            case Draw::Wire: HitMesh::DebugDrawWire(mesh, &pose); break;
            case Draw::Normals: HitMesh::DebugDrawNormals(mesh, &pose); break;
            case Draw::Triangle1: HitMesh::DebugDrawTriangle(mesh, &pose, 0, 1); break;
            case Draw::TriangleOutOfRange: HitMesh::DebugDrawTriangle(mesh, &pose, 0, 2); break;
        }
        RenderPassMgr_Render(RENDER_PASS_GAME);
        for (const auto& [points, lit] : {std::pair{&k.lit, true}, std::pair{&k.dark, false}}) {
            for (const QvVector& p : *points) {
                const QvVector world = {p.x + at.x, p.y, p.z};
                float x = 0, y = 0;
                ASSERT_EQ(1, m_camera->ProjectPoint(&world, &x, &y, m_game->GetScreen()));
                EXPECT_EQ(lit, LitNear(x, y)) << k.what << ": " << p.x << ", " << p.y << ", " << p.z;
            }
        }
        HyFrameEnd();
    }
}

}  // namespace
