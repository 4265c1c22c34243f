/*
 * Shows an event's sprite animations: Setup builds the actors from the scene's cast, start and end
 * codes move their animations through the states, and releasing frees it all. State lives in one
 * object behind s_instance, which the static operations check before use. Starting queues the
 * follow-up animation and sets kEntering, and ending switches to the leaving animation; the
 * per-frame advance makes the later changes of state. Type sprites form a second set with its own
 * flags and target, independent of the actors. Pictures attached to actor 2 are kept in a fixed
 * list and released with the actors.
 */
#include "game/stage/event_actor/event_actor.h"

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_player.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/stage/event/event_setup.h"
#include "game/stage/event/event_scene.h"
#include "game/stage/event_actor/event_actor_internal.h"
#include "game/stage/event_actor/event_pictures.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/texture/hy_texture.h"
#include "sound/manager/sound_manager.h"

TEventActor* TEventActor::s_instance = nullptr;

namespace {

// Kept outside the object, so a recorder stays set when the object is destroyed and made again.
// Operations report before they test for the object, so calls without one are seen too.
void (*g_recorder)(const TEventActorCall& call) = nullptr;

// A cast record holds the bank, the texture item, the texture list item and then twelve scene
// items, one for each animation; a negative scene item means no animation there.
constexpr int32_t kCastWords = 15;
constexpr int32_t kTypeTextureItem = 25;
constexpr int32_t kTypeTexListItem = 19;
// Scene item in kTypeBank for each type. Types 7 to 10 share item 12.
constexpr int32_t kTypeItems[TEventActor::kTypes] = {3, 2, 4, 5, 6, 7, 8, 12, 12, 12, 12};
// The first bank of each character type 0..10.
constexpr int32_t kTypeFirstBanks[TEventActor::kTypes] = {106, 111, 116, 122, 128, 133, 139, 148, 154, 143, 105};
constexpr int32_t kLoadListCapacity = 128;
constexpr int32_t kLayerBase = 8000;
constexpr int32_t kActorLayerStep = 120;
constexpr uint32_t kCueActor0 = 0x8000278au;
constexpr uint32_t kCueActor1 = 0x80002788u;

// Animations are 10 layers apart and actors 120, so the twelve animations of one actor (0 to 110
// below its base) never reach the next actor's range. Actor 1, animation 3 gets 8000 - 30 - 120 =
// 7850.
int32_t LayerOf(int32_t i, int32_t j) { return kLayerBase - 10 * j - kActorLayerStep * i; }

// A resource without a manager belongs to this code alone and is deleted; a managed one must go
// back through Release.
void ReleaseResource(HyResource* r) {
    if (r == nullptr) return;
    if (r->GetManager() == nullptr) {
        delete r;
    } else {
        r->Release();
    }
}

}  // namespace

TEventActor::TEventActor() = default;

TEventActor::~TEventActor() {
    FreePictures();
    FreeActors();
    FreeTypeSprites();
}

void TEventActor::Note(TEventActorCall::Op op, int32_t a, int32_t b, float x, float y) {
    if (g_recorder != nullptr) g_recorder({op, a, b, x, y});
}

void TEventActor::SetCallRecorder(void (*recorder)(const TEventActorCall& call)) { g_recorder = recorder; }

// Calling it again keeps the existing object with its actors and only switches the event camera
// off. The member's own default is on, so the assignment matters for a new object too.
int32_t TEventActor::CreateAll() {
    if (s_instance == nullptr) s_instance = new TEventActor;
    s_instance->m_cameraOn = 0;
    return 1;
}

int32_t TEventActor::DestroyAll() {
    delete s_instance;
    s_instance = nullptr;
    return 1;
}

bool TEventActor::Exists() { return s_instance != nullptr; }

// ---- Set-up and release ------------------------------------------------------

