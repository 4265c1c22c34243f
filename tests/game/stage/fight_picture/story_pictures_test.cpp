// What a player sees of every stage: each mission of a story (character 1's
// twenty) and each versus stage, round 1 and round 2 (the set-up of round 1
// killed and a new one made, as the game main does between rounds: the
// sides change areas), in display modes 1 and 7, and the missions of the
// other characters' stories in display mode 1. Pictures at the start of
// play, a few seconds into it (the gun held beside the rival, so the
// player's fighter steps out) and once the zoom has fixed on the rival (the
// gun then held on it), read from the drawn frame:
// - the stage is lit over most of the view, not black;
// - the rival stands in the view (its chest inside the window, in front of
//   the camera), its body colour shows there unless it hides, the camera
//   does not look over it (its head not low in the view), and the
//   player's own fighter does not cover it;
// - the gun sight (its mark, magenta) stands on the body of the rival the
//   zoom took in the zoom view (round 1);
// - where the flow's target (the pixel a scripted player aims at) lies on a
//   rival, his body shows there, a few seconds in and in the zoom view.
// Over the shoulder, each frame: the camera's eye is not under a floor or
// inside a collider (the gimmicks' walls and sight shapes among them), and
// on the versus stages no fighter stands inside one. Versus further: the
// gun rests in each third, the computer's fighter playing; in display mode
// 1 the player steps between his covers with the pedals, the rival checked
// in sight after each step; then the round is lost (round 1 on life, round
// 2 on time) and the end views the game main directs are watched.
// In the drive missions the car is what the player must shoot: it is in
// the view, the flow's target on it, and a shot through the sight held
// there strikes it.
// Window points come from the camera's view matrix and the projection the
// game pass drew with, not from the game's own projection helper.
// The pictures are left under the build tree as pictures/story_pictures/
// <case>_mode<N>_{start,play,zoom}.png.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/gimmick/car/gim_car.h"
#include "game/gimmick/car/gim_car_body.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/flow/judge/game_win.h"
#include "game/flow/stage_start/stage_start.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/event/event_scene.h"
#include "game/sprite/sight/tc_spr_sight.h"
#include "game/stage/scene/scene_table.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/light/light_task.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/game/flow/whole_game/traced_target.h"
#include "tests/game/stage/fight_picture/fight_picture_fixture.h"
#include "tests/game/stage/fight_picture/shoulder_checks.h"
#include "tests/support/arm_pose.h"
#include "tests/support/flat_view.h"
#include "tests/support/png_picture.h"
#include "tests/support/undrawn_frame.h"
#include "tests/support/game_main_scope.h"
#include "tools/formats/hud_spr_banks.h"
#include "tools/formats/sample_boss.h"

namespace {

struct StageCase {
    std::string name;
    int32_t scene;   // story scene, or -1
    int32_t battle;  // versus battle (its stage), or -1: rounds 1 and 2
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

// The twenty missions of a story character's row (steps 2 to 21: the
// tutorial and the practice before them draw no fight).
void AddStory(std::vector<StageCase>& cases, int32_t row) {
    for (int32_t step = 2; step < 22; ++step) {
        const int32_t scene = SceneNoLookup(row, step);
        cases.push_back({"Scene" + std::to_string(scene), scene, -1});
    }
}

// Character 1's story (scenes 24 to 43) and the versus battles 0 to 7, the
// eight stages.
std::vector<StageCase> Cases() {
    std::vector<StageCase> cases;
    AddStory(cases, 1);
    for (int32_t b = 0; b < 8; ++b) cases.push_back({"Versus" + std::to_string(b), -1, b});
    return cases;
}

// The other characters' stories (rows 0 and 2 to 5): the missions they
// share with row 1 meet the rival with another script (the mission's
// record by the player's character), and the player's own fighter is
// another.
std::vector<StageCase> OtherStories() {
    std::vector<StageCase> cases;
    for (int32_t row = 0; row < SCENE_ROWS; ++row) {
        if (row != 1) AddStory(cases, row);
    }
    return cases;
}

constexpr int32_t kVersusCharacter = 1;
// Frames with the gun held away from the rival before the play picture, the
// most frames the zoom may take to fix, and its frames before the picture
// (the view narrowing onto the rival, the sight staying on it).
constexpr int kPlayFrames = 50;
constexpr int kZoomWait = 60;
constexpr int kZoomFrames = 10;
// Frames a look after a step waits for a moving part between the fighters
// to pass: a train of the subway (170 long, 2 a frame) passes in 85.
constexpr int kPassFrames = 120;
// Frames the gun rests in each third of the window (versus), and the most
// it rests on while the own fighter reacts to a hit, and after it while the
// view returns over his shoulder.
constexpr int kRestFrames = 45;
constexpr int kRecoverFrames = 60;
constexpr int kSettleFrames = 10;
// Frames of a lost round's end view (versus).
constexpr int kEndFrames = 90;
// Frames after each pedal tap (story): the run to the next cover and a rest.
constexpr int kStepFrames = 75;
// Each frame runs two frames' time: the same play in half the drawing.
constexpr float kFrameStep = 2.0f;
// The least share of the window that is not black.
constexpr double kLitShare = 0.6;
// The most of the view near black over the shoulder.
constexpr double kDarkShare = 0.02;
// The share of the window's height at its bottom where the rival's head
// may not stand over the shoulder.
constexpr double kLowShare = 0.3;
// The most roll of the view, in degrees, outside the slide views (a hit's
// shake rolls it by about one).
constexpr double kMostRoll = 3.0;
// The least distance across from a crowd member's feet to the own
// fighter's and to the eye (a body's reach each side).
constexpr float kCrowdNear = 4.0f;
constexpr const char* kRequester = "story pictures";
// A target point no stage reaches, left by an earlier mission.
constexpr float kStaleTargetPoint[4] = {-3000.0f, 40.0f, 3000.0f, 1.0f};

class StagePlay;

// Pixels of two pictures of one size that differ by more than `level` in a
// channel.
int64_t ChangedPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int level) {
    int64_t changed = 0;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
        changed += d > level ? 1 : 0;
    }
    return changed;
}

class StoryPictures : public FightPicture, public testing::WithParamInterface<std::tuple<FightMode, StageCase>> {
protected:
    StoryPictures() : FightPicture(std::get<0>(GetParam())) {}
    void SetUp() override { ASSERT_TRUE(SharedFightWindow::Use(std::get<0>(GetParam()))); }
    void TearDown() override {}
    static void TearDownTestSuite() { SharedFightWindow::Close(); }

    // Every round of the case played, the pictures taken and checked.
    void PlayStages();
    // Versus: the gun resting in the left, the middle and the right third
    // of the window in turn, the eye checked each frame and the rival at
    // the end of each rest.
    void RestTheGunInEachThird(StagePlay& play, const std::string& tag);
    // Story: the player steps from cover to cover with the pedals (A twice,
    // then B twice), the gun resting where it is, the eye checked each frame.
    void StepToTheCovers(StagePlay& play, InputFrame gun, const std::string& tag);
    // Versus: the round lost (round 1 on life, round 2 on time), the end
    // views the game main directs then watched, the eye checked each frame
    // (the continue page shows the last of them).
    void WatchTheEndView(StagePlay& play, const std::string& tag, int round);

