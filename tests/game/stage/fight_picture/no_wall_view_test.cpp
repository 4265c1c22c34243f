// The fight's view never stares at a wall: whole versus rounds against the
// computer on every stage, rounds 1 and 2 (the sides change areas), whole
// missions of the first, the third and the fourth character's stories and
// the gun tutorial's lessons, in display modes 1 and 7, played by the
// outside player's hand: the gun on the traced target, resting in the left,
// the middle and the right third in turn while nothing is traced, its hides
// off the screen and its pedal steps, and besides a pedal step and a hide
// every ten seconds; then the end views (where a black field counts too);
// and by a second hand that holds fire for the first 20-30 s of each round
// and mission. Where a fighter rides a moving frame (the factory's line, the
// ship's deck) the stage start plays the opening event first, as in the
// game: outside, the fighters stayed in the world frame after it, the line
// ran on without them and the own fighter fell through the floor in the
// factory's special mission (scene 39).
// Every few frames the drawn frame is read: a flat view (the outside
// player's rule, tests/support/flat_view.h: most of the 3-D area one colour
// while no target shows in the window's middle, a traced one or a rival's
// chest with nothing drawn before it, or most of it a surface a few units
// before the eye, read from the game pass's depth) may not last more than a
// second. Outside, the ship's first round showed one grey field for 16 s,
// Hong Kong's second round the inside of the own fighter and of the crates,
// the warehouse's first round a wall for 43 s, the last stage's boss
// missions the hall's wall most of the time, and the tutorial's pedal
// lesson the bare floor.
// A head shot on the own fighter during his zoom (scene 25, both modes) must
// leave him reeling where he stood and back at his base within a second:
// outside, the sample head shot walked him 10 forward out of his cover
// before the eye of the zoom, and the view showed the wall and then his own
// back over the floor, nothing traced, until he had run back (1.5 s flat).
// Pictures of the longest flat stretch of each play are left under the
// build tree as pictures/no_wall_view/.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/bosses/tutorial/tutorial.h"
#include "game/fighter/csd/csd_table.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/flow/stage_start/stage_start.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/scene/scene_table.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/game/flow/whole_game/gun_player.h"
#include "tests/game/flow/whole_game/traced_target.h"
#include "tests/game/stage/fight_picture/fight_picture_fixture.h"
#include "tests/game/stage/fight_picture/rival_in_view.h"
#include "tests/support/flat_view.h"
#include "tests/support/game_main_scope.h"
#include "tests/support/png_picture.h"
#include "tests/support/undrawn_frame.h"

namespace no_wall_view {

constexpr int32_t kCharacter = 1;
constexpr int32_t kGameMainPlay = 12;
constexpr int kRoundFrames = 3600;  // the round's minute
constexpr int kEndFrames = 120;     // the end views after it
// Each frame of the test runs two frames' time (the same play in half the
// frames); the counts below are in frames of time (60 a second). A case may
// play in the longer steps the game takes outside on a loaded machine (3 at
// 20 frames a second); NO_WALL_VIEW_STEP=3 (or 4) plays every case so.
int DefaultStep() {
    const char* value = std::getenv("NO_WALL_VIEW_STEP");
    const int step = value != nullptr ? std::atoi(value) : 0;
    return step > 0 ? step : 2;
}
int s_step = 2;  // the step of the case playing now
constexpr int kSampleEvery = 18;  // frames between two readings of the picture
// A mission plays to its time limit, at most this long.
constexpr int kMostMissionFrames = 4800;
// The script's own cycle: a pedal step and, later, a hide of 1.5 s every 10 s.
constexpr int kCycleFrames = 600;
constexpr int kStepAt = 240;
constexpr int kHideFrom = 440, kHideTo = 530;
constexpr int kMostFlatFrames = 60;  // a second
constexpr int32_t kTutorialScene = 0;
// The tutorial's lessons play to their end, at most the tutorial's own time.
constexpr int kMostTutorialFrames = 18000;
constexpr int kPedalEvery = 30;  // frames between two pedal presses a lesson asks for
// A head-shot case: the head shot comes in the own fighter's first zoom
// after this; he may reel this far from where it found him and must be back
// in his base action (the play view, his gun ready) within a second.
constexpr int kHeadShotFrom = 600;
constexpr float kHeadShotReach = 2.0f;
constexpr int kHeadShotBackFrames = 60;
// A surface nearer than this to the eye (along the view) over this share of
// the 3-D area is a wall before the eye, whatever its colours.
constexpr float kNearSurface = 4.0f;
constexpr double kNearShare = 0.5;
// An end view this share of whose 3-D area is darker than kDark in every
// channel is a black field (the eye under the floor or inside a shape).
constexpr double kBlackShare = 0.8;
constexpr int kDark = 16;

// NO_WALL_VIEW_TRACE=1 prints every flat reading and keeps the first
// picture of each flat stretch; NO_WALL_VIEW_ROUNDS="<tag> ..." plays only
// the plays named (tags as versus6_mode1_round1, scene85_mode1);
// NO_WALL_VIEW_SEEDS="2 3" plays them from those seeds.
bool Tracing() { return std::getenv("NO_WALL_VIEW_TRACE") != nullptr; }

struct Reading {
    bool flat = false;
    std::string what;
};

// The flat stretches of one play's readings: the longest is kept with its
// picture; with tracing on every flat reading is printed and the first
// picture of each stretch kept.
struct FlatStretches {
    explicit FlatStretches(std::string name) : tag(std::move(name)) {}
    std::string tag;
    int from = -1, longest = 0, longestFrom = 0;
    std::string longestWhat;
    std::vector<uint8_t> longestPicture;

