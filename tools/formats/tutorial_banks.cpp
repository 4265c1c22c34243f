#include "tools/formats/tutorial_banks.h"

#include "graphics/lib/camera/qv_camera.h"
#include "graphics/lib/camera/qv_camera_motion.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/camera_light_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/result_spr_banks.h"
#include "tools/formats/sample_placement_files.h"
#include "tools/formats/sample_rock_wall.h"
#include "tools/formats/spr_art.h"

namespace {

SprArtPiece Text(const std::string& s, float x, float y, float scale) {
    return SprArtPiece{s, x, y, 8.0f, 8.0f, scale, SPR_WHITE};
}

// A text centred across the 1280-wide screen on the row.
SprArtPiece Centred(const std::string& s, float y, float scale) {
    return Text(s, (1280.0f - float(s.size()) * 8.0f * scale) / 2.0f, y, scale);
}

// A caption on a plate of its own (dark, opaque, drawn first by the
// caption's own sprite), white on it; none for an empty text.
std::vector<SprArtPiece> OnPlate(const SprArtPiece& text) {
    if (text.text.empty()) return {};
    return {SprArtPlate(text, 6.0f, {8, 12, 32, 255}), text};
}

std::vector<SprArtPiece> PanelPieces(int item) {
    // The lesson panel frames the instructions' row with two rules, above
    // and below their plates: a sprite at the panel's depth may be drawn
    // under it, so nothing of it lies over a caption.
    if (item == 1)
        return {SprArtQuad(0.0f, 604.0f, 1280.0f, 4.0f, {90, 110, 190, 255}),
                SprArtQuad(0.0f, 676.0f, 1280.0f, 4.0f, {90, 110, 190, 255})};
    return OnPlate(Centred(TutorialCaptionWords(item), 120.0f, 3.0f));
}

std::vector<SprArtPiece> LessonPieces(int item) {
    if (item == 0) return OnPlate(Text("FAILED", 500.0f, 300.0f, 5.0f));
    if (item == 1) return OnPlate(Text("GOOD", 540.0f, 300.0f, 5.0f));
    if (item == 50) return {{"", 0.0f, 700.0f, 372.0f, 16.0f, 1.0f, {200, 160, 40, 255}}};
    const TutorialWords w = TutorialLessonWords(item);
    // Instructions between the panel's rules; what to do (the result
    // sprite) and hints above them, each row on its own plates.
    const float y = w.row == TutorialWords::Row::Hint ? 520.0f : w.row == TutorialWords::Row::Action ? 560.0f : 624.0f;
    return OnPlate(Centred(w.text, y, 2.0f));
}

bool IsResultMark(int item) {
    for (int mark : TUTORIAL_RESULT_MARK_ITEMS) {
        if (item == mark) return true;
    }
    return false;
}

// The lessons' result marks come in, hold from frame 20 and leave from 80;
// the verdicts (GOOD, FAILED) show only while their first animation plays
// (hidden at its end), a second. Every lesson sprite is drawn whole from
// its first frame: a fade over the whole animation held a result mark at a
// fifth of its ink, and an instruction that a result makes leave at once
// only ever showed fading in and out.
uint32_t LessonOpenFrames(int item) {
    if (IsResultMark(item)) return TUTORIAL_RESULT_MARK_FRAMES;
    return item <= 1 ? 60 : 10;
}
uint8_t LessonOpenFrom(int) { return 255; }

ModelDesc OpaqueQuad(float h, float red, float green, float blue) {
    ModelDesc quad = QuadModel(h, red, green, blue);
    quad.flags = 1;  // the opaque object pass
    return quad;
}

ModelBox Box(float x0, float y0, float z0, float x1, float y1, float z1, const float colour[3]) {
    return {{x0, y0, z0}, {x1, y1, z1}, {colour[0], colour[1], colour[2]}};
}

// Floor and walls all round over x in [-half, half], z in [back, front].
std::vector<ModelBox> RoomBoxes(float half, float back, float front, float height, const float floor[3],
                                const float wall[3]) {
    return {Box(-half, -10, back, half, 0, front, floor), Box(-half, 0, back - 20, half, height, back, wall),
            Box(-half - 20, 0, back, -half, height, front, wall), Box(half, 0, back, half + 20, height, front, wall),
            Box(-half, 0, front, half, height, front + 20, wall)};
}

// The demonstration's camera: from above the set's front, sliding across,
// at the opponent's crate over the player's fighter.
std::vector<uint8_t> DemoCamera() {
    const float z = TUTORIAL_DEMO_Z;
    QvCameraData d{};
    d.fov = 6000;  // about 33 degrees
    d.aspect = 4.0f / 3.0f;
    d.nearDist = 1.0f;
    d.farDist = 2000.0f;
    d.eye = {-20, 30, z + 90};
    d.aim.target = {10, 8, z - 60};
    d.aim.up = {0, 1, 0};
    MotionBuilder b(QV_MOTION_CAMERA | QV_MOTION_PLAY_CLAMP, 0.0f, 600.0f);
    b.Add<QvMotionKeyTriple>({QV_CAM_CHANNEL_EYE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {-20, 30, z + 90}}}, {600.0f, {.f = {20, 30, z + 90}}}});
    return ChunkFileWrite({CameraWriteChunk(QV_CAMERA_UP_VECTOR, d), MotionWriteChunk("QKMC", b)});
}