    struct Point {
        bool inFront = false;
        double x = 0, y = 0;  // window pixels from the top left
    };
    // A world point in the window as player 0's camera draws it: its view
    // matrix, then the projection the game pass drew the frame with.
    Point WindowPoint(const QvVector4& world) const {
        Point p;
        HyCamera* camera = GetPlayerCamera(0);
        const HyDrawContext* pass = RenderPassMgr_Get(RENDER_PASS_GAME);
        if (camera == nullptr || camera->GetViewMatrixPtr() == nullptr || pass == nullptr ||
            pass->GetView() == nullptr)
            return p;
        QvVector4 v;
        qvMtxTransformPoint(&v, camera->GetViewMatrixPtr(), &world);
        if (!(v.z < -0.01f)) return p;
        const float* m = pass->GetView()->projection.m;
        const double cx = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
        const double cy = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
        const double cw = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
        if (!(cw > 0.0)) return p;
        p.inFront = true;
        p.x = 0.5 * (cx / cw + 1.0) * m_width;
        p.y = 0.5 * (1.0 - cy / cw) * m_height;
        return p;
    }
    static QvVector4 PartPoint(const CZp* chara, int32_t part) {
        QvMatrix m;
        chara->GetPartMatrix(&m, part);
        return QvVector4{m.m[12], m.m[13], m.m[14], 1.0f};
    }
    bool Inside(const Point& p) const {
        return p.inFront && p.x >= 0 && p.y >= 0 && p.x < m_width && p.y < m_height;
    }
    // The share of the window that is not near black.
    double LitShare(const std::vector<uint8_t>& p) const {
        int64_t lit = 0;
        for (size_t i = 0; i + 2 < p.size(); i += 3) lit += p[i] + p[i + 1] + p[i + 2] > 45 ? 1 : 0;
        return double(lit) / (double(m_width) * m_height);
    }
    // Pixels of the character's body colour in a box around a window point
    // (half sizes in window pixels).
    // The distance in window pixels from the point to the segment a-b.
    static double SegmentDistance(const Point& p, const Point& a, const Point& b) {
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    }
    int64_t BodyPixelsNear(const std::vector<uint8_t>& p, const CZp* chara, const Point& at, double halfW,
                           double halfH) const {
        const std::array<double, 3> bodyShares = BodyShares(chara);
        int64_t n = 0;
        for (int y = std::max(0, int(at.y - halfH)); y < std::min(m_height, int(at.y + halfH)); ++y) {
            for (int x = std::max(0, int(at.x - halfW)); x < std::min(m_width, int(at.x + halfW)); ++x) {
                if (IsBody(&p[(size_t(y) * size_t(m_width) + size_t(x)) * 3], bodyShares)) ++n;
            }
        }
        return n;
    }
    // The middle of the sight's mark (magenta) in the picture; inFront false
    // when none shows.
    Point SightMark(const std::vector<uint8_t>& p) const {
        Point mark;
        int64_t n = 0;
        double sx = 0, sy = 0;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const uint8_t* c = &p[(size_t(y) * size_t(m_width) + size_t(x)) * 3];
                if (c[0] > 200 && c[1] < 60 && c[2] > 200) {
                    ++n;
                    sx += x;
                    sy += y;
                }
            }
        }
        if (n == 0) return mark;
        mark.inFront = true;
        mark.x = sx / double(n);
        mark.y = sy / double(n);
        return mark;
    }
    void Keep(const std::vector<uint8_t>& p, const std::string& what) const {
        const std::string file = BuildPicturePath("story_pictures/" + std::get<1>(GetParam()).name +
                                                  "_mode" + std::to_string(m_mode) + "_" + what);
        if (file.empty()) return;
        EXPECT_TRUE(WritePngPicture(file, p, m_width, m_height)) << file;
    }
    // The picture of this frame (drawn, read, then the frame ended).
    std::vector<uint8_t> Look() const {
        AppFrame();
        std::vector<uint8_t> p = Picture();
        HyFrameEnd();
        return p;
    }

    // Whether the point (in the window) lies behind the player's own
    // fighter: within his figure's box (below) and, in the drawn frame, his
    // body's colour over at least a quarter of the pixels round the point
    // (half a sixtieth of the window's height each side). The box alone
    // took in a rival in plain view: a fighter stepped out beside the eye
    // stands at the window's edge, his feet projected far below it and his
    // arm held out across the view below the rival, and his box then
    // reached over the rival's chest. (Of a rival of the own fighter's type
    // the colour tells nothing: there the box decides.)
    bool OwnFighterCovers(const std::vector<uint8_t>& p, const Point& at) const {
        CZp* player = SceneRunner::Fighter(0);
        if (player == nullptr || player->GetDisp() != 1) return false;
        // The player's own fighter: a box round its head and its feet, as
        // wide as 0.3 of its height each side and reaching a tenth of it
        // above the head, taken in the world (H the head's height over the
        // feet) and projected point by point: a fighter near the eye seen
        // from above projects his feet far below the window, and a width
        // scaled from that projected height would reach far past him. The
        // point stands outside the box (or the own fighter is nearer than 5
        // to the eye and not drawn).
        QvVector4 feetAt;
        player->GetWorldPosition(&feetAt);
        const QvVector4 headAt = PartPoint(player, 2);
        const float reach = 0.3f * std::abs(headAt.y - feetAt.y), above = 0.1f * std::abs(headAt.y - feetAt.y);
        const Point ownHead = WindowPoint(headAt);
        const Point ownFeet = WindowPoint(feetAt);
        if (ownHead.inFront && ownFeet.inFront) {
            double left = std::min(ownHead.x, ownFeet.x), right = std::max(ownHead.x, ownFeet.x);
            double top = ownHead.y;
            for (const QvVector4& own : {headAt, feetAt}) {
                for (const auto& [dx, dy, dz] : {std::array<float, 3>{reach, 0, 0}, {-reach, 0, 0}, {0, 0, reach},
                                                 {0, 0, -reach}, {0, above, 0}}) {
                    const Point q = WindowPoint(QvVector4{own.x + dx, own.y + dy, own.z + dz, 1.0f});
                    if (!q.inFront) continue;
                    left = std::min(left, q.x);
                    right = std::max(right, q.x);
                    top = std::min(top, q.y);
                }
            }
            if (!(at.x > left && at.x < right && at.y > top && at.y < ownFeet.y)) return false;
            const double half = std::max(3.0, m_height / 60.0);
            return BodyPixelsNear(p, player, at, half, half) >= int64_t(half * half);
        }
        return false;
    }
    // The point (in the window) not behind the player's own fighter.
    void ExpectNotBehindTheOwnFighter(const std::vector<uint8_t>& p, const Point& at, const char* what) const {
        EXPECT_FALSE(OwnFighterCovers(p, at)) << what << " (" << at.x << " " << at.y << ") behind the own fighter";
    }


    // Over the shoulder: what the player must see of the rival, and where
    // the camera's eye may stand. Failures are kept per case (the
    // OverTheShoulder test of the case reports them) while the run goes on.
    struct ShoulderRecord {
        bool played = false;
        std::vector<std::string> faults;
    };
    static std::map<std::string, ShoulderRecord>& ShoulderRecords() {
        static std::map<std::string, ShoulderRecord> records;
        return records;
    }
    std::string CaseKey() const {
        return std::get<1>(GetParam()).name + "_mode" + std::to_string(m_mode);
    }
    void ShoulderFault(const std::string& when, const std::string& what) const {
        ShoulderRecords()[CaseKey()].faults.push_back(when + ": " + what);
    }
    // The camera's eye is above the floor and outside every collider of
    // the stage's ground, walls and floors, of the gimmicks' walls (the
    // ship's crates and iron box: the eye stood inside the crate behind the
    // fighter at his first cover, scene 31) and of their sight shapes (the
    // Hong Kong signs: the lost round's end view looked from inside one): a
    // ray from the eye straight up meets no surface from behind before one
    // from the front (a floor above the eye, or the inside of a box), and
    // with no surface below or above it the eye stands above the ground
    // plane y = 0.
    void CheckEye(const std::string& when) const {
        HyCamera* camera = GetPlayerCamera(0);
        if (camera == nullptr) return;
        QvVector4 eye;
        camera->GetPosition(&eye);
        eye.w = 1.0f;
        const uint32_t kStageLists = ShoulderChecks::kSolidLists;
        const SHitRay down{eye, QvVector4{0.0f, -1.0f, 0.0f, 0.0f}};
        SHitResult below{};
        const bool floorBelow = CCollMgr::NearestRay(kStageLists, &down, &below) != 0;
        const SHitRay up{eye, QvVector4{0.0f, 1.0f, 0.0f, 0.0f}};
        SHitResult above{};
        const bool surfaceAbove = CCollMgr::NearestRayBack(kStageLists, &up, &above) != 0;
        char text[200];
        float surface = 0.0f;
        if (ShoulderChecks::Inside(kStageLists, eye, &surface)) {
            std::snprintf(text, sizeof text, "the eye (%.1f %.1f %.1f) under a floor or inside a collider (surface at %.1f)",
                          eye.x, eye.y, eye.z, surface);
            ShoulderFault(when, text);
        } else if (!surfaceAbove && !floorBelow && eye.y < 0.0f) {
            std::snprintf(text, sizeof text, "the eye (%.1f %.1f %.1f) below the ground", eye.x, eye.y, eye.z);
            ShoulderFault(when, text);
        }
    }
    // In play the view's horizon stays level: the camera's side axis (the
    // view matrix's first row) horizontal, but in the slide views (kinds 11
    // and 12), which roll by their rule (a hit's shake rolls it by about a
    // degree). On the ship the deck rolls under a level view (the waves'
    // roll, 10 degrees each way in scenes 4 and 92).
    void CheckLevel(const std::string& when) const {
        HyCamera* camera = GetPlayerCamera(0);
        const TCamera* task = GetCameraTask(0);
        if (camera == nullptr || task == nullptr || camera->GetViewMatrixPtr() == nullptr) return;
        const float* m = camera->GetViewMatrixPtr()->m;
        const double roll = std::atan2(m[4], m[5]) * 180.0 / M_PI;
        const int32_t kind = task->GetMainKind();
        if (kind == 11 || kind == 12 || std::abs(roll) <= kMostRoll) return;
        char text[120];
        std::snprintf(text, sizeof text, "the view rolls %.0f degrees (view kind %d)", roll, kind);
        ShoulderFault(when, text);
    }
    // In the crowd missions no member of the crowd stands in the own
    // fighter or at the eye's place: his feet at least kCrowdNear across
    // from the own fighter's and from the eye (advancing at a run, the
    // soldiers stood in the own fighter four seconds into scene 37 and at
    // the eye over his shoulder, filling the view).
    void CheckCrowd(const std::string& when) const {
        const auto* crowd = dynamic_cast<const CGimEnemys*>(GimMgrFindByType(9));
        HyCamera* camera = GetPlayerCamera(0);
        const CZp* own = SceneRunner::Fighter(0);
        if (crowd == nullptr || camera == nullptr || own == nullptr) return;
        QvVector4 eye, feet;
        camera->GetPosition(&eye);
        own->GetWorldPosition(&feet);
        for (int32_t i = 0; i < CROWD_MEMBERS; ++i) {
            const SCrowdMember& m = crowd->GetMember(i);
            if (m.active == 0) continue;
            const float x = m.bodyMatrix.m[12], z = m.bodyMatrix.m[14];
            for (const auto& [at, what] : {std::pair<QvVector4, const char*>{feet, "in the own fighter"}, {eye, "at the eye"}}) {
                if (std::hypot(x - at.x, z - at.z) >= kCrowdNear) continue;
                char text[160];
                std::snprintf(text, sizeof text, "a crowd member (%.1f %.1f) stands %s (%.1f %.1f)", x, z, what, at.x,
                              at.z);
                ShoulderFault(when, text);
                return;
            }
        }
    }
    // No fighter stands inside a wall or a gimmick's shape (versus: the Hong
    // Kong signs hung through the bodies of the fighters hiding at them).
    void CheckBodies(const std::string& when) const {
        if (std::get<1>(GetParam()).battle < 0) return;
        static constexpr const char* kWho[3] = {"the own fighter's", "the rival's", "the second rival's"};
        for (int32_t slot = 0; slot < 3; ++slot) {
            const CZp* f = SceneRunner::Fighter(slot);
            if (f == nullptr) continue;
            const std::string fault = ShoulderChecks::BodyInsideFault(f, kWho[slot]);
            if (!fault.empty()) ShoulderFault(when, fault);
        }
    }
    // Versus: the stage's floor under the camera's eye and under the own
    // fighter, his feet not below it (the desert, Hong Kong and the factory
    // had no floor colliders: a fighter stepping to his other side fell
    // through the floor, and the camera following him stood under it).
    void CheckOnTheFloor(const std::string& when) const {
        constexpr uint32_t kFloors = 1 | 8;
        HyCamera* camera = GetPlayerCamera(0);
        CZp* player = SceneRunner::Fighter(0);
        if (camera == nullptr || player == nullptr) return;
        QvVector4 eye, feet;
        camera->GetPosition(&eye);
        player->GetWorldPosition(&feet);
        char text[200];
        for (const auto& [at, what] : {std::pair<QvVector4, const char*>{eye, "the eye"}, {feet, "the own fighter"}}) {
            const SHitRay down{QvVector4{at.x, at.y + 50.0f, at.z, 1.0f}, QvVector4{0.0f, -1.0f, 0.0f, 0.0f}};
            SHitResult floor{};
            if (CCollMgr::NearestRay(kFloors, &down, &floor) == 0) {
                std::snprintf(text, sizeof text, "no floor under %s (%.1f %.1f %.1f)", what, at.x, at.y, at.z);
                ShoulderFault(when, text);
            } else if (at.y < floor.point.y - 1.0f) {
                std::snprintf(text, sizeof text, "%s (%.1f %.1f %.1f) below the floor (%.1f)", what, at.x, at.y, at.z,
                              floor.point.y);
                ShoulderFault(when, text);
            }
        }
    }
    // No black sky or block in the lit stage: at most a fiftieth of the
    // view near black.
    void CheckNoBlackArea(const std::vector<uint8_t>& p, const std::string& when) const {
        const double dark = 1.0 - LitShare(p);
        if (dark > kDarkShare) {
            char text[120];
            std::snprintf(text, sizeof text, "%.0f %% of the view near black", dark * 100.0);
            ShoulderFault(when, text);
        }
    }
    // The rival's chest in the view, his body colour showing there unless
    // he hides, and not behind the player's own fighter. In the cover view
    // (the start of play) the eye stands on the line from the own head to
    // the rival, so there only his place in the window is checked.
    void CheckRivalSeen(const std::vector<uint8_t>& p, const std::string& when, bool coverView = false) const {
        if (SceneRunner::Fighter(0) == nullptr || !CheckRivalInSight(p, when, coverView) || coverView) return;
        const Point chest = WindowPoint(PartPoint(SceneRunner::Fighter(1), 0));
        if (OwnFighterCovers(p, chest)) {
            char text[120];
            std::snprintf(text, sizeof text, "the rival's chest (%.0f %.0f) behind the own fighter", chest.x, chest.y);
            ShoulderFault(when, text);
        }
    }
    // The rival's chest in the window; unless only that is asked, his body
    // showing there unless he hides, and nothing the player cannot see past
    // between the eye and him but his own cover (versus: the own fighter's
    // Hong Kong signs stood between them). False without a rival in the
    // window to look at further.
    bool CheckRivalInSight(const std::vector<uint8_t>& p, const std::string& when, bool chestOnly = false) const {
        CZp* rival = SceneRunner::Fighter(1);
        HyCamera* camera = GetPlayerCamera(0);
        if (rival == nullptr || camera == nullptr || DrivenCar() != nullptr) return false;
        const Point chest = WindowPoint(PartPoint(rival, 0));
        const Point head = WindowPoint(PartPoint(rival, 2));
        char text[240];
        if (!Inside(chest)) {
            std::snprintf(text, sizeof text, "the rival's chest (%.0f %.0f) outside the window", chest.x, chest.y);
            ShoulderFault(when, text);
            return false;
        }
        if (chestOnly) return true;
        // Over the shoulder the camera aims a little over the rival's head (18
        // above the ground under him; in the boss missions 18 above the
        // flying boss's chest, less the mission's target offset): his head
        // stands near the view's middle, not low at its bottom edge with the
        // camera looking over him (unless he crouches in hiding). Missions of
        // flag bit 2 aim at the scene's target point instead.
        const int32_t scene = std::get<1>(GetParam()).scene;
        const bool aimsAtRival = scene < 0 || SceneIsFlag2(scene) == 0;
        if (aimsAtRival && !rival->IsHiding() && head.inFront && head.y > m_height * (1.0 - kLowShare)) {
            std::snprintf(text, sizeof text, "the rival's head (%.0f %.0f) in the view's bottom part: the camera looks "
                          "over him", head.x, head.y);
            ShoulderFault(when, text);
        }
        const double size = std::max(8.0, std::abs(chest.y - head.y) * 2.0);
        if (!rival->IsHiding() && BodyPixelsNear(p, rival, chest, size, size) <= int64_t(size * size / 8)) {
            std::snprintf(text, sizeof text, "the rival's body does not show at his chest (%.0f %.0f)", chest.x, chest.y);
            ShoulderFault(when, text);
        }
        QvVector4 eye;
        camera->GetPosition(&eye);
        const std::string fault = ShoulderChecks::SightFault(eye, PartPoint(rival, 0));
        if (!fault.empty()) ShoulderFault(when, fault);
        return true;
    }

    // What each frame of a step along the covers is checked for.
    void CheckStepFrame(const std::string& when) const {
        CheckEye(when);
        CheckLevel(when);
        CheckCrowd(when);
        CheckBodies(when);
    }
    // Something solid between the eye and the rival's chest.
    static bool RivalBehindACollider() {
        const CZp* rival = SceneRunner::Fighter(1);
        HyCamera* camera = GetPlayerCamera(0);
        if (rival == nullptr || camera == nullptr) return false;
        QvVector4 eye;
        camera->GetPosition(&eye);
        return !ShoulderChecks::SightFault(eye, PartPoint(rival, 0)).empty();
    }

    // The driven car of the drive missions while it is whole: what the
    // player must shoot there (its blast clears the mission, and the flow's
    // target is its body before any rival); null in other missions.
    static const CGimCarBody* DrivenCar() {
        for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
            const auto* car = dynamic_cast<const CGimCar*>(GimMgrGetAt(i));
            const CGimCarBody* body = car != nullptr ? car->GetBody() : nullptr;
            if (body != nullptr && body->IsDriving() != 0 && body->IsExploded() == 0 && body->GetHitColl() != nullptr)
                return body;
        }
        return nullptr;
    }
    // The flow's target of this frame (as the story script reads it): where
    // a shot of player 0 strikes what the rules make his target.
    static TracedTarget Traced() {
        AppSetTraceFlow(1);
        const TracedTarget t = TraceTargetNow();
        AppSetTraceFlow(0);
        return t;
    }
    // The car in the window, the flow's target on it (a shot of the player
    // there strikes its body) and not behind the player's own fighter.
    void ExpectTheCar(const std::vector<uint8_t>& p, const CGimCarBody* car) {
        QvVector4 middle;
        const QvVector4 bodyMiddle{0.0f, 5.5f, 0.0f, 1.0f};
        qvMtxTransformPoint(&middle, car->GetMatrix(), &bodyMiddle);
        const Point at = WindowPoint(middle);
        EXPECT_TRUE(Inside(at)) << "the car's body in the window: " << at.x << " " << at.y;
        const TracedTarget target = Traced();
        EXPECT_NE(target.x, -1) << "the flow's target shows: " << target.line;
        if (target.x != -1) {
            EXPECT_EQ(ShotStrikes(SceneRunner::Fighter(0), target.x, target.y), car->GetHitColl())
                << "a shot at the flow's target strikes the car: " << target.line;
            ExpectNotBehindTheOwnFighter(p, Point{true, double(target.x), double(target.y)}, "the car");
        }
    }

    // The stage lit over most of the view; the rival in it, its body colour
    // showing around its chest unless it hides, and not behind the player's
    // own fighter. At the start of play the camera stands in its cover view,
    // 32 behind the own fighter's head on the line from it to the rival, so
    // there the own figure stands before the rival by the view's rule, and
    // only the stage and the rival's place in the window are checked.
    void ExpectStageAndRival(const std::vector<uint8_t>& p, const char* when, bool coverView = false) {
        SCOPED_TRACE(when);
        EXPECT_GT(LitShare(p), kLitShare) << "the stage is lit over most of the view";
        if (const CGimCarBody* car = DrivenCar(); car != nullptr && !coverView) {
            ExpectTheCar(p, car);
            return;
        }
        CZp* player = SceneRunner::Fighter(0);
        CZp* rival = SceneRunner::Fighter(1);
        if (player == nullptr || rival == nullptr) return;
        const Point chest = WindowPoint(PartPoint(rival, 0));
        const Point head = WindowPoint(PartPoint(rival, 2));
        EXPECT_TRUE(Inside(chest)) << "the rival's chest in the window: " << chest.x << " " << chest.y;
        if (!Inside(chest)) return;
        const double size = std::max(8.0, std::abs(chest.y - head.y) * 2.0);
        if (coverView) return;
        if (!rival->IsHiding()) {
            EXPECT_GT(BodyPixelsNear(p, rival, chest, size, size), int64_t(size * size / 8))
                << "the rival's body shows at " << chest.x << " " << chest.y;
        }
        ExpectNotBehindTheOwnFighter(p, chest, "the rival's chest");
        ExpectTracedTargetOnARival(p);
    }
    // Where the flow's target lies on a rival (a shot of the player there
    // strikes one), his body shows in the drawn frame: the script aims there.
    void ExpectTracedTargetOnARival(const std::vector<uint8_t>& p) {
        const TracedTarget target = Traced();
        CZp* player = SceneRunner::Fighter(0);
        CHitCollider* struck = nullptr;
        if (target.x != -1 && player != nullptr) struck = ShotStrikes(player, target.x, target.y);
        for (int32_t slot = 1; slot < 3 && struck != nullptr; ++slot) {
            const CZp* rival = SceneRunner::Fighter(slot);
            if (rival == nullptr || struck->GetOwner() != rival->GetHandle()) continue;
            EXPECT_GT(BodyPixelsNear(p, rival, Point{true, double(target.x), double(target.y)}, 4.0, 4.0), 0)
                << "rival " << slot << "'s body shows at the flow's target: " << target.line;
        }
    }
};

