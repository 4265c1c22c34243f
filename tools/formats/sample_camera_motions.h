// The sample data set's camera motions: bank 161 "common" holds one at each
// item the camera views play (2, 11, 12, 16, 17, 21 to 48), bank 193
// "gametutorial1" the tutorial's at item 0. Each is a camera 40 along +z
// from its origin and 3 up, looking at the origin, sliding from x = -10 to 10
// over frames 0 to 60 (but the paired view's, the boss end view's and the
// versus intro's, below). Played on a body part it looks at the part from 40
// behind the start placement's eye; played absolutely it looks at the world
// origin from +z.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

constexpr int32_t SAMPLE_BANK_TUTORIAL = 193;
constexpr float SAMPLE_CAMERA_MOTION_END = 60.0f;
constexpr float SAMPLE_CAMERA_MOTION_SLIDE = 10.0f;  // x from -10 to 10
constexpr float SAMPLE_CAMERA_MOTION_HEIGHT = 3.0f;
constexpr float SAMPLE_CAMERA_MOTION_DISTANCE = 40.0f;
constexpr int32_t SAMPLE_CAMERA_MOTION_FOV = 5000;  // about 27.5 degrees

// The paired view's items (45 and 46): played on a fighter's chest (part 0)
// keeping the start orientation of its bone, whether he stands or has
// begun to fall when the round ends (his chest's +z, which points away
// from his rival, tips up as he falls). The eye stands mostly along the
// view's up, a little along +z and sliding a little sideways: over a
// standing fighter and only a short way behind him (walls stand behind
// the fighters' places), over and before a falling one, never below his
// chest however far he has fallen. Along the part's -z the eye went under
// the floor once he tipped over, and the floor test left it on the floor
// beneath him looking up past his body.
constexpr int32_t SAMPLE_CAMERA_PAIR_ITEMS[2] = {45, 46};
constexpr float SAMPLE_CAMERA_PAIR_DISTANCE = 11.0f;
constexpr float SAMPLE_CAMERA_PAIR_HEIGHT = 31.0f;
constexpr float SAMPLE_CAMERA_PAIR_SLIDE = 4.0f;

// The versus intro's shots of the fighters (items 21 to 29, 47 and 48,
// which the intro flight plays on a fighter's chest keeping the start
// orientation of its bone): the eye 40 out to the fighter's side, 3 up,
// sliding 10 either way along his facing, looking at his chest. Along the
// bone's +z, behind him, the eye stood inside or beyond what stands at his
// back: on the boss hall, player 0's start leans on the statue (3 behind
// him, 30 deep) and the own fighter's shot showed its back face alone.
constexpr int32_t SAMPLE_CAMERA_INTRO_ITEMS[] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 47, 48};
std::vector<uint8_t> SampleCameraSideMotion();

// The versus intro's opening shots (items 30 to 40, by stage): level at a
// fighter's chest height, 40 along +z from the world origin (where the
// rival stands on stages that give him no base), sliding as the others.
// Looking down from 3 up at the origin, the floor filled the picture over
// most of the wide screen's 3-D area.
constexpr int32_t SAMPLE_CAMERA_OPENING_ITEMS[2] = {30, 40};
constexpr float SAMPLE_CAMERA_OPENING_HEIGHT = 13.0f;

// A camera motion whose eye slides from `from` to `to` over frames 0 to
// SAMPLE_CAMERA_MOTION_END, looking at `target`.
std::vector<uint8_t> SampleCameraSlide(const std::array<float, 3>& from, const std::array<float, 3>& to,
                                       const std::array<float, 3>& target);

// The boss missions' end view (item 2, which the game main's end-camera
// director plays on the boss when he falls, through the mission's result
// wait: 149 frames, the last boss's 400): the eye goes round him from
// above, SAMPLE_CAMERA_BOSS_END_TURN degrees over
// SAMPLE_CAMERA_BOSS_END_FRAMES, looking down on him (at his own height a
// fighter standing near him came between). With the one-second slide the
// view went back to the play camera's picture of a fighter standing before
// the hall's wall for the rest of the wait (up to 6.7 s).
constexpr int32_t SAMPLE_CAMERA_BOSS_END_ITEM = 2;
constexpr float SAMPLE_CAMERA_BOSS_END_FRAMES = 450.0f;
constexpr float SAMPLE_CAMERA_BOSS_END_TURN = 240.0f;
constexpr float SAMPLE_CAMERA_BOSS_END_RADIUS = 40.0f;
constexpr float SAMPLE_CAMERA_BOSS_END_HEIGHT = 35.0f;

// A camera going round a point: the eye `height` above it and `radius`
// from it (each from its first value to its second), turning `turn` degrees
// across the point's front (+z) over `frames`. The target is keyed at the
// point when `keyTarget` (a camera node played by an effect sets only the
// keyed parts each frame).
struct SampleCameraRound {
    float target[3];
    float radius[2];
    float height[2];
    float turn;
    float frames;
    int32_t fov;
    float farDist;
    bool keyTarget;
};
std::vector<uint8_t> SampleCameraRoundMotion(const SampleCameraRound& round);

// The items of bank 161 that hold camera motions, ascending.
std::vector<int32_t> SampleCameraMotionItems();
// The model-library chunk file of the sample camera motion ("HCAM" item payload).
std::vector<uint8_t> SampleCameraMotion();
// The same motion with the eye at z and height h, sliding from x = -s to s.
std::vector<uint8_t> SampleCameraMotionAt(float z, float h = SAMPLE_CAMERA_MOTION_HEIGHT,
                                          float s = SAMPLE_CAMERA_MOTION_SLIDE);
// The motion of an item of bank 161 (the paired view's from above).
std::vector<uint8_t> SampleCameraMotionOfItem(int32_t item);
