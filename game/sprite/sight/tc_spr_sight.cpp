/*
 * Draws the aiming cross, zoom marks and gauge arcs at the position from player slot 0's input.
 * Main builds all elements once, then Animate sets their frames from the zoom, the range and the
 * character's state. Draw moves the sight to the input position and picks the elements by shape,
 * zoom switch and zoom. An element whose player timer is off is skipped.
 */
#include "game/sprite/sight/tc_spr_sight.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"

namespace {

constexpr int32_t kCrossItem = 74, kArcItem = 87, kMarkEItem = 12, kMarkCItem = 85, kMarkDItem = 11;
constexpr int32_t kSightTexListItem = 114, kSightTextureItem = 121;
constexpr int32_t kQuarterTurn = 0x4000;

}  // namespace

TCSprSight::TCSprSight(MlTask* parent, const TCSprInfo* info, int32_t variant)
    : TCSpr(parent, info), m_variant(variant) {
    m_bank = SPR_HUD_BANK;
    // Build turns a timer on only for an element that has a scene, so until then DrawElement skips
    // them all.
    for (Element* e : {&m_arcA, &m_arcB, &m_markC, &m_markE, &m_markD}) e->player.SetTimerOn(0);
    // These angles last only until the first Animate, which sets both to 0.
    m_arcA.angle = kQuarterTurn;
    m_arcB.angle = -kQuarterTurn;
}

TCSprSight::~TCSprSight() {
    // Arc B is left out because its player uses arc A's scene; only its texture list is its own.
    // The cross's scene and list belong to the base class, which deletes them.
    for (Element* e : {&m_arcA, &m_markC, &m_markE, &m_markD}) {
        delete e->texList;
        delete e->scene;
    }
    delete m_arcB.texList;
    // Clears the holder's pointer only if it names this sight, so that another sight set there is
    // kept.
    if (TSprHolder* holder = SprHolderGet(); holder != nullptr && holder->GetSight() == this) {
        holder->SetSight(nullptr);
    }
}

void TCSprSight::Main() {
    if (m_step < 2) {
        // Goes straight from step 0 to 2, so the build comes on the second Main.
        m_step = 2;  // power-on loaded the bank
        return;
    }
    if (m_step == 2) {
        Build();
        m_step = 3;
        m_arcA.player.SetAnimation(1);
        m_arcA.player.SetFrame(0.0f);
        return;
    }
    Animate();
}

void TCSprSight::Build() {
    PlDebugPrintf("TEST");
    m_scene = SprNewSceneFromBank(m_bank, kCrossItem);
    m_arcA.scene = SprNewSceneFromBank(m_bank, kArcItem);
    m_markE.scene = SprNewSceneFromBank(m_bank, kMarkEItem);
    m_markC.scene = SprNewSceneFromBank(m_bank, kMarkCItem);
    m_markD.scene = SprNewSceneFromBank(m_bank, kMarkDItem);
    struct Setup {
        CSprPlayer* player;
        HySprScene* scene;
        CSprTexList** texList;
        bool loop;
    };
    // Each row ties a player to its scene and to the place where its new texture list is stored.
    // The scenes must be made before this table, which copies their pointers.
    const Setup setups[] = {
        {&m_player, m_scene, &m_texList, true},
        {&m_arcA.player, m_arcA.scene, &m_arcA.texList, false},
        {&m_arcB.player, m_arcA.scene, &m_arcB.texList, false},
        {&m_markC.player, m_markC.scene, &m_markC.texList, false},
        {&m_markE.player, m_markE.scene, &m_markE.texList, false},
        {&m_markD.player, m_markD.scene, &m_markD.texList, false},
    };
    for (const Setup& s : setups) {
        if (s.scene == nullptr) continue;
        *s.texList = SprTaskNewTexList(m_bank, kSightTexListItem, kSightTextureItem);
        s.player->Setup(*s.texList, s.scene, s.loop, 1.0f, GetPriority());
        s.player->SetFrame(0.0f);
        s.player->SetTimerOn(1);
    }
    // Arc B is never animated: it shows its rest pose.
    m_arcB.player.Evaluate(false);
}

// Frames count from 0, so a length of 30 gives frame 29.
void TCSprSight::SetLastFrame(CSprPlayer* player) { player->SetFrame(float(player->GetAnimLength() - 1)); }

