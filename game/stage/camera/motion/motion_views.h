// The exclusive camera states: the authored shots played through a camera
// motion player (win 6, lose 7, paired views 13 and 14, ending 16, tutorial
// 17, game-main 18 and 19) and the scripted view (20) that carries the
// camera to points the game flow sets. While one runs the duel views hold;
// the saved view comes back when it ends.
#pragma once

#include <cstdint>

#include "game/stage/camera/camera_state.h"
#include "game/stage/camera/motion/camera_motion_player.h"

class CZp;

// What the motion states share: the scripted-view flag and player, the
// player task and the gimmick manager's focus word.
class TCamStateMotion : public TCameraState {
public:
    // Slow motion of the win and lose shots between these player times.
    static constexpr float kSlowScale = 7.0f / 59.0f;
    static constexpr float kSlowFrom = 21.0f, kSlowTo = 27.0f;

    TCamStateMotion(TCamera* owner, int32_t kind, int32_t scriptedPlayer);
    // Clears the scripted-view flag; the player task goes with this state.
    ~TCamStateMotion() override;

    TCameraMotionPlayer* GetPlayer() const { return m_player; }

protected:
    void StartPlayer(const CameraMotionParam& param);
    void KillPlayer();
    bool PlayerFinished() const { return m_player != nullptr && m_player->IsFinished() != 0; }
    // The focus word of slot 0's camera; nothing on other slots.
    void SetFocus(int32_t value) const;
    // Speed scale 7/59 while the player's time is within 21 to 27, else 1.
    void SlowMotionStep() const;
    // View angle 6007 and these flags set.
    void FirstFrame(uint32_t flags);

    TCameraMotionPlayer* m_player = nullptr;
};

class TCamStateWin : public TCamStateMotion {
public:
    TCamStateWin(TCamera* owner, int32_t winner);
    ~TCamStateWin() override;
    void Update() override;

private:
    int32_t m_winner;
};

class TCamStateLose : public TCamStateMotion {
public:
    // loseKind 3 picks the second pair of motions.
    TCamStateLose(TCamera* owner, int32_t loser, int32_t loseKind);
    ~TCamStateLose() override;
    void Update() override;

private:
    int32_t m_loser;
    int32_t m_loseKind;
};

// Kinds 13 (variant 0) and 14 (variant 1).
class TCamStatePair : public TCamStateMotion {
public:
    TCamStatePair(TCamera* owner, int32_t player, int32_t variant);
    ~TCamStatePair() override;
    void Prepare() override;
    void Update() override;

private:
    float m_timer = 0.0f;
    int32_t m_primary;
    int32_t m_playerNo;
};

class TCamStateEnding : public TCamStateMotion {
public:
    static constexpr uint32_t kBeatCue = 0x800027c4u;

    TCamStateEnding(TCamera* owner, int32_t endingIndex);
    ~TCamStateEnding() override;
    void Update() override;
    int32_t GetBeatCount() const { return m_beats; }

private:
    // The player of a character's motion from the type table (looked-at:
    // columns 2 and 3; own: 0 and 1).
    void StartCharaMotion(const CZp* chara, int32_t player, bool looked);
    void BeatStep();
    void ResetBeats();

    float m_timer = 0.0f;
    int32_t m_endingIndex;
    int32_t m_beats = 0;
    int32_t m_armed = 0;
    int32_t m_primary;
};

// Plays item 0 of bank 193; while the camera task's tutorial word is set it
// looks at the task's focus point.
class TCamStateTutorial : public TCamStateMotion {
public:
    static constexpr int32_t kMotionBank = 193;

    explicit TCamStateTutorial(TCamera* owner);
    ~TCamStateTutorial() override;
    void Update() override;
    // After the player has placed the camera.
    void MainPost() override;
};

// Kinds 18 (motion 41, attach mode 1) and 19 (motion 2, attach mode 2) on
// the looked-at character.
class TCamStateGameMain : public TCamStateMotion {
public:
    TCamStateGameMain(TCamera* owner, int32_t kind);
    ~TCamStateGameMain() override;
    void Update() override;
};

class TCamStateScripted : public TCameraState {
public:
    explicit TCamStateScripted(TCamera* owner);
    ~TCamStateScripted() override;
    void Update() override;
    int32_t IsArrived() const override { return m_arrived; }

private:
    QvVector4 m_eyeGoal{0, 0, 0, 1.0f};
    QvVector4 m_targetGoal{0, 0, 0, 1.0f};
    int32_t m_arrived = 0;
};
