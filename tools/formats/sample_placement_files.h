// The sample data set's placement files ("MxTestData/*.mxe"): every name the
// scene, mission and stage tables give, each placing a static model and a
// few gimmicks with their placement records (hiding places with their hide
// records).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The tutorial opponent's first cover ("tutorial2.mxe"): the lesson bank's
// rock wall, this far in front of his row, with this life (a shot knocks
// out one block, one point) and blast damage.
inline constexpr float SAMPLE_TUTORIAL_WALL_GAP = 4.0f;
inline constexpr int32_t SAMPLE_TUTORIAL_WALL_LIFE = 10;
inline constexpr int32_t SAMPLE_TUTORIAL_WALL_BLAST_DAMAGE = 30;
inline constexpr int32_t SAMPLE_TUTORIAL_WALL_VARIANT = 3;
// Both tutorial rows stand this far along +x from a sample row (covers at
// x = -50, 50 and 150): the lessons' fixed views (the pedal lesson's view
// from high behind the player, looking at x = 13; the counter-shot's view
// from x = -6) frame the player's first two covers and the opponent's second.
inline constexpr float SAMPLE_TUTORIAL_ROW_SHIFT = 100.0f;
// The player's (area 1, in the same file): behind his second cover's hide
// point (x 50, z 220), within the 30 units that make that cover weak cover.
inline constexpr float SAMPLE_TUTORIAL_PLAYER_WALL_X = 50.0f;
inline constexpr float SAMPLE_TUTORIAL_PLAYER_HIDE_Z = 220.0f;
inline constexpr float SAMPLE_TUTORIAL_PLAYER_WALL_BEHIND = 15.0f;

// The files that also place a desert car (the fourth gimmick, x = 150,
// z = 200): the desert's versus stage and the missions of scenes 32, 56 and
// 123.
inline constexpr const char* SAMPLE_CAR_FILES[4] = {"stage_desert_01.mxe", "mid_5_01_zp02.mxe",
                                                    "mid_5_02_zp03_ex.mxe", "mid_5_02_zp06_ex.mxe"};
// The car missions' car is the rival's: it stands in area 2 (a hiding place
// after the rivals' own), between the rows, at the point the scene's camera
// looks at, so player 0 sees it from his row and his shots may blow it up
// (its blast clears the drive missions). The drive missions' (scenes 56 and
// 123) stands where its drive ends, at their result point (-10, 0, 80); the
// charge mission's (scene 32), which its rival rides (frame 1), at the
// charging car's point (-10, 0, 100), turned (degrees about y) so that its
// runs along its z axis charge at the player's base 1 (60, 200, see
// SAMPLE_LOOK_POINT_HIDES) and back: the rider stays on the player's line
// of sight. Parked in area 1 at (150, 200), beside that base, the car ran
// out of the player's view, and its rider, in the world frame, sat at the
// origin: a zoom held on him narrowed on the empty sand.
struct SampleRivalCar {
    const char* file;
    float pos[3];
    float yaw;
};
inline constexpr SampleRivalCar SAMPLE_RIVAL_CARS[] = {
    {"mid_5_01_zp02.mxe", {-10.0f, 0.0f, 100.0f}, 35.0f},
    {"mid_5_02_zp03_ex.mxe", {-10.0f, 0.0f, 80.0f}, 0.0f},
    {"mid_5_02_zp06_ex.mxe", {-10.0f, 0.0f, 80.0f}, 0.0f},
};
inline constexpr int32_t SAMPLE_CAR_LIFE = 100;
inline constexpr int32_t SAMPLE_CAR_BLAST_DAMAGE = 30;
// The desert's versus stage also parks a car in area 2 (the opponent's,
// where player 0's shots may finish a gimmick off), behind the row.
inline constexpr float SAMPLE_FAR_CAR_POS[3] = {-100.0f, 0.0f, 350.0f};
// On the desert's versus stage a car is no link of its area's chain (its
// hide record's sequence 0): a car makes its base point its own position,
// inside its body (its parts stand round that position), where no route
// reaches. A hide position SAMPLE_CAR_COVER_GAP from the car along z, on the
// side `side` away from the other area and facing it, takes the car's
// sequence: the car stands between its fighter and the other side, and its
// hide point, within 30 of the car, answers as weak cover while the car is
// about to blow up. Area 1's car (sequence 5) and the far car (area 2's
// first hiding place) each have one.
// A stage file's area and the side along z (+1 or -1) away from the other
// area.
struct SampleCoverSide {
    const char* file;
    int32_t area;
    float side;
};
inline constexpr float SAMPLE_CAR_COVER_GAP = 29.0f;
inline constexpr SampleCoverSide SAMPLE_CAR_COVERS[] = {
    {"stage_desert_01.mxe", 1, -1.0f},
    {"stage_desert_01.mxe", 2, 1.0f},
};