// A stage in play as the game main plays it: the fighters placed, the
// game main in play directing player 0's camera each frame (the zoom view
// when the zoom fixes), the gun sight as in play (its mark at the gun).
class StagePlay {
public:
    explicit StagePlay(SceneRunner& scene) : m_scene(scene) {}
    bool Start() {
        if (!m_scene.RunToReady(1200)) return false;
        m_scene.StartStage();
        // Play begun, as the stage start leaves it (the drive missions' car
        // drives in, the mission controllers run).
        SetSceneResultArg(1);
        m_main = std::make_unique<GameMainScope>(kGameMainPlay);
        for (int i = 0; i < 3000 && (i < 2 || qvShaderPendingCount() != 0); ++i) Frame();
        return true;
    }
    // A frame whose picture nothing reads runs undrawn (drawn false): the
    // play is the same. The frame before a picture is read is drawn.
    void Frame(bool drawn = true) {
        {
            UndrawnFrame undrawn(!drawn);
            AppFrame();
            if (m_main != nullptr) m_main->Get()->DirectCamera(0);
        }
        HyFrameEnd();
    }
    // A frame of versus play in which the player's fighter does not die: the
    // game main would end the round at his death (the lost round is played
    // apart, with its end views); struck down here, he lay or fell in play
    // that goes on.
    void VersusFrame(bool drawn = true) {
        LifeBullet::SetLife(0, LifeBullet::GetMaxLife(0));
        Frame(drawn);
    }
    // A frame after the battle's outcome is set, its cameras directed as the
    // game main directs them then: the end views (win, lose, the paired
    // views) while it looks for them, until an outcome that decides the
    // battle (1 or 2) has been seen; the play views otherwise. Each is drawn:
    // the end views blur over the frames before.
    void EndFrame() {
        AppFrame();
        if (m_main != nullptr) {
            TGameMain* main = m_main->Get();
            const int32_t outcome = GameDataGetStatus(GAME_STATUS_OUTCOME);
            if (m_endSeen || !main->DirectEndCameras()) main->DirectCamera(0);
            if (outcome == 1 || outcome == 2) m_endSeen = true;
        }
        HyFrameEnd();
    }
    void End() {
        m_main.reset();
        m_scene.EndStage();
    }

private:
    static constexpr int32_t kGameMainPlay = 12;
    SceneRunner& m_scene;
    std::unique_ptr<GameMainScope> m_main;
    bool m_endSeen = false;
};