void TEventActor::Setup(int32_t row, int32_t, int32_t sceneNo, int32_t kind) {
    TEventActor* a = s_instance;
    if (a == nullptr) return;
    a->FreePictures();
    a->FreeActors();
    // Room for three records of 15 words. The cast function is not told this size, so it must
    // never write more than kActors records.
    int32_t records[kActors * kCastWords];
    const int32_t n = SceneGetEventCast(records, sceneNo, kind);
    a->m_eventKind = kind;
    // Without a cast the type sprites go as well, and the target is reset so that no type from the
    // previous event stays selected.
    if (n <= 0) {
        a->FreeTypeSprites();
        a->m_typeShow = a->m_typeDraw = 0;
        a->m_target = -1;
        return;
    }
    a->m_layerCounter = 0;
    a->m_actorCount = n;
    // The parentheses zero every actor. An actor skipped below therefore has null players and
    // scenes, which FreeActors can delete, and states of kOff.
    a->m_actors = new Actor[n]();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t* r = &records[i * kCastWords];
        Actor& actor = a->m_actors[i];
        // An actor whose texture or list does not resolve shows nothing.
        if (r[0] < 0) continue;
        actor.texture = SprTextureFromBank(r[0], r[1]);
        if (actor.texture == nullptr) continue;
        actor.texList = SprNewTexListFromBank(r[0], r[2]);
        if (actor.texList == nullptr) continue;
        actor.texList->SetTexture(actor.texture);
        for (int32_t j = 0; j < kAnimations; ++j) {
            if (r[3 + j] < 0) continue;
            // Counted before the scene is made, so a scene that fails to load is included.
            // EndActor takes this count as the end of its loop, so a record's scene items must be
            // filled from the front.
            actor.animCount += 1;
            actor.scenes[j] = SprNewSceneFromBank(r[0], r[3 + j]);
            if (actor.scenes[j] == nullptr) continue;
            CSprPlayer* p = new CSprPlayer;
            p->Setup(actor.texList, actor.scenes[j], false, 1.0f, LayerOf(i, j));
            p->SetAnimation(0);
            p->SetFrame(0.0f);
            actor.players[j] = p;
        }
    }
    // The characters are recognised by the banks the scene loads: a listed bank 116 is the first
    // bank of type 2, so type 2 gets a sprite. Other banks match nothing.
    int32_t count = 0;
    int32_t banks[kLoadListCapacity];
    SceneBuildLoadList(row, sceneNo, &count, banks, 0, kLoadListCapacity);
    int32_t types[kLoadListCapacity];
    int32_t typeCount = 0;
    for (int32_t k = 0; k < count; ++k) {
        for (int32_t t = 0; t < kTypes; ++t) {
            if (banks[k] == kTypeFirstBanks[t]) types[typeCount++] = t;
        }
    }
    // Both switches are set only when there is a cast. Release clears them.
    a->m_advanceOn = a->m_drawOn = 1;
    LoadTypeSprites(typeCount, types);
}

// Replaces the whole set, so a count of 0 leaves a set without sprites. Types outside 0..10, such
// as the -1 of an absent second character, and repeated types are skipped.
void TEventActor::LoadTypeSprites(int32_t count, const int32_t* types) {
    Note(TEventActorCall::LoadTypeSprites, count > 0 ? types[0] : -1, count > 1 ? types[1] : -1);
    TEventActor* a = s_instance;
    if (a == nullptr) return;
    a->FreeTypeSprites();
    a->m_typeTexture = SprTextureFromBank(kTypeBank, kTypeTextureItem);
    a->m_typeTexList = SprNewTexListFromBank(kTypeBank, kTypeTexListItem);
    if (a->m_typeTexList != nullptr) a->m_typeTexList->SetTexture(a->m_typeTexture);
    // Both tables are indexed by type, not by position in the list, and start out null. That lets
    // the advance and the drawing look up the target directly and find null for a type that was
    // not loaded.
    a->m_typeScenes = new HySprScene* [kTypes]();
    a->m_typePlayers = new CSprPlayer* [kTypes]();
    if (a->m_typeTexture == nullptr || a->m_typeTexList == nullptr) return;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t t = types[k];
        if (t < 0 || t >= kTypes || a->m_typeScenes[t] != nullptr) continue;
        a->m_typeScenes[t] = SprNewSceneFromBank(kTypeBank, kTypeItems[t]);
        if (a->m_typeScenes[t] == nullptr) continue;
        CSprPlayer* p = new CSprPlayer;
        p->Setup(a->m_typeTexList, a->m_typeScenes[t], false, 1.0f, kTypeLayer);
        p->SetAnimation(0);
        p->SetFrame(0.0f);
        // Evaluated once here because the per-frame advance steps only the target's sprite; the
        // others would otherwise have no evaluated frame when they become the target.
        p->Evaluate(true);
        a->m_typePlayers[t] = p;
    }
}