// The stage files' pumps and drums keep their fighters behind them: their
// base point and hide point stand SAMPLE_COVER_STAND_GAP from the cover's
// position along z, toward `side` (away from the other area's fighters),
// clear of the cover's collider and on the floor. (The walls and cars make
// their own base point their position: their models stand off it.)
inline constexpr float SAMPLE_COVER_STAND_GAP = 25.0f;
inline constexpr SampleCoverSide SAMPLE_COVER_SIDES[] = {
    {"stage_hongkong_01.mxe", 1, -1.0f},
    {"stage_desert_01.mxe", 1, -1.0f},
    {"stage_subway_01.mxe", 1, 1.0f},
};

// The ship's shooting mission (scenes 6 and 94) adds two case throwers
// (the first on schedule 0) on the deck; the versus ship stage adds a bomb
// dispenser at the deck's middle.
inline constexpr const char* SAMPLE_CASE_FILE = "mid_3_03_zp01_ex.mxe";
inline constexpr float SAMPLE_CASE_THROWER_X[2] = {-40.0f, 40.0f};
inline constexpr float SAMPLE_CASE_THROWER_Y = 30.0f;
inline constexpr float SAMPLE_CASE_THROWER_Z = 60.0f;
inline constexpr int32_t SAMPLE_CASE_HP = 1;
inline constexpr const char* SAMPLE_SHIP_BOMB_FILE = "stage_ship_01.mxe";
inline constexpr float SAMPLE_SHIP_BOMB_POS[3] = {0.0f, 40.0f, 0.0f};
inline constexpr int32_t SAMPLE_SHIP_BOMB_HP = 30;
// The machines: "crane.mxe" (the warehouse's crane scene 14) places the
// crane; "stage_subway_01.mxe" the boards of areas 1 and 2; the subway
// missions their trains on the track (z = 0): "mid_6_02_zp04.mxe" (scene 78)
// the timed trains of type 5 in area 1 and type 2 in area 2,
// "mid_6_03_zp04_ex.mxe" (scene 79) an accelerating train of type 0 at
// x = SAMPLE_DEPARTING_TRAIN_X in area 1, "mid_6_01_zp01.mxe" (scene 13)
// parked trains of types 0 (x = -100, area 1) and 1 (x = 150, area 2) with
// the boards of both areas.
inline constexpr int32_t SAMPLE_TRAIN_LIFE = 50;
// Scene 79's train departs along +x from beyond the rows' lines of sight:
// every line from a hiding place of area 1 to one of area 2 crosses the
// track left of x = 90, and the train's tail starts 125 right of that. From
// x = -300 it ran through them all: in front of the line from the player's
// start to the rival's for 1.8 s, its dark side filling a zoomed view.
inline constexpr float SAMPLE_DEPARTING_TRAIN_X = 300.0f;
inline constexpr int32_t SAMPLE_SUBWAY_BOARD_LIFE = 3;
// The missions whose third gimmick is the Hong Kong time bomb (scenes 10
// and 98) and the hostage group (x = 50, z = 200; scene 120). The bomb
// stands at SAMPLE_HK_BOMB_POS (x, z), before the player's first base at
// (-150, 200), its front (+z, where its parts stand) toward him: his
// camera looks at it (at z = 300, behind him, it showed him its back away
// from the view).
inline constexpr const char* SAMPLE_BOMB_MISSION_FILE = "mid_2_02_zp01_ex.mxe";
inline constexpr float SAMPLE_HK_BOMB_POS[2] = {-100.0f, 40.0f};
inline constexpr const char* SAMPLE_HOSTAGE_MISSION_FILE = "mid_1_01_zp06.mxe";
// The enemy crowd's mission (scene 126; its crowd in "enemys.mxe") gives
// player 0 a row of covers along z at SAMPLE_CROWD_COVER_X, facing the
// crowd's spawn points on the -x side, numbered after the file's own hiding
// places of area 1 (the first is the player's start base 4): from one cover
// his camera looks at the members within 50 of it along z, so pedals take
// him along the row to the others.
inline constexpr const char* SAMPLE_CROWD_MISSION_FILE = "mid_7_03_ex.mxe";
inline constexpr float SAMPLE_CROWD_COVER_X = 40.0f;
inline constexpr float SAMPLE_CROWD_COVER_Z[5] = {110.0f, 55.0f, 0.0f, -55.0f, -110.0f};
// Every mission file (not the stages', the tutorial's or the enemy
// crowd's) whose machines and props hide no fighter of area 2 ends with the
// story rivals' hiding places: area 2, sequences 1 to 3 at z = -100, facing
// area 1's row at z = 200.
inline constexpr int32_t SAMPLE_RIVAL_HIDES = 3;
inline constexpr float SAMPLE_RIVAL_HIDE_X[SAMPLE_RIVAL_HIDES] = {-100.0f, 0.0f, 100.0f};
inline constexpr float SAMPLE_RIVAL_HIDE_Z = -100.0f;
// The factory's duel on the long line ("mid_8_01_zp02.mxe", scenes 38, 83
// and 105) has its rivals' row nearer, at z = 0: the background's gates (one
// every 500 along the line, across its middle) stay down but while a hiding
// place or a fighter is within 100 of them along z, and 300 apart the rows
// left a stretch between them (0 to 80 before the rivals' row, area 1's hide
// points standing at z = 180) where a gate stayed down and hid each side
// from the other: the zoom onto the rival showed the gate's face alone.
inline constexpr const char* SAMPLE_NEAR_RIVAL_ROW_FILE = "mid_8_01_zp02.mxe";
inline constexpr float SAMPLE_NEAR_RIVAL_ROW_Z = 0.0f;
// The z of the file's rivals' row.
float SampleRivalHideZ(const std::string& file);
// The subway's stage file ends with the same row: its story mission's
// rival starts there.
inline constexpr const char* SAMPLE_RIVAL_HIDE_STAGE_FILE = "stage_subway_01.mxe";
// The mission files of a second rival (area 3) end with a row of its own:
// area 3, sequences 1 to 3 at z = -100 beside area 2's row.
inline constexpr const char* SAMPLE_SECOND_RIVAL_FILES[] = {"mid_1_01_zp01.mxe", "mid_8_01_zp01.mxe"};
inline constexpr float SAMPLE_SECOND_RIVAL_HIDE_X[SAMPLE_RIVAL_HIDES] = {-250.0f, 200.0f, 300.0f};
// Missions whose camera looks at the scene's target point, not at the
// rival, move a start base so that the rival stands in the player's view and
// clear of his own fighter (the follow view's eye stands 6 to the right of
// his head, which shows at the view's left): scene 32 (the charging car's
// point (-10, 100), where the rival rides the car) the player's base 1,
// which the car's runs point at; scene 39 (the rival) the rival's base 2,
// on the line from the player's base 1 at (-150, 200) through the origin;
// so do scenes 10 and 98 (the Hong Kong bomb), 52 and 96, and 73, whose
// camera looks at the rival or his cover (their player controllers store
// that point; at the row's middle the rival stood beside the own fighter's
// head). Scene 13, the subway's parked trains,
// moves one so that nothing stands between the starts: the rival's base 2,
// whose line from the player's base 1 ran through area 1's train (x -185 to
// -15 on the track, z = 0), stands where that line passes the gap between
// the two trains. The ship's shooting mission (scenes 6 and 94) lists its
// deck: area 1 rolls 10 degrees about z and 1 about x, so the deck lies at
// about 0.17 x - 0.02 z; the player's bases 1 and 2 stand where it is
// level with the hiding places' rest (at x = -150 it lay 29.5 below, and
// the fighter stood at the one height and the other in turn, frame by
// frame), behind the case throwers, so that the view from either base
// takes in the cases. The boss missions (scenes 41 to 43 and their like in
// every row) move the player's bases 1 and 2 of both their files about 370
// from the boss's hover points (around (0, 30, 110)), the statue not between:
// their camera aims 18 above the boss's chest, 40 lower in the first one (the
// missions' target offsets), and the boss stands in the middle of the view
// only from afar (at 170 the view passed over him in the last two).
struct SampleLookPointHide {
    const char* file;
    int32_t area, sequence;
    float x, z;
};
inline constexpr SampleLookPointHide SAMPLE_LOOK_POINT_HIDES[] = {
    {"mid_5_01_zp02.mxe", 1, 1, 60.0f, 200.0f},
    {"mid_8_02_zp02_ex.mxe", 2, 2, 70.0f, -100.0f},
    {"mid_2_02_zp01_ex.mxe", 2, 2, 70.0f, -100.0f},
    {"mid_1_02_zp03.mxe", 2, 2, 70.0f, -100.0f},
    {"mid_1_02_zp04_ex.mxe", 2, 2, 70.0f, -100.0f},
    {"mid_6_01_zp01.mxe", 2, 2, 90.0f, -100.0f},
    {SAMPLE_CASE_FILE, 1, 1, 23.0f, 200.0f},
    {SAMPLE_CASE_FILE, 1, 2, 35.0f, 300.0f},
    {"mid_9_02.mxe", 1, 1, -330.0f, 280.0f},
    {"mid_9_02.mxe", 1, 2, -270.0f, 360.0f},
    {"boss_hashira1.mxe", 1, 1, -330.0f, 280.0f},
    {"boss_hashira1.mxe", 1, 2, -270.0f, 360.0f},
    {"mid_9_03.mxe", 1, 1, -330.0f, 280.0f},
    {"mid_9_03.mxe", 1, 2, -270.0f, 360.0f},
    {"boss_hashira2.mxe", 1, 1, -330.0f, 280.0f},
    {"boss_hashira2.mxe", 1, 2, -270.0f, 360.0f},
    {"mid_9_04.mxe", 1, 1, -330.0f, 280.0f},
    {"mid_9_04.mxe", 1, 2, -270.0f, 360.0f},
    {"boss_hashira3.mxe", 1, 1, -330.0f, 280.0f},
    {"boss_hashira3.mxe", 1, 2, -270.0f, 360.0f},
};
// The rival hiding places the file ends with (0, SAMPLE_RIVAL_HIDES or
// twice that).
size_t SampleRivalHideCount(const std::string& file);
// The Hong Kong stage's signboards, after its wall, machines and drum: one
// of each variant 0..4 in area 1 (z = 200) and in area 2 (z = 300), 40
// units apart from x = 200, 10 units up (their signs' boxes hang higher,
// over the heads of the fighters standing under them: sample_sign_items.h),
// part hit points 10 and blast damage 20; then a background wall at
// (-150, 0, 300) without hit points.
inline constexpr float SAMPLE_HK_SIGN_X = 200.0f;
inline constexpr float SAMPLE_HK_SIGN_STEP = 40.0f;
inline constexpr float SAMPLE_HK_SIGN_Y = 10.0f;
inline constexpr float SAMPLE_HK_SIGN_Z[2] = {200.0f, 300.0f};
inline constexpr int32_t SAMPLE_HK_SIGN_HP = 10;
inline constexpr int32_t SAMPLE_HK_SIGN_BLAST_DAMAGE = 20;
// The Hong Kong stage's outdoor machines (units along x, 30 deep toward -z
// from their position) stand back from the row, clear of the wall's base
// point and of the chain's link along z = 200.
inline constexpr float SAMPLE_HK_MACHINE_Z = 185.0f;
// Hong Kong's timetable scenes 29, 54 and 74 share a placement file, which
// places the outdoor machines (each unit 10 hit points) after its row, in
// area 1 at (0, 0, -200).
inline constexpr const char* SAMPLE_MACHINE_TIMETABLE_FILE = "mid_2_02_zp02.mxe";
inline constexpr int32_t SAMPLE_MACHINE_HP = 10;
inline constexpr float SAMPLE_MACHINE_TIMETABLE_Z = -200.0f;

