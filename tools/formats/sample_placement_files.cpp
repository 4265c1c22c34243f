// The sample placement files.
#include "tools/formats/sample_placement_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/formats/gimmick_records.h"
#include "tools/formats/placement_file_writer.h"
#include "tools/formats/sample_factory_bank.h"
#include "tools/formats/sample_ship_deck.h"
#include "tools/formats/sample_japan_placement.h"
#include "tools/formats/sample_trap_machines.h"
#include "tools/formats/sample_warehouse_cover.h"
#include "tools/formats/sample_warehouse_placement.h"

namespace {

// A static model on node 0, then the gimmicks in a row along x at z = 200,
// active, in area 1: each with its placement record, hiding places also
// with a hide record (sequence 1, 2, ... in file order, hide type 13; the
// car's hide type is its own), hide positions with their distance (turned a
// quarter about y, the hide point 20 units toward -z) and the car with its
// parameter record (life SAMPLE_CAR_LIFE, a body) and blast damage
// SAMPLE_CAR_BLAST_DAMAGE.
//
// The i-th gimmick of a sample file; `sequence` and `cases` count the hiding
// places and case throwers made so far.
GimEntityDesc SampleEntity(const std::vector<std::string>& gimmicks, size_t i, bool desert, int32_t* sequence,
                           int32_t* cases, bool props = false) {
    GimEntityDesc e;
    e.className = gimmicks[i];
    // The bomb stands before the player's first base, facing him; the
    // hostages kneel between the rows, in the middle of player 0's view
    // from his first cover toward the rivals.
    const bool hostages = gimmicks[i] == "CGimHostage", bomb = gimmicks[i] == "CGimHongkongBomb";
    const float x = hostages ? 0.0f : bomb ? SAMPLE_HK_BOMB_POS[0] : -150.0f + 100.0f * float(i);
    const float z = bomb ? SAMPLE_HK_BOMB_POS[1] : hostages ? -400.0f : 200.0f;
    e.placement.pos[0] = e.placement.anchor[0] = x;
    e.placement.pos[2] = e.placement.anchor[2] = z;
    // The hostages stand in area 3, where no fighter stands: a fighter
    // cannot finish off a gimmick of his own area.
    e.placement.area = gimmicks[i] == "CGimHostage" ? 3 : 1;
    // The cover gimmicks carry a hide record (hiding places) and their
    // parameter records: the pump's and the machines' hit points, the
    // wall's hit points and variant (the desert's six panes, Hong Kong's 37).
    const bool pump = gimmicks[i] == "CGimPump", wall = gimmicks[i] == "CGimWallWindow";
    const bool car = gimmicks[i] == "CGimCar";
    if (pump) e.parameter = GimWriteParameterWords({20});
    if (wall) e.parameter = GimWriteParameterWords({1, desert ? 2 : 0});
    if (gimmicks[i] == "CGimOutdoorMachine") e.parameter = GimWriteParameterWords({10});
    if (car) {
        e.placement.blastDamage = SAMPLE_CAR_BLAST_DAMAGE;
        e.parameter = GimWriteParameterWords({SAMPLE_CAR_LIFE, 0});
    }
    e.hasHide = gimmicks[i] == "CGimHidePosition" || pump || wall || car;
    if (e.hasHide) {
        e.hide.area = 1;
        e.hide.sequence = ++*sequence;
        e.hide.hideType = 13;
        const float base[4] = {x, 0.0f, z, 1.0f}, hide[4] = {x, 0.0f, z - 20.0f, 1.0f};
        std::copy(base, base + 4, e.hide.basePoint);
        std::copy(hide, hide + 4, e.hide.hidePoint);
    }
    // The ship's case throwers stand on the deck outside the areas (so
    // that player 0's fighter of area 1 may finish their cases), the
    // first on schedule 0, the others on schedule 1, and give their
    // cases 1 hit point; the bomb dispenser stands at the deck's middle,
    // outside the areas too, its bombs with 30.
    if (gimmicks[i] == "CGimCase") {
        e.placement.area = 0;
        e.placement.pos[0] = e.placement.anchor[0] = SAMPLE_CASE_THROWER_X[*cases % 2];
        e.placement.pos[1] = SAMPLE_CASE_THROWER_Y;
        e.placement.pos[2] = e.placement.anchor[2] = SAMPLE_CASE_THROWER_Z;
        e.placement.matrixMode = (*cases)++ == 0 ? 1 : 0;
        e.parameter = GimWriteParameterWords({SAMPLE_CASE_HP});
    }
    if (gimmicks[i] == "CGimShipBomb") {
        e.placement.area = 0;
        std::copy(SAMPLE_SHIP_BOMB_POS, SAMPLE_SHIP_BOMB_POS + 3, e.placement.pos);
        e.placement.anchor[0] = e.placement.anchor[2] = 0.0f;
        e.parameter = GimWriteParameterWords({SAMPLE_SHIP_BOMB_HP});
    }
    if (gimmicks[i] == "CGimHidePosition") {
        e.placement.rotation[1] = 90.0f;
        e.parameter = GimWriteHidePositionParam(20);
    }
    if (gimmicks[i] == "CGimEnemys") {
        // The squad's members stand at world points: placed at the origin,
        // its count switch on.
        e.placement = GimPlacementDesc{};
        e.placement.area = 1;
        e.parameter = GimWriteParameterWords({1});
    }
    // Drums and cardboard stacks where their banks are (the two stacks take
    // the two shapes).
    if (props) SampleWarehousePropRecords(e, int32_t(i % 2), sequence);
    return e;
}

// Drums and cardboard stacks take their records from the warehouse props;
// away from them they would stand without any, so the row leaves them out
// (its other gimmicks keep their places).
bool SampleEntityHasRecords(const GimEntityDesc& e) {
    return !((e.className == "CGimDrum" || e.className == "CGimCardBoard") && e.parameter.empty());
}

void AppendHongKongSigns(MxeWriterInput& input, int32_t areaOneSequence);

// The tutorial's files: "tutorial1.mxe" the player's row in area 1 at
// z = 200 (shifted by SAMPLE_TUTORIAL_ROW_SHIFT, as the other row), "tutorial2.mxe" (loaded beside it) the opponent's row in area 2
// at z = 0, facing each other. Each hide point, where the fighter crouches,
// lies 20 units behind its cover as the other side sees it: toward +z for
// the player, toward -z for the opponent (a hide position's X axis turned a
// quarter about y onto it). Area 2's hiding places come from the opponent's
// file alone. The opponent's first cover, where he starts, is the lesson
// bank's rock wall (variant 3): the background object that the lessons have
// the player shoot down, whose collapse knocks the opponent down. It stands
// SAMPLE_TUTORIAL_WALL_GAP in front of the row, its base and hide point on
// the row, so that the link to the second cover runs behind it. The file
// places one for the player too, behind his second cover: the startling
// lesson has him notice it there once the walls take damage.
std::vector<uint8_t> SampleTutorialPlacement(const std::vector<std::string>& gimmicks, int32_t area) {
    MxeWriterInput input;
    input.entities.push_back({"*StaticModel", {0}});
    input.nodes.push_back(std::vector<uint8_t>(12, 0));
    const float z = area == 1 ? 200.0f : 0.0f, behind = area == 1 ? 20.0f : -20.0f;
    int32_t sequence = 0, cases = 0;
    for (size_t i = 0; i < gimmicks.size(); ++i) {
        GimEntityDesc e = SampleEntity(gimmicks, i, false, &sequence, &cases);
        e.placement.pos[0] = e.placement.anchor[0] = e.placement.pos[0] + SAMPLE_TUTORIAL_ROW_SHIFT;
        e.placement.area = area;
        e.placement.pos[2] = e.placement.anchor[2] = z;
        if (e.hasHide) {
            e.hide.area = area;
            e.hide.basePoint[0] += SAMPLE_TUTORIAL_ROW_SHIFT;
            e.hide.hidePoint[0] += SAMPLE_TUTORIAL_ROW_SHIFT;
            e.hide.basePoint[2] = z;
            e.hide.hidePoint[2] = z + behind;
        }
        if (gimmicks[i] == "CGimHidePosition") e.placement.rotation[1] = area == 1 ? -90.0f : 90.0f;
        if (gimmicks[i] == "CGimRockWall") {
            // The first wall is the opponent's cover; a later one is the
            // player's (area 1), behind his second cover, near enough to its
            // hide point to make it weak cover once the lessons let the walls
            // take damage; no link of his chain (sequence 0).
            const bool opponents = i == 0;
            if (!opponents) {
                e.placement.area = 1;
                e.placement.pos[0] = e.placement.anchor[0] = SAMPLE_TUTORIAL_PLAYER_WALL_X;
            }
            const float at = opponents ? z : SAMPLE_TUTORIAL_PLAYER_HIDE_Z + SAMPLE_TUTORIAL_PLAYER_WALL_BEHIND;
            e.hasHide = true;
            e.hide.area = e.placement.area;
            e.hide.sequence = opponents ? ++sequence : 0;
            e.hide.hideType = 13;
            for (float* point : {e.hide.basePoint, e.hide.hidePoint}) {
                point[0] = e.placement.pos[0];
                point[2] = at;
                point[3] = 1.0f;
            }
            e.placement.pos[2] = e.placement.anchor[2] = opponents ? z + SAMPLE_TUTORIAL_WALL_GAP : at;
            e.placement.blastDamage = SAMPLE_TUTORIAL_WALL_BLAST_DAMAGE;
            e.parameter = GimWriteRockWallParam(SAMPLE_TUTORIAL_WALL_LIFE, SAMPLE_TUTORIAL_WALL_VARIANT);
        }
        if (SampleEntityHasRecords(e)) GimAppendEntity(input, e);
    }
    return MxeWrite(input);
}

// The sample file: a static model, the gimmicks in a row, then the machines
// as they are given, and on Hong Kong's stage the signboards and the wall.
const char* const kMissionFiles[] = {
    "boss_hashira1.mxe", "boss_hashira2.mxe", "boss_hashira3.mxe", "crane.mxe", "enemys.mxe",
    "mid_0_01.mxe", "mid_0_02.mxe", "mid_1_01_zp01.mxe", "mid_1_01_zp02.mxe", "mid_1_01_zp03.mxe",
    "mid_1_01_zp04.mxe", "mid_1_01_zp06.mxe", "mid_1_02_zp01.mxe", "mid_1_02_zp02_ex.mxe",
    "mid_1_02_zp03.mxe", "mid_1_02_zp04_ex.mxe", "mid_2_01_zp01.mxe", "mid_2_01_zp02.mxe",
    "mid_2_02_zp01_ex.mxe", "mid_2_02_zp02.mxe", "mid_2_03_zp02.mxe", "mid_3_01_zp04.mxe",
    "mid_3_02_zp01.mxe", "mid_3_02_zp04.mxe", "mid_3_03_zp01_ex.mxe", "mid_5_01_zp01.mxe",
    "mid_5_01_zp02.mxe", "mid_5_01_zp03.mxe", "mid_5_02_zp01.mxe", "mid_5_02_zp03_ex.mxe",
    "mid_5_02_zp06_ex.mxe", "mid_6_01_zp01.mxe", "mid_6_01_zp02.mxe", "mid_6_02_zp02.mxe",
    "mid_6_02_zp04.mxe", "mid_6_03_zp04_ex.mxe", "mid_7_01.mxe", "mid_7_02.mxe", "mid_7_03_ex.mxe",
    "mid_8_01_zp01.mxe", "mid_8_01_zp02.mxe", "mid_8_02_zp02_ex.mxe", "mid_9_01.mxe", "mid_9_02.mxe",
    "mid_9_03.mxe", "mid_9_04.mxe", "mid_practice.mxe", "tutorial1.mxe", "tutorial2.mxe",
};

// A hide position of the area at (x, 0, z) with its sequence number, turned
// `yaw` degrees about y; its hide point lies `distance` along its turned X
// axis.
GimEntityDesc HidePositionAt(int32_t area, int32_t sequence, float x, float z, float yaw, int32_t distance) {
    GimEntityDesc e;
    e.className = "CGimHidePosition";
    e.placement.pos[0] = e.placement.anchor[0] = x;
    e.placement.pos[2] = e.placement.anchor[2] = z;
    e.placement.area = area;
    e.placement.rotation[1] = yaw;
    e.parameter = GimWriteHidePositionParam(distance);
    e.hasHide = true;
    e.hide.area = area;
    e.hide.sequence = sequence;
    e.hide.hideType = 13;
    const float radians = yaw * 3.14159265f / 180.0f;
    const float base[4] = {x, 0.0f, z, 1.0f};
    const float hide[4] = {x + float(distance) * std::cos(radians), 0.0f, z - float(distance) * std::sin(radians), 1.0f};
    std::copy(base, base + 4, e.hide.basePoint);
    std::copy(hide, hide + 4, e.hide.hidePoint);
    return e;
}

// A car of SAMPLE_CAR_COVERS leaves its area's chain to the hide position
// behind it, which is added to `covers`.
void CoverBehindCar(const std::string& file, GimEntityDesc& car, std::vector<GimEntityDesc>& covers) {
    if (car.className != "CGimCar" || !car.hasHide || car.hide.sequence == 0) return;
    for (const SampleCoverSide& c : SAMPLE_CAR_COVERS) {
        if (file != c.file || car.hide.area != c.area) continue;
        covers.push_back(HidePositionAt(c.area, car.hide.sequence, car.placement.pos[0],
                                        car.placement.pos[2] + c.side * SAMPLE_CAR_COVER_GAP, 90.0f * c.side, 0));
        car.hide.sequence = 0;
        return;
    }
}

// A hiding place of SAMPLE_LOOK_POINT_HIDES moved to its point, its hide
// point along.
void MoveForLookPoint(const std::string& file, GimEntityDesc& e) {
    if (!e.hasHide) return;
    for (const SampleLookPointHide& v : SAMPLE_LOOK_POINT_HIDES) {
        if (file != v.file || e.hide.area != v.area || e.hide.sequence != v.sequence) continue;
        const float dx = v.x - e.placement.pos[0], dz = v.z - e.placement.pos[2];
        for (float* p : {e.placement.pos, e.placement.anchor, e.hide.basePoint, e.hide.hidePoint}) {
            p[0] += dx;
            p[2] += dz;
        }
    }
}

// The story rivals' hiding places: a row of the area across from area 1's,
// each turned toward it, sequences 1 on (the mission entries' start bases).
void AppendRivalHides(MxeWriterInput& input, const std::string& file, int32_t area,
                      const float (&xs)[SAMPLE_RIVAL_HIDES]) {
    for (int32_t i = 0; i < SAMPLE_RIVAL_HIDES; ++i) {
        GimEntityDesc e = HidePositionAt(area, i + 1, xs[i], SampleRivalHideZ(file), -90.0f, 0);
        MoveForLookPoint(file, e);
        GimAppendEntity(input, e);
    }
}

// The enemy crowd's mission: player 0's covers along the crowd's side of the
// warehouse (the crowd comes from -x), sequences after the file's own.
void AppendCrowdCovers(MxeWriterInput& input, int32_t sequence) {
    for (float z : SAMPLE_CROWD_COVER_Z)
        GimAppendEntity(input, HidePositionAt(1, ++sequence, SAMPLE_CROWD_COVER_X, z, 0.0f, 20));
}

// The versus stages' start bases (sample_placement_files.h): open hide
// positions at distance 0 of each side's area, sequences after the file's
// own, turned toward the other side (a quarter about y: 90 facing -z, -90
// facing +z).
std::vector<GimEntityDesc> SampleVersusBases(const std::string& file) {
    std::vector<GimEntityDesc> out;
    for (const SampleVersusBase& b : SAMPLE_VERSUS_BASES)
        if (file == b.file) out.push_back(HidePositionAt(b.area, b.sequence, b.x, b.z, b.yaw, 0));
    return out;
}

bool HasSecondRivalHides(const std::string& file) {
    return std::find(std::begin(SAMPLE_SECOND_RIVAL_FILES), std::end(SAMPLE_SECOND_RIVAL_FILES), file) !=
           std::end(SAMPLE_SECOND_RIVAL_FILES);
}

// The car missions' car: the rival's (SAMPLE_RIVAL_CARS, area 2).
void MakeRivalCar(const SampleRivalCar& car, GimEntityDesc& e) {
    const float* p = car.pos;
    std::copy(p, p + 3, e.placement.pos);
    std::copy(p, p + 3, e.placement.anchor);
    e.placement.rotation[1] = car.yaw;
    e.placement.area = 2;
    e.hide.area = 2;
    e.hide.sequence = SAMPLE_RIVAL_HIDES + 1;
    const float base[4] = {p[0], 0.0f, p[2], 1.0f}, hide[4] = {p[0], 0.0f, p[2] - 20.0f, 1.0f};
    std::copy(base, base + 4, e.hide.basePoint);
    std::copy(hide, hide + 4, e.hide.hidePoint);
}

// On the stage files the pumps' and drums' fighters stand behind them: base
// and hide point SAMPLE_COVER_STAND_GAP from the cover's position along z, on
// the side SAMPLE_COVER_SIDES gives its area (a base point on the position
// stood inside the cover's collider, where no route reaches it).
void StandBehindCover(const std::string& file, GimEntityDesc& e) {
    if (!e.hasHide || (e.className != "CGimPump" && e.className != "CGimDrum")) return;
    for (const SampleCoverSide& c : SAMPLE_COVER_SIDES) {
        if (file != c.file || e.hide.area != c.area) continue;
        const float stand[4] = {e.placement.pos[0], 0.0f, e.placement.pos[2] + c.side * SAMPLE_COVER_STAND_GAP, 1.0f};
        std::copy(stand, stand + 4, e.hide.basePoint);
        std::copy(stand, stand + 4, e.hide.hidePoint);
    }
}

std::vector<uint8_t> SamplePlacement(const std::vector<std::string>& gimmicks, bool desert = false,
                                     const std::vector<GimEntityDesc>& machines = {}, bool hongKong = false,
                                     bool props = false, bool rivalHides = false,
                                     bool secondRivalHides = false, bool crowdCovers = false,
                                     const std::string& file = std::string()) {
    MxeWriterInput input;
    input.entities.push_back({"*StaticModel", {0}});
    input.nodes.push_back(std::vector<uint8_t>(12, 0));
    int32_t sequence = 0, cases = 0;
    std::vector<GimEntityDesc> covers;
    // The row's hiding places of area 1 skip the sequences the machines
    // (the start bases among them) take there.
    const auto taken = [&machines](int32_t next) {
        return std::any_of(machines.begin(), machines.end(), [next](const GimEntityDesc& m) {
            return m.hasHide && m.hide.area == 1 && m.hide.sequence == next;
        });
    };
    for (size_t i = 0; i < gimmicks.size(); ++i) {
        while (taken(sequence + 1)) ++sequence;
        GimEntityDesc e = SampleEntity(gimmicks, i, desert, &sequence, &cases, props);
        if (e.className == "CGimCar")
            for (const SampleRivalCar& car : SAMPLE_RIVAL_CARS)
                if (file == car.file) MakeRivalCar(car, e);
        MoveForLookPoint(file, e);
        StandBehindCover(file, e);
        if (file == "stage_hongkong_01.mxe" && e.className == "CGimOutdoorMachine")
            e.placement.pos[2] = e.placement.anchor[2] = SAMPLE_HK_MACHINE_Z;
        CoverBehindCar(file, e, covers);
        if (SampleEntityHasRecords(e)) GimAppendEntity(input, e);
    }
    for (GimEntityDesc e : machines) {
        CoverBehindCar(file, e, covers);
        GimAppendEntity(input, e);
    }
    // The cars' covers after the machines, so that the gimmicks before them
    // keep their places in the file.
    for (const GimEntityDesc& e : covers) GimAppendEntity(input, e);
    if (hongKong) AppendHongKongSigns(input, sequence);
    if (rivalHides) AppendRivalHides(input, file, 2, SAMPLE_RIVAL_HIDE_X);
    if (secondRivalHides) AppendRivalHides(input, file, 3, SAMPLE_SECOND_RIVAL_HIDE_X);
    if (crowdCovers) AppendCrowdCovers(input, sequence);
    return MxeWrite(input);
}

// The ship's stages: a static model, the deck's gimmicks, then the others.
std::vector<uint8_t> SampleShipPlacement(const std::vector<std::string>& others,
                                         const std::vector<GimEntityDesc>& bases) {
    MxeWriterInput input;
    input.entities.push_back({"*StaticModel", {0}});
    input.nodes.push_back(std::vector<uint8_t>(12, 0));
    for (const GimEntityDesc& e : SampleShipDeckEntities()) GimAppendEntity(input, e);
    int32_t sequence = 0, cases = 0;
    for (size_t i = 0; i < others.size(); ++i)
        GimAppendEntity(input, SampleEntity(others, i, false, &sequence, &cases));
    for (const GimEntityDesc& e : bases) GimAppendEntity(input, e);
    return MxeWrite(input);
}

// A machine with its parameter record, placed at (x, 0, z) in the area.
GimEntityDesc Machine(const char* name, int32_t area, const std::vector<uint8_t>& parameter,
                      float x = 0.0f, float z = 0.0f) {
    GimEntityDesc e;
    e.className = name;
    e.placement.area = area;
    e.placement.pos[0] = e.placement.anchor[0] = x;
    e.placement.pos[2] = e.placement.anchor[2] = z;
    e.parameter = parameter;
    return e;
}

// The desert's far car (SAMPLE_FAR_CAR_POS), a hiding place of area 2.
GimEntityDesc SampleFarCar() {
    GimEntityDesc e;
    e.className = "CGimCar";
    std::copy(SAMPLE_FAR_CAR_POS, SAMPLE_FAR_CAR_POS + 3, e.placement.pos);
    std::copy(SAMPLE_FAR_CAR_POS, SAMPLE_FAR_CAR_POS + 3, e.placement.anchor);
    e.placement.area = 2;
    e.placement.blastDamage = SAMPLE_CAR_BLAST_DAMAGE;
    e.parameter = GimWriteParameterWords({SAMPLE_CAR_LIFE, 0});
    e.hasHide = true;
    e.hide.area = 2;
    e.hide.sequence = 1;
    e.hide.hideType = 13;
    const float* p = SAMPLE_FAR_CAR_POS;
    const float base[4] = {p[0], 0.0f, p[2], 1.0f}, hide[4] = {p[0], 0.0f, p[2] + 20.0f, 1.0f};
    std::copy(base, base + 4, e.hide.basePoint);
    std::copy(hide, hide + 4, e.hide.hidePoint);
    return e;
}

// The warehouse stage's cover (sample_warehouse_cover.h); the machines of
// the warehouse's crane scene and the subway: the crane,
// the boards of both sides (the versus stage and scene 13), the timed
// trains (scene 78), the accelerating train (79) and the parked trains (13)
// on the track at z = 0.
std::vector<GimEntityDesc> SampleMachines(const std::string& file) {
    if (file == "crane.mxe") return {Machine("CGimCrane", 1, GimWriteCraneParam(1))};
    // The factory's rings, belt sections and lift board with the hide
    // positions leaning on them.
    if (file == "stage_factory_01.mxe") {
        std::vector<GimEntityDesc> factory = SampleFactoryEntities();
        for (GimEntityDesc& e : SampleTrapMachines(file)) factory.push_back(std::move(e));
        return factory;
    }
    if (file == "stage_souko_01.mxe") return SampleWarehouseCover();
    if (file == "stage_desert_01.mxe") return {SampleFarCar()};
    if (file == "stage_subway_01.mxe")
        return {Machine("CGimSubwayBoard", 1, GimWriteSubwayBoardParam(SAMPLE_SUBWAY_BOARD_LIFE)),
                Machine("CGimSubwayBoard", 2, GimWriteSubwayBoardParam(SAMPLE_SUBWAY_BOARD_LIFE))};
    if (file == "mid_6_02_zp04.mxe")
        return {Machine("CGimTrain", 1, GimWriteTrainParam(SAMPLE_TRAIN_LIFE, 5)),
                Machine("CGimTrain", 2, GimWriteTrainParam(SAMPLE_TRAIN_LIFE, 2))};
    if (file == "mid_6_03_zp04_ex.mxe")
        return {Machine("CGimTrain", 1, GimWriteTrainParam(SAMPLE_TRAIN_LIFE, 0), SAMPLE_DEPARTING_TRAIN_X)};
    if (file == "mid_6_01_zp01.mxe")
        return {Machine("CGimTrain", 1, GimWriteTrainParam(SAMPLE_TRAIN_LIFE, 0), -100.0f),
                Machine("CGimTrain", 2, GimWriteTrainParam(SAMPLE_TRAIN_LIFE, 1), 150.0f),
                Machine("CGimSubwayBoard", 1, GimWriteSubwayBoardParam(SAMPLE_SUBWAY_BOARD_LIFE)),
                Machine("CGimSubwayBoard", 2, GimWriteSubwayBoardParam(SAMPLE_SUBWAY_BOARD_LIFE))};
    // Hong Kong's timetable scenes (29, 54 and 74): the outdoor machines
    // behind the row.
    if (file == SAMPLE_MACHINE_TIMETABLE_FILE)
        return {Machine("CGimOutdoorMachine", 1, GimWriteParameterWords({SAMPLE_MACHINE_HP}), 0.0f,
                        SAMPLE_MACHINE_TIMETABLE_Z)};
    // The factory's trap machines, then the warehouse prop scene's props.
    std::vector<GimEntityDesc> machines = SampleTrapMachines(file);
    for (GimEntityDesc& e : SampleWarehouseSceneProps(file)) machines.push_back(std::move(e));
    return machines;
}

// Each signboard is the next hiding place of its area (sequence 1 on in
// area 2, after the first gimmicks' in area 1).
void AppendHongKongSigns(MxeWriterInput& input, int32_t areaOneSequence) {
    int32_t sequence[2] = {areaOneSequence, 0};
    for (int32_t area = 1; area <= 2; ++area) {
        for (int32_t variant = 0; variant <= 4; ++variant) {
            GimEntityDesc e;
            e.className = "CGimSignboard";
            e.placement.pos[0] = SAMPLE_HK_SIGN_X + SAMPLE_HK_SIGN_STEP * float(variant);
            e.placement.pos[1] = SAMPLE_HK_SIGN_Y;
            e.placement.pos[2] = SAMPLE_HK_SIGN_Z[area - 1];
            e.placement.area = area;
            e.placement.blastDamage = SAMPLE_HK_SIGN_BLAST_DAMAGE;
            e.hasHide = true;
            e.hide.area = area;
            e.hide.sequence = ++sequence[area - 1];
            e.hide.hideType = 13;
            e.parameter = GimWriteSignboardParam(variant, SAMPLE_HK_SIGN_HP);
            GimAppendEntity(input, e);
        }
    }
    GimEntityDesc wall;
    wall.className = "CGimHKBgWall";
    wall.placement.pos[0] = -150.0f;
    wall.placement.pos[2] = 300.0f;
    wall.placement.area = 2;
    wall.parameter = GimWriteHKBgWallParam(0, 0);
    GimAppendEntity(input, wall);
}

}  // namespace

