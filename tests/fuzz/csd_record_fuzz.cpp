// The character table's record values as the game uses them, from arbitrary
// bytes: the input's first 452 bytes are record 0 of "csd.bin" (the sample
// table's other records around it), loaded through the table's loader; the
// rest drives a fighting character of that record on an empty body. Its
// shotgun ring is fired at aims from the input (at most 256 pellets, each
// within 65,535 of the aim), its run turn speed taken at distances from the
// input, its damage, stagger, reaction and situation scales read, hits
// recorded and the damage step run, the fade stepped; life and magazine are
// set from the record at every difficulty rank and reloaded; the routes to
// its base and to its appearing point planned with the record's hide words,
// whose turn word becomes an angle as every other turn word does.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/debug.h"
#include "framework/file/file_server.h"
#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/route/zp_route_math.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/rank/rank.h"
#include "tests/fuzz/fuzz_byte_reader.h"
#include "tests/fuzz/fuzz_state_dir.h"
#include "tools/formats/csd_writer.h"

namespace {

constexpr int32_t kPelletsMax = 256;
constexpr int64_t kRadiusMax = 65535;

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

// A character on an empty body that notes its shots instead of picking.
class FuzzZp : public CZp {
public:
    FuzzZp(MlTask* parent) : CZp(parent, {0, 0, 0, 0, 1, 0, 0}, MotionSetupRecord{}, nullptr) {}
    struct Shot {
        int64_t x, y;
    };
    std::vector<Shot> shots;
    int Shoot(float x, float y, int32_t) override {
        shots.push_back({int64_t(x), int64_t(y)});
        return 0;
    }
    int UsesFade() const override { return 1; }
    void Ring(int32_t x, int32_t y) {
        m_input.x = x;
        m_input.y = y;
        FirePellets(*GetCsdRecord());
    }
    void Fade(int frames) {
        for (int i = 0; i < frames; ++i) FadeStep();
    }
};

int16_t Half(FuzzByteReader& in) {
    const uint8_t low = in.Byte();
    return int16_t(low | in.Byte() << 8);
}

float Float(FuzzByteReader& in) {
    const uint32_t word = in.Word();
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

const std::vector<uint8_t>& SampleTable() {
    static const std::vector<uint8_t> table = CsdWrite(CsdSampleTable());
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    Require(PlFileServerCreate() == 1);
    Require(PlFileServerAssign("csd_bin+", PLFS_DEVICE_HOST, (FuzzStateDir() + "/").c_str(), 1) == 1);
    Require(SampleTable().size() == size_t(CSD_TABLE_BYTES));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::vector<uint8_t> table = SampleTable();
    std::memset(table.data(), 0, CSD_RECORD_BYTES);
    std::memcpy(table.data(), data, std::min<size_t>(size, CSD_RECORD_BYTES));
    std::ofstream(FuzzStateDir() + "/csd.bin", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(table.data()), std::streamsize(table.size()));
    CsdLoad();
    const CsdRecord* csd = CsdGetRecord(0);
    Require(csd != nullptr && std::memcmp(csd, table.data(), CSD_RECORD_BYTES) == 0);
    const size_t record = std::min<size_t>(size, CSD_RECORD_BYTES);
    FuzzByteReader in{data + record, size - record};

    MlTaskSystem system;
    auto* root = new MlTask(&system);
    CCharaMgr::Create(root);
    auto* zp = new FuzzZp(root);

    // The ring at three aims.
    for (int i = 0; i < 3; ++i) {
        const int32_t x = Half(in), y = Half(in);
        zp->shots.clear();
        zp->Ring(x, y);
        Require(zp->shots.size() <= size_t(kPelletsMax));
        for (const FuzzZp::Shot& s : zp->shots) {
            Require(s.x - x <= kRadiusMax && x - s.x <= kRadiusMax);
            Require(s.y - y <= kRadiusMax && y - s.y <= kRadiusMax);
        }
    }
    for (int i = 0; i < 3; ++i) (void)zp->RunTurnSpeed(Float(in));
    for (int32_t code = -1; code <= 9; ++code) {
        (void)zp->GetReactionScale(code);
        (void)zp->GetSituationScale(code);
        (void)zp->GetZoneScale(code);
    }
    float params[12];
    zp->CopyZoomParams(params);
    for (int32_t kind = -1; kind <= 3; ++kind) (void)zp->GetZoomParams(kind);

    // Hits of the input's types and values, then the damage step.
    const int hits = in.Byte() % 8;
    for (int i = 0; i < hits; ++i) {
        const int32_t type = in.Byte() % 20, part = in.Byte() % 16;
        zp->AddHit(type, part, Float(in), -1, nullptr, nullptr);
    }
    for (int i = 0; i < 2; ++i) zp->DamageUpdate();
    (void)zp->GetRemainCount();
    (void)zp->IsStaggerFull();
    zp->Fade(3);
    (void)zp->IsVisibleByFade();

    // The route plans: two points, the hide offset, the hide turn as an angle.
    const int32_t turn = ZpRouteMath::DegreesToAngle(csd->hideTurn);
    for (int32_t reverse = 0; reverse < 2; ++reverse) {
        const CZpRouteBuilder& route = zp->PlanRouteToBase(reverse);
        Require(route.count == 2 && route.finished == 1 && route.turnAngle == turn);
    }
    for (int32_t straight = 0; straight < 2; ++straight) {
        zp->PlanRouteToAppear(straight);
        Require(zp->GetRoute().count == 2 && zp->GetRoute().turnAngle == turn);
    }

    // Life and magazine from the record at every rank.
    LifeBullet::Create();
    for (int32_t slot = 0; slot < LIFE_BULLET_SLOTS; ++slot) LifeBullet::GetRecord(slot)->charaType = 0;
    for (int32_t rank = -1; rank <= CSD_RANKS; ++rank) {
        RankSetLevel(rank);
        LifeBullet::ResetAll();
        LifeBullet::AddBullets(1, -1);
        LifeBullet::Reload(1);
        Require(LifeBullet::GetBullets(1) == csd->magazine);
    }
    LifeBullet::Destroy();
    return 0;
}
