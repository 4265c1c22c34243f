// The stage sets of background objects.
#include "game/stage/bg_objects/bg_obj_set.h"

#include "game/gimmick/ship_break/gim_ship_break.h"
#include "game/stage/bg_objects/bg_obj_effects.h"
#include "game/stage/bg_objects/bg_thunder.h"
#include "game/stage/scene/scene_table.h"

namespace {

constexpr int32_t kSetSoukoBank = 475;    // "stage_souko"
constexpr int32_t kSetBossBank = 464;     // "stage_boss"
constexpr int32_t kSetFactoryBank = 469;  // "stage_factory"
constexpr int32_t kSetShipBank = 474;     // "stage_ship"
constexpr int32_t kSetShadowPass = 2;     // "RenderShadow1"
constexpr int32_t kSetGamePrePass = 3;    // "GamePre"
constexpr int32_t kSetGamePass = 4;
constexpr int32_t kSetLightEnv = 3;
constexpr int32_t kSetLoopMissionKind = 10;

// Eight lamp positions, four near x = 117 and four near x = -116, each wall having two high and
// two low ones.
constexpr QvVector4 kSetBossLamps[] = {
    {117.4f, 81.93f, 112.0f, 1.0f},  {117.4f, 81.93f, -113.9f, 1.0f}, {117.4f, 27.7f, 0.0f, 1.0f},
    {117.4f, 27.7f, -113.9f, 1.0f},  {-116.4f, 81.9f, 112.0f, 1.0f},  {-116.4f, 81.9f, -113.9f, 1.0f},
    {-116.4f, 27.7f, 0.0f, 1.0f},    {-116.4f, 27.7f, -113.9f, 1.0f},
};

// Four base rows, shifted along z by +500, 0, -500 and -1000 for rails 0..3.
constexpr QvVector4 kSetRailRow[] = {
    {0.0f, 90.0f, 320.0f, 1.0f}, {0.0f, 90.0f, 680.0f, 1.0f}, {-200.0f, 26.0f, 437.5f, 1.0f}, {200.0f, 26.0f, 437.5f, 1.0f},
    {0.0f, 90.0f, -180.0f, 1.0f}, {0.0f, 90.0f, 180.0f, 1.0f}, {-200.0f, 26.0f, -62.5f, 1.0f}, {200.0f, 26.0f, -62.5f, 1.0f},
    {-90.0f, 65.0f, -415.0f, 1.0f}, {90.0f, 65.0f, -325.0f, 1.0f}, {90.0f, 65.0f, -560.0f, 1.0f}, {-90.0f, 65.0f, -675.0f, 1.0f},
    {-90.0f, 65.0f, -915.0f, 1.0f}, {90.0f, 65.0f, -825.0f, 1.0f}, {90.0f, 65.0f, -1060.0f, 1.0f}, {-90.0f, 65.0f, -1175.0f, 1.0f},
};

}  // namespace

TBGObjSet* TBGObjSet::Create(MlTask* parent, int32_t stageKind) { return new TBGObjSet(parent, stageKind); }

// The objects are made during construction with this set as their parent. Stage kinds not listed
// leave an empty set, and m_thunder stays null except on kind 7.
TBGObjSet::TBGObjSet(MlTask* parent, int32_t stageKind) : ApTask(parent), m_stageKind(stageKind) {
    switch (stageKind) {
        case 0:
        case 8:
            // The pointer is not kept: the new object hangs on the set as a child task and goes
            // when the set is killed. The same holds for the other objects created here.
            new TBGObjModel(this, kSetSoukoBank, 2, kSetLightEnv, kSetShadowPass);
            break;
        case 5:
            CreateBoss();
            break;
        case 6:
            CreateFactory();
            break;
        case 7:
            CreateShip();
            break;
        default:
            break;
    }
}

void TBGObjSet::CreateBoss() {
    // The eight lamps share effect 0 and differ only in position. Null angles leave them
    // unrotated.
    for (const QvVector4& at : kSetBossLamps) new TBGObjEffectPlaced(this, kSetBossBank, 0, kSetGamePass, &at, nullptr);
    // Effect 1 gets neither position nor angles, so it is placed at the origin.
    new TBGObjEffectPlaced(this, kSetBossBank, 1, kSetGamePass, nullptr, nullptr);
    // The two looping effects exist only if the scene kind is 10 at the moment the set is made; a
    // later change of kind does not add them.
    if (SceneGetKind() == kSetLoopMissionKind) {
        new TBGObjEffectLoop(this, kSetBossBank, 6, kSetGamePass);
        new TBGObjEffectLoop(this, kSetBossBank, 7, kSetGamePass);
    }
}

void TBGObjSet::CreateFactory() {
    const QvAngleVector zero{0, 0, 0};
    // Four consecutive rows share one rail through i / 4: rows 0 to 3 ride rail 0, rows 12 to 15
    // rail 3. Row 6 is on rail 1 at z = -62.5; with one section and three parts it is drawn at z =
    // -1562.5. The count of 16 must match kSetRailRow.
    for (int32_t i = 0; i < 16; ++i)
        new TBGObjEffectRail(this, kSetFactoryBank, 2, kSetGamePass, &kSetRailRow[i], &zero, i / 4);
}

void TBGObjSet::CreateShip() {
    new CGimShipBreakSet(this);
    new TBGObjEffectStage(this, kSetShipBank, 8, kSetGamePass);
    new TBGObjEffectStage(this, kSetShipBank, 9, kSetGamePass);
    new TBGObjModelMirror(this, kSetShipBank, 96, kSetLightEnv, kSetGamePass);
    new TBGObjModelStage(this, kSetShipBank, 95, kSetLightEnv, kSetGamePrePass);
    new TBGObjEffectCamera(this, kSetShipBank, 0, kSetGamePass);
    // The only child whose pointer is kept, since Reseed has to reach it later.
    m_thunder = new TBGObjThunder(this);
}

void TBGObjSet::Reseed(TBGObjSet* set) {
    if (set != nullptr && set->m_thunder != nullptr) set->m_thunder->Reseed();
}

void TBGObjSet::Main() {
    // The state moves from 0 to 1 on the first call and then stays, as the objects were already
    // created by the constructor.
    if (m_state == 0) m_state = 1;
}

void TBGObjSet::Finish() { ++m_frames; }