// The opponent behind the crate: body, head and the gun arm toward +z.
ModelDesc DemoFigure() {
    const float* c = TUTORIAL_DEMO_FIGURE_COLOUR;
    const float skin[3] = {1.0f, 0.8f, 0.6f};
    return BoxNodesModel({Box(21, 0, -92, 29, 16, -86, c), Box(22.5f, 16, -91, 27.5f, 21, -87, skin),
                          Box(28, 12, -90, 31, 14, -80, c)});
}

// Steps node 0 out from behind the crate along x and holds there.
std::vector<uint8_t> DemoStepOut() {
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, TUTORIAL_DEMO_STEP_FRAMES);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {0, 0, 0}}}, {TUTORIAL_DEMO_STEP_FRAMES, {.f = {24, 0, 0}}}});
    return ChunkFileWrite({MotionWriteChunk("QKMO", b)});
}

}  // namespace

const char* TutorialCaptionWords(int item) {
    switch (item) {
        case 0: return "WATCH";
        case 3: return "YOUR RIVAL HIDES BEHIND COVER";
        case 2: return "HE COMES OUT TO SHOOT";
        case 4: return "COME OUT AND SHOOT FIRST";
        default: return "";
    }
}

TutorialWords TutorialLessonWords(int item) {
    using R = TutorialWords::Row;
    switch (item) {
        case 7: return {"LEARN THE GUN DUEL", R::Instruction};
        case 12: return {"FOLLOW THE LESSONS", R::Instruction};
        // Come out and shoot.
        case 14: return {"AIM AT THE SCREEN TO COME OUT", R::Instruction};
        case 13: return {"PULL THE TRIGGER TO SHOOT", R::Action};
        // Hide and reload.
        case 16: return {"HE SHOOTS AT YOU", R::Instruction};
        case 15: return {"POINT THE GUN OFF THE SCREEN", R::Action};
        case 2: return {"GUN OFF THE SCREEN TO HIDE", R::Hint};
        case 45: return {"HIDDEN YOU ARE SAFE AND RELOAD", R::Instruction};
        case 4: return {"COME OUT WHEN YOU ARE READY", R::Instruction};
        // Step with a pedal.
        case 33: return {"STEP TO THE NEXT COVER", R::Instruction};
        case 18: return {"PRESS A PEDAL", R::Instruction};
        case 17: return {"THE PEDAL STEPS YOU AWAY", R::Action};
        case 9: return {"PRESS THE RIGHT PEDAL", R::Hint};
        // The rival, the things around him, a surprise.
        case 21: return {"THE MARK SHOWS YOUR RIVAL", R::Instruction};
        case 22: return {"THINGS NEAR HIM CAN BE SHOT", R::Instruction};
        case 24: return {"SHOOT THE MARKED OBJECT", R::Instruction};
        case 23: return {"KEEP SHOOTING IT", R::Action};
        case 36: return {"IT FALLS ON HIM", R::Instruction};
        case 38: return {"WATCH OUT", R::Instruction};
        // Zoom and the head shot.
        case 25: return {"HOLD THE SIGHT ON HIM", R::Instruction};
        case 27: return {"KEEP STILL TO ZOOM IN", R::Instruction};
        case 26: return {"HOLD STILL ON HIM TO ZOOM", R::Action};
        case 29: return {"NOW AIM AT HIS HEAD", R::Instruction};
        case 28: return {"SHOOT THE HEAD", R::Action};
        case 30: return {"A HEAD SHOT HITS HARDEST", R::Instruction};
        // His zoomed shot.
        case 41: return {"HE ZOOMS IN ON YOU", R::Instruction};
        case 44: return {"SHOOT BACK BEFORE HE FIRES", R::Instruction};
        case 49: return {"LESSONS OVER GOOD LUCK", R::Instruction};
        default: return {"", R::Instruction};
    }
}

