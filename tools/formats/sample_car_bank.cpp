#include "tools/formats/sample_car_bank.h"

#include <vector>

#include "engine/archive/bank_stems.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/motion_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/sample_stage_banks.h"

namespace {

constexpr int kBank = 316;
constexpr int kObjects = 41;

struct CarBox {
    int object;
    float min[3], max[3];
    float colour[3];
};

constexpr float W = SAMPLE_CAR_HALF_WIDTH;
constexpr float kDark[3] = {0.05f, 0.05f, 0.05f};
constexpr float kCarGlass[3] = {0.6f, 0.8f, 0.9f};
constexpr float kPanel[3] = {0.9f, 0.3f, 0.3f};
constexpr float kBent[3] = {0.4f, 0.4f, 0.4f};

// Parts are boxes in their own frames (the part's offset is the origin).
const std::vector<CarBox>& Boxes() {
    const float* c = SAMPLE_CAR_COLOUR;
    const float* k = SAMPLE_CAR_WRECK_COLOUR;
    static const std::vector<CarBox> boxes = {
        {0, {-W, SAMPLE_CAR_LOW, SAMPLE_CAR_BACK}, {W, SAMPLE_CAR_HIGH, SAMPLE_CAR_FRONT}, {c[0], c[1], c[2]}},
        {31, {-W, SAMPLE_CAR_LOW, SAMPLE_CAR_BACK}, {W, SAMPLE_CAR_HIGH, SAMPLE_CAR_FRONT}, {c[0], c[1], c[2]}},
        {2, {-W, 0.0f, SAMPLE_CAR_BACK}, {W, 5.0f, SAMPLE_CAR_FRONT}, {k[0], k[1], k[2]}},
        {33, {-W, 0.0f, SAMPLE_CAR_BACK}, {W, 5.0f, SAMPLE_CAR_FRONT}, {k[0], k[1], k[2]}},
        {13, {-W - 1.0f, 0.0f, SAMPLE_CAR_BACK - 1.0f}, {W + 1.0f, 0.1f, SAMPLE_CAR_FRONT + 1.0f}, {0.0f, 0.0f, 0.0f}},
        // Bonnet, boot lid: intact and broken.
        {1, {-6, 0, 0}, {6, 0.6f, 9}, {kPanel[0], kPanel[1], kPanel[2]}},
        {32, {-6, 0, 0}, {6, 0.6f, 9}, {kPanel[0], kPanel[1], kPanel[2]}},
        {3, {-6, 0, 0}, {6, 0.6f, 9}, {kBent[0], kBent[1], kBent[2]}},
        {34, {-6, 0, 0}, {6, 0.6f, 9}, {kBent[0], kBent[1], kBent[2]}},
        {18, {-6, 0, -1.5f}, {6, 0.6f, 1.5f}, {kPanel[0], kPanel[1], kPanel[2]}},
        {40, {-6, 0, -1.5f}, {6, 0.6f, 1.5f}, {kPanel[0], kPanel[1], kPanel[2]}},
        {10, {-6, 0, -1.5f}, {6, 0.6f, 1.5f}, {kBent[0], kBent[1], kBent[2]}},
        {37, {-6, 0, -1.5f}, {6, 0.6f, 1.5f}, {kBent[0], kBent[1], kBent[2]}},
        // Doors: intact and broken.
        {12, {-0.6f, -4, -5}, {0.6f, 4, 5}, {kPanel[0], kPanel[1], kPanel[2]}},
        {11, {-0.6f, -4, -5}, {0.6f, 4, 5}, {kPanel[0], kPanel[1], kPanel[2]}},
        {39, {-0.6f, -4, -5}, {0.6f, 4, 5}, {kPanel[0], kPanel[1], kPanel[2]}},
        {38, {-0.6f, -4, -5}, {0.6f, 4, 5}, {kPanel[0], kPanel[1], kPanel[2]}},
        {5, {-0.6f, -4, -5}, {0.6f, 4, 5}, {kBent[0], kBent[1], kBent[2]}},
        {4, {-0.6f, -4, -5}, {0.6f, 4, 5}, {kBent[0], kBent[1], kBent[2]}},
        {36, {-0.6f, -4, -5}, {0.6f, 4, 5}, {kBent[0], kBent[1], kBent[2]}},
        {35, {-0.6f, -4, -5}, {0.6f, 4, 5}, {kBent[0], kBent[1], kBent[2]}},
        // Tyres: intact and broken.
        {14, {-1, -3, -3}, {1, 3, 3}, {kDark[0], kDark[1], kDark[2]}},
        {15, {-1, -3, -3}, {1, 3, 3}, {kDark[0], kDark[1], kDark[2]}},
        {16, {-1, -3, -3}, {1, 3, 3}, {kDark[0], kDark[1], kDark[2]}},
        {17, {-1, -3, -3}, {1, 3, 3}, {kDark[0], kDark[1], kDark[2]}},
        {6, {-1, -2, -3}, {1, 2, 3}, {kBent[0], kBent[1], kBent[2]}},
        {7, {-1, -2, -3}, {1, 2, 3}, {kBent[0], kBent[1], kBent[2]}},
        {8, {-1, -2, -3}, {1, 2, 3}, {kBent[0], kBent[1], kBent[2]}},
        {9, {-1, -2, -3}, {1, 2, 3}, {kBent[0], kBent[1], kBent[2]}},
    };
    return boxes;
}

// Windows 19 .. 30 (intact and cracked) and their colliders 160 .. 165: thin
// panes. A door's window (21, 22, 25, 26; collider 161, 163) lies along its
// door and above its top edge, so that a side shot at the door's face
// reaches the door; the body's windows lie above the body's box
// (SAMPLE_CAR_BODY_PANES).
struct CarPane {
    int intact, cracked, collider;
    const float *min, *max;
    int thin;
};
constexpr float kDoorPane[2][3] = {{-0.5f, 4, -2}, {0.5f, 6, 2}};
// By window 0..5: intact glass, cracked glass, collider (as the car reads them).
constexpr int kWindowObjects[6][3] = {{19, 20, 160}, {29, 30, 165}, {25, 26, 163},
                                      {21, 22, 161}, {27, 28, 164}, {23, 24, 162}};

const std::vector<CarPane>& Panes() {
    static const std::vector<CarPane> panes = [] {
        std::vector<CarPane> all;
        for (int door : {2, 3}) {
            const int* o = kWindowObjects[door];
            all.push_back({o[0], o[1], o[2], kDoorPane[0], kDoorPane[1], 0});
        }
        for (const SampleCarPane& p : SAMPLE_CAR_BODY_PANES) {
            const int* o = kWindowObjects[p.window];
            all.push_back({o[0], o[1], o[2], p.min, p.max, p.thin});
        }
        return all;
    }();
    return panes;
}

// The pane of a glass model object, or of a collider item.
const CarPane* PaneOfObject(int object) {
    for (const CarPane& p : Panes())
        if (p.intact == object || p.cracked == object) return &p;
    return nullptr;
}
const CarPane* PaneOfCollider(int item) {
    for (const CarPane& p : Panes())
        if (p.collider == item) return &p;
    return nullptr;
}

void PadTo(BankWriter& w, int item) { SampleBankPadTo(w, item); }

void AddHitBox(BankWriter& w, int item, const float min[3], const float max[3]) {
    SampleBankAddHitBox(w, item, min, max);
}

// Node 0 moves by (dx, dy, dz) over the frames, from (x0, y0, z0).
void AddSlide(BankWriter& w, int item, float frames, float dx, float dy, float dz, float x0 = 0, float y0 = 0,
              float z0 = 0) {
    PadTo(w, item);
    MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, frames);
    b.Add<QvMotionKeyTriple>({QV_CHANNEL_TRANSLATE, QV_KEY_LINEAR, 0},
                             {{0, {.f = {x0, y0, z0}}}, {frames, {.f = {x0 + dx, y0 + dy, z0 + dz}}}});
    w.AddRaw(0, "HMOT", ChunkFileWrite({MotionWriteChunk("QKMO", b)}));
}

}  // namespace