size_t SampleMachineCount(const std::string& file) { return SampleMachines(file).size(); }

float SampleRivalHideZ(const std::string& file) {
    return file == SAMPLE_NEAR_RIVAL_ROW_FILE ? SAMPLE_NEAR_RIVAL_ROW_Z : SAMPLE_RIVAL_HIDE_Z;
}

size_t SampleVersusBaseCount(const std::string& file) { return SampleVersusBases(file).size(); }

size_t SampleRivalHideCount(const std::string& file) {
    if (file == SAMPLE_RIVAL_HIDE_STAGE_FILE) return size_t(SAMPLE_RIVAL_HIDES);
    const size_t second = HasSecondRivalHides(file) ? size_t(SAMPLE_RIVAL_HIDES) : 0;
    const bool mission = std::find(std::begin(kMissionFiles), std::end(kMissionFiles), file) != std::end(kMissionFiles);
    if (!mission || file == "enemys.mxe" || file == "tutorial1.mxe" || file == "tutorial2.mxe") return 0;
    // Files whose machines or props hide fighters of area 2 keep their own.
    const std::vector<GimEntityDesc> machines = SampleMachines(file);
    const bool areaTwoHides = std::any_of(machines.begin(), machines.end(),
                                          [](const GimEntityDesc& e) { return e.hasHide && e.hide.area == 2; });
    return (areaTwoHides ? 0 : size_t(SAMPLE_RIVAL_HIDES)) + second;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> SamplePlacementFiles() {
    static const char* const kStageFiles[] = {
        "stage_souko_01.mxe", "stage_hongkong_01.mxe", "stage_desert_01.mxe", "stage_subway_01.mxe",
        "stage_japan_01.mxe", "stage_boss_01.mxe",     "stage_factory_01.mxe", "stage_ship_01.mxe",
        "stage_ship_02.mxe",
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // The desert's versus stage and the car scenes (32, 56, 123) add a car.
    auto withCar = [](const char* name, std::vector<std::string> gimmicks) {
        for (const char* carFile : SAMPLE_CAR_FILES)
            if (std::string(name) == carFile) gimmicks.push_back("CGimCar");
        return gimmicks;
    };
    // The ship's shooting mission (scenes 6 and 94) adds two case throwers,
    // the versus ship stage a bomb dispenser.
    auto withShip = [](const char* name, std::vector<std::string> gimmicks) {
        if (std::string(name) == SAMPLE_CASE_FILE) gimmicks.insert(gimmicks.end(), {"CGimCase", "CGimCase"});
        if (std::string(name) == SAMPLE_SHIP_BOMB_FILE) gimmicks.push_back("CGimShipBomb");
        return gimmicks;
    };
    // The machines and, on the versus stages that need them, the start bases.
    auto withBases = [](const char* name) {
        std::vector<GimEntityDesc> machines = SampleMachines(name);
        for (GimEntityDesc& e : SampleVersusBases(name)) machines.push_back(std::move(e));
        return machines;
    };
    for (const char* name : kStageFiles) {
        const std::string stage = name;
        if (stage == "stage_desert_01.mxe")
            files.emplace_back(name, SamplePlacement(withCar(name, {"CGimPump", "CGimPump", "CGimWallWindow"}), true,
                                                     withBases(name), false, false, false, false, false, stage));
        else if (stage == "stage_ship_01.mxe" || stage == "stage_ship_02.mxe")
            files.emplace_back(name, SampleShipPlacement(withShip(name, {}), SampleVersusBases(name)));
        else if (stage == "stage_japan_01.mxe")
            files.emplace_back(name, SampleJapanPlacement());
        else if (stage == "stage_boss_01.mxe")
            files.emplace_back(name, SampleBossPlacement());
        else if (stage == "stage_hongkong_01.mxe")
            files.emplace_back(
                name, SamplePlacement(withCar(name, {"CGimWallWindow", "CGimOutdoorMachine", "CGimDrum"}), false,
                                      SampleMachines(name), true, false, false, false, false, stage));
        else if (stage == "stage_subway_01.mxe")
            // The subway's versus stage loads no warehouse bank: its drum
            // only, no cardboard stacks waiting for bank 475.
            files.emplace_back(name, SamplePlacement({"CGimDrum"}, false, withBases(name), false,
                                                     SampleWarehousePropsLive(name), true, false, false, stage));
        else
            // The wooden crate needs the ship's bank: only the ship's stages place it.
            files.emplace_back(name, SamplePlacement(withShip(name, withCar(name, {"CGimDrum", "CGimCardBoard", "CGimCardBoard"})),
                                                     false, withBases(name), false, SampleWarehousePropsLive(name)));
    }
    // The Hong Kong bomb mission (scene 10) and the Japan hostage mission
    // (scene 120) carry their gimmick in the drum's place.
    for (const char* name : kMissionFiles) {
        const std::string mission = name;
        const char* third = mission == SAMPLE_BOMB_MISSION_FILE      ? "CGimHongkongBomb"
                            : mission == SAMPLE_HOSTAGE_MISSION_FILE ? "CGimHostage"
                                                                     : "CGimDrum";
        if (mission == "enemys.mxe")  // the enemy crowd's mission
            files.emplace_back(name, SamplePlacement({"CGimEnemys"}));
        else if (mission == "tutorial1.mxe" || mission == "tutorial2.mxe")
            // The walls are of the lesson bank, which the tutorial loads
            // before "tutorial2.mxe" (the set-up loads "tutorial1.mxe").
            files.emplace_back(name, mission == "tutorial1.mxe"
                                         ? SampleTutorialPlacement({"CGimHidePosition", "CGimHidePosition", third}, 1)
                                         : SampleTutorialPlacement({"CGimRockWall", "CGimHidePosition", third,
                                                                    "CGimRockWall"}, 2));
        else
            files.emplace_back(
                name, SamplePlacement(withShip(name, withCar(name, {"CGimHidePosition", "CGimHidePosition", third})),
                                      false, SampleMachines(name), false, SampleWarehousePropsLive(name),
                                      SampleRivalHideCount(name) != 0, HasSecondRivalHides(mission), mission == SAMPLE_CROWD_MISSION_FILE,
                                      mission));
    }
    return files;
}
