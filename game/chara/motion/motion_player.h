// The body of a fighting character or boss: three part objects sharing one
// skeleton (nodes of a variant range shown on one of them), face morph
// objects, a shadow caster, a second extra model and the shared skeleton of
// the common motion bank. Up to eight motions play on eight tracks; track 0
// is the main one, whose root travel and heading the movement code reads.
// Each Update advances the tracks, combines them through the link list in
// list order, cross-fades track 0 against the snapshot in track 7, and hands
// the node matrices of track 0's pose to every object it draws.
//
// Poses, masks and the node-matrix record come from the framework heap at
// construction; nothing is allocated per frame. Track, node, link and
// listener indices outside their ranges are ignored.
#pragma once

#include <cstdint>

#include "game/chara/motion/motion_track.h"
#include "game/chara/motion/motion_types.h"
#include "graphics/lib/math/qv_matrix.h"

class CMotionPlayer;
class HyModel;
class HyMorphMotion;
class HyObject;
struct HyNodeMatrices;

// Something drawn with the body: registered in the player's first free slot
// at construction, removed from every slot at destruction.
class CMotionListener {
public:
    explicit CMotionListener(CMotionPlayer* player);
    virtual ~CMotionListener();
    CMotionListener(const CMotionListener&) = delete;
    CMotionListener& operator=(const CMotionListener&) = delete;

    // Called by the player's model draw with the current top matrix.
    virtual void OnDraw(const QvMatrix* matrix);
    // The player goes away.
    virtual void OnDetach();

    CMotionPlayer* GetPlayer() const { return m_player; }

private:
    CMotionPlayer* m_player;
};

class CMotionPlayer {
public:
    static constexpr int32_t kTracks = 8;
    static constexpr int32_t kMaxLinks = 16;
    static constexpr int32_t kListeners = 8;
    static constexpr int32_t kFadeTrack = 7;

    explicit CMotionPlayer(const MotionSetupRecord& setup);
    virtual ~CMotionPlayer();
    CMotionPlayer(const CMotionPlayer&) = delete;
    CMotionPlayer& operator=(const CMotionPlayer&) = delete;

    void Update();
    void DrawModel(const QvMatrix* world);
    void DrawIdentity();
    void DrawShadow(const QvMatrix* world);
    void DrawSecond(const QvMatrix* world);
    void Reset();

    // Playing; empty requests are ignored.
    void Play(const MotionRequest* request, int32_t track);
    MotionPlayParam* MakeParam(MotionPlayParam* param, const MotionRequest* request) const;
    void PlayParam(const MotionPlayParam* param, int32_t track);
    void PlayAtFrame(const MotionRequest* request, float frame, int32_t track);
    void StopTrack(int32_t track);
    void SetBlendTime(float frames);
    void SetFade(int32_t mode, float frames);
    void ClearFade();
    float GetFadeTime() const;
    float GetFadeRatio() const { return m_fadeRatio; }
    int IsPlaying(const MotionRequest* request, int32_t track = 0) const;
    int IsRestarted() const { return m_restarted; }
    void ClearFlag() { m_restarted = 0; }

    // Per track.
    int IsTrackIdle(int32_t track) const;
    int IsTrackEndless(int32_t track) const;
    int HasTrackWrapped(int32_t track) const;
    float GetTrackPlaySpeed(int32_t track) const;
    void SetTrackPlaySpeed(float speed, int32_t track);
    int32_t GetTrackLoopCount(int32_t track) const;
    float GetTrackFrame(int32_t track) const;
    float GetTrackEndFrame(int32_t track) const;
    float GetTrackProgress(int32_t track) const;
    const MotionPlayParam* GetTrackParam(int32_t track) const;
    float GetTrackTurnProgress(int32_t track) const;
    void SetTrackBlendMode(int32_t mode, int32_t track);
    void SetTrackBlendWeight(float weight, int32_t track);
    void SetRootMode(int32_t mode);
    void SetTrackNodeMask(int32_t value, int32_t node, int32_t track);
    void SetTrackMaskAll(int32_t value, int32_t track);
    void SetTrackMaskList(int32_t value, int32_t count, const int32_t* nodes, int32_t track);
    void ResetTrackPose(int32_t track);
    void FreezeTrack(int32_t track);
    // The track itself (null outside 0..7).
    const MotionTrack* GetTrack(int32_t track) const;