void StoryPictures::PlayStages() {
    ShoulderRecords()[CaseKey()].played = true;
    const StageCase& c = std::get<1>(GetParam());
    SceneRunner scene(kFrameStep);
    ASSERT_EQ(DataBank_RequestLoad(kRequester, HUD_SPR_BANK), 1);
    for (int i = 0; i < 300 && !DataBank_IsReady(HUD_SPR_BANK); ++i) scene.Frame();
    ASSERT_TRUE(DataBank_IsReady(HUD_SPR_BANK));
    // The gun sight as in play (its mark at the gun), under the scene's root:
    // power-on's sight stands still with the game's root.
    static constexpr TCSprInfo kSightPlace = {320.0f, 100.0f, 1900.0f};
    auto* sight = new TCSprSight(scene.Root(), &kSightPlace, 1);
    sight->SetVisible(1);
    sight->SetShape(0);

    const int rounds = c.scene >= 0 ? 1 : 2;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE(c.scene >= 0 ? "scene " + std::to_string(c.scene) : "round " + std::to_string(round));
        const std::string tag = c.scene >= 0 ? std::string() : "round" + std::to_string(round) + "_";
        if (c.scene >= 0) {
            // The scene's target point as an earlier mission left it (a new
            // scene keeps it): far off, so a camera that aims at it without
            // the mission storing its own shows nothing of the fight.
            SceneSetTargetPos(kStaleTargetPoint);
            ASSERT_TRUE(scene.StartStory(c.scene));
        } else {
            ASSERT_TRUE(scene.StartVersus(kVersusCharacter, c.battle));
            GameDataSetStatus(GAME_STATUS_BATTLE_NUMBER, round);
        }
        StagePlay play(scene);
        ASSERT_TRUE(play.Start()) << "the set-up stands ready";
        const std::vector<uint8_t> start = Look();
        Keep(start, tag + "start");
        ExpectStageAndRival(start, "at the start of play", true);
        CheckEye(tag + "start");
        CheckLevel(tag + "start");
        CheckCrowd(tag + "start");
        CheckBodies(tag + "start");
        CheckRivalSeen(start, tag + "start", true);
        CheckNoBlackArea(start, tag + "start");

        // The player points the gun beside the rival, a quarter of the
        // window to its right, or to its left where another character
        // stands there (out of the zoom's reach: the zoom fixes on the
        // character whose chest lies nearest the gun): his fighter steps out
        // and aims there.
        CZp* player = SceneRunner::Fighter(0);
        ASSERT_NE(player, nullptr);
        CZp* rival = SceneRunner::Fighter(1);
        PlayerSync::SetSampling(0, 0);
        player->SetActive(1);
        InputFrame gun{};
        gun.onScreen = 1;
        gun.x = int16_t(m_width * 3 / 4);
        gun.y = int16_t(m_height / 2);
        if (rival != nullptr) {
            const Point chest = WindowPoint(PartPoint(rival, 0));
            if (Inside(chest)) {
                gun.x = int16_t(std::min(chest.x + m_width / 4.0, m_width - 8.0));
                gun.y = int16_t(chest.y);
                const double reach = TZoomCtrl::kAimRadius * m_width / 640.0;
                for (const double side : {m_width / 4.0, -m_width / 4.0}) {
                    const double x = std::clamp(chest.x + side, 8.0, m_width - 8.0);
                    const CZp* other = SceneRunner::Fighter(2);
                    const Point at = other != nullptr ? WindowPoint(PartPoint(other, 0)) : Point{};
                    if (!at.inFront || std::hypot(at.x - x, at.y - chest.y) >= reach) {
                        gun.x = int16_t(x);
                        break;
                    }
                }
            }
        }
        for (int i = 0; i < kPlayFrames; ++i) {
            PlayerSync::WriteInput(&gun, 0);
            play.Frame(i + 1 == kPlayFrames);
            CheckEye(tag + "play frame " + std::to_string(i));
            CheckLevel(tag + "play frame " + std::to_string(i));
            CheckCrowd(tag + "play frame " + std::to_string(i));
            CheckBodies(tag + "play frame " + std::to_string(i));
        }
        PlayerSync::WriteInput(&gun, 0);
        const std::vector<uint8_t> inPlay = Look();
        Keep(inPlay, tag + "play");
        ExpectStageAndRival(inPlay, "a few seconds into play");
        CheckRivalSeen(inPlay, tag + "play");
        CheckNoBlackArea(inPlay, tag + "play");
        const InputFrame aside = gun;
        if (rival == nullptr || round == 2) {
            if (c.battle >= 0) RestTheGunInEachThird(play, tag);
            StepToTheCovers(play, aside, tag);
            if (c.battle >= 0) WatchTheEndView(play, tag, round);
            play.End();
            continue;
        }

        // In the drive missions the car is the target, which the zoom does
        // not take (it fixes on characters only): the gun held on the car
        // where the flow's target lies, the sight's mark there and a shot
        // through it striking the car.
        if (const CGimCarBody* car = DrivenCar(); car != nullptr) {
            const TracedTarget target = Traced();
            ASSERT_NE(target.x, -1) << "the car to aim at: " << target.line;
            gun.x = int16_t(target.x);
            gun.y = int16_t(target.y);
            for (int i = 0; i < kZoomFrames; ++i) {
                PlayerSync::WriteInput(&gun, 0);
                play.Frame(i + 1 == kZoomFrames);
            }
            PlayerSync::WriteInput(&gun, 0);
            const std::vector<uint8_t> aim = Look();
            Keep(aim, tag + "zoom");
            const Point mark = SightMark(aim);
            EXPECT_TRUE(mark.inFront) << "the sight's mark shows";
            if (mark.inFront) {
                EXPECT_NEAR(mark.x, gun.x, 4.0) << "the sight at the gun";
                EXPECT_NEAR(mark.y, gun.y, 4.0) << "the sight at the gun";
                EXPECT_EQ(ShotStrikes(player, int(mark.x + 0.5), int(mark.y + 0.5)), car->GetHitColl())
                    << "a shot through the sight at " << mark.x << " " << mark.y << " strikes the car";
            }
            StepToTheCovers(play, aside, tag);
            play.End();
            continue;
        }

        // Then on the rival's chest, held still: the zoom fixes on the rival
        // and narrows onto it, the sight staying on the rival's body.
        const Point chest = WindowPoint(PartPoint(rival, 0));
        EXPECT_TRUE(Inside(chest)) << "the rival's chest in the window, to aim the zoom at";
        if (!Inside(chest)) {
            play.End();
            continue;
        }
        gun.x = int16_t(chest.x);
        gun.y = int16_t(chest.y);
        int zoomFrames = -1;
        for (int i = 0; i < kZoomWait && zoomFrames < kZoomFrames; ++i) {
            PlayerSync::WriteInput(&gun, 0);
            play.Frame(i + 1 == kZoomWait || zoomFrames + 1 == kZoomFrames);
            const TCamera* camera = GetCameraTask(0);
            const int32_t on = TZoomCtrl::GetTargetChara(0);
            if (zoomFrames >= 0 || (camera != nullptr && camera->GetMainKind() == 2 && (on == 1 || on == 2)))
                ++zoomFrames;
        }
        EXPECT_GE(zoomFrames, 0) << "the zoom view fixes on the rival under the gun";
        // The rival the zoom took by its rules (the character whose chest
        // lies nearest the gun on the window: with two rivals standing
        // together, maybe the other one).
        const int32_t zoomed = TZoomCtrl::GetTargetChara(0);
        EXPECT_TRUE(zoomed == 1 || zoomed == 2) << "the zoom fixes on a rival, not on " << zoomed;
        CZp* zoomRival = zoomed == 1 || zoomed == 2 ? SceneRunner::Fighter(zoomed) : nullptr;
        if (zoomRival == nullptr) zoomRival = rival;
        PlayerSync::WriteInput(&gun, 0);
        const std::vector<uint8_t> zoom = Look();
        Keep(zoom, tag + "zoom");
        EXPECT_GT(LitShare(zoom), kLitShare) << "the stage is lit behind the rival";
        ExpectTracedTargetOnARival(zoom);
        const Point mark = SightMark(zoom);
        EXPECT_TRUE(mark.inFront) << "the sight's mark shows";
        if (mark.inFront) {
            EXPECT_NEAR(mark.x, gun.x, 4.0) << "the sight at the gun";
            EXPECT_NEAR(mark.y, gun.y, 4.0) << "the sight at the gun";
            // The sight on the rival: the mark within a few pixels of the
            // rival's figure as the camera draws it (feet to head).
            QvVector4 feet;
            zoomRival->GetWorldPosition(&feet);
            const Point a = WindowPoint(feet), b = WindowPoint(PartPoint(zoomRival, 2));
            const double reach = m_height / 30.0;
            EXPECT_LE(SegmentDistance(mark, a, b), reach)
                << "the sight at " << mark.x << " " << mark.y << " on rival " << zoomed << " from " << a.x << " " << a.y
                << " to " << b.x << " " << b.y;
        }
        if (c.battle >= 0) RestTheGunInEachThird(play, tag);
        StepToTheCovers(play, aside, tag);
        if (c.battle >= 0) WatchTheEndView(play, tag, round);
        play.End();
    }
    DataBank_RequestRelease(kRequester, HUD_SPR_BANK);
}