// Players go first, since they were set up with the scenes and the texture list freed after them.
// The texture came from the bank and is not deleted here.
void TEventActor::FreeActors() {
    for (int32_t i = 0; i < m_actorCount; ++i) {
        Actor& actor = m_actors[i];
        for (int32_t j = 0; j < kAnimations; ++j) {
            delete actor.players[j];
            delete actor.scenes[j];
        }
        delete actor.texList;
    }
    delete[] m_actors;
    m_actors = nullptr;
    m_actorCount = 0;
}

// The tables are null before the first load, hence the tests. All pointers are cleared at the end,
// so a second call does nothing. The texture is only forgotten, as the bank supplied it.
void TEventActor::FreeTypeSprites() {
    if (m_typePlayers != nullptr) {
        for (int32_t t = 0; t < kTypes; ++t) delete m_typePlayers[t];
    }
    if (m_typeScenes != nullptr) {
        for (int32_t t = 0; t < kTypes; ++t) delete m_typeScenes[t];
    }
    delete[] m_typePlayers;
    delete[] m_typeScenes;
    delete m_typeTexList;
    m_typePlayers = nullptr;
    m_typeScenes = nullptr;
    m_typeTexList = nullptr;
    m_typeTexture = nullptr;
}

// The texture wrapper goes before the surface it was built from, the reverse of the order in
// Attach. Setting the count to 0 makes all ten slots free again.
void TEventActor::FreePictures() {
    for (int32_t k = 0; k < m_pictureCount; ++k) {
        ReleaseResource(m_pictures[k].texture);
        ReleaseResource(m_pictures[k].surface);
        m_pictures[k] = {};
    }
    m_pictureCount = 0;
}

// Stops the advance and the drawing of actors until the next Setup with a cast. The camera switch,
// the skip flags and the current event keep their values.
void TEventActor::Release() {
    Note(TEventActorCall::Release);
    TEventActor* a = s_instance;
    if (a == nullptr) return;
    a->FreePictures();
    a->FreeActors();
    a->m_advanceOn = a->m_drawOn = 0;
    ReleaseTypeSprites();
}

void TEventActor::ReleaseTypeSprites() {
    TEventActor* a = s_instance;
    if (a == nullptr) return;
    a->m_typeShow = a->m_typeDraw = 0;
    a->m_target = -1;
    a->FreeTypeSprites();
}

// ---- Flags -----------------------------------------------------------------------

void TEventActor::EnableCamera() {
    if (s_instance != nullptr) s_instance->m_cameraOn = 1;
}
void TEventActor::DisableCamera() {
    if (s_instance != nullptr) s_instance->m_cameraOn = 0;
}
int32_t TEventActor::IsCameraEnabled() { return s_instance != nullptr ? s_instance->m_cameraOn : 0; }
void TEventActor::SetFastForward(int32_t value) {
    if (s_instance != nullptr) s_instance->m_fastForward = value;
}
void TEventActor::SetSkipped(int32_t value) {
    if (s_instance != nullptr) s_instance->m_skipped = value;
}
int32_t TEventActor::IsFastForward() { return s_instance != nullptr ? s_instance->m_fastForward : 0; }
int32_t TEventActor::IsSkipped() { return s_instance != nullptr ? s_instance->m_skipped : 0; }
void TEventActor::SetCurrentEvent(TEventScene* event) {
    if (s_instance != nullptr) s_instance->m_currentEvent = event;
}
TEventScene* TEventActor::GetCurrentEvent() { return s_instance != nullptr ? s_instance->m_currentEvent : nullptr; }