    void Note(int frame, const Reading& reading, const std::vector<uint8_t>& picture, int width, int height) {
        if (Tracing() && reading.flat) std::printf("%s frame %d: %s\n", tag.c_str(), frame, reading.what.c_str());
        if (!reading.flat) {
            from = -1;
            return;
        }
        if (from < 0) {
            from = frame;
            if (Tracing()) {
                const std::string file = BuildPicturePath("no_wall_view/trace_" + tag + "_" + std::to_string(frame));
                if (!file.empty()) WritePngPicture(file, picture, width, height);
            }
        }
        if (frame - from > longest) {
            longest = frame - from;
            longestFrom = from;
            longestWhat = reading.what;
            longestPicture = picture;
        }
    }
    // A line for the longest stretch over a second (its picture kept), empty
    // when none.
    std::string Fault(int width, int height) const {
        if (longest <= kMostFlatFrames) return {};
        const std::string file = BuildPicturePath("no_wall_view/" + tag);
        if (!file.empty()) WritePngPicture(file, longestPicture, width, height);
        char text[400];
        std::snprintf(text, sizeof text, "%s: a flat view for %.1f s from %.1f s (%s), picture %s", tag.c_str(),
                      longest / 60.0, longestFrom / 60.0, longestWhat.c_str(), file.c_str());
        return text;
    }
};

// The hand a play is played with: the quick one (the outside player's from
// the start), or one that holds fire first: for `holdFrames` no shot, the
// gun resting in the middle while nothing is traced and only the hand's own
// hides and steps (none of the script's every ten seconds), then the quick
// one up to `lastFrame` (its ends are read with the quick hand).
struct Hand {
    const char* name;  // "" for the quick hand, else a suffix of the play's tag
    int holdFrames;
    int lastFrame;  // 0: to the play's end and its end views
};
constexpr Hand kQuickHand{"", 0, 0};

// A play: a story mission (scene) or a versus stage (battle), the other -1.
struct PlayCase {
    std::string name;
    int32_t scene;
    int32_t battle;
    int step = 0;  // frames of time a frame; 0: the default
    bool headShot = false;  // the own fighter head-shot in his first zoom after kHeadShotFrom
};
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class NoWallView : public FightPicture, public testing::WithParamInterface<std::tuple<FightMode, PlayCase>> {
protected:
    NoWallView() : FightPicture(std::get<0>(GetParam())) {}
    void SetUp() override { ASSERT_TRUE(SharedFightWindow::Use(std::get<0>(GetParam()))); }
    void TearDown() override {}
    static void TearDownTestSuite() { SharedFightWindow::Close(); }

    // The share of the 3-D area (the window without the HUD's bands) whose
    // depth lies within kNearSurface of the eye.
    double NearShare(HyCamera* camera, const RivalInView::GameDepth& depth) const {
        const int y0 = int(m_height * FlatView::kTopBand), y1 = int(m_height * (1.0 - FlatView::kBottomBand));
        int64_t near = 0, total = 0;
        for (int y = y0; y < y1; y += FlatView::kStep) {
            for (int x = 0; x < m_width; x += FlatView::kStep) {
                const double d = depth.At(x, y);
                ++total;
                if (d >= 1.0) continue;
                near += RivalInView::EyeDistance(camera, d) < kNearSurface ? 1 : 0;
            }
        }
        return total > 0 ? double(near) / double(total) : 0.0;
    }

    // The share of the 3-D area darker than kDark in every channel.
    double BlackShare(const std::vector<uint8_t>& rgb) const {
        const int y0 = int(m_height * FlatView::kTopBand), y1 = int(m_height * (1.0 - FlatView::kBottomBand));
        int64_t dark = 0, total = 0;
        for (int y = y0; y < y1; y += FlatView::kStep) {
            for (int x = 0; x < m_width; x += FlatView::kStep) {
                const uint8_t* c = &rgb[(size_t(y) * size_t(m_width) + size_t(x)) * 3];
                ++total;
                dark += (c[0] < kDark && c[1] < kDark && c[2] < kDark) ? 1 : 0;
            }
        }
        return total > 0 ? double(dark) / double(total) : 0.0;
    }
    // An end view or the result page over it: a black field is flat there
    // too, whatever the trace names.
    Reading ReadEnd(std::vector<uint8_t>* picture) const {
        Reading r = Read(picture);
        if (r.flat) return r;
        const double black = BlackShare(*picture);
        if (black >= kBlackShare) {
            char text[120];
            std::snprintf(text, sizeof text, "end view: %.0f %% of the view near black", black * 100.0);
            r.flat = true;
            r.what = text + Where();
        }
        return r;
    }

    // Whether a fighter stands in a moving frame (the factory's line, the
    // ship's deck).
    static bool RidesAMovingFrame() {
        for (int32_t slot = 0; slot < 3; ++slot)
            if (const CZp* fighter = SceneRunner::Fighter(slot); fighter != nullptr && fighter->GetFrameIndex() != 0)
                return true;
        return false;
    }
    // The story stage's start through its opening event (up to its state
    // after the event): empty, or what went wrong.
    static std::string PlayStageStart(SceneRunner* scene, int32_t n) {
        constexpr int kMostStartFrames = 3000;
        constexpr int32_t kAfterTheEvent = 5;
        TStageStart* start = TStageStart::Create(scene->Root(), {0, SceneGetStageNo(n), 0, 0, SceneHasEvent(n, 6), 0});
        if (start == nullptr) return "no stage start";
        start->SetStatusWord(start->GetStatusWord() | STAGE_START_COVER_OPEN);
        for (int i = 0; i < kMostStartFrames / s_step && start->GetState() < kAfterTheEvent; ++i) scene->Frame();
        const int32_t state = start->GetState();
        start->Kill();
        scene->Frame();
        return state >= kAfterTheEvent ? std::string() : "the stage start stands in state " + std::to_string(state);
    }

    // A mission set up as the game main plays it: the fight's timer running
    // from the mission's limit (the factory line's speed schedule and the
    // HUD's clock read it).
    static void StartMissionClock(SceneRunner* scene, int32_t n) { StartFightTimer(scene, n); }
    // Whether the rivals' fall ends the mission (a duel).
    static bool RivalFallEnds(int32_t scene) {
        constexpr uint32_t kAllRivalsDown = 1u << 2;
        return (SceneGetMission(scene)->clearMask & kAllRivalsDown) != 0;
    }

    // The lives kept up for this frame. Every fighter stands through versus
    // round 1 and until the last rest of round 2 (`early`), which a fall may
    // end; every fighter of a duel mission stands, so that it runs to its
    // time; in the other missions the player's fighter stands and the rival
    // falls to the hand's shots as he does outside, the mission running on
    // to its time.
    static void KeepLives(bool story, bool rivalEnds, bool early) {
        for (int32_t slot = 0; slot < 3; ++slot) {
            const bool keep = story ? (slot == 0 || rivalEnds) : early;
            if (keep) LifeBullet::SetLife(slot, LifeBullet::GetMaxLife(slot));
        }
    }

    // The target the trace names in the frame drawn now, counted only where
    // the picture shows it: the point a shot at its pixel strikes, inside the
    // window's middle and not behind a drawn shape (the gun's ray passes
    // through what has no collider, and from inside a shape).
    // `*note` says where a traced target stood that the picture does not show.
    bool TracedTargetShows(const RivalInView::GameDepth& depth, std::string* note) const {
        const TracedTarget now = TraceTargetNow();
        CZp* own = SceneRunner::Fighter(0);
        QvVector4 point;
        if (now.x < 0 || own == nullptr || ShotStrikes(own, now.x, now.y, &point) == nullptr) return false;
        if (RivalInView::PointShowsInTheMiddle(point, depth, m_width, m_height)) return true;
        char text[120];
        std::snprintf(text, sizeof text, "; a target traced at (%d %d) %s", now.x, now.y,
                      FlatView::Shows(now.x, now.y, m_width, m_height) ? "that the picture hides"
                                                                       : "outside the middle");
        *note = text;
        return false;
    }

    // The frame drawn now (before its end): flat by colour with no traced
    // target showing in the window's middle, or a surface just before the eye.
    Reading Read(std::vector<uint8_t>* picture) const {
        Reading r;
        *picture = Picture();
        const FlatView::Result colour = FlatView::Measure(*picture, m_width, m_height);
        HyCamera* camera = GetPlayerCamera(0);
        RivalInView::GameDepth depth;
        depth.Read(m_width, m_height);
        const double near = camera != nullptr ? NearShare(camera, depth) : 0.0;
        std::string hidden;
        const bool target =
            TracedTargetShows(depth, &hidden) || RivalInView::RivalShowsInTheMiddle(depth, m_width, m_height);
        char text[200];
        if (near >= kNearShare) {
            std::snprintf(text, sizeof text, "%.0f %% of the view a surface within %.0f of the eye", near * 100.0,
                          double(kNearSurface));
            r.flat = true;
            r.what = text;
        } else if (FlatView::IsFlat(colour) && !target) {
            std::snprintf(text, sizeof text, "%.0f %% of the view near one colour (%d %d %d)", colour.share * 100.0,
                          colour.colour[0], colour.colour[1], colour.colour[2]);
            r.flat = true;
            r.what = text;
        }
        if (r.flat && camera != nullptr) {
            // How far the picture's middle lies.
            const float d = depth.At(m_width / 2, m_height / 2);
            std::snprintf(text, sizeof text, "; the middle %.0f from the eye", RivalInView::EyeDistance(camera, d));
            hidden += text;
        }
        if (r.flat) r.what += hidden + Where();
        return r;
    }
    // Where the eye stands and what the camera does: for the message.
    static std::string Where() {
        HyCamera* camera = GetPlayerCamera(0);
        const TCamera* task = GetCameraTask(0);
        const CZp* own = SceneRunner::Fighter(0);
        if (camera == nullptr || task == nullptr || own == nullptr) return {};
        QvVector4 eye, target, feet;
        camera->GetPosition(&eye);
        camera->GetTarget(&target);
        own->GetWorldPosition(&feet);
        char text[300];
        std::snprintf(text, sizeof text,
                      "; eye (%.1f %.1f %.1f) target (%.1f %.1f %.1f), view kinds %d/%d, own fighter at (%.1f %.1f "
                      "%.1f) state %d shown %d",
                      eye.x, eye.y, eye.z, target.x, target.y, target.z, task->GetMainKind(),
                      task->GetExclusiveKind(), feet.x, feet.y, feet.z, own->GetActionState(), own->GetDisp());
        std::string where = text;
        if (const TZoomCtrl* zoom = TZoomCtrl::Of(0)) {
            std::snprintf(text, sizeof text,
                          ", zoom on %d target %d (gimmick %d, the rival's cover %d) status %d hold %.0f mode %d",
                          zoom->GetZoomOn(), zoom->GetTargetType(), zoom->GetZoomGimmickId(), zoom->GetHideGimmickId(),
                          zoom->GetStatus(), zoom->GetHoldCounter(), GetPlayerCameraMode(0));
            where += text;
        }
        if (const CZp* rival = SceneRunner::Fighter(1)) {
            rival->GetWorldPosition(&feet);
            std::snprintf(text, sizeof text, ", the rival at (%.1f %.1f %.1f) state %d%s", feet.x, feet.y, feet.z,
                          rival->GetActionState(), rival->IsMoving() ? " moving" : "");
            where += text;
        }
        return where;
    }

    // One play to its end and its end views: a versus round against the
    // computer (`c.battle`, round `round`) to a fighter's fall or the
    // minute out, or a story mission (`c.scene`) to its time limit. A line
    // for the longest flat stretch longer than a second, empty when none.
    std::string Play(const PlayCase& c, int32_t round, const std::string& tag, uint32_t seed,
                     const Hand& hand = kQuickHand) {
        SceneRunner scene(static_cast<float>(s_step));
        const bool story = c.scene >= 0;
        if (story) {
            PlayedScene::LeaveAFarTargetPoint();
            if (!scene.StartStory(c.scene)) return tag + ": the mission did not start";
        } else {
            if (!scene.StartVersus(kCharacter, c.battle)) return tag + ": the round did not start";
            GameDataSetStatus(GAME_STATUS_BATTLE_NUMBER, round);
        }
        if (!scene.RunToReady(PlayedScene::kReadyFrames)) return tag + ": the set-up did not stand ready";
        scene.StartStage();
        if (story && RidesAMovingFrame()) {
            // The stage start as the game main runs it: the opening event
            // holds the fighters in the world frame while it plays; the
            // line or the deck carries them again once it is over.
            if (const std::string fault = PlayStageStart(&scene, c.scene); !fault.empty()) return tag + ": " + fault;
        } else if (story && (SceneGetFlags(c.scene) & PlayedScene::kParksTheSecond) != 0) {
            // The opening event plays with both fighters on the stage; the
            // stage start parks the second after it.
            scene.Frames(PlayedScene::kEventFrames / s_step);
            TStageStart::ParkSecondCharacter();
        }
        SceneRunner::SeedRandom(seed);
        if (story) StartMissionClock(&scene, c.scene);
        SetSceneResultArg(1);
        GameMainScope main(kGameMainPlay);
        // The shader variants built before play, as power-on builds them.
        for (int i = 0; i < 3000 && (i < 2 || qvShaderPendingCount() != 0); ++i) {
            scene.Frame();
            main.Get()->DirectCamera(0);
        }
        // Play released as the game main releases it (the cameras snapped
        // behind their fighters, the stage start's snap and no-wall flags
        // lifted), the stage's moving parts running.
        SceneRunner::SetPlayCameras();
        TBGCtrl* background = TBGCtrl::GetInstance();
        if (background != nullptr && (!story || (SceneGetMission(c.scene)->flags & PlayedScene::kStillStage) == 0))
            background->StartSound();
        CZp* player = SceneRunner::Fighter(0);
        if (player == nullptr) return tag + ": no fighter";
        AppSetTraceFlow(1);
        // The gun rests in each third in turn, a third of the play each:
        // versus round 1 and the missions from the left (mode 1: the right),
        // round 2 from the right.
        static constexpr GunPlayer::Third kThirds[3] = {GunPlayer::Third::Left, GunPlayer::Third::Middle,
                                                        GunPlayer::Third::Right};
        const int firstThird = (round == 2 || (story && m_mode == 1)) ? 2 : 0;
        const int playFrames =
            story ? std::clamp(int(SceneGetTimeLimit(c.scene)), kCycleFrames, kMostMissionFrames) : kRoundFrames;
        const int restFrames = playFrames / 3;
        // In the enemy crowd's missions the hand steps on after 2 s with
        // nothing in sight, as the outside player's does.
        constexpr int32_t kCrowd = 9;
        const bool crowd = GimMgrFindByType(kCrowd) != nullptr;
        GunPlayer gun(kThirds[firstThird], true,
                      crowd ? GunPlayer::kOutsideCrowdStepAfter : GunPlayer::kOutsideStepAfter);
        gun.SetFrameStep(s_step);
        gun.HoldFire(hand.holdFrames);
        gun.Begin();
        PlayedScene::ActivateFighters();

        const bool rivalEnds = !story || RivalFallEnds(c.scene);
        HeadShotWatch headShot;
        int frame = 0, pedals = 0;
        FlatStretches flat(tag);
        std::vector<uint8_t> picture;
        bool ended = false, endSeen = false;
        int endFrames = 0;
        TracedTarget t = TraceTargetNow();
        const int lastFrame = hand.lastFrame > 0 ? std::min(hand.lastFrame, playFrames) : playFrames + kEndFrames;
        for (; frame < lastFrame && endFrames < kEndFrames; frame += s_step) {
            gun.SetRest(gun.Holding(frame + s_step) ? GunPlayer::Third::Middle
                                                   : kThirds[(firstThird + frame / restFrames) % 3]);
            if (!ended) KeepLives(story, rivalEnds, round == 1 || frame < 2 * restFrames);
            const bool timeUp = frame >= playFrames || (story && !(GameTimerGetRemain() > 0.0f));
            if (!ended && (timeUp || LifeBullet::GetLife(0) <= 0 || (!story && LifeBullet::GetLife(1) <= 0))) {
                // The end as the game main judges it: a fighter down, or the
                // time up (a mission: won in odd scenes, lost in even ones);
                // the fight's timer stops.
                ended = true;
                GameTimerStop();
                int32_t outcome = LifeBullet::GetLife(1) <= 0 ? 1 : (LifeBullet::GetLife(0) <= 0 ? 2 : 4);
                if (story) outcome = c.scene % 2 == 1 ? 1 : 2;
                GameDataSetStatus(GAME_STATUS_OUTCOME, outcome);
            }
            Reading reading;
            // Only the frames read and the frames before them are drawn (a
            // frame after an undrawn one showed the figures out of place).
            const bool sample = frame % kSampleEvery == 0;
            {
                UndrawnFrame undrawn(!sample && (frame + s_step) % kSampleEvery != 0);
                AppFrame();
                if (ended) {
                    endFrames += s_step;
                    const int32_t outcome = GameDataGetStatus(GAME_STATUS_OUTCOME);
                    if (endSeen || !main.Get()->DirectEndCameras()) main.Get()->DirectCamera(0);
                    if (outcome == 1 || outcome == 2) endSeen = true;
                } else {
                    main.Get()->DirectCamera(0);
                }
            }
            if (sample) reading = ended ? ReadEnd(&picture) : Read(&picture);
            HyFrameEnd();
            if (!ended) {
                if (c.headShot) headShot.Next(frame + s_step, player);
                t = TraceTargetNow();
                gun.Next(frame + s_step, player, t);
                // Besides the hand's own steps and hides: a pedal step (A
                // twice, then B twice) and a hide of a second and a half
                // every ten seconds.
                const int cycle = (frame + s_step) % kCycleFrames;
                if (!gun.Holding(frame + s_step) && (cycle == kStepAt || (cycle >= kHideFrom && cycle < kHideTo))) {
                    InputFrame now = gun.Held();
                    if (cycle == kStepAt) {
                        const bool a = pedals++ % 4 < 2;
                        now.pedalAPressed = now.pedalAHeld = uint8_t(a);
                        now.pedalBPressed = now.pedalBHeld = uint8_t(!a);
                    } else {
                        now.onScreen = 0;
                        now.triggerPressed = now.triggerHeld = 0;
                    }
                    PlayerSync::WriteInput(&now, 0);
                }
            }
            if (sample) flat.Note(frame, reading, picture, m_width, m_height);
        }
        AppSetTraceFlow(0);
        GameDataSetStatus(GAME_STATUS_OUTCOME, 0);
        scene.EndStage();
        const std::string fault = flat.Fault(m_width, m_height);
        const std::string shot = c.headShot ? headShot.Fault(tag) : std::string();
        return fault.empty() || shot.empty() ? fault + shot : fault + "\n" + shot;
    }

    // The own fighter head-shot (the request a head-shot hit makes) in his
    // first zoom after kHeadShotFrom, then how far he goes from where it
    // found him and when he is back in his base action.
    struct HeadShotWatch {
        int at = -1, back = -1;
        QvVector4 where{};
        float farthest = 0.0f;
        void Next(int frame, CZp* own) {
            if (at < 0) {
                if (frame < kHeadShotFrom || !own->IsZooming()) return;
                own->GetWorldPosition(&where);
                own->RequestDefault(23);
                at = frame;
                return;
            }
            if (back >= 0) return;
            QvVector4 feet;
            own->GetWorldPosition(&feet);
            farthest = std::max(farthest, std::hypot(feet.x - where.x, feet.z - where.z));
            if (own->GetActionState() != ZpAction::HeadShot && own->IsBaseAction()) back = frame;
        }
        std::string Fault(const std::string& tag) const {
            char text[300];
            if (at < 0) {
                std::snprintf(text, sizeof text, "%s: the own fighter never zoomed after %.0f s to be head-shot", tag.c_str(),
                              kHeadShotFrom / 60.0);
                return text;
            }
            char when[40] = "never";
            if (back >= 0) std::snprintf(when, sizeof when, "after %.2f s", (back - at) / 60.0);
            std::snprintf(text, sizeof text,
                          "%s: head-shot at %.1f s in his zoom, the own fighter went %.1f from where he stood and was "
                          "back in his base action %s",
                          tag.c_str(), at / 60.0, farthest, when);
            if (Tracing()) std::printf("%s\n", text);
            if (back >= 0 && back - at <= kHeadShotBackFrames && farthest <= kHeadShotReach) return {};
            return text;
        }
    };

    // The gun tutorial (scene 0) from its practice through its lessons to
    // its end (or its own time out), played by the outside player's hand with
    // the gun resting in the middle and what each lesson asks besides (the
    // gun off the screen, a pedal); its demonstration is skipped. A line for
    // the longest flat stretch longer than a second, empty when none.
    std::string PlayTutorial(const std::string& tag) {
        SceneRunner scene(static_cast<float>(s_step));
        // The sample character parameters (magazine sizes), as power-on reads them.
        CsdLoad();
        if (!scene.StartStory(kTutorialScene)) return tag + ": the tutorial did not start";
        if (!scene.RunToReady(PlayedScene::kReadyFrames)) return tag + ": the set-up did not stand ready";
        // The fade's cover bank, which power-on loads: the lessons wait on their fades.
        if (DataBank_RequestLoad("NoWallView", FADE_COVER_BANK) == 0) return tag + ": no fade cover";
        CJobQue::DoAllJobs();
        scene.StartStage();
        CTutorial2* tutorial = CTutorial2::Get();
        if (tutorial == nullptr) return tag + ": no tutorial";
        SceneRunner::SeedRandom(SceneRunner::kPlaySeed);
        // The game main's play starts the demonstration.
        GameMainScope main(kGameMainPlay, GAME_MAIN_FIRST_GAME);
        SceneRunner::SetPlayCameras();
        for (int i = 0; i < 3000 && (i < 2 || qvShaderPendingCount() != 0); ++i) {
            scene.Frame();
            main.Get()->DirectCamera(0);
        }
        // The demonstration skipped with START; the black-out and the
        // lessons' loads run on to the practice.
        PlayerSync::SetSampling(0, 0);
        for (int i = 0; i < 2000 && tutorial->GetCurrentLesson() < CTutorial2::kPractice; ++i) {
            InputFrame skip{};
            skip.extra1Pressed = uint8_t(tutorial->GetCurrentLesson() <= CTutorial2::kDemo);
            PlayerSync::WriteInput(&skip, 0);
            scene.Frame();
            main.Get()->DirectCamera(0);
        }
        if (tutorial->GetCurrentLesson() != CTutorial2::kPractice) return tag + ": the practice did not come";
        CZp* player = SceneRunner::Fighter(0);
        if (player == nullptr) return tag + ": no fighter";
        AppSetTraceFlow(1);
        GunPlayer gun(GunPlayer::Third::Middle);
        gun.SetFrameStep(s_step);
        gun.Begin();
        FlatStretches flat(tag);
        std::vector<uint8_t> picture;
        TracedTarget t = TraceTargetNow();
        int lastPedal = -kPedalEvery;
        for (int frame = 0; frame < kMostTutorialFrames && tutorial->GetCurrentLesson() != CTutorial2::kEnd;
             frame += s_step) {
            Reading reading;
            const bool sample = frame % kSampleEvery == 0;
            {
                UndrawnFrame undrawn(!sample && (frame + s_step) % kSampleEvery != 0);
                AppFrame();
                main.Get()->DirectCamera(0);
            }
            if (sample) reading = Read(&picture);
            HyFrameEnd();
            t = TraceTargetNow();
            gun.Next(frame + s_step, player, t);
            const char answer = LessonAnswer(tutorial->GetCurrentLesson(), tutorial->GetPhase());
            if (answer == 'o' || ((answer == 'A' || answer == 'B') && frame - lastPedal >= kPedalEvery)) {
                InputFrame now = gun.Held();
                if (answer == 'o') {
                    now.onScreen = 0;
                    now.triggerPressed = now.triggerHeld = 0;
                } else {
                    lastPedal = frame;
                    now.pedalAPressed = now.pedalAHeld = uint8_t(answer == 'A');
                    now.pedalBPressed = now.pedalBHeld = uint8_t(answer == 'B');
                }
                PlayerSync::WriteInput(&now, 0);
            }
            if (sample) flat.Note(frame, reading, picture, m_width, m_height);
        }
        AppSetTraceFlow(0);
        scene.EndStage();
        return flat.Fault(m_width, m_height);
    }
    // What a lesson's phase asks besides the gun at the target, as the
    // outside player answers it: 'o' the gun off the screen, 'A' or 'B' that
    // pedal (twice a second), 0 nothing.
    static char LessonAnswer(int32_t lesson, int32_t phase) {
        const bool early = phase == 1 || phase == 2, mid = phase == 2 || phase == 3;
        if (lesson == CTutorial2::kHide && early) return 'o';
        if ((lesson == CTutorial2::kRightPedal || lesson == CTutorial2::kCounterShot) && mid) return 'A';
        if (lesson == CTutorial2::kBikkuri && (phase == 5 || phase == 6)) return 'B';
        return 0;
    }
};

// The hands a play is played with: the quick one, and one that holds fire
// first (30 s in versus round 1, 20 s in round 2 and in a mission) and plays
// on as the quick hand for kHeldPlaysOn (the rival comes on then): past that
// only the places the wait left differ.
constexpr int kHeldPlaysOn = 600;
std::vector<Hand> Hands(const PlayCase& c, int32_t round) {
    const int hold = c.scene < 0 && round == 1 ? 1800 : 1200;
    std::vector<Hand> hands{kQuickHand, Hand{"_held", hold, hold + kHeldPlaysOn}};
    // A head-shot case plays the held hand: the gun resting without a shot
    // brings the zoom.
    if (c.headShot) hands.erase(hands.begin());
    // NO_WALL_VIEW_HANDS="quick" or "held" plays only that hand.
    if (const char* only = std::getenv("NO_WALL_VIEW_HANDS")) {
        const std::string which(only);
        std::erase_if(hands, [&](const Hand& h) {
            return which.find(*h.name != 0 ? "held" : "quick") == std::string::npos;
        });
    }
    return hands;
}

TEST_P(NoWallView, NoFlatViewLastsASecond) {
    const PlayCase& c = std::get<1>(GetParam());
    std::vector<uint32_t> seeds{SceneRunner::kPlaySeed};
    if (const char* list = std::getenv("NO_WALL_VIEW_SEEDS")) {
        seeds.clear();
        for (const char* p = list; *p != 0;) {
            char* end = nullptr;
            const unsigned long seed = std::strtoul(p, &end, 10);
            if (end == p) break;
            p = end;
            seeds.push_back(uint32_t(seed));
        }
    }
    s_step = c.step > 0 ? c.step : DefaultStep();
    if (c.scene == kTutorialScene) {
        const std::string fault = PlayTutorial(c.name + "_mode" + std::to_string(m_mode));
        EXPECT_TRUE(fault.empty()) << fault;
        return;
    }
    const int32_t rounds = c.scene >= 0 ? 1 : 2;
    for (int32_t round = 1; round <= rounds; ++round) {
        std::string tag = c.name + "_mode" + std::to_string(m_mode);
        if (c.scene < 0) tag += "_round" + std::to_string(round);
        const char* only = std::getenv("NO_WALL_VIEW_ROUNDS");
        if (only != nullptr && std::string(only).find(tag) == std::string::npos) continue;
        for (const Hand& hand : Hands(c, round)) {
            for (const uint32_t seed : seeds) {
                std::string name = tag + hand.name;
                if (seeds.size() > 1) name += "_seed" + std::to_string(seed);
                const std::string fault = Play(c, round, name, seed, hand);
                EXPECT_TRUE(fault.empty()) << fault;
            }
        }
    }
}

// The missions of a story character's row (steps 2 to 21: the tutorial and
// the practice before them draw no fight).
std::vector<PlayCase> Story(int32_t row) {
    std::vector<PlayCase> cases;
    for (int32_t step = 2; step < 22; ++step) {
        const int32_t scene = SceneNoLookup(row, step);
        cases.push_back({"scene" + std::to_string(scene), scene, -1});
    }
    return cases;
}
// The scenes of the first and the fourth character's stories.
std::vector<PlayCase> FirstStory() { return Story(1); }
std::vector<PlayCase> FourthStory() { return Story(3); }
// The third character's story, the missions of its own (the ship's scene 92
// among them: steps 4 to 13, 16 and 17); the others are the first and the
// fourth story's missions too, which those plays play.
std::vector<PlayCase> ThirdStory() {
    std::vector<PlayCase> cases;
    for (const PlayCase& c : Story(4)) {
        const int32_t step = c.scene - SceneNoLookup(4, 0);
        if ((step >= 4 && step <= 13) || step == 16 || step == 17) cases.push_back(c);
    }
    return cases;
}

std::string CaseName(const testing::TestParamInfo<std::tuple<FightMode, PlayCase>>& info) {
    return std::get<1>(info.param).name + "_mode" + std::to_string(std::get<0>(info.param).mode);
}

const FightMode kModes[2] = {{1, 640, 480}, {7, 1280, 768}};

// One suite per versus stage and per story and display mode: each runs in a
// process of its own.
#define NO_WALL_VIEW_STAGE(n)                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Versus##n, NoWallView,                                                            \
                             testing::Combine(testing::ValuesIn(kModes), testing::Values(PlayCase{"versus" #n, -1, n})), \
                             CaseName)
NO_WALL_VIEW_STAGE(0);
NO_WALL_VIEW_STAGE(1);
NO_WALL_VIEW_STAGE(2);
NO_WALL_VIEW_STAGE(3);
NO_WALL_VIEW_STAGE(4);
NO_WALL_VIEW_STAGE(5);
NO_WALL_VIEW_STAGE(6);
NO_WALL_VIEW_STAGE(7);
INSTANTIATE_TEST_SUITE_P(Mode1First, NoWallView,
                         testing::Combine(testing::Values(kModes[0]), testing::ValuesIn(FirstStory())), CaseName);
INSTANTIATE_TEST_SUITE_P(Mode7First, NoWallView,
                         testing::Combine(testing::Values(kModes[1]), testing::ValuesIn(FirstStory())), CaseName);
INSTANTIATE_TEST_SUITE_P(Mode1Fourth, NoWallView,
                         testing::Combine(testing::Values(kModes[0]), testing::ValuesIn(FourthStory())), CaseName);
INSTANTIATE_TEST_SUITE_P(Mode7Fourth, NoWallView,
                         testing::Combine(testing::Values(kModes[1]), testing::ValuesIn(FourthStory())), CaseName);
// The first story's crowd mission in the steps of a loaded machine: a
// runner a long frame carried wide of his route circled its start for 10 s
// and more, the view on the bare floor.
INSTANTIATE_TEST_SUITE_P(Mode7LongStep, NoWallView,
                         testing::Combine(testing::Values(kModes[1]),
                                          testing::Values(PlayCase{"scene37_step3", 37, -1, 3})),
                         CaseName);
// The own fighter head-shot in his zoom on the first story's third mission,
// where outside the rival's head shot left the wall and then the own
// fighter's back over the floor in view for 1.5 s.
INSTANTIATE_TEST_SUITE_P(HeadShot, NoWallView,
                         testing::Combine(testing::ValuesIn(kModes),
                                          testing::Values(PlayCase{"scene25_headshot", 25, -1, 0, true})),
                         CaseName);
// The gun tutorial's lessons.
INSTANTIATE_TEST_SUITE_P(Mode1Tutorial, NoWallView,
                         testing::Combine(testing::Values(kModes[0]), testing::Values(PlayCase{"tutorial", 0, -1})),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Mode7Tutorial, NoWallView,
                         testing::Combine(testing::Values(kModes[1]), testing::Values(PlayCase{"tutorial", 0, -1})),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Mode1Third, NoWallView,
                         testing::Combine(testing::Values(kModes[0]), testing::ValuesIn(ThirdStory())), CaseName);
INSTANTIATE_TEST_SUITE_P(Mode7Third, NoWallView,
                         testing::Combine(testing::Values(kModes[1]), testing::ValuesIn(ThirdStory())), CaseName);

}  // namespace no_wall_view
