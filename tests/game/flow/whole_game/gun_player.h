// Player 0's gun held as a player holds it in a played story scene: on the
// screen (the fighter steps out of his cover), the trigger pulled ten times a
// second (or at a slower hand's rate) at the pixel the flow's target trace names, off the screen to
// reload when the gun is empty; with pedals, a pedal tapped to move to the
// next cover when nothing has shown for a second, the other way once a tap
// no longer moves him. The gun's own rules fire the shots.
#pragma once

#include <cmath>
#include <cstdint>

#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "tests/game/flow/whole_game/traced_target.h"

class GunPlayer {
public:
    static constexpr int kReloadFrames = 11;  // the gun off the screen to reload
    static constexpr int kTriggerEvery = 6;   // frames from one pull to the next (ten a second)
    static constexpr int kHumanPullEvery = 30;  // two pulls a second: a player's steady hand
    static constexpr int kSearchAfter = 60;   // frames without a target before a pedal tap
    static constexpr float kMoved = 5.0f;     // a tap that moved the fighter less turns the search

    explicit GunPlayer(bool pedals, int pullEvery = kTriggerEvery) : m_pedals(pedals), m_pullEvery(pullEvery) {}
    // Player 0's input comes from here (restored by the destructor); the
    // gun is on the screen at its middle for the next frame.
    void Begin() {
        PlayerSync::SetSampling(0, 0);
        int32_t width = 640, height = 480;
        ScreenModeGetSize(&width, &height);
        m_gun = InputFrame{};
        m_gun.onScreen = 1;
        m_gun.x = int16_t(width / 2);
        m_gun.y = int16_t(height / 2);
        PlayerSync::WriteInput(&m_gun, 0);
    }
    ~GunPlayer() { PlayerSync::SetSampling(0, 1); }
    GunPlayer(const GunPlayer&) = delete;
    GunPlayer& operator=(const GunPlayer&) = delete;

    // The gun of the frame after frame n, from what the trace shows now;
    // with `step`, pedal A tapped in that frame (a step to the next cover).
    void Next(int n, CZp* fighter, const TracedTarget& t, bool step = false) {
        m_gun.triggerPressed = m_gun.triggerHeld = 0;
        m_gun.pedalAPressed = m_gun.pedalAHeld = m_gun.pedalBPressed = m_gun.pedalBHeld = 0;
        if (step) m_gun.pedalAPressed = m_gun.pedalAHeld = 1;
        m_unseen = t.x >= 0 ? 0 : m_unseen + 1;
        if (m_offScreen > 0) {
            m_gun.onScreen = --m_offScreen == 0 ? 1 : 0;
        } else if (t.bullets == 0) {
            m_gun.onScreen = 0;
            m_offScreen = kReloadFrames;
        } else if (t.x >= 0) {
            m_gun.x = int16_t(t.x);
            m_gun.y = int16_t(t.y);
            m_gun.triggerPressed = m_gun.triggerHeld = n % m_pullEvery == 0 ? 1 : 0;
        } else if (m_pedals && m_unseen >= kSearchAfter) {
            // Nothing to shoot: on to the next cover, the other way once a
            // tap has stopped moving him (the end of the row).
            QvVector4 at{};
            fighter->GetWorldPosition(&at);
            if (taps > 0 && std::fabs(at.x - m_tappedAt.x) + std::fabs(at.z - m_tappedAt.z) < kMoved) {
                m_pedalA = !m_pedalA;
                ++turns;
            }
            m_tappedAt = at;
            ++taps;
            m_unseen = 0;
            (m_pedalA ? m_gun.pedalAPressed : m_gun.pedalBPressed) = 1;
            (m_pedalA ? m_gun.pedalAHeld : m_gun.pedalBHeld) = 1;
        }
        PlayerSync::WriteInput(&m_gun, 0);
    }

    int taps = 0, turns = 0;

private:
    bool m_pedals;
    int m_pullEvery;
    InputFrame m_gun{};
    int m_offScreen = 0, m_unseen = 0;
    bool m_pedalA = true;
    QvVector4 m_tappedAt{};
};
