#include "tools/formats/tutorial_banks.h"

#include "tools/formats/bank_writer.h"
#include "tools/formats/quad_model.h"
#include "tools/formats/result_spr_banks.h"
#include "tools/formats/spr_art.h"

namespace {

SprArtPiece Text(const std::string& s, float x, float y, float scale) {
    return SprArtPiece{s, x, y, 8.0f, 8.0f, scale, SPR_WHITE};
}

SprArtPiece PanelPiece(int item) {
    if (item == 1) return {"", 0.0f, 600.0f, 1280.0f, 120.0f, 1.0f, {20, 40, 90, 200}};
    return Text("CAPTION " + std::to_string(item), 420.0f, 120.0f, 4.0f);
}

SprArtPiece LessonPiece(int item) {
    if (item == 0) return Text("FAILED", 500.0f, 300.0f, 5.0f);
    if (item == 1) return Text("GOOD", 540.0f, 300.0f, 5.0f);
    if (item == 50) return {"", 0.0f, 700.0f, 372.0f, 16.0f, 1.0f, {200, 160, 40, 255}};
    return Text("LESSON " + std::to_string(item), 400.0f, 620.0f, 3.0f);
}

// The lessons' result marks come in, hold from frame 20 and leave from 80.
uint32_t LessonOpenFrames(int item) {
    for (int mark : TUTORIAL_RESULT_MARK_ITEMS) {
        if (item == mark) return TUTORIAL_RESULT_MARK_FRAMES;
    }
    return 10;
}

ModelDesc OpaqueQuad(float h, float red, float green, float blue) {
    ModelDesc quad = QuadModel(h, red, green, blue);
    quad.flags = 1;  // the opaque object pass
    return quad;
}

}  // namespace

std::vector<uint8_t> TutorialPanelBank(float scale) {
    return SprArtMarkedBank(TUTORIAL_PANEL_SCENES, scale, PanelPiece);
}

std::vector<uint8_t> TutorialLessonSprBank(float scale) {
    return SprArtMarkedBank(TUTORIAL_LESSON_SCENES, scale, LessonPiece, LessonOpenFrames);
}

std::vector<uint8_t> TutorialStageBank() {
    BankWriter w;
    // Objects count models only: small grey quads fill objects 1 to 76.
    w.AddModel(0, OpaqueQuad(40.0f, 0.45f, 0.5f, 0.45f));
    for (int object = 1; object < TUTORIAL_OBJECT_MARK_ITEM; ++object) w.AddModel(0, OpaqueQuad(0.05f, 0.5f, 0.5f, 0.5f));
    w.AddModel(0, OpaqueQuad(2.0f, 1.0f, 0.9f, 0.2f));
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
