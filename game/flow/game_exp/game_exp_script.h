// The explanation's timed script over the running game: captions in sprite
// sequences, pictures of the pedals and the gun, camera views, a morphing
// model, and the think programs of the two demonstration fighters. Lessons
// 1 and 2 hand player 0's aim to the cabinet's gun, lesson 3 its pedals.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/list/spr_seq.h"

struct AdvtsGameExpResources;
class CSprList;
class TCamera;
class TSprDisp;

class TAdvtsGameExpScript : public ApTask {
public:
    static constexpr float kLessonFrames = 360.0f;
    static constexpr float kPedalLessonFrames = 300.0f;
    static constexpr float kModelStop = 11.5f;

    TAdvtsGameExpScript(MlTask* parent, AdvtsGameExpResources* resources);
    ~TAdvtsGameExpScript() override;
    TAdvtsGameExpScript(const TAdvtsGameExpScript&) = delete;
    TAdvtsGameExpScript& operator=(const TAdvtsGameExpScript&) = delete;
    // Null when allocation fails.
    static TAdvtsGameExpScript* Create(MlTask* parent, AdvtsGameExpResources* resources);

    void Main() override;
    void Draw() override;

    // The think program last given to slot 0 or 1 (-1 for none).
    int32_t GetProgram(int32_t slot) const { return m_programs[slot]; }
    void SetProgram(int32_t slot, int32_t program) { m_programs[slot] = program; }

    int32_t GetState() const { return m_state; }
    int32_t GetMainStep() const { return m_main != nullptr ? m_main->GetStep() : -1; }
    float GetTimer() const { return m_timer; }
    int32_t IsModelShown() const { return m_modelShown; }
    float GetModelPosition() const { return m_modelPosition; }
    int32_t ArePicturesShown() const { return m_picturesShown; }
    TSprSeq* GetSequence(int32_t n) const { return m_seq[n]; }
    TSprSeq* GetMainSequence() const { return m_main; }

private:
    // One state's work; Main traces the state changes ("flow: explanation N").
    void RunState();
    // "flow: lesson-aim X Y S": where player 0's fighter aims (window
    // pixels) and whether its gun is on the screen (1) at the lesson's end.
    void TraceAimFollows() const;
    TSprSeq* CreateSequence(int32_t n);
    void KillLessonSequences();
    // True once the main sequence has finished (or could not run).
    bool MainFinished();
    // Resets the timer when the main sequence moves to another step.
    void TrackStep();
    void OpeningActions(int32_t step);
    void MiddleActions(int32_t step);
    void ShowPictures();
    void HidePictures();
    void SetDemoMode(int32_t mode);
    void CameraView(const float eye[3], const float target[3]);
    void EndCameraView();

    int32_t m_state = 0;
    AdvtsGameExpResources* m_resources;
    TSprSeq* m_seq[3] = {};
    TSprSeq* m_main = nullptr;
    CSprList* m_pedalList = nullptr;
    CSprList* m_leftList = nullptr;
    CSprList* m_rightList = nullptr;
    TSprDisp* m_leftDisp = nullptr;
    TSprDisp* m_rightDisp = nullptr;
    int32_t m_picturesShown = 0;
    TSprDisp* m_pedalDisp = nullptr;
    float m_timer = 0.0f;
    int32_t m_lastStep = -1;
    int32_t m_programs[2] = {-1, -1};
    int32_t m_modelShown = 0;
    float m_modelPosition = 0.0f;
};