bool SampleCarBankWrite(const std::string& dataDir) {
    BankWriter w;
    for (int n = 0; n < kObjects; ++n) {
        const CarBox* box = nullptr;
        for (const CarBox& b : Boxes())
            if (b.object == n) box = &b;
        if (box != nullptr) {
            w.AddModel(0, BoxModel(box->min, box->max, box->colour[0], box->colour[1], box->colour[2]));
        } else if (const CarPane* pane = PaneOfObject(n)) {
            // The drawn glass is the collider's box, 0.2 thick.
            float lo[3] = {pane->min[0], pane->min[1], pane->min[2]}, hi[3] = {pane->max[0], pane->max[1], pane->max[2]};
            const float middle = (lo[pane->thin] + hi[pane->thin]) / 2.0f;
            lo[pane->thin] = middle - 0.1f;
            hi[pane->thin] = middle + 0.1f;
            w.AddModel(0, BoxModel(lo, hi, kCarGlass[0], kCarGlass[1], kCarGlass[2]));
        } else {
            w.AddModel(0, QuadModel(0.01f));
        }
    }
    const float P = SAMPLE_CAR_PART_FRAMES, R = SAMPLE_CAR_RUN_FRAMES;
    for (int item = 46; item <= 51; ++item) AddSlide(w, item, P, 0, -5.0f, 0);  // window shatter
    AddSlide(w, 75, SAMPLE_CAR_WRECK_FRAMES, 0, 0, 0);                           // the explosion
    AddSlide(w, 76, P, 0, 20.0f, 0);                                             // bonnet blow-off
    AddSlide(w, 77, P, SAMPLE_CAR_BLOW_OFF, 0, 0);                               // right door
    AddSlide(w, 78, P, -SAMPLE_CAR_BLOW_OFF, 0, 0);                              // left door
    AddSlide(w, 83, P, 0, 15.0f, 0);                                             // boot lid
    AddSlide(w, 84, R, 0, 0, -40.0f);                                            // charge turns
    for (int item = 85; item <= 88; ++item) AddSlide(w, item, R, 0, 3.0f, -40.0f);
    AddSlide(w, 89, R, 0, 0, 40.0f);
    for (int item = 90; item <= 93; ++item) AddSlide(w, item, R, 0, 3.0f, 40.0f);
    // The one-time drive ends in the rest pose: the body takes its end pose
    // as its rest and keeps the motion's last frame on top of it, so a drive
    // that ended off the rest pose would carry the car twice its distance.
    AddSlide(w, 94, R, 0, 0, SAMPLE_CAR_DRIVE_DISTANCE, 0, 0, -SAMPLE_CAR_DRIVE_DISTANCE);
    for (int item = 95; item <= 98; ++item) AddSlide(w, item, R, 0, 3.0f, SAMPLE_CAR_DRIVE_DISTANCE);
    const float body[2][3] = {{-W, 0, SAMPLE_CAR_BACK}, {W, SAMPLE_CAR_HIGH, SAMPLE_CAR_FRONT}};
    const float bonnet[2][3] = {{-6, 0, 0}, {6, 1, 9}};
    const float door[2][3] = {{-1, -4, -5}, {1, 4, 5}};
    const float tyre[2][3] = {{-1, -3, -3}, {1, 3, 3}};
    const float boot[2][3] = {{-6, 0, -1.5f}, {6, 1, 1.5f}};
    AddHitBox(w, 146, body[0], body[1]);
    AddHitBox(w, 147, bonnet[0], bonnet[1]);
    AddHitBox(w, 148, door[0], door[1]);
    AddHitBox(w, 149, door[0], door[1]);
    AddHitBox(w, 150, tyre[0], tyre[1]);
    AddHitBox(w, 158, boot[0], boot[1]);
    for (int item = 160; item <= 165; ++item) {
        const CarPane* pane = PaneOfCollider(item);
        AddHitBox(w, item, pane->min, pane->max);
    }
    AddHitBox(w, 166, body[0], body[1]);
    return SampleBankFileWrite(dataDir, DataBankStem(kBank), w.Write());
}