void StoryPictures::WatchTheEndView(StagePlay& play, const std::string& tag, int round) {
    // Round 1 lost on life (player 1 wins: the paired views), round 2 lost
    // on time with less life (the fighters' time-up poses).
    const int32_t outcome = round == 1 ? 2 : 4;
    const std::string when = tag + (round == 1 ? "lost round's end view" : "time-up end view");
    LifeBullet::SetLife(0, round == 1 ? 0 : 1);
    GameDataSetStatus(GAME_STATUS_OUTCOME, outcome);
    for (int i = 0; i < kEndFrames; ++i) {
        play.EndFrame();
        CheckEye(when + " frame " + std::to_string(i));
        CheckBodies(when + " frame " + std::to_string(i));
    }
    const std::vector<uint8_t> end = Look();
    Keep(end, tag + "end");
    CheckEye(when);
    CheckNoBlackArea(end, when);
    GameDataSetStatus(GAME_STATUS_OUTCOME, 0);
}

void StoryPictures::RestTheGunInEachThird(StagePlay& play, const std::string& tag) {
    static constexpr const char* kThirds[3] = {"left", "middle", "right"};
    // From here the computer's fighter plays too, as the game main lets every
    // fighter go when play is released (standing still at his start, the
    // rival never went to the hiding places where the Hong Kong signs hung
    // through him).
    PlayedScene::ActivateFighters();
    for (int third = 0; third < 3; ++third) {
        const std::string when = tag + kThirds[third] + " third";
        InputFrame gun{};
        gun.onScreen = 1;
        gun.x = int16_t(m_width * (2 * third + 1) / 6);
        gun.y = int16_t(m_height / 2);
        for (int i = 0; i < kRestFrames; ++i) {
            PlayerSync::WriteInput(&gun, 0);
            play.VersusFrame(i + 1 == kRestFrames);
            CheckEye(when + " frame " + std::to_string(i));
            CheckLevel(when + " frame " + std::to_string(i));
            CheckCrowd(when + " frame " + std::to_string(i));
            CheckBodies(when + " frame " + std::to_string(i));
            CheckOnTheFloor(when + " frame " + std::to_string(i));
        }
        // A blow that knocks the own fighter back (his cover side then none)
        // turns the camera to the cover view until he recovers: 32 behind his
        // head on the line to the rival, so his figure stands before the
        // rival by that view's rule (the factory's rival struck him so). The
        // player cannot aim then; the rest's picture waits until he can and
        // the view stands over his shoulder again.
        const CZp* own = SceneRunner::Fighter(0);
        for (int i = 0, settle = 0; i < kRecoverFrames && own != nullptr; ++i) {
            settle = own->IsHitReacting() ? kSettleFrames : settle - 1;
            if (settle < 0) break;
            PlayerSync::WriteInput(&gun, 0);
            play.VersusFrame();
            CheckEye(when + " recovering frame " + std::to_string(i));
            CheckBodies(when + " recovering frame " + std::to_string(i));
            CheckOnTheFloor(when + " recovering frame " + std::to_string(i));
        }
        PlayerSync::WriteInput(&gun, 0);
        const std::vector<uint8_t> rest = Look();
        Keep(rest, tag + kThirds[third]);
        CheckEye(when);
        CheckRivalSeen(rest, when);
    }
}