// ---- Type sprite -------------------------------------------------------------------

void TEventActor::SetTarget(int32_t target, int32_t ignored) {
    Note(TEventActorCall::SetTarget, target, ignored);
    TEventActor* a = s_instance;
    if (a == nullptr) return;
    // Switched on before the target is looked at, so a value that names nothing, such as 50, shows
    // the earlier target again after the flags were cleared with the target kept.
    a->m_typeShow = a->m_typeDraw = 1;
    if (target >= 0 && target < kTypes) {
        a->m_target = target;
    } else if (target == 100 || target == 200) {
        const CZp* chara = CCharaMgr::GetPlayerChara(target == 100 ? 0 : 1);
        // A slot without a character names no type: the sprite stays off.
        a->m_target = chara != nullptr ? chara->GetCharaType() : -1;
    }
}

void TEventActor::Reset() {
    Note(TEventActorCall::Reset);
    TEventActor* a = s_instance;
    if (a == nullptr) return;
    a->m_typeShow = 0;
    a->m_target = -1;
    a->m_typeDraw = 0;
}

// ---- Animations --------------------------------------------------------------------

void TEventActor::Restart(int32_t i, int32_t j, int32_t state, bool nextLayer) {
    CSprPlayer* p = m_actors[i].players[j];
    if (p == nullptr) return;
    p->SetAnimation(0);
    p->SetFrame(0.0f);
    // The entry animation runs into the scene's next one.
    if (p->GetScene()->GetAnimationCount() > 1) {
        p->SetPendingAnim(1);
    } else {
        // Drops what an earlier start may have queued. With nothing pending the per-frame advance
        // does not move the animation on to kPlaying; it stays in kEntering until it is ended.
        p->ClearPendingAnim();
    }
    // Actor 2's animations are layered by the order they start in, not by index: 8000 - 240 = 7760
    // for the first, then 7750, and so on. The counter runs on until the next Setup.
    if (nextLayer) p->SetLayer(kLayerBase - 2 * kActorLayerStep - 10 * m_layerCounter++);
    m_actors[i].states[j] = state;
}

void TEventActor::Attach(CSprPlayer* player, int32_t sub) {
    // Each successful call uses up a slot, even for a player that already has a picture. After
    // ten, further calls do nothing until FreePictures.
    if (player == nullptr || m_pictureCount >= kMaxPictures) return;
    EventPictureRef ref;
    // The stage and type come from the last event setup, so that setup has to be stored before any
    // picture is attached. sub is the picture's id.
    if (EventPictureFind(EventSetupGetLast().stage, EventSetupGetLast().typeA, sub, &ref) == 0) return;
    // The cast gives null for an item that is not a texture, which the test below catches together
    // with a surface index past the end.
    const HyTexture* texture = dynamic_cast<const HyTexture*>(DataBank_GetItem(ref.bank, ref.item));
    if (texture == nullptr || ref.surface >= texture->GetCount() || texture->GetUnit(ref.surface) == nullptr) return;
    HyTexSurface* surface = new HyTexSurface(texture, ref.surface);
    if (surface->IsFailed() || surface->GetUnit() == nullptr) {
        // A failed surface is released at once and takes no slot.
        ReleaseResource(surface);
        return;
    }
    HyTexSurface* one[1] = {surface};
    // The override takes a texture, so the single surface is wrapped in one of its own, where it
    // has index 0.
    HyTexture* wrapper = new HyTexture(one, 1);
    // This entry is what lets FreePictures release both objects later; the player is not the one
    // that frees them.
    m_pictures[m_pictureCount++] = {surface, wrapper};
    player->SetTrackOverride(0, sub, wrapper, 0, 0);
}

// Works on actor 2 alone and so needs the full cast of three. The first animation restarts before
// the second and gets the higher layer number; the picture goes on the second.
void TEventActor::StartPair(int32_t first, int32_t second, int32_t sub, float x, float y) {
    if (m_actorCount < kActors) return;
    // Offsets are halved once here, so the drawing can use them as stored: an x of 100 is kept as
    // 50 on a narrow screen.
    if (CBackupMgr::IsNarrowScreen() != 0) {
        x *= 0.5f;
        y *= 0.5f;
    }
    Actor& actor = m_actors[2];
    for (int32_t j : {first, second}) {
        if (actor.players[j] == nullptr) continue;
        Restart(2, j, kEntering, true);
        actor.offsetX[j] = x;
        actor.offsetY[j] = y;
    }
    Attach(actor.players[second], sub);
}