void TCSprSight::Animate() {
    const float zoom = TZoomCtrl::GetZoom0();
    const float range = TZoomCtrl::GetRange0();
    // Falls from 1 at zoom 0 to 0 at ten below the range: range 50 and zoom 20 give 1 - 20 / 40 =
    // 0.5. With zoom not negative, the test also keeps the divisor above 0.
    const float ratio = range > zoom + 10.0f ? 1.0f - zoom / (range - 10.0f) : 0.0f;
    m_arcA.angle = m_arcB.angle = 0;
    CSprPlayer& a = m_arcA.player;
    CSprPlayer& c = m_markC.player;
    CSprPlayer& d = m_markD.player;
    const CZp* ch = CCharaMgr::GetPlayerChara(0);
    if (ch == nullptr) {
        if (m_zoomSwitch != 0) {
            SetLastFrame(&c);
            SetLastFrame(&d);
        }
    } else if (zoom > 0.0f || !ch->IsAttacking()) {
        // Reached when zoomed or not attacking. Without quick zoom the marks rest at frame 0 and
        // arc A shows the ratio.
        if (!ch->IsQuickZoom()) {
            c.SetFrame(0.0f);
            d.SetFrame(0.0f);
            a.SetAnimation(1);
            const float len = float(a.GetAnimLength());
            // Uses the upper half of animation 1: with length 40, ratio 0 gives frame 20, 0.5
            // gives 30 and 1 gives 40.
            a.SetFrame((ratio * len + len) * 0.5f);
        } else {
            SetLastFrame(&c);
            SetLastFrame(&d);
            a.SetAnimation(0);
            a.SetFrame(c.GetFrame());
        }
        a.Evaluate(false);
    } else {
        // Attacking without zoom: marks C and D play forward by the scaled step and are held at
        // their length.
        const float step = CFrameTimer::GetScaledStep();
        for (CSprPlayer* mark : {&c, &d}) {
            const float len = float(mark->GetAnimLength());
            if (mark->GetFrame() < len) {
                mark->Advance(step);
            } else {
                mark->SetFrame(len);
            }
        }
        a.SetAnimation(0);
        // Arc A copies mark C's frame, so the two move together until the arc reaches its own end.
        if (a.GetFrame() < float(a.GetAnimLength())) a.SetFrame(c.GetFrame());
        a.Evaluate(false);
    }
    // Evaluated last, after the branches have set the frames. Arc A is evaluated in its own
    // branches instead.
    for (CSprPlayer* p : {&m_markE.player, &m_player, &c, &d}) p->Evaluate(false);
}

void TCSprSight::DrawElement(CSprPlayer* player, int32_t angle, bool rotate) {
    if (player->IsTimerOn() == 0) return;
    // Placement comes first, then rotation, then scale, so an element turns and grows about the
    // sight's position and not the screen's origin.
    QvMatrix m = PlaceMatrix(false);
    if (rotate) qvMtxRotateZ(&m, &m, angle);
    qvMtxScale(&m, &m, m_scale[0], m_scale[1], m_scale[2]);
    player->Draw(&m);
}

void TCSprSight::Draw() {
    if (m_visible == 0) return;
    // Player slot 0's input of this frame: sampling again would count its
    // presses twice and step the gun's smoothing twice.
    InputFrame in{};
    // Without input, or with the gun off the screen, nothing is drawn and the last position stays.
    if (PlayerSync::GetInput(&in, 0) == 0 || in.onScreen == 0) return;
    m_position[0] = float(in.x);
    m_position[1] = float(in.y);
    RenderPassMgr_SetCurrent(RENDER_PASS_SPRITE);
    if (m_shape == 0) {
        DrawElement(&m_markE.player, 0, false);
        return;
    }
    DrawElement(&m_player, 0, false);
    if (m_zoomSwitch == 0) return;
    DrawElement(&m_markC.player, 0, false);
    DrawElement(&m_markD.player, 0, false);
    const float zoom = TZoomCtrl::GetZoom0();
    const float range = TZoomCtrl::GetRange0();
    if (zoom >= range && GetPlayer0CameraMode() == 0) return;
    const CZp* ch = CCharaMgr::GetPlayerChara(0);
    // With range 50 the arcs show up to zoom 41; quick zoom shows them beyond that too.
    if (range - 9.0f - zoom >= 0.0f || (ch != nullptr && ch->IsQuickZoom())) {
        DrawElement(&m_arcA.player, m_arcA.angle, true);
        DrawElement(&m_arcB.player, m_arcB.angle, true);
    }
}
