// The opening event of the first story mission (scene 2) for the sample data
// set: bank 238, file "ENG_mission_zp01_0". Item 0 is the event's effect data
// and item 1 its resource list: the sample effect of "common" (an emitter of
// textured quads at the event's placement), the models of its stage (the
// event draws off-screen where the stage itself is stopped; the list names
// them by virtual resource ids, which the engine resolves to the stage
// bank's models) and its camera over them, over after the opening event's
// frames, when the event ends by itself; the commands that start its two
// casts' cut-ins and the figure of the bank's fighter before its camera.
// Actor 0 of the cast is the texture at item 2, its list at 3 and three
// cut-in scenes at 4 to 6 (entry, hold, exit), actor 1 the texture at 7,
// its list at 8 and two scenes at 9 and 10.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/formats/sample_camera_motions.h"

constexpr int SAMPLE_EVENT_BANK = 238;
// How long the mission banks' event scenes last (frames): the opening event,
// the boss event after a boss mission's result and the last boss's.
constexpr float SAMPLE_OPENING_EVENT_FRAMES = 300.0f;
constexpr float SAMPLE_BOSS_EVENT_FRAMES = 240.0f;
constexpr float SAMPLE_LAST_BOSS_EVENT_FRAMES = 360.0f;

// The events' cameras, in the event's placement: over
// SAMPLE_EVENT_CAMERA_FRAMES the eye runs from `eye` to `end`, coming in on
// the fighter, and the target from `target` down to `targetEnd`, so that
// the floor's edge sweeps up the picture (sliding 60 along x alone over ten
// seconds, the picture of a plain wall hardly changed from one look to the
// next). The mission events look along +z, the way their key light shines
// (light 1 of the event's light sets 8 and 9 runs along +z), over the
// player's row at the stage's far wall: looking against it they saw only
// faces it leaves dark (the ambient 0.2).
struct SampleEventView {
    float eye[3];
    float target[3];
    float end[3];
    float targetEnd[3];
};
constexpr SampleEventView SAMPLE_OPENING_EVENT_VIEW = {
    {-100.0f, 64.0f, 80.0f}, {0.0f, 50.0f, 500.0f}, {-38.0f, 52.0f, 180.0f}, {0.0f, 18.0f, 500.0f}};
// How far along z a stage's mission events stand from its origin: on the
// factory (stage 6) at the plant's end wall, the one face there that the
// key light lights (down the line the view met unlit side walls and the
// dark beyond the far plane); 0 elsewhere. The event's view of a stage:
// SAMPLE_OPENING_EVENT_VIEW moved by it.
float SampleEventShift(int32_t stage);
SampleEventView SampleStageEventView(int32_t stage);
constexpr float SAMPLE_EVENT_CAMERA_FRAMES = SAMPLE_OPENING_EVENT_FRAMES;
// When the mission events start their casts' cut-ins (the event module's
// commands: actor 0's, then actor 1's), in frames of the event.
constexpr float SAMPLE_EVENT_CAST_FRAMES[2] = {10.0f, 40.0f};
// The fighter the mission events show: the body of the bank's character
// standing at this place of the event, turned to its camera and drawn
// SAMPLE_EVENT_FIGHTER_SCALE times its size (a close shot of him before
// the stage).
constexpr float SAMPLE_EVENT_FIGHTER_PLACE[3] = {-36.0f, 0.0f, 300.0f};
constexpr float SAMPLE_EVENT_FIGHTER_SCALE = 2.0f;
// The id of the fighter's emitter, which names his figure in the effect.
constexpr uint32_t SAMPLE_EVENT_FIGHTER_ID = 300;
// A mission bank's title, its cast's first caption: "MISSION ZP02 5" of
// "mission_zp02_5" (with or without "ENG_"), the art's capitals and digits.
std::string SampleMissionBankTitle(std::string_view stem);
// The character type whose fighter a mission bank's events show: NN - 1 of
// "mission_zpNN_M" (with or without "ENG_"), 0 for any other bank.
int32_t SampleMissionBankFighter(std::string_view stem);
// The stage models the mission banks' events draw: per story stage (0 to
// 7; stage 8 is the warehouse again) the objects of its part list that
// show, each named by the virtual resource id (kind 28, 29 or 30, class 0)
// that the engine's table gives that object's model item of the stage bank.
struct SampleEventStageModel {
    int32_t stage;
    int32_t object;
    int32_t id;
};
const std::vector<SampleEventStageModel>& SampleEventStageModels();
// The stage whose scenes' events a mission bank holds (by its stem, with or
// without "ENG_"); 0 when no scene names it.
int32_t SampleMissionBankStage(std::string_view stem);