// The versus stages' start bases: each side starts on the base its stage's
// row of the side table names (a placing start request on that hide
// sequence of its area: side 1 area 1, side 2 area 2). The warehouse's
// cover holds both of its own (sample_warehouse_cover.h); these hide
// positions, in the open on the floor and turned toward the other side,
// give the other stages the bases their files lack: the desert, the
// factory and the ship the opponent's base 2, the subway player 0's base 3
// (its opponent starts on the rivals' row at z = -100). The desert's base 2
// of area 1 stands in the gap between its two pumps (a pump's base point is
// the pump itself: a fighter started there stood inside it, hidden from the
// other side); the row's hiding places take the sequences after it.
struct SampleVersusBase {
    const char* file;
    int32_t area, sequence;
    float x, z, yaw;
};
inline constexpr SampleVersusBase SAMPLE_VERSUS_BASES[] = {
    {"stage_desert_01.mxe", 1, 2, -100.0f, 200.0f, -90.0f},
    {"stage_desert_01.mxe", 2, 2, 60.0f, 420.0f, 90.0f},
    {"stage_factory_01.mxe", 2, 2, -100.0f, 250.0f, 90.0f},
    {"stage_ship_01.mxe", 2, 2, -60.0f, 250.0f, 90.0f},
    {"stage_subway_01.mxe", 1, 2, 100.0f, 300.0f, 90.0f},
    {"stage_subway_01.mxe", 1, 3, -60.0f, 300.0f, 90.0f},
};
// How many of them the file places (after its machines).
size_t SampleVersusBaseCount(const std::string& file);

std::vector<std::pair<std::string, std::vector<uint8_t>>> SamplePlacementFiles();
// How many machines (crane, trains, boards, outdoor machines; the warehouse
// prop scene's props, sample_warehouse_placement.h) the file places after its
// row of gimmicks.
size_t SampleMachineCount(const std::string& file);
