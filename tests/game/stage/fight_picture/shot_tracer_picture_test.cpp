// What a player sees of a shot that strikes the rival: the tracer drawn from
// the gun toward the hit point in the streak's colour, and the hit's spark
// at the hit point, small but readable; the gun's muzzle flash runs for a
// few frames. Tracer and spark are read as the change from the frame before
// the shot, so nothing drawn fails. The pictures are left under the build
// tree (pictures/player_sees_shot_mode<N>_{before,after}.png).
#include <algorithm>
#include <cstdio>

#include "framework/app/screen_mode.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/effect_task/draw_task.h"
#include "tests/game/stage/fight_picture/fight_picture_fixture.h"
#include "tests/support/cached_common_scene.h"
#include "tests/support/png_picture.h"
#include "tools/formats/sample_effect_scenes.h"

namespace {

// The sample views put the player's own figure between its camera and the
// rival; this task, run after the cameras' update, leaves it undrawn so the
// pictures show the rival and what the shot draws on it.
class UndrawnFigure : public ApTask {
public:
    UndrawnFigure(MlTask* parent, CZp* chara) : ApTask(parent), m_chara(chara) {}
    void Main() override { m_chara->SetDisp(0); }

private:
    CZp* m_chara;
};

// Live muzzle-flash emitters (100 or 200) of the effect tasks under the
// fighter's gun.
int LiveFlashes(const CZp* chara) {
    const MlTask* gun = chara->GetAttachment(0);
    int live = 0;
    for (MlTask* t = gun != nullptr ? gun->GetFirstChild() : nullptr; t != nullptr; t = t->GetNext()) {
        auto* task = dynamic_cast<TDrawTask*>(t);
        if (task == nullptr) continue;
        for (uint32_t id : SAMPLE_FLASH_EMITTERS) live += task->GetModelHolder()->IsEmitterAlive(int32_t(id));
    }
    return live;
}

struct GunPoint {
    bool found = false;
    int16_t x = 0, y = 0;
};

// An input point whose gun pick strikes the rival: of a grid of points
// striking it, the one nearest their middle whose four neighbours strike it
// too (inside the body, whatever its pose), else the nearest.
GunPoint AimAtTheRivalsBody(CZp* player, const CZp* rival) {
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    constexpr int kStep = 3;
    const auto strikes = [&](int x, int y) {
        QvVector4 at;
        int32_t owner = -1;
        return x >= 0 && y >= 0 && x <= w && y <= h && player->PickGunAt(float(x), float(y), &at, &owner) != 0 &&
               CCharaMgr::FindChara(owner) == rival;
    };
    std::vector<std::pair<int, int>> hits;
    for (int y = kStep; y < h; y += kStep)
        for (int x = kStep; x < w; x += kStep)
            if (strikes(x, y)) hits.push_back({x, y});
    GunPoint aim;
    if (hits.empty()) return aim;
    double mx = 0, my = 0;
    for (const auto& [x, y] : hits) mx += x, my += y;
    mx /= double(hits.size()), my /= double(hits.size());
    double best = 0;
    bool inside = false;
    for (const auto& [x, y] : hits) {
        const bool in = strikes(x - kStep, y) && strikes(x + kStep, y) && strikes(x, y - kStep) && strikes(x, y + kStep);
        const double d = (x - mx) * (x - mx) + (y - my) * (y - my);
        if (aim.found && (inside && !in)) continue;
        if (aim.found && in == inside && d >= best) continue;
        aim = {true, int16_t(x), int16_t(y)};
        best = d;
        inside = in;
    }
    return aim;
}

// The window pixel of a world point through player 0's camera; false
// behind the camera.
bool OnWindow(const QvVector4& point, double* x, double* y) {
    int32_t px = 0, py = 0;
    if (ProjectToScreen(&px, &py, GetPlayerCamera(0), &point) == 0) return false;
    *x = px;
    *y = py;
    return true;
}

// Two pictures of one window, rows from the top, RGB.
struct PicturePair {
    const std::vector<uint8_t>& before;
    const std::vector<uint8_t>& after;
    int width, height;