void TEventActor::StartAnimations(int32_t code, int32_t sub, float x, float y) {
    Note(TEventActorCall::StartAnimations, code, sub, x, y);
    TEventActor* a = s_instance;
    if (a == nullptr) return;
    if (code == 2) {
        if (a->m_actorCount >= 1) {
            for (int32_t j = 0; j < kAnimations; ++j) {
                CSprPlayer* p = a->m_actors[0].players[j];
                // Restart selects animation 0, so a scene with no animations must be passed over.
                if (p != nullptr && p->GetScene()->GetAnimationCount() >= 1) a->Restart(0, j, kEntering, false);
            }
        }
        // Outside the actor test, so the cue plays even when the event has no actors.
        SoundPlayCueOn(-1, kCueActor0, 1.0f);
    } else if (code == 10) {
        if (a->m_eventKind == 6) SoundPlaySe(kCueActor1);
        if (a->m_actorCount >= 2) {
            for (int32_t j = 0; j < kAnimations; ++j) {
                CSprPlayer* p = a->m_actors[1].players[j];
                if (p != nullptr && p->GetScene()->GetAnimationCount() >= 1) a->Restart(1, j, kEntering, false);
            }
        }
    } else if (code >= 20 && code <= 22) {
        // Code 21 starts animations 1 and 7. Codes 20 to 22 cover 0..2 paired with 6..8.
        a->StartPair(code - 20, code - 14, sub, x, y);
    } else if (code >= 30 && code <= 32) {
        // Code 31 starts animations 4 and 10. Codes 30 to 32 cover 3..5 paired with 9..11, so the
        // six codes together reach all twelve animations without overlap.
        a->StartPair(code - 27, code - 21, sub, x, y);
    }
}

// Animation 2 of a scene is the leaving one, so a scene with fewer than three has nothing to play
// and keeps its present state. A player that is already leaving starts its exit again.
void TEventActor::EndAnimation(int32_t i, int32_t j) {
    CSprPlayer* p = m_actors[i].players[j];
    if (p == nullptr || p->GetScene()->GetAnimationCount() <= 2) return;
    p->SetAnimation(2);
    p->SetFrame(0.0f);
    // Ending may come while the entry still plays, so the queued change to animation 1 is dropped.
    p->ClearPendingAnim();
    m_actors[i].states[j] = kLeaving;
}

void TEventActor::EndAnimations(int32_t code) {
    Note(TEventActorCall::EndAnimations, code);
    TEventActor* a = s_instance;
    if (a == nullptr) return;
    if (code == 2) {
        // Code 2 closes the whole event: the camera goes off and the current event is ended,
        // whether or not there are actors.
        a->m_cameraOn = 0;
        if (a->m_actorCount >= 1) {
            for (int32_t j = 0; j < kAnimations; ++j) a->EndAnimation(0, j);
        }
        if (a->m_currentEvent != nullptr) TEventScene::End(a->m_currentEvent);
    } else if (code == 10) {
        if (a->m_actorCount >= 2) {
            for (int32_t j = 0; j < kAnimations; ++j) a->EndAnimation(1, j);
        }
    } else if ((code >= 20 && code <= 22) || (code >= 30 && code <= 32)) {
        if (a->m_actorCount < kActors) return;
        // Must mirror the pairs used for starting: 22 gives 2 and 8, 32 gives 5 and 11.
        const int32_t first = code <= 22 ? code - 20 : code - 27;
        const int32_t second = code <= 22 ? code - 14 : code - 21;
        a->EndAnimation(2, first);
        a->EndAnimation(2, second);
    }
}