void StoryPictures::StepToTheCovers(StagePlay& play, InputFrame gun, const std::string& tag) {
    static constexpr const char* kPedals[4] = {"pedal A", "pedal A", "pedal B", "pedal B"};
    // Character 1's missions and the versus stages in display mode 1 (where
    // the camera stands does not depend on the mode; the other stories' cases
    // do not step yet). Versus: the rival checked in view after each step
    // (the own fighter's next hiding places on the Hong Kong stage stood
    // between him and the rival).
    const StageCase& c = std::get<1>(GetParam());
    const bool story = c.scene >= SceneNoLookup(1, 2) && c.scene <= SceneNoLookup(1, 21);
    if ((!story && c.battle < 0) || m_mode != 1 || SceneRunner::Fighter(0) == nullptr) return;
    for (int tap = 0; tap < 4; ++tap) {
        const std::string when = tag + kPedals[tap] + " step " + std::to_string(tap);
        for (int i = 0; i < kStepFrames; ++i) {
            const bool a = tap < 2;
            gun.pedalAPressed = gun.pedalAHeld = uint8_t(i == 0 && a);
            gun.pedalBPressed = gun.pedalBHeld = uint8_t(i == 0 && !a);
            PlayerSync::WriteInput(&gun, 0);
            if (c.battle >= 0) {
                play.VersusFrame(i + 1 == kStepFrames);
            } else {
                play.Frame(i + 1 == kStepFrames);
            }
            CheckStepFrame(when + " frame " + std::to_string(i));
        }
        // A moving part (the subway's trains) passing between the fighters
        // hides the rival for a moment: the look waits until it has passed.
        // What stands still between them stays and is reported.
        for (int i = 0; c.battle >= 0 && i < kPassFrames && RivalBehindACollider(); ++i) {
            gun.pedalAPressed = gun.pedalAHeld = gun.pedalBPressed = gun.pedalBHeld = 0;
            PlayerSync::WriteInput(&gun, 0);
            play.VersusFrame();
            CheckStepFrame(when + " frame " + std::to_string(kStepFrames + i));
        }
        const std::vector<uint8_t> p = Look();
        Keep(p, tag + "cover" + std::to_string(tap));
        if (c.battle >= 0) CheckRivalInSight(p, when);
    }
}

TEST_P(StoryPictures, LitWithTheRivalInViewAndTheSightOnIt) { PlayStages(); }

// The rival in view over the player's shoulder and the camera's eye in the
// open, from the runs of the case above (played here when that test did not
// run in this process): at the start of play and a few seconds in, and on
// the versus stages with the gun resting in each third of the window.
TEST_P(StoryPictures, OverTheShoulder) {
    if (!ShoulderRecords()[CaseKey()].played) PlayStages();
    const ShoulderRecord& record = ShoulderRecords()[CaseKey()];
    EXPECT_TRUE(record.played);
    // One line per fault and kind of place, not one per frame.
    std::set<std::string> seen;
    for (const std::string& fault : record.faults) {
        std::string kind;
        for (const char ch : fault) {
            if ((ch < '0' || ch > '9') && ch != '.' && ch != '-') kind += ch;
        }
        if (!seen.insert(kind).second) continue;
        ADD_FAILURE() << fault;
    }
}

// After a won versus match the shared win event (bank 188) plays its scene
// and ends by itself within its duration, its camera over the stage where
// the win task places it: the stage fills the window (on the sample data
// its bank was a stand-in without effect data, and the window stood on
// the last view of play until START, under the floor on stage 2).
class PlayerNeverWaits : public StoryPictures {};

// The shared win event as the win task starts it on the stage in play, at
// the stage's placement (left in `placement`); null without player 0's
// character.
TEventScene* PlayWinEvent(SceneRunner& scene, float placement[16]) {
    const int32_t stage = GameDataGetStatus(GAME_STATUS_STAGE);
    TGameWin::EventPlacement(stage, placement);
    const CZp* a = SceneRunner::Fighter(0);
    const CZp* b = SceneRunner::Fighter(1);
    if (a == nullptr) return nullptr;
    const SEventSetup setup = {placement, 0, a->GetAreaNo(), a->GetCharaType(), b != nullptr ? b->GetAreaNo() : 0,
                               b != nullptr ? b->GetCharaType() : -1, stage};
    return TEventScene::PlayEvent00(scene.Root(), stage, 0, &setup, 1);
}

// The versus stage of `battle` started and played for kPlayFrames; false
// when it does not stand ready.
bool PlayVersusAWhile(SceneRunner& scene, StagePlay& play, int32_t battle) {
    if (!scene.StartVersus(kVersusCharacter, battle) || !play.Start()) return false;
    for (int i = 0; i < kPlayFrames; ++i) play.Frame();
    return true;
}

