// A car window.
#include "game/gimmick/car/gim_car_window.h"

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/car/gim_car_common.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr GimCarPieceSpec kWindow = {16, {0.0f, 0.0f, 0.0f}, {0, 0, 0}, true, false};
// The four tables share the window index: window 2 is object 25 intact and 26 cracked, shatters
// with motion 49 and collides with item 163.
constexpr int32_t kWindowIntact[6] = {19, 29, 25, 21, 27, 23};
constexpr int32_t kWindowCracked[6] = {20, 30, 26, 22, 28, 24};
constexpr int32_t kWindowShatter[6] = {46, 51, 49, 47, 50, 48};
constexpr int32_t kWindowCollider[6] = {160, 165, 163, 161, 164, 162};

}  // namespace

CGimCarWindow::CGimCarWindow(CGimCarPart* owner, int32_t hp, int32_t index) : CGimCarPart(owner) {
    SetUpPiece(owner, kWindow, hp, index);
    m_glass = kIntact;
}

void CGimCarWindow::Main() {
    // Tested ahead of the states, so an exploded owner hides the window whichever state it is in,
    // even before its set-up.
    if (OwnerExploded()) {
        m_partVisible = 0;
        ReleaseHitColl();
        return;
    }
    const int32_t i = m_partIndex >= 0 && m_partIndex < 6 ? m_partIndex : 0;
    if (m_state == 0) {
        m_drawObj = DataBank_GetObject(m_bank, kWindowIntact[i]);
        m_crackedObj = DataBank_GetObject(m_bank, kWindowCracked[i]);
        m_shatterMotion = kWindowShatter[i];
        // The same item serves both the shot test and the body contact test.
        LoadHitColl(kWindowCollider[i]);
        LoadBodyCollB(kWindowCollider[i]);
        m_ready = 1;
        SetPartState(1);
    } else if (m_state == 1) {
        if (m_hitColl == nullptr) return;
        UpdateParts();
        // Both tests run before either result is used; joining the calls with || would skip the
        // shot test whenever a body touches the glass.
        const bool contact = CheckBodyHits();
        const bool shot = CheckHitsAt(m_hitColl, &m_matrix);
        if (!contact && !shot) return;
        // The glass moves on by one stage per call, so a shot and a contact in the same frame only
        // crack it. m_glass decides the stage here, not m_hp. Once it is kShattered neither branch
        // matches, and further hits do nothing.
        if (m_glass == kIntact) {
            m_glass = kCracked;
            m_drawObj = m_crackedObj;
            GimCar::PlayMotion(m_drawObj, -1);
            // A body contact cracks the glass without this sound, even if a shot lands in the same
            // frame.
            if (!contact) SoundPlaySe(GimCar::Cue(GIM_CAR_CUE_CRACK));
            m_hp = 1;
        } else if (m_glass == kCracked) {
            m_glass = kShattered;
            SoundPlaySe(GimCar::Cue(GIM_CAR_CUE_SHATTER));
            ReleaseHitColl();
            Shatter();
        }
    } else if (m_state == 2) {
        UpdateParts();
        AdvanceMotion(GimCar::Step());
    }
}

void CGimCarWindow::Shatter() {
    StartEffect(m_hitPos, GIM_CAR_DESERT_BANK, 4);  // glass splinters
    // Outside story mode the window plays the shatter motion on its own object, and state 2
    // advances it.
    if (!GimCar::IsStory()) {
        m_motionLast = GimCar::PlayMotion(m_drawObj, m_shatterMotion);
        m_motionFrame = 0.0f;
        SetPartState(2);
        return;
    }
    const int32_t scene = GetSceneNo();
    // In story mode the pieces go to a debris task, except in the drive scenes, where the window
    // just disappears.
    if (!GimCar::IsDriveScene(scene) && m_crackedObj != nullptr) {
        const bool charge = scene == GIM_CAR_CHARGE_SCENE;
        GimCar::PlayMotion(m_crackedObj, m_shatterMotion);
        // The task is handed the address of m_debris, which in turn points at m_matrix, so the
        // request is a member and not a local that would end with this call.
        m_debris = {m_crackedObj, &m_matrix, 1, charge ? 1.5f : 1.0f};
        new TGimDebrisTask(this, &m_debris, charge ? 0 : -1);
    }
    m_partVisible = 0;
}