// Goes straight to kDone without the leaving animation, so the sprites vanish from the next draw.
void TEventActor::EndActor(int32_t i) {
    TEventActor* a = s_instance;
    if (a == nullptr || i < 0 || i >= a->m_actorCount) return;
    Actor& actor = a->m_actors[i];
    for (int32_t j = 0; j < actor.animCount && j < kAnimations; ++j) {
        if (actor.players[j] != nullptr) actor.states[j] = kDone;
    }
}

// The state is stored even when the animation index is out of range, so passing -1 changes the
// state alone. Unlike Restart, it leaves the pending animation as it was.
void TEventActor::PlayAnimation(int32_t i, int32_t j, int32_t state, int32_t animation) {
    TEventActor* a = s_instance;
    if (a == nullptr || i < 0 || i >= a->m_actorCount || j < 0 || j >= kAnimations) return;
    CSprPlayer* p = a->m_actors[i].players[j];
    if (p == nullptr) return;
    if (animation >= 0 && animation < p->GetScene()->GetAnimationCount()) {
        p->SetAnimation(animation);
        p->SetFrame(0.0f);
        // Draws on the same counter as Restart, which keeps both ways of starting in one layer
        // order.
        if (i == 2 && state == kEntering) {
            p->SetLayer(kLayerBase - 2 * kActorLayerStep - 10 * a->m_layerCounter++);
        }
    }
    a->m_actors[i].states[j] = state;
}

void TEventActor::AttachPicture(int32_t i, int32_t j, int32_t sub) {
    TEventActor* a = s_instance;
    if (a == nullptr || i < 0 || i >= a->m_actorCount || j < 0 || j >= kAnimations) return;
    a->Attach(a->m_actors[i].players[j], sub);
}

// ---- Reading ------------------------------------------------------------------------

int32_t TEventActor::GetTarget() { return s_instance != nullptr ? s_instance->m_target : -1; }
int32_t TEventActor::IsTypeShown() { return s_instance != nullptr ? s_instance->m_typeShow : 0; }
int32_t TEventActor::IsTypeDrawn() { return s_instance != nullptr ? s_instance->m_typeDraw : 0; }
// -1 stands for no object, the same value a new object holds before its first Setup.
int32_t TEventActor::GetEventKind() { return s_instance != nullptr ? s_instance->m_eventKind : -1; }
int32_t TEventActor::GetActorCount() { return s_instance != nullptr ? s_instance->m_actorCount : 0; }
int32_t TEventActor::GetPictureCount() { return s_instance != nullptr ? s_instance->m_pictureCount : 0; }

int32_t TEventActor::GetAnimCount(int32_t i) {
    TEventActor* a = s_instance;
    return a != nullptr && i >= 0 && i < a->m_actorCount ? a->m_actors[i].animCount : 0;
}

CSprPlayer* TEventActor::GetPlayer(int32_t i, int32_t j) {
    TEventActor* a = s_instance;
    if (a == nullptr || i < 0 || i >= a->m_actorCount || j < 0 || j >= kAnimations) return nullptr;
    return a->m_actors[i].players[j];
}

int32_t TEventActor::GetState(int32_t i, int32_t j) {
    TEventActor* a = s_instance;
    if (a == nullptr || i < 0 || i >= a->m_actorCount || j < 0 || j >= kAnimations) return 0;
    return a->m_actors[i].states[j];
}

// Both outputs are zeroed before the range test, so a bad index reads as no offset. The pointers
// themselves must not be null.
void TEventActor::GetOffset(int32_t i, int32_t j, float* x, float* y) {
    *x = *y = 0.0f;
    TEventActor* a = s_instance;
    if (a == nullptr || i < 0 || i >= a->m_actorCount || j < 0 || j >= kAnimations) return;
    *x = a->m_actors[i].offsetX[j];
    *y = a->m_actors[i].offsetY[j];
}

// The table is null until type sprites are loaded and again after they are freed, so it is tested
// before the index is used.
CSprPlayer* TEventActor::GetTypePlayer(int32_t type) {
    TEventActor* a = s_instance;
    if (a == nullptr || a->m_typePlayers == nullptr || type < 0 || type >= kTypes) return nullptr;
    return a->m_typePlayers[type];
}
