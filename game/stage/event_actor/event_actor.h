// The event's 2-D cut-ins: up to three actors of twelve sprite animations
// each, one type sprite per character type (the target's one shown), and
// the mission pictures attached to actor 2. One module object, made by the
// create-all hook; every operation does nothing (or answers 0) without it.
// It also keeps the flags the event scene and its effect data share: the
// event camera switch, fast-forward and skipped, and the current event.
#pragma once

#include <cstdint>

// X11 names a close-down mode DestroyAll; the module hook keeps its name.
#ifdef DestroyAll
#undef DestroyAll
#endif

class CSprPlayer;
class CSprTexList;
class HySprScene;
class HyTexSurface;
class HyTexture;
class TEventScene;

// One call of the operations the effect data and the camera drive, as a
// test observer sees it (unused arguments 0).
struct TEventActorCall {
    enum Op : int32_t { Reset, SetTarget, StartAnimations, EndAnimations, LoadTypeSprites, Release };
    Op op;
    int32_t a;
    int32_t b;
    float x;
    float y;
};

class TEventActor {
public:
    static constexpr int32_t kActors = 3;
    static constexpr int32_t kAnimations = 12;
    static constexpr int32_t kTypes = 11;
    static constexpr int32_t kMaxPictures = 10;
    static constexpr int32_t kTypeBank = 162;
    static constexpr int32_t kTypeLayer = 2000;

    // Animation states.
    enum : int32_t { kOff = 0, kEntering = 1, kPlaying = 2, kLeaving = 3, kDone = 4 };

    // Module hooks: create-all makes the object (event camera off), 1;
    // destroy-all releases the pictures and frees it, 1.
    static int32_t CreateAll();
    static int32_t DestroyAll();
    static void Tick() {}

    // ---- From the event scene --------------------------------------------
    // The actors of the scene's cast for the event kind and the type sprites
    // of the characters whose banks the scene loads.
    static void Setup(int32_t row, int32_t eventNo, int32_t sceneNo, int32_t kind);
    static void EnableCamera();
    static void DisableCamera();
    static int32_t IsCameraEnabled();
    static void SetFastForward(int32_t value);
    static void SetSkipped(int32_t value);
    static void SetCurrentEvent(TEventScene* event);
    static TEventScene* GetCurrentEvent();
    // Every animation of actor i done.
    static void EndActor(int32_t i);
    static void Advance();
    static void Draw();
    // Every actor, picture and type sprite freed.
    static void Release();
    static void ReleaseTypeSprites();
    // The type sprites of the listed types (0..10); a set made before is
    // freed first.
    static void LoadTypeSprites(int32_t count, const int32_t* types);

    // ---- From the effect data and the camera -----------------------------
    // Shows the type sprite of type 0..10, of player 0's (100) or player 1's
    // (200) character; other values leave the target.
    static void SetTarget(int32_t target, int32_t ignored);
    // Codes 2 (actor 0), 10 (actor 1), 20..22 and 30..32 (two animations of
    // actor 2 at offset x, y, with a mission picture for sub).
    static void StartAnimations(int32_t code, int32_t sub, float x, float y);
    static void EndAnimations(int32_t code);
    static int32_t IsFastForward();
    static int32_t IsSkipped();
    // Type sprite off, target -1.
    static void Reset();

    // Single-animation forms of the start operation.
    static void PlayAnimation(int32_t i, int32_t j, int32_t state, int32_t animation);
    static void AttachPicture(int32_t i, int32_t j, int32_t sub);

    // ---- Reading -----------------------------------------------------------
    static bool Exists();
    static int32_t GetTarget();
    static int32_t IsTypeShown();
    static int32_t IsTypeDrawn();
    static int32_t GetEventKind();
    static int32_t GetActorCount();
    static int32_t GetAnimCount(int32_t i);
    // Null / 0 outside the actors.
    static CSprPlayer* GetPlayer(int32_t i, int32_t j);
    static int32_t GetState(int32_t i, int32_t j);
    static void GetOffset(int32_t i, int32_t j, float* x, float* y);
    static CSprPlayer* GetTypePlayer(int32_t type);
    static int32_t GetPictureCount();
    // Null for none; every call above that a test may watch is reported.
    static void SetCallRecorder(void (*recorder)(const TEventActorCall& call));

private:
    struct Actor;
    struct Picture {
        HyTexSurface* surface;
        HyTexture* texture;
    };

    TEventActor();
    ~TEventActor();
    static TEventActor* s_instance;

    void FreeActors();
    void FreeTypeSprites();
    void FreePictures();
    void Restart(int32_t i, int32_t j, int32_t state, bool nextLayer);
    void StartPair(int32_t first, int32_t second, int32_t sub, float x, float y);
    void EndAnimation(int32_t i, int32_t j);
    void Attach(CSprPlayer* player, int32_t sub);
    static void Note(TEventActorCall::Op op, int32_t a = 0, int32_t b = 0, float x = 0.0f, float y = 0.0f);

    int32_t m_typeShow = 0;
    int32_t m_typeDraw = 0;
    int32_t m_target = -1;
    HyTexture* m_typeTexture = nullptr;
    CSprTexList* m_typeTexList = nullptr;
    HySprScene** m_typeScenes = nullptr;
    CSprPlayer** m_typePlayers = nullptr;
    int32_t m_actorCount = 0;
    Actor* m_actors = nullptr;
    int32_t m_advanceOn = 1;
    int32_t m_drawOn = 1;
    int32_t m_fastForward = 0;
    int32_t m_skipped = 0;
    int32_t m_cameraOn = 1;
    int32_t m_eventKind = -1;
    int32_t m_layerCounter = 0;
    Picture m_pictures[kMaxPictures] = {};
    int32_t m_pictureCount = 0;
    TEventScene* m_currentEvent = nullptr;
};