TEST_P(PlayerNeverWaits, TheVersusWinEventEndsByItselfShowingTheStage) {
    SceneRunner scene(kFrameStep);
    StagePlay play(scene);
    ASSERT_TRUE(PlayVersusAWhile(scene, play, std::get<1>(GetParam()).battle)) << "the set-up stands ready";
    float placement[16];
    TEventScene* event = PlayWinEvent(scene, placement);
    ASSERT_NE(event, nullptr);
    EXPECT_NE(event->GetEffectA(), nullptr) << "the win event has its scene";
    // The longest duration is 600 frames; each frame here runs two.
    constexpr int kMostFrames = 320;
    int frame = 0;
    std::vector<uint8_t> shown;
    for (; frame < kMostFrames && (event->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0; ++frame) {
        if (frame == 60) {
            shown = Look();
            continue;
        }
        AppFrame();
        HyFrameEnd();
    }
    EXPECT_LT(frame, kMostFrames) << "the win event ends by itself";
    ASSERT_FALSE(shown.empty()) << "the event played for a while";
    Keep(shown, "win_event");
    EXPECT_GT(LitShare(shown), kLitShare) << "the stage fills the window during the win event";
    TEventScene::Stop(event);
    AppFrame();
    HyFrameEnd();
    event->Kill();
    play.End();
}

// The versus match's win event stands the winner at its place: the shared
// win event poses player 0's character, the winner, by its cast's first
// object, which stands at the event's placement of the stage, the place
// its camera is set to look at. Started as the win task starts it (the
// cameras' hiding switch cleared by the first mark, the stage's light set
// loaded, slot 0's camera taking its next request), a second in and five
// seconds in the winner stands at the placement, the loser is not drawn and
// the game camera's eye is the event's; at each of readings two seconds
// apart the winner's arms are not spread in the bind pose and the picture
// has moved. (On the sample data the event held no cast: the winner stayed
// where he fought; then he stood in the bind pose and the picture stood
// still.) The pictures are kept as
// <case>_mode<N>_win_event_<frame>.
class PlayerFollows : public StoryPictures {};

TEST_P(PlayerFollows, TheVersusWinEventStandsTheWinnerAtItsPlace) {
    const int32_t battle = std::get<1>(GetParam()).battle;
    if (battle != 1 && battle != 2) GTEST_SKIP() << "not a win event case (versus 1 and 2)";
    SceneRunner scene(kFrameStep);
    StagePlay play(scene);
    ASSERT_TRUE(PlayVersusAWhile(scene, play, std::get<1>(GetParam()).battle)) << "the set-up stands ready";
    CZp* winner = SceneRunner::Fighter(0);
    CZp* loser = SceneRunner::Fighter(1);
    ASSERT_NE(winner, nullptr);
    // The battle's end: the winner's camera plays its win view (as the game
    // main directs it when his win pose starts) and the first mark keeps it.
    if (TCamera* camera = GetCameraTask(0)) {
        camera->RequestState(6, 0, 0);
        camera->SetFlags(0xFFFFFFFFu, 0x8u);
    }
    for (int32_t slot : {1, 0}) {
        if (TCamera* camera = GetCameraTask(slot)) camera->SetDisplayEnable(0);
    }
    for (int i = 0; i < kEndFrames; ++i) {
        AppFrame();
        HyFrameEnd();
    }
    if (g_CtrlGenerate != nullptr) TLight::LoadStageSet(g_CtrlGenerate->light, GameDataGetStatus(GAME_STATUS_STAGE), 0);
    float placement[16];
    TEventScene* event = PlayWinEvent(scene, placement);
    ASSERT_NE(event, nullptr);
    if (TCamera* camera = GetCameraTask(0)) camera->ApplyRequest();
    GimMgrSetEnable(0);
    // Frames of two frames' time: one, three and five seconds in.
    constexpr int kLooks[] = {30, 90, 150};
    int frame = 0;
    std::vector<uint8_t> before;
    for (int look : kLooks) {
        for (; frame < look; ++frame) {
            AppFrame();
            HyFrameEnd();
        }
        const std::string when = std::to_string(look * int(kFrameStep) / 60) + " s into the win event";
        ASSERT_EQ(event->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u) << when;
        const std::vector<uint8_t> p = Look();
        Keep(p, "win_event_" + std::to_string(look));
        ++frame;
        // The winner moves: his arms never spread in the bind pose, the
        // picture not the one of two seconds before.
        ASSERT_NE(event->GetObject(0), nullptr) << "the cast's first object " << when;
        EXPECT_FALSE(FigureArmOutLevel(event->GetObject(0))) << "the winner holds no arm out in the bind pose " << when;
        // As a player's eye tells it (the outside player's still rule): over
        // a two-hundredth of the pixels changed by more than 48 levels (the
        // winner seen small from 130 out, his arm pumping, changed less).
        if (!before.empty()) {
            EXPECT_GT(ChangedPixels(p, before, 48), int64_t(m_width) * m_height / 200)
                << "the picture moved in the two seconds before " << when;
        }
        before = p;
        // The winner's figure in the picture: his body colour over a
        // two-hundredth of the window, its middle in the window's middle half.
        const std::array<double, 3> shares = BodyShares(winner);
        int64_t n = 0;
        double sx = 0, sy = 0;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (!IsBody(&p[(size_t(y) * size_t(m_width) + size_t(x)) * 3], shares)) continue;
                ++n;
                sx += x;
                sy += y;
            }
        }
        EXPECT_GT(n, int64_t(m_width) * m_height / 200) << "the winner shows " << when;
        if (n > 0) {
            EXPECT_TRUE(std::abs(sx / double(n) - m_width / 2.0) < m_width / 4.0 &&
                        std::abs(sy / double(n) - m_height / 2.0) < m_height / 4.0)
                << "the winner stands in the middle " << when << ": at " << sx / double(n) << ", " << sy / double(n);
        }
        EXPECT_NE(event->GetObject(0), nullptr) << "the cast's first object " << when;
        QvVector4 at;
        winner->GetWorldPosition(&at);
        EXPECT_LT(std::hypot(at.x - placement[12], at.z - placement[14]), 1.0f)
            << "the winner stands at the event's place " << when << ": at " << at.x << ", " << at.y << ", " << at.z;
        if (loser != nullptr) {
            EXPECT_EQ(loser->GetDisp(), 0) << "the loser is not drawn " << when;
        }
        const LckView* view = RenderPassMgr_Get(RENDER_PASS_GAME) != nullptr
                                  ? RenderPassMgr_Get(RENDER_PASS_GAME)->GetView()
                                  : nullptr;
        LckCamera* source = view != nullptr ? view->GetCamera() : nullptr;
        HyCamera* camera = ViewMgr_GetPassCamera(RENDER_PASS_GAME);
        ASSERT_TRUE(source != nullptr && camera != nullptr);
        LckVec3 eventEye;
        source->GetEye(&eventEye);
        QvVector4 eye;
        camera->GetPosition(&eye);
        EXPECT_LT(std::hypot(eye.x - eventEye.x, eye.y - eventEye.y, eye.z - eventEye.z), 1.0f)
            << "the game camera stands at the event's eye " << when;
        LckVec3 eventTarget;
        source->GetTarget(&eventTarget);
        QvVector4 target;
        camera->GetTarget(&target);
        EXPECT_LT(std::hypot(target.x - eventTarget.x, target.y - eventTarget.y, target.z - eventTarget.z), 1.0f)
            << "the game camera looks at the event's target " << when << ": " << target.x << ", " << target.y << ", "
            << target.z << " for " << eventTarget.x << ", " << eventTarget.y << ", " << eventTarget.z << " (eye "
            << eye.x << ", " << eye.y << ", " << eye.z << ")";
    }
    TEventScene::Stop(event);
    AppFrame();
    HyFrameEnd();
    event->Kill();
    GimMgrSetEnable(1);
    play.End();
}

