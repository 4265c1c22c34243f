// The tutorial's highlight: a model object drawn over the opponent or a
// background object with a pulsing colour (a cosine over 30 frames), its
// render attributes switched for the draw and restored after it.
#pragma once

#include "game/chara/model_obj/model_obj.h"

class CTutorialModel : public CModelObj {
public:
    static constexpr float kPulsePeriod = 30.0f;
    static constexpr float kPulseGain = 0.6f;

    CTutorialModel() = default;

    // Visible, the pulse restarted at phase 0.
    void Show();
    // Nothing while hidden; else the phase advances by the frame step and
    // the pulse becomes cos(trunc(phase x 65536 / 30)).
    void UpdatePulse();
    // Nothing while hidden; else the model drawn into the current pass with
    // the highlight's attributes.
    void DrawHighlight();

    float GetPhase() const { return m_Phase; }
    float GetPulse() const { return m_Pulse; }

private:
    float m_Phase = 0.0f;
    float m_Pulse = 0.0f;
};