void TutorialDemoItems(BankWriter& w) {
    w.AddRaw(0, "HCAM", DemoCamera());
    std::vector<ModelBox> set =
        RoomBoxes(200.0f, -300.0f, 150.0f, 120.0f, TUTORIAL_DEMO_FLOOR_COLOUR, TUTORIAL_DEMO_WALL_COLOUR);
    set.push_back(Box(10, 0, -80, 40, 14, -72, TUTORIAL_DEMO_CRATE_COLOUR));
    w.AddModel(0, BoxNodesModel(set));
    w.AddModel(0, DemoFigure());
    while (w.ItemCount() < TUTORIAL_DEMO_MOTION_ITEM) w.AddEmpty(0);
    w.AddRaw(0, "HMOT", DemoStepOut());
}

std::vector<uint8_t> TutorialPanelBank(float scale) {
    return SprArtMarkedBank(TUTORIAL_PANEL_SCENES, scale, PanelPieces);
}

std::vector<uint8_t> TutorialLessonSprBank(float scale) {
    return SprArtMarkedBank(TUTORIAL_LESSON_SCENES, scale, LessonPieces, LessonOpenFrames, LessonOpenFrom);
}

std::vector<uint8_t> TutorialStageBank() {
    BankWriter w;
    // Objects count models only: small grey quads fill objects 1 to 76.
    ModelDesc room = BoxNodesModel(
        RoomBoxes(300.0f, -120.0f, 400.0f, 200.0f, TUTORIAL_LESSON_FLOOR_COLOUR, TUTORIAL_LESSON_WALL_COLOUR));
    // The walls glow a little of their own colour: the room's light set
    // leaves faces turned from its key light unlit.
    for (size_t m = 1; m < room.materials.size(); ++m)
        for (int c = 0; c < 3; ++c) room.materials[m].colour.emission[c] = 0.4f * TUTORIAL_LESSON_WALL_COLOUR[c];
    w.AddModel(0, room);
    const auto filler = [&w](int object) {
        while (w.ItemCount() < object) w.AddModel(0, OpaqueQuad(0.05f, 0.5f, 0.5f, 0.5f));
    };
    // The opponent's rock wall (variant 3): objects 11..13, its debris fall
    // as item 14 (the objects after it keep their numbers: objects count
    // models only), the extra model 78 and its hit meshes from item 260.
    const GimRockVariant& wall = GimRockVariantOf(SAMPLE_TUTORIAL_WALL_VARIANT);
    filler(wall.intactModel);
    SampleRockWallModels(w, SAMPLE_ROCK_WALL_TUTORIAL_SHAPE);
    SampleRockWallItems(w, 0, wall.intactModel + 3, SAMPLE_ROCK_WALL_TUTORIAL_ITEMS, SAMPLE_ROCK_WALL_TUTORIAL_SHAPE);
    for (int object = wall.intactModel + 3; object < TUTORIAL_OBJECT_MARK_ITEM; ++object)
        w.AddModel(0, OpaqueQuad(0.05f, 0.5f, 0.5f, 0.5f));
    w.AddModel(0, OpaqueQuad(2.0f, 1.0f, 0.9f, 0.2f));
    w.AddModel(0, OpaqueQuad(0.05f, 0.35f, 0.3f, 0.25f));  // object 78, drawn with the wall
    SampleRockWallItems(w, wall.intactModel + 4, 1 << 30, SAMPLE_ROCK_WALL_TUTORIAL_ITEMS,
                        SAMPLE_ROCK_WALL_TUTORIAL_SHAPE);
    return w.Write();
}

bool TutorialBanksWrite(const std::string& dataDir) {
    bool ok = ResultBankFileWrite(dataDir, TUTORIAL_STAGE_BANK, TutorialStageBank());
    // Each sprite bank, its overseas variant (+1) and its small-screen one (+2).
    for (int bank : {TUTORIAL_PANEL_BANK, TUTORIAL_LESSON_SPR_BANK}) {
        const bool panel = bank == TUTORIAL_PANEL_BANK;
        for (int variant = 0; variant < 3; ++variant) {
            const float scale = variant == 2 ? 0.5f : 1.0f;
            ok = ResultBankFileWrite(dataDir, bank + variant,
                                     panel ? TutorialPanelBank(scale) : TutorialLessonSprBank(scale)) &&
                 ok;
        }
    }
    return ok;
}