// A versus round won on time as the win task plays its end over the play
// view: the time-up mark, the win symbols and the wait for the loser's
// time-up pose, the camera behind the winner, who shows again and stands at
// ease. Read every second until the task has finished (within ten seconds),
// the picture is never the one of the second before: a two-hundredth of its
// pixels changed by more than 48 levels, the outside player's still rule.
// (The sample waits turned the chest alone by a sixty-fourth: outside, the
// winner standing before the stage's wall stood still for 3 to 5 s.) The
// pictures are kept as <case>_mode<N>_time_up_<frame>.
TEST_P(PlayerFollows, ARoundWonOnTimeMovesUntilItsEnd) {
    const int32_t battle = std::get<1>(GetParam()).battle;
    if (battle != 1 && battle != 2) GTEST_SKIP() << "not a round-end case (versus 1 and 2)";
    SceneRunner scene(kFrameStep);
    // The marks' art, which play loads with the HUD.
    ASSERT_EQ(DataBank_RequestLoad(kRequester, HUD_SPR_BANK), 1);
    StagePlay play(scene);
    ASSERT_TRUE(PlayVersusAWhile(scene, play, battle)) << "the set-up stands ready";
    for (int i = 0; i < 300 && !DataBank_IsReady(HUD_SPR_BANK); ++i) play.Frame(false);
    ASSERT_TRUE(DataBank_IsReady(HUD_SPR_BANK));
    PlayedScene::ActivateFighters();
    for (int i = 0; i < kRestFrames; ++i) play.VersusFrame(false);
    // The time is up with player 0 ahead on life; play stops as the game
    // main stops it.
    LifeBullet::SetLife(1, 1);
    GameDataSetStatus(GAME_STATUS_OUTCOME, 3);
    for (int32_t slot = 0; slot < 3; ++slot) {
        if (CZp* fighter = SceneRunner::Fighter(slot)) {
            fighter->SetActive(0);
            fighter->SetEventFlag(0);
        }
    }
    const int32_t record[JUDGE_WORDS] = {0, 0, 0, 0, 1, 0, GameDataGetStatus(GAME_STATUS_STAGE)};
    TGameWin* win = TGameWin::Create(scene.Root(), record);
    ASSERT_NE(win, nullptr);
    constexpr int kSecond = 30;             // frames of two frames' time
    constexpr int kMostFrames = 10 * kSecond;
    std::vector<uint8_t> before;
    int frame = 0;
    for (; frame < kMostFrames && (win->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0; ++frame) {
        if (frame % kSecond != kSecond - 1) {
            play.EndFrame();
            continue;
        }
        const std::string when = std::to_string((frame + 1) / kSecond) + " s after the time ran out";
        const std::vector<uint8_t> p = Look();
        Keep(p, "time_up_" + std::to_string(frame + 1));
        if (!before.empty()) {
            EXPECT_GT(ChangedPixels(p, before, 48), int64_t(m_width) * m_height / 200)
                << "the picture moved in the second before " << when;
        }
        before = p;
    }
    EXPECT_LT(frame, kMostFrames) << "the win task ends";
    EXPECT_GT(frame, 3 * kSecond) << "the mark and the symbols show for a while";
    win->Kill();
    play.Frame();
    GameDataSetStatus(GAME_STATUS_OUTCOME, 0);
    play.End();
    DataBank_RequestRelease(kRequester, HUD_SPR_BANK);
}

// The versus stage start of a match's first battle as the game main runs
// it: the cameras' intro flight over the stage (an opening shot, then the
// rival's and the own fighter's shots), the battle banner and the start
// mark, read every quarter second (a drawn frame before each reading, the
// frames between undrawn). No flat view (the outside player's rule) lasts
// over a second; a stretch of flat readings counts from the reading before
// it to the one after it, the most the picture may have stood. (On the boss
// hall the own fighter's shot, from behind him, stood beyond the statue at
// his back and showed its back face alone for the whole shot.) The first
// picture of the longest stretch is kept as <case>_mode<N>_intro_flat.
TEST_P(PlayerFollows, TheVersusStageIntrosShowTheirStage) {
    const StageCase& c = std::get<1>(GetParam());
    if (c.battle < 0) GTEST_SKIP() << "a story case";
    SceneRunner scene(kFrameStep);
    // The banner's and the start mark's art, which play loads with the HUD.
    ASSERT_EQ(DataBank_RequestLoad(kRequester, HUD_SPR_BANK), 1);
    ASSERT_TRUE(scene.StartVersus(kVersusCharacter, c.battle));
    ASSERT_TRUE(scene.RunToReady(1200)) << "the set-up stands ready";
    for (int i = 0; i < 300 && !DataBank_IsReady(HUD_SPR_BANK); ++i) scene.Frame();
    ASSERT_TRUE(DataBank_IsReady(HUD_SPR_BANK));
    scene.StartStage();
    // The shader variants built before play, as power-on builds them.
    for (int i = 0; i < 3000 && (i < 2 || qvShaderPendingCount() != 0); ++i) {
        AppFrame();
        HyFrameEnd();
    }
    TStageStart* start = TStageStart::Create(scene.Root(), {1, GameDataGetStatus(GAME_STATUS_STAGE), 0, 0, 0, 0});
    ASSERT_NE(start, nullptr);
    start->SetStatusWord(start->GetStatusWord() | STAGE_START_COVER_OPEN);
    constexpr float kReadEvery = 15.0f;
    constexpr float kMostFlat = 60.0f;
    constexpr float kMostFrames = 1800.0f;
    // Game time, the time of the last reading that was not flat, and the
    // first reading of the flat stretch since (-1: none).
    float time = 0.0f, nextRead = kReadEvery, clearAt = 0.0f, flatFrom = -1.0f, longest = 0.0f;
    std::string stretchWhat, longestWhat;
    std::vector<uint8_t> flatPicture;
    bool flight = false;
    auto endStretch = [&](float until) {
        if (flatFrom >= 0.0f && until - clearAt > longest) {
            longest = until - clearAt;
            longestWhat = stretchWhat;
            Keep(flatPicture, "intro_flat");
        }
        flatFrom = -1.0f;
    };
    while (time < kMostFrames && (start->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0) {
        const bool read = time + kFrameStep >= nextRead;
        {
            UndrawnFrame undrawn(!read && time + 2 * kFrameStep < nextRead);
            AppFrame();
        }
        time += kFrameStep;
        flight = flight || start->GetIntroCamera() != nullptr;
        if (read) {
            nextRead += kReadEvery;
            std::vector<uint8_t> p = Picture();
            const FlatView::Result colour = FlatView::Measure(p, m_width, m_height);
            if (!FlatView::IsFlat(colour)) {
                endStretch(time);
                clearAt = time;
            } else if (flatFrom < 0.0f) {
                flatFrom = time;
                flatPicture = std::move(p);
                QvVector4 eye{};
                if (HyCamera* camera = GetPlayerCamera(0)) camera->GetPosition(&eye);
                char text[200];
                std::snprintf(text, sizeof text,
                              "%.0f %% near (%d %d %d) from %.2f s, stage start state %d, eye (%.1f %.1f %.1f)",
                              colour.share * 100.0, colour.colour[0], colour.colour[1], colour.colour[2], time / 60.0,
                              start->GetState(), eye.x, eye.y, eye.z);
                stretchWhat = text;
            }
        }
        HyFrameEnd();
    }
    endStretch(time);
    EXPECT_TRUE(flight) << "the first battle's start flies the cameras over the stage";
    EXPECT_NE(start->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u) << "the stage start ends by itself";
    EXPECT_LE(longest, kMostFlat) << "a flat view for up to " << longest / 60.0f << " s: " << longestWhat;
    start->Kill();
    AppFrame();
    HyFrameEnd();
    scene.EndStage();
    DataBank_RequestRelease(kRequester, HUD_SPR_BANK);
}

// After each story's last boss falls (scenes 43, 87 and 109), through the
// mission's result wait (400 frames) before its result page: the boss's
// life out and the mission cleared as the story checks clear it, the
// battle's end cameras directed as the game main directs them, the picture
// read every two seconds shows the player's fighter with no arm held out in
// the bind pose and is never the picture of two seconds before (a fiftieth
// of its pixels changed). (With the one-second end view of the sample data
// the play camera's picture of the fighter before the hall's wall stood for
// the rest of the wait, an eightieth of it changing as he swayed.) The
// pictures are kept as <case>_mode<N>_last_boss_<frame>.
TEST_P(PlayerFollows, AfterTheLastBossFallsThePictureMovesUntilItsResult) {
    const StageCase& c = std::get<1>(GetParam());
    if (c.scene < 0) GTEST_SKIP() << "a versus case";
    SceneRunner scene(kFrameStep);
    StagePlay play(scene);
    ASSERT_TRUE(scene.StartStory(c.scene) && play.Start()) << "the set-up stands ready";
    for (int i = 0; i < kPlayFrames; ++i) play.Frame();
    const CZp* own = SceneRunner::Fighter(0);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(SceneRunner::Fighter(1), nullptr) << "the boss";
    LifeBullet::SetLife(1, 0);
    SceneCheckClear(2, 120.0f);
    for (int i = 0; i < 120 && SceneGetResult() != 0; ++i) play.Frame();
    ASSERT_EQ(SceneGetResult(), 0) << "the mission is cleared";
    GameDataSetStatus(GAME_STATUS_OUTCOME, 1);
    // Readings 0.5, 2.5, 4.5 and 6.5 s into the wait (frames of two frames' time).
    const int frames = int(float(SceneGetResultDelay(c.scene)) / kFrameStep);
    ASSERT_GT(frames, 180);
    std::vector<uint8_t> before;
    for (int i = 0; i < frames; ++i) {
        if (i % 60 != 15) {
            play.EndFrame();
            continue;
        }
        const std::string when = std::to_string(i * int(kFrameStep) / 60.0) + " s into the wait";
        const std::vector<uint8_t> p = Look();
        Keep(p, "last_boss_" + std::to_string(i));
        EXPECT_FALSE(FighterArmOutLevel(own)) << "the fighter holds no arm out in the bind pose " << when;
        if (!before.empty()) {
            EXPECT_GT(ChangedPixels(p, before, 8), int64_t(m_width) * m_height / 50)
                << "the picture moved in the two seconds before " << when;
        }
        before = p;
    }
    GameDataSetStatus(GAME_STATUS_OUTCOME, 0);
    play.End();
}

// The versus stages 1 and 2 (its camera stood under the floor after play).
std::vector<StageCase> WinEventCases() { return {{"Versus1", -1, 1}, {"Versus2", -1, 2}}; }
// Those and the stories' last boss missions.
std::vector<StageCase> FollowCases() {
    std::vector<StageCase> cases;
    for (int32_t b = 0; b < 8; ++b) cases.push_back({"Versus" + std::to_string(b), -1, b});
    for (int32_t scene : {43, 87, 109}) cases.push_back({"Scene" + std::to_string(scene), scene, -1});
    return cases;
}

std::string CaseName(const testing::TestParamInfo<std::tuple<FightMode, StageCase>>& info) {
    return std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Mode1, StoryPictures,
                         testing::Combine(testing::Values(FightMode{1, 640, 480}), testing::ValuesIn(Cases())),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Mode7, StoryPictures,
                         testing::Combine(testing::Values(FightMode{7, 1280, 768}), testing::ValuesIn(Cases())),
                         CaseName);
// The other stories in display mode 1 only: the stages and the missions'
// placements are the same in both modes, which row 1's cases check.
INSTANTIATE_TEST_SUITE_P(OtherStories, StoryPictures,
                         testing::Combine(testing::Values(FightMode{1, 640, 480}), testing::ValuesIn(OtherStories())),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Mode1, PlayerFollows,
                         testing::Combine(testing::Values(FightMode{1, 640, 480}), testing::ValuesIn(FollowCases())),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Mode7, PlayerFollows,
                         testing::Combine(testing::Values(FightMode{7, 1280, 768}), testing::ValuesIn(FollowCases())),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Mode1, PlayerNeverWaits,
                         testing::Combine(testing::Values(FightMode{1, 640, 480}), testing::ValuesIn(WinEventCases())),
                         CaseName);

}  // namespace
