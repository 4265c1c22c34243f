// The game-play set-up's end: the stage subtree under it releases the
// colliders its gimmicks own before the set-up empties the collision
// registries, however the set-up is deleted.
#include <gtest/gtest.h>

#include <functional>

#include "game/collision/gun_hit/hit_mesh_collider.h"
#include "game/collision/hit_mesh/hit_mesh.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "tests/game/gimmick/gimmick_fixture.h"
#include "tools/formats/hit_mesh_writer.h"

namespace {

struct ReleaseCounts {
    int registryReleases = 0;
    int deletes = 0;
};

// Colliders whose registry release is only counted: a registry that releases
// one while its gimmick still holds it shows as a count (it would delete it).
class CountedWall : public CCollMgr::NearestCollider {
public:
    CountedWall(SHitMesh* mesh, ReleaseCounts* counts) : NearestCollider(mesh), m_counts(counts) {}
    ~CountedWall() override { ++m_counts->deletes; }
    int OnUnregister() override { return ++m_counts->registryReleases, 0; }

private:
    ReleaseCounts* m_counts;
};

class CountedHit : public CHitMeshCollider {
public:
    CountedHit(SHitMesh* mesh, ReleaseCounts* counts) : CHitMeshCollider(mesh), m_counts(counts) {}
    ~CountedHit() override { ++m_counts->deletes; }
    int OnUnregister() override { return ++m_counts->registryReleases, 0; }

private:
    ReleaseCounts* m_counts;
};

// A placed gimmick with a wall and a gun-hit collider of its own, listed.
class WalledGimmick : public TestGimmick {
public:
    WalledGimmick(MlTask* parent, SHitMesh* mesh, ReleaseCounts* counts) : TestGimmick(parent, 1, 0) {
        m_wallColl = new CountedWall(mesh, counts);
        CCollMgr::Add(2, m_wallColl);
        m_hitColl = new CountedHit(mesh, counts);
        CHitMgr::Add(m_hitColl);
    }
};

TEST(SetUpRelease, TheGimmickSubtreeReleasesItsCollidersBeforeTheRegistriesAreEmptied) {
    std::vector<uint8_t> block =
        WriteHitMesh({HitMeshQuad({-10, 0, 10, 1}, {10, 0, 10, 1}, {10, 0, -10, 1}, {-10, 0, -10, 1}, 1)});
    SHitMesh* mesh = HitMesh::Prepare(block.data(), uint32_t(block.size()));
    ASSERT_NE(mesh, nullptr);
    const struct {
        const char* how;
        std::function<void(MlTaskSystem&, MlTask* setUp)> end;
    } cases[] = {
        {"deleted by its owner", [](MlTaskSystem&, MlTask* setUp) { delete setUp; }},
        {"killed and deleted by the task system",
         [](MlTaskSystem& system, MlTask* setUp) {
             setUp->Kill();
             system.DeleteKilled();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        MlTaskSystem system;
        auto* root = new MlTask(&system);
        TCtrlGenerate* setUp = TCtrlGenerate::Create(root);
        ASSERT_NE(GimMgrCreate(setUp), nullptr);
        ReleaseCounts counts;
        CGimmickMgr::Register(new WalledGimmick(GimMgrGet(), mesh, &counts));
        ASSERT_EQ(CHitMgr::Count(), 1u);
        ASSERT_EQ(CCollMgr::Count(2), 1);
        c.end(system, setUp);
        EXPECT_EQ(counts.registryReleases, 0) << "a registry released a collider its gimmick still held";
        EXPECT_EQ(counts.deletes, 2);
        EXPECT_EQ(CHitMgr::Count(), 0u);
        EXPECT_EQ(CCollMgr::Count(2), 0);
        EXPECT_EQ(GimMgrGet(), nullptr);
        delete root;
    }
}

}  // namespace
