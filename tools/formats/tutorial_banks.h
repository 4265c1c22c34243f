// Stand-in art of the gun tutorial: bank 193 "gametutorial1" (the
// demonstration: its camera motion at item 0, its set, object 0, and its
// opponent figure, object 1, with the figure's motion at item 4), bank 194 "gametutorial1_spr" (the
// demonstration captions and the lesson panel, scenes 0 to 4, texture list 5,
// texture 6), bank 198 "gametutorial2_spr" (the lesson texts, marks, hints,
// pedal pictures and the band, scenes 0 to 51, texture list 52, texture 53)
// and bank 197 "gametutorial2" (the lesson stage model, object 0: floor and
// walls around both rows of covers; and the
// background object's highlight quad, object 77, after 76 small fillers). Each scene plays animations 0 (appear),
// 1 (hold) and 2 (leave). The sprite banks also go out as their overseas
// (195, 199) and small-screen (196, 200) variants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int TUTORIAL_PANEL_BANK = 194;
constexpr int TUTORIAL_PANEL_SCENES = 5;
constexpr int TUTORIAL_LESSON_SPR_BANK = 198;
constexpr int TUTORIAL_LESSON_SCENES = 52;
constexpr int TUTORIAL_STAGE_BANK = 197;
constexpr int TUTORIAL_OBJECT_MARK_ITEM = 77;
// The lessons' result marks (bank 198) and the length of their one animation
// that plays in.
constexpr int TUTORIAL_RESULT_MARK_ITEMS[] = {13, 15, 17, 23, 26, 28};

// What the tutorial says: the demonstration's captions (bank 194 items 0,
// 3, 2 and 4, shown in that order), and each lesson text of bank 198 with
// its row: an instruction (on the band), the action it asks for (the result
// items above, over the band) or a hint while the player waits (above
// that); empty for an item the tutorial does not show.
const char* TutorialCaptionWords(int item);
struct TutorialWords {
    enum class Row { Instruction, Action, Hint };
    const char* text;
    Row row;
};
TutorialWords TutorialLessonWords(int item);
constexpr uint32_t TUTORIAL_RESULT_MARK_FRAMES = 100;

// The demonstration is placed at z = 500: its set's floor, walls and crate
// in colours of their own, the opponent in its own, standing behind the
// crate; its motion steps it out over TUTORIAL_DEMO_STEP_FRAMES. The camera
// looks from the set's front over the player's fighter at the opponent.
constexpr float TUTORIAL_DEMO_Z = 500.0f;
constexpr int32_t TUTORIAL_DEMO_MOTION_ITEM = 4;
constexpr float TUTORIAL_DEMO_STEP_FRAMES = 90.0f;
constexpr float TUTORIAL_DEMO_FLOOR_COLOUR[3] = {0.45f, 0.6f, 0.5f};
constexpr float TUTORIAL_DEMO_WALL_COLOUR[3] = {0.55f, 0.5f, 0.45f};
constexpr float TUTORIAL_DEMO_CRATE_COLOUR[3] = {0.75f, 0.55f, 0.25f};
constexpr float TUTORIAL_DEMO_FIGURE_COLOUR[3] = {1.0f, 0.1f, 0.1f};
// The lesson stage, at the origin: the floor under both rows of covers (the
// opponent's at z = 0, the player's at z = 200) and walls around it.
constexpr float TUTORIAL_LESSON_FLOOR_COLOUR[3] = {0.5f, 0.55f, 0.65f};
constexpr float TUTORIAL_LESSON_WALL_COLOUR[3] = {0.6f, 0.55f, 0.4f};

class BankWriter;
// Adds the demonstration's items to bank 193's writer, from item 0 up to
// the figure's motion.
void TutorialDemoItems(BankWriter& w);

// Places and sizes times `scale` (0.5 for the small screen's variants).
std::vector<uint8_t> TutorialPanelBank(float scale);
std::vector<uint8_t> TutorialLessonSprBank(float scale);
std::vector<uint8_t> TutorialStageBank();
// Writes the three banks into dataDir; false with a message when it cannot.
bool TutorialBanksWrite(const std::string& dataDir);