    // A pixel of the colour's mix, lit, that the picture before did not
    // have there.
    bool NewInColour(int x, int y, const uint8_t colour[3]) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        const auto is = [&](const std::vector<uint8_t>& p) {
            const int sum = p[i] + p[i + 1] + p[i + 2];
            const double r = double(p[i]) / sum, g = double(p[i + 1]) / sum, b = double(p[i + 2]) / sum;
            const double cs = double(colour[0]) + colour[1] + colour[2];
            return sum > 200 && std::abs(r - colour[0] / cs) < 0.08 && std::abs(g - colour[1] / cs) < 0.08 &&
                   std::abs(b - colour[2] / cs) < 0.08;
        };
        return is(after) && !is(before);
    }
};

// The picture left for a reader as pictures/player_sees_shot_mode<mode>_
// <name>.png under the build tree.
void KeepPicture(const std::vector<uint8_t>& p, int32_t mode, int width, int height, const char* name) {
    const std::string file = BuildPicturePath("player_sees_shot_mode" + std::to_string(mode) + "_" + name);
    if (file.empty()) return;
    EXPECT_TRUE(WritePngPicture(file, p, width, height)) << file;
    std::printf("picture: %s\n", file.c_str());
}

TEST_P(PlayerSees, AShotThatStrikesTheRivalDrawsItsTracerAndASparkAtTheHit) {
    // The cached scene outlives the runner: the fighters' effects, made of
    // its data, end when the runner goes.
    const CachedCommonScene common;
    SceneRunner scene;
    ASSERT_TRUE(scene.StartVersus(0, 0));
    ASSERT_NO_FATAL_FAILURE(StartAndSettle(scene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    CZp* rival = SceneRunner::Fighter(1);
    ASSERT_NE(rival, nullptr);
    new UndrawnFigure(scene.Root(), player);
    // The frame's picture, then the frame shown and kept.
    const auto look = [&](const char* name) {
        AppFrame();
        std::vector<uint8_t> p = Picture();
        HyFrameEnd();
        KeepPicture(p, m_mode, m_width, m_height, name);
        return p;
    };
    // The first pull steps the player out (at the window's top edge: no
    // shot, nothing struck); once out, the aim is put on the rival's body.
    PlayerSync::SetSampling(0, 0);
    player->SetActive(1);
    int32_t w = 0, h = 0;
    ScreenModeGetSize(&w, &h);
    InputFrame gun{};
    gun.onScreen = 1;
    gun.x = int16_t(w / 2);
    gun.y = 0;
    gun.triggerPressed = gun.triggerHeld = 1;
    PlayerSync::WriteInput(&gun, 0);
    scene.Frame();
    gun.triggerPressed = gun.triggerHeld = 0;
    ASSERT_EQ(player->GetShotCount(), 0) << "the first pull struck something";
    PlayerSync::WriteInput(&gun, 0);
    scene.Frames(60);
    const GunPoint aim = AimAtTheRivalsBody(player, rival);
    ASSERT_TRUE(aim.found) << "the rival stands in the player's view";
    gun.x = aim.x, gun.y = aim.y;
    PlayerSync::WriteInput(&gun, 0);
    const std::vector<uint8_t> before = look("before");
    // The shot.
    gun.triggerPressed = gun.triggerHeld = 1;
    PlayerSync::WriteInput(&gun, 0);
    scene.Frame();
    gun.triggerPressed = gun.triggerHeld = 0;
    PlayerSync::WriteInput(&gun, 0);
    ASSERT_EQ(player->GetShotHits(), 1) << "the shot struck the rival";
    EXPECT_EQ(LiveFlashes(player), 1) << "the gun's muzzle flash";
    ASSERT_NE(player->GetHitPoint(), nullptr);
    const QvVector4 hit = *player->GetHitPoint();
    const QvVector4 muzzle = *player->GetMuzzlePoint();
    scene.Frame();
    const std::vector<uint8_t> after = look("after");
    scene.Frames(int(SAMPLE_FLASH_LIFE));
    EXPECT_EQ(LiveFlashes(player), 0) << "the muzzle flash ends by itself";

    // The hit point and the tracer's near end (a tenth of the way from the
    // gun: the streak spans the rest) on the window.
    double hx = 0, hy = 0, nx = 0, ny = 0;
    ASSERT_TRUE(OnWindow(hit, &hx, &hy));
    ASSERT_TRUE(hx >= 0 && hy >= 0 && hx < m_width && hy < m_height) << hx << " " << hy;
    const QvVector4 nearEnd{muzzle.x + 0.1f * (hit.x - muzzle.x), muzzle.y + 0.1f * (hit.y - muzzle.y),
                            muzzle.z + 0.1f * (hit.z - muzzle.z), 1.0f};
    ASSERT_TRUE(OnWindow(nearEnd, &nx, &ny));
    const double length = std::hypot(nx - hx, ny - hy);
    std::printf("mode %d: the hit at (%.0f, %.0f), the tracer's near end at (%.0f, %.0f)\n", m_mode, hx, hy, nx, ny);
    const PicturePair shown{before, after, m_width, m_height};
    const int unit = std::max(m_height / 120, 3);

    // The spark: new pixels of its colour around the hit point, a patch at
    // least a unit across (4 pixels in mode 1) and at most a tenth of the
    // window's height.
    const int reach = m_height / 10;
    int sparkPixels = 0, left = m_width, right = -1, top = m_height, bottom = -1;
    for (int y = int(hy) - reach; y <= int(hy) + reach; ++y)
        for (int x = int(hx) - reach; x <= int(hx) + reach; ++x) {
            if (!shown.NewInColour(x, y, SAMPLE_PLAYER_COMMON_SPARK_COLOUR)) continue;
            ++sparkPixels;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_GE(sparkPixels, unit * unit) << "a spark at the hit point";
    EXPECT_GE(right - left + 1, unit) << "the spark's width";
    EXPECT_GE(bottom - top + 1, unit) << "the spark's height";
    EXPECT_LT(right - left + 1, reach) << "the spark's width";
    EXPECT_LT(bottom - top + 1, reach) << "the spark's height";
    EXPECT_LE(std::hypot((left + right) / 2.0 - hx, (top + bottom) / 2.0 - hy), double(unit) * 2) << "at the hit";

    // The tracer: new pixels of the streak's colour from the hit point
    // toward its near end, reaching at least half of the way; thin (under
    // 2% of the window) and all but a few inside the box of the two ends
    // widened by a third of the line on each side: no bar across the window.
    ASSERT_GT(length, 2.0 * unit) << "the tracer's line is long enough to see";
    const double margin = 2.0 * unit + length / 3;
    int streak = 0, outside = 0;
    double closest = 1e9, farthest = 0;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            if (!shown.NewInColour(x, y, SAMPLE_PLAYER_COMMON_SCENE_COLOUR)) continue;
            ++streak;
            const double dx = x - hx, dy = y - hy;
            closest = std::min(closest, std::hypot(dx, dy));
            farthest = std::max(farthest, (dx * (nx - hx) + dy * (ny - hy)) / length);
            const bool in = x >= std::min(hx, nx) - margin && x <= std::max(hx, nx) + margin &&
                            y >= std::min(hy, ny) - margin && y <= std::max(hy, ny) + margin;
            outside += in ? 0 : 1;
        }
    EXPECT_GT(streak, 0) << "a tracer";
    EXPECT_LE(closest, 2.0 * unit) << "the tracer starts at the hit";
    EXPECT_GE(farthest, 0.5 * length) << "the tracer runs toward the gun";
    EXPECT_LE(outside, streak / 20) << "tracer pixels away from its line";
    EXPECT_LE(streak, m_width * m_height / 50) << "a thin tracer, no bar";
}

}  // namespace