// The shared win event, bank 188 "event00": item 0 the effect data of the
// 24 effects the characters' wins play (each the camera of
// SAMPLE_WIN_EVENT_ROUND, lasting until the win event's duration ends it,
// and the cast's first object, id 100, at the event's place: the winner
// takes its place and pose; it is the skeleton at item 11, so the winner is
// the figure drawn there), item 1 its resource list, whose camera and
// object entries are the virtual ids of items 10 and 11.
constexpr int SAMPLE_WIN_EVENT_BANK = 188;
constexpr int SAMPLE_WIN_EVENT_EFFECTS = 24;
constexpr int SAMPLE_WIN_EVENT_CAMERA_ITEM = 10;
constexpr int32_t SAMPLE_WIN_EVENT_CAMERA_ID = 50030001;  // kind 50, camera class, number 1
// The cast's first object: a stand-in skeleton at item 11 (kind 50, model
// class, number 0).
constexpr int SAMPLE_WIN_EVENT_ACTOR_ITEM = 11;
constexpr int32_t SAMPLE_WIN_EVENT_ACTOR_ID = 50000000;
// The win event's camera: from 120 out and 35 up in front of the winner it
// comes in to 60 out at his chest's height while going 100 degrees round
// him over ten seconds (standing 130 out, it showed a small figure on a
// plain floor, a picture that hardly changed for the whole event).
constexpr SampleCameraRound SAMPLE_WIN_EVENT_ROUND = {
    {0.0f, 12.0f, 0.0f}, {120.0f, 60.0f}, {23.0f, 6.0f}, 100.0f, 600.0f, 6007, 3000.0f, true};
std::vector<uint8_t> SampleWinEventBank();

// A camera chunk file (record and motion) of the view.
std::vector<uint8_t> SampleEventCamera(const SampleEventView& view);
// A mission event's effect data lasting `frames`, with the stage's models
// (a leaf for each part of the stage's part list, at the part's place),
// the camera, the cast's commands and the fighter, and the resource list
// for it (entry 0 the quads' texture, 1 the camera, then the models' ids,
// then the fighter's model, the body of character type `fighter`).
// The caption the mission events start with the third cast's pairs
// "STAGE" and "MISSION" of "mission00_spr" (items 1 and 3, each with its
// value's frame, items 2 and 4): the value frames show the mission pictures
// of ids[0] (the stage's name) and ids[1] (what its missions ask), which a
// mission bank of a story character holds at the picture table's item (-1:
// none) as surfaces of one texture.
struct SampleEventCaption {
    int32_t item = -1;
    int32_t ids[2] = {0, 0};
    std::string texts[2];
    int32_t surfaces = 0;
};
SampleEventCaption SampleMissionBankCaption(std::string_view stem);
std::vector<uint8_t> SampleEventEffectData(float frames, int32_t stage, const SampleEventCaption& caption = {});
std::vector<uint8_t> SampleEventResources(int32_t stage, int32_t fighter);

std::vector<uint8_t> SampleEventBank();
// The same layout with other captions on actor 0's first two cut-ins: the
// opening event of any mission bank.
// Items 11 to 25 add the boss event (effect data and resource list at 11 and
// 12, cast 13 to 17), the last boss's event (18 and 19, cast 22 to 25) and
// the opening event's 2-D variant, which the event scene reads from its own
// bank (20 and 21).
// The bank's picture texture, when the caption names an item, stands in
// place of the layout's item there (the picture items 4 to 10 fall on the
// first two casts' cut-ins, which stand behind the event's picture; 12 and
// 14 on boss event items of banks without a boss event).
std::vector<uint8_t> SampleMissionEventBank(const std::string& title, const std::string& place, int32_t stage,
                                            int32_t fighter, const SampleEventCaption& caption = {});
// The mission events' 2-D bank ("mission00_spr"): at items 1 to 12 six
// pairs of a captioned band (odd items: "STAGE", "MISSION", ...) and the
// frame of its value on the band (even items: a picture put in its
// texture's place, as the event actors attach the mission pictures), the effect data and resource list at 20 and 21 (the items the scene
// table names for the 2-D variant), the third cast's
// texture list at 109 and texture at 111.
// Laid out for 640 x 480, or placed on the wide screen (`wide`: the banks
// without "_VGA"). Pair i's band stands at SampleEventCaptionRow(i) of the
// 640 x 480 layout, its value's frame from SAMPLE_EVENT_VALUE_X, the
// picture SAMPLE_EVENT_VALUE_SCALE times its size.
constexpr float SAMPLE_EVENT_VALUE_X = 200.0f;
constexpr float SAMPLE_EVENT_VALUE_SCALE = 3.0f;
constexpr float SampleEventCaptionRow(int pair) { return 72.0f + 56.0f * float(pair % 4); }
std::vector<uint8_t> SampleEvent2DBank(bool wide);
// Writes the bank into dataDir; false with a message on standard error.
bool SampleEventBankWrite(const std::string& dataDir);
