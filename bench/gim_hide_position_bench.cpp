// Sixty hide positions among 200 gimmicks of area 1: every hide position
// links to its nearest holder, looks for a partner (hide type 20) and tests
// weak cover beside the props, once a frame, against the 16.683 ms frame
// ("frame_share", a plain share).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/frame_share.h"
#include "framework/file/file_server.h"
#include "framework/task/task.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/hide_position/gim_hide_position.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/entity/entity_loader.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "platform/atomic_file.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/gimmick_records.h"

namespace {

constexpr int32_t kHides = 60, kProps = 140;

// A prop of area 1 that holds hiding places; every other one a drum of
// 20..39 hit points, the weak cover the hide positions look for.
class Prop : public CGimBase {
public:
    Prop(MlTask* parent, const QvVector4& at, int32_t i) : CGimBase(parent) {
        GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, 1);
        SetActive(1);
        m_holdsHide = 1;
        m_type = i % 2 == 0 ? GIM_TYPE_DRUM : GIM_TYPE_CARD_BOARD;
        m_hp = 20 + i % 20;
        m_pos = at;
        const QvVector v{at.x, at.y, at.z};
        qvMtxTranslate(&m_matrix, &kQvMtxIdentity, &v);
    }
};

void HidePositions60Among200(benchmark::State& state) {
    TempDir dir;
    const bool server = PlFileServerGet() == nullptr && PlFileServerCreate() == 1;
    std::filesystem::create_directories(dir.File("MxTestData"));
    PlFileServerAssign("fsys+", PLFS_DEVICE_HOST, dir.Path().c_str(), 1);
    MlTaskSystem system;
    MlTask* root = new MlTask(&system);
    GimMgrCreate(root);
    // The props on a 14 x 10 grid 40 apart; the hide positions 60 apart in
    // rows between them, every third of hide type 20.
    for (int32_t i = 0; i < kProps; ++i)
        CGimmickMgr::Register(new Prop(root, {float(i % 14) * 40.0f, 0.0f, float(i / 14) * 40.0f, 1.0f}, i));
    std::vector<GimEntityDesc> hides;
    for (int32_t i = 0; i < kHides; ++i) {
        GimEntityDesc e;
        e.className = "CGimHidePosition";
        e.placement.pos[0] = 10.0f + float(i % 10) * 55.0f;
        e.placement.pos[2] = 15.0f + float(i / 10) * 60.0f;
        e.placement.area = 1;
        e.hasHide = true;
        e.hide.area = 1;
        e.hide.sequence = i % 3 == 0 ? 0 : i + 1;
        e.hide.hideType = i % 3 == 0 ? 20 : 13;
        e.parameter = GimWriteHidePositionParam(10);
        hides.push_back(e);
    }
    const std::vector<uint8_t> placement = GimWritePlacementFile(hides);
    PlatformWriteFileAtomic(dir.File("MxTestData/hides.mxe"), placement.data(), placement.size());
    TEntityLoader::Init(root)->Load(ENTITY_LOADER_DIRECTORY, "hides.mxe");
    std::vector<CGimHidePosition*> positions;
    for (int32_t i = 0; i < GimMgrGetCount(); ++i)
        if (auto* h = dynamic_cast<CGimHidePosition*>(GimMgrGetAt(i))) positions.push_back(h);
    if (positions.size() != size_t(kHides)) state.SkipWithError("the hide positions were not placed");
    int32_t weak = 0;
    for (auto _ : state) {
        for (CGimHidePosition* h : positions) {
            h->LinkToHolder();
            h->FindPartnerHide();
            weak += h->IsWeakCover() ? 1 : 0;
        }
        benchmark::DoNotOptimize(weak);
    }
    FrameShare(state);
    system.KillAll();
    system.DeleteKilled();
    PlFileServerUnassign("fsys+");
    if (server) PlFileServerDestroy();
}
BENCHMARK(HidePositions60Among200);

}  // namespace

BENCHMARK_MAIN();
