// Stand-in art of the gun tutorial: bank 194 "gametutorial1_spr" (the
// demonstration captions and the lesson panel, scenes 0 to 4, texture list 5,
// texture 6), bank 198 "gametutorial2_spr" (the lesson texts, marks, hints,
// pedal pictures and the band, scenes 0 to 51, texture list 52, texture 53)
// and bank 197 "gametutorial2" (the lesson stage model, object 0, and the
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
constexpr uint32_t TUTORIAL_RESULT_MARK_FRAMES = 100;

// Places and sizes times `scale` (0.5 for the small screen's variants).
std::vector<uint8_t> TutorialPanelBank(float scale);
std::vector<uint8_t> TutorialLessonSprBank(float scale);
std::vector<uint8_t> TutorialStageBank();
// Writes the three banks into dataDir; false with a message when it cannot.
bool TutorialBanksWrite(const std::string& dataDir);
