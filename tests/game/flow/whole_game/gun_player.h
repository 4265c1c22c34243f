// Player 0's gun held as a player holds it in a played story scene: on the
// screen (the fighter steps out of his cover), the trigger pulled ten times a
// second (or at a slower hand's rate) at the pixel the flow's target trace names, off the screen to
// reload when the gun is empty; with pedals, a pedal tapped to move to the
// next cover when nothing has shown for a second, the other way once a tap
// no longer moves him. The gun's own rules fire the shots.
// `GunPlayer(Third)` is the outside player's hand (tools/outside-play): the
// trigger four times a second once the gun has rested on the traced point, or
// followed it there, for 0.15 s since its last jump, the gun resting in a
// third of the window while nothing is traced, after 2 s with nothing traced
// the gun off the screen for 0.5 s (back to cover, which ends a zoom view
// whose target has left it), and after 6 s (2 s in the enemy crowd's
// missions) a pedal step (four times A, then four times B). `HoldFire`
// keeps its trigger up to a frame: it aims, rests, hides and steps as
// before, and shoots from then on. In process the
// gun reaches the game a frame after the trace: it does not lead a moving
// target.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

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
    // The outside player's hand, in frames and window pixels.
    static constexpr int kOutsidePullEvery = 15;  // four pulls a second
    static constexpr int kOutsideSettle = 9;      // 0.15 s resting near the point before a pull
    static constexpr int kOutsideFollow = 64;     // pixels (x + y) of a move that follows a point; more is a jump
    static constexpr int kOutsideStepAfter = 360;  // 6 s with nothing traced before a pedal step
    static constexpr int kOutsideCrowdStepAfter = 120;  // 2 s in the enemy crowd's missions
    static constexpr int kOutsideReload = 36;     // 0.6 s off the screen
    static constexpr int kOutsideCoverAfter = 120;  // 2 s with nothing traced: the gun off the screen
    static constexpr int kOutsideCover = 30;        // for 0.5 s (back to cover: out of a zoom)
    enum class Third { Left, Middle, Right };

    explicit GunPlayer(bool pedals, int pullEvery = kTriggerEvery) : m_pedals(pedals), m_pullEvery(pullEvery) {}
    // The outside player's hand, the gun resting in `rest` while nothing is traced.
    // With `fires` false the hand aims and never pulls the trigger.
    // `stepAfter`: frames with nothing traced before a pedal step.
    explicit GunPlayer(Third rest, bool fires = true, int stepAfter = kOutsideStepAfter)
        : m_pedals(false), m_pullEvery(kOutsidePullEvery), m_rest(rest), m_fires(fires), m_stepAfter(stepAfter) {}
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
        if (m_rest) {
            NextOutside(n, t);
            return;
        }
        const bool off = OffTheScreen(t, kReloadFrames);
        if (step) m_gun.pedalAPressed = m_gun.pedalAHeld = 1;
        if (off) {
            // away to reload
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

    // The outside hand's rest from now on (`--rest cycle` moves it so).
    void SetRest(Third rest) { m_rest = rest; }
    // The outside hand pulls no trigger before frame `n`.
    void HoldFire(int n) { m_holdUntil = n; }
    bool Holding(int n) const { return n < m_holdUntil; }
    // Each frame runs `step` frames' time (SceneRunner's step): the hand's
    // waits count in frames of time, and `n` of Next counts them too.
    void SetFrameStep(int step) { m_frameStep = step; }
    // The gun as written for the next frame.
    const InputFrame& Held() const { return m_gun; }

    int taps = 0, turns = 0;

private:
    // The buttons released and the frames with nothing traced counted; the
    // gun kept off the screen while it is away, or taken off to reload when
    // empty. True when it is off the screen this frame.
    bool OffTheScreen(const TracedTarget& t, int reloadFrames) {
        m_gun.triggerPressed = m_gun.triggerHeld = 0;
        m_gun.pedalAPressed = m_gun.pedalAHeld = m_gun.pedalBPressed = m_gun.pedalBHeld = 0;
        m_unseen = t.x >= 0 ? 0 : m_unseen + m_frameStep;
        if (m_offScreen > 0) {
            m_offScreen = std::max(0, m_offScreen - m_frameStep);
            m_gun.onScreen = m_offScreen == 0 ? 1 : 0;
            return true;
        }
        if (t.bullets == 0) {
            m_gun.onScreen = 0;
            m_offScreen = reloadFrames;
            return true;
        }
        return false;
    }

    void NextOutside(int n, const TracedTarget& t) {
        if (OffTheScreen(t, kOutsideReload)) {
            // away: reloading or in cover
        } else if (t.x < 0 && m_unseen >= kOutsideCoverAfter && m_unseen - m_frameStep < kOutsideCoverAfter) {
            m_gun.onScreen = 0;
            m_offScreen = kOutsideCover;
        } else {
            int32_t width = 640, height = 480;
            ScreenModeGetSize(&width, &height);
            const int third = *m_rest == Third::Left ? 1 : *m_rest == Third::Middle ? 3 : 5;
            const int x = t.x >= 0 ? t.x : width * third / 6, y = t.x >= 0 ? t.y : height / 2;
            // A jump starts a new rest; a hand following a moving target rests on it.
            if (std::abs(x - m_gun.x) + std::abs(y - m_gun.y) > kOutsideFollow) m_anchoredAt = n;
            m_gun.x = int16_t(x);
            m_gun.y = int16_t(y);
            if (t.x >= 0 && m_fires && !Holding(n) && n - m_anchoredAt >= kOutsideSettle &&
                n - m_pulledAt >= kOutsidePullEvery) {
                m_gun.triggerPressed = m_gun.triggerHeld = 1;
                m_pulledAt = n;
            }
            if (t.x < 0 && m_unseen > m_stepAfter) {
                // Nothing in sight: a step along the covers, four one way, four the other.
                const bool a = taps++ % 8 < 4;
                (a ? m_gun.pedalAPressed : m_gun.pedalBPressed) = 1;
                (a ? m_gun.pedalAHeld : m_gun.pedalBHeld) = 1;
                m_unseen = 0;
            }
        }
        PlayerSync::WriteInput(&m_gun, 0);
    }

    bool m_pedals;
    int m_pullEvery;
    InputFrame m_gun{};
    int m_offScreen = 0, m_unseen = 0;
    bool m_pedalA = true;
    QvVector4 m_tappedAt{};
    std::optional<Third> m_rest;  // the outside player's hand
    bool m_fires = true;
    int m_stepAfter = kOutsideStepAfter;
    int m_anchoredAt = 0, m_pulledAt = -1000;
    int m_frameStep = 1;
    int m_holdUntil = 0;
};
