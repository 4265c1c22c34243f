// The parts of the mission counter panel (bank 211, texture list 31 with
// texture 38): the label of the panel's mode, the frame and the digits, each
// drawn at its position.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

class TCSprMissionPart : public TCSpr {
public:
    // The label's and the frame's steps.
    void Main() override;
    void Draw() override;

protected:
    // The scene item; needsSwitch: drawn only while the HUD display switch is on.
    TCSprMissionPart(MlTask* parent, const float placement[4], int32_t sceneItem, bool needsSwitch);
    // The texture list and scene with the player set up; false while missing.
    bool BuildPart();

private:
    int32_t m_sceneItem;
    bool m_needsSwitch;
};

class TCSprMissionLabel : public TCSprMissionPart {
public:
    // A mode outside 0 to 3 shows mode 0's label.
    TCSprMissionLabel(MlTask* parent, const float placement[4], int32_t mode);
    int32_t GetMode() const { return m_mode; }

private:
    int32_t m_mode;
};

class TCSprMissionFrame : public TCSprMissionPart {
public:
    TCSprMissionFrame(MlTask* parent, const float placement[4]);
};

// Shows the frame whose number is its digit.
class TCSprMissionDigit : public TCSprMissionPart {
public:
    TCSprMissionDigit(MlTask* parent, const float placement[4], int32_t digit);
    void Main() override;
    // The digit and the player's frame.
    void SetDigit(int32_t digit);
    int32_t GetDigit() const { return m_digit; }

private:
    int32_t m_digit;
};
