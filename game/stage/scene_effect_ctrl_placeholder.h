// Stands in for the set-up task's post-effect control until it is built:
// its switch, which Stop turns off, and the depth blur's focus record that
// the zoom views drive.
#pragma once

#include <cstdint>

class TSceneEffectCtrl {
public:
    // Switches the control's depth blur off; nothing for a null task.
    static void Stop(TSceneEffectCtrl* task);

    // ---- The zoom views' depth blur (nothing for a null task) --------------
    // On, not fading, focus at the screen centre, rate 0.5.
    static void StartDepthBlur(TSceneEffectCtrl* task);
    // Focus point in fractions of the screen, y counted from the bottom.
    static void SetFocusPoint(TSceneEffectCtrl* task, float x, float y);
    // Blur rate 0.5 - 0.3 t.
    static void SetFocus(TSceneEffectCtrl* task, float t);
    // Starts fading the blur out.
    static void BeginFadeOut(TSceneEffectCtrl* task);

    int32_t active = 0;
    int32_t stopCount = 0;  // Stop calls seen (tests)
    int32_t fading = 0;
    float focusX = 0.5f;
    float focusY = 0.5f;
    float rate = 0.5f;
};