    void ClearLinks() { m_linkCount = 0; }
    void AddLink(int32_t destination, int32_t source);
    void AddFadeLink() { AddLink(0, kFadeTrack); }
    int32_t GetLinkCount() const { return m_linkCount; }

    // Track 0's root and heading.
    const QvVector4* GetRootPosition() const { return &m_tracks[0].root; }
    const QvVector4* GetRootDisplacement() const { return &m_tracks[0].rootDisplacement; }
    float GetRootHeight() const { return m_tracks[0].rootHeight; }
    int32_t GetHeading() const { return m_tracks[0].heading; }
    int32_t GetHeadingDelta() const { return m_tracks[0].headingDelta; }
    int32_t GetTotalHeading() const { return m_tracks[0].param.totalHeading; }
    float GetRootTravel() const;
    float GetRootProgress() const;

    // Model access.
    HyNodeMatrices* GetNodeMatrices() const { return m_nodeMatrices; }
    int32_t GetNodeCount() const;
    // Node n's matrix in model space from the last update; null outside.
    const QvMatrix* GetNodeMatrix(int32_t node) const;
    const QvMatrix* GetHeadingNodeMatrix() const;
    void SetNodeMatrices(const HyNodeMatrices* source);
    // Part object 0, whose node matrices each update sets.
    HyObject* GetModel() const { return m_parts[0]; }
    HyObject* GetPart(int32_t n) const { return n >= 0 && n < 3 ? m_parts[n] : nullptr; }
    HyObject* GetFace(int32_t n) const { return n >= 0 && n < 3 ? m_faces[n] : nullptr; }
    HyObject* GetShadowCaster() const { return m_shadowCaster; }
    HyObject* GetSecondExtra() const { return m_secondExtra; }
    void ShowNodeVariant(int32_t node, int32_t variant);
    int32_t GetFaceVariant() const { return m_faceVariant; }

    // Face.
    void PlayFaceMotion(const MotionRequest* request);
    void SetFaceFrame(float frame);
    float GetFaceFrame() const { return m_faceFrame; }
    int IsFaceMotionDone() const;

    // Drawing.
    void SetTranslucent(int32_t on) { m_translucent = on; }
    int IsTranslucent() const { return m_translucent; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    float GetAlpha() const { return m_alpha; }
    void SetColour(float r, float g, float b);

    // Listener slots.
    bool AddListener(CMotionListener* listener);
    void RemoveListener(CMotionListener* listener);

private:
    struct MaterialRecord {
        HyMotion* motion;
        HyModel* copy;  // part object i is drawn on it
        float frame;
    };

    void CheckSetup();
    void MakeParts();
    void MakeTracks();
    bool IsTrack(int32_t track) const { return track >= 0 && track < kTracks; }
    void StartTrack(int32_t track, const MotionPlayParam& param, float frame);
    void UpdateFace(float step);
    void UpdateFade(float step);
    void PassNodeMatrices();
    void DrawBody();

    MotionSetupRecord m_setup;
    int32_t m_translucent = 0;
    float m_alpha = 1.0f;
    float m_faceFrame = 0.0f;
    float m_colour[3] = {0.0f, 0.0f, 0.0f};
    HyObject* m_parts[3] = {};
    HyModel* m_model = nullptr;  // part 0's skeleton
    HyNodeMatrices* m_nodeMatrices = nullptr;
    HyObject* m_shadowCaster = nullptr;
    HyObject* m_secondExtra = nullptr;
    HyObject* m_sharedSkeleton = nullptr;
    HyObject* m_faces[3] = {};
    int32_t m_faceVariant = 0;
    MotionRequest m_faceRequest = {0, 0, 0};
    int32_t m_faceLoopsDone = 0;
    HyMorphMotion* m_faceMotion = nullptr;
    MaterialRecord m_materials[3] = {};
    MotionTrack m_tracks[kTracks] = {};
    MotionLink m_links[kMaxLinks] = {};
    int32_t m_linkCount = 0;
    int32_t m_fadeMode = 0;
    float m_fadeRatio = 0.0f;
    float m_fadeTotal = 0.0f;
    float m_fadeRemaining = 0.0f;
    int32_t m_restarted = 0;
    CMotionListener* m_listeners[kListeners] = {};
};
