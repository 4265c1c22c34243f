// The post-effect control task of a fight: runs the post effects every
// frame and plays the depth blur of the zoom views, which fades out by
// itself over 50 frames once asked to.
#pragma once

#include <cstdint>

#include "engine/post_effect/post_effect.h"
#include "framework/task/task.h"

class TSceneEffectCtrl : public ApTask {
public:
    // Inactive; the afterimage cleared, the post effect off and its blur
    // block set to width 10.0, value 0.76.
    explicit TSceneEffectCtrl(MlTask* parent);
    static TSceneEffectCtrl* Create(MlTask* parent);
    // The post effect off: no screen filter outlives the task that runs them.
    ~TSceneEffectCtrl() override;

    // While fading: after 50 frames the post effect goes off; every frame
    // the blur widens (rate + 0.03, width 10.0, eighth word 1.5).
    void Main() override;
    // Runs the frame's post effects.
    void Draw() override;

    // The zoom views' depth blur; nothing for a null task.
    // On, not fading, post effect mode 8, the default focus record.
    static void StartDepthBlur(TSceneEffectCtrl* task);
    // Focus point in fractions of the screen, y counted from the bottom.
    static void SetFocusPoint(TSceneEffectCtrl* task, float x, float y);
    // Blur rate 0.5 - 0.3 t.
    static void SetFocus(TSceneEffectCtrl* task, float t);
    // Starts the fade-out (width 0.1).
    static void BeginFadeOut(TSceneEffectCtrl* task);
    // Inactive and the post effect off; the fading flag stays.
    static void Stop(TSceneEffectCtrl* task);

    int32_t IsActive() const { return m_active; }
    int32_t IsFading() const { return m_fading; }
    float GetFadeTime() const { return m_fadeTime; }
    const PostEffectFocusBlur& GetRecord() const { return m_record; }

private:
    void HandRecord();

    int32_t m_active = 0;
    float m_fadeTime = 0.0f;
    int32_t m_fading = 0;
    PostEffectFocusBlur m_record = {};
};
