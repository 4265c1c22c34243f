// Controllers: the factory's classes and think selectors, the rival aim and
// sight, the cabinet players' frames and recoil, random pedal presses.
#include <gtest/gtest.h>

#include "board/io/board.h"
#include "game/bosses/tutorial/tutorial_ctrl.h"
#include "game/chara/controller/cpu_scene_controller.h"
#include "game/chara/controller/link_controller.h"
#include "game/chara/controller/mission_controller.h"
#include "game/chara/controller/random_controller.h"
#include "game/flow/game_exp/advts_demo_controller.h"
#include "game/flow/practice/practice_controller.h"
#include "game/flow/special_mission/special_controller.h"
#include "graphics/lib/math/qv_random.h"
#include "tests/game/chara/controller/controller_fixture.h"

namespace {

using namespace ControllerFixture;

// The fixture gives each test a character manager and scene 2, but no synchronisation block. Tests
// that need shared input call PlayerSync::Create themselves, and TearDown destroys the block. The
// others run without it on purpose.
class Controllers : public ControllerTest {};

// True only for exactly class T. The cast alone would also accept derived classes, so
// Is<CController> would pass for a link controller. The typeid comparison rules that out.
template <typename T>
bool Is(const CController* c) {
    return dynamic_cast<const T*>(c) != nullptr && typeid(*c) == typeid(T);
}

TEST_F(Controllers, FactoryBuildsTheClassOfEachType) {
    CZp* owner = Chara(0, 0, {0, 0, 0, 1});
    struct Case {
        // Types 0 and 1 read through the link, 18 and 19 locally, for player 0 and 1 in both
        // pairs. Type 2 is the plain base class, and 21 and -1 get it as well. The player is
        // compared only for link and local controllers, so -1 elsewhere just fills the column.
        int32_t type;
        bool (*is)(const CController*);
        int32_t player;  // link and local controllers: the player slot read
    } const cases[] = {
        {0, Is<CLinkController>, 0},     {1, Is<CLinkController>, 1},   {2, Is<CController>, -1},
        {3, Is<CRandomController>, -1},  {4, Is<CCpuController>, -1},   {9, Is<CCpuSceneController>, -1},
        {11, Is<CSpecialController>, -1}, {12, Is<CTutorialCtrl>, -1}, {15, Is<CAdvtsDemoController>, -1},
        {16, Is<CPracticeController>, -1}, {18, Is<CLocalController>, 0}, {19, Is<CLocalController>, 1},
        {21, Is<CController>, -1},        {-1, Is<CController>, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Make replaces the controller held by the fixture, which destroys the one from the
        // previous round. Its result is valid only until the next Make.
        CController* controller = Make(owner, c.type);
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(c.is(controller));
        EXPECT_EQ(controller->GetOwner(), owner);
        if (auto* link = dynamic_cast<CLinkController*>(controller)) {
            EXPECT_EQ(link->GetPlayer(), c.player);
        }
        if (auto* local = dynamic_cast<CLocalController*>(controller)) {
            EXPECT_EQ(local->GetPlayer(), c.player);
        }
    }
    // With the table above, these nine types complete the range 0 to 21. They share a mission
    // class that remembers its type.
    for (int32_t type : {5, 6, 7, 8, 10, 13, 14, 17, 20}) {
        auto* mission = dynamic_cast<CMissionController*>(Make(owner, type));
        ASSERT_NE(mission, nullptr) << type;
        EXPECT_EQ(mission->GetType(), type);
        EXPECT_EQ(mission->GetPlayer(), 0);
    }
}

TEST_F(Controllers, ThinkSelectorFollowsTypeSceneAndPlayType) {
    CZp* owner = Chara(1, 1, {0, 0, 0, 1});
    ASSERT_EQ(PlayerSync::Create(), 1);
    struct Case {
        // With play type 0 the scene number becomes the code, and scene and controller type decide
        // the kind: type 4 gives kind 0 in scene 2 and kind 2 in scene 15. With play type 1 or 2
        // the code is -1 whatever the scene.
        int32_t scene, playType, type, code, kind;
    } const cases[] = {
        {2, 0, 4, 2, 0},  {15, 0, 4, 15, 2}, {125, 0, 9, 125, 2}, {15, 0, 11, 15, 1},
        {2, 0, 16, 2, 1}, {15, 1, 4, -1, 0}, {2, 2, 15, -1, 1},
    };
    for (const Case& c : cases) {
        // The trace number joins scene and type, so scene 15 with type 4 reads 1504. Two rows
        // share that number and differ only in their play type.
        SCOPED_TRACE(c.scene * 100 + c.type);
        // Scene and play type must be in place before Make, because the selector is checked on the
        // new controller without an Update.
        SetSceneNo(c.scene);
        const uint8_t playType = static_cast<uint8_t>(c.playType);
        PlayerSync::WriteStatus(&playType, PLAYER_STATUS_PLAY_TYPE, 1, 0);
        auto* cpu = dynamic_cast<CCpuController*>(Make(owner, c.type));
        ASSERT_NE(cpu, nullptr);
        EXPECT_EQ(cpu->GetThinkSelector().sceneCode, c.code);
        EXPECT_EQ(cpu->GetThinkSelector().thinkKind, c.kind);
    }
}

TEST_F(Controllers, AimsAtTheRivalOfTheSide) {
    CZp* player = Chara(0, 0, {0, 0, 0, 1});
    CZp* rival = Chara(1, 1, {100.0f, 0, 0, 1});
    CController* controller = Make(player, 2);
    controller->Update();
    EXPECT_FLOAT_EQ(controller->GetAimPoint()->x, 100.0f);
    // Angles divide a full turn into 0x10000 with 0 along +z, so a rival straight along +x is a
    // quarter turn away, 0x4000. Both stand at the same height, so the second angle is 0.
    EXPECT_EQ(controller->GetAimAngles()[0], 0x4000);
    EXPECT_EQ(controller->GetAimAngles()[1], 0);
    EXPECT_EQ(controller->GetVisibility(), 1);  // no camera, nothing between

    // Sides 1 and 2 aim at side 0.
    CZp* second = Chara(2, 2, {0, 0, 100.0f, 1});
    // Held in its own pointer because Make would destroy the first controller, which is checked
    // again at the end.
    std::unique_ptr<CController> other(CController::Create(second, 2));
    other->Update();
    EXPECT_FLOAT_EQ(other->GetAimPoint()->z, 0.0f);
    // From z = 100 the target at the origin lies along -z, half a turn. The mask makes 0x8000 and
    // its sign-extended negative form compare equal.
    EXPECT_EQ(other->GetAimAngles()[0] & 0xFFFF, 0x8000);
    // The character on side 2 has joined, but side 0 still aims at side 1.
    EXPECT_EQ(controller->GetRival(), rival);
}

TEST_F(Controllers, SideThreeAimsAtTheDefaultPointAndSees) {
    CCharaMgr::SetCharaVector({5.0f, 6.0f, 7.0f, 1.0f});
    CZp* lone = Chara(0, 3, {0, 0, 0, 1});
    // A character on side 1 is present, so the missing rival below comes from side 3 itself and
    // not from an empty field.
    Chara(1, 1, {100.0f, 0, 0, 1});
    CController* controller = Make(lone, 2);
    controller->Update();
    EXPECT_EQ(controller->GetRival(), nullptr);
    EXPECT_FLOAT_EQ(controller->GetAimPoint()->x, 5.0f);
    EXPECT_FLOAT_EQ(controller->GetAimPoint()->y, 6.0f);
    EXPECT_FLOAT_EQ(controller->GetAimPoint()->z, 7.0f);
    EXPECT_EQ(controller->GetVisibility(), 1);
    // Reset drops the result of the last Update: the point returns to the origin with w = 1, and
    // the sight flag is cleared.
    controller->Reset();
    EXPECT_EQ(controller->GetVisibility(), 0);
    EXPECT_FLOAT_EQ(controller->GetAimPoint()->x, 0.0f);
    EXPECT_FLOAT_EQ(controller->GetAimPoint()->w, 1.0f);
}

// AllZero compares every byte of the frame, padding included, so the frame has to be cleared as a
// whole and not field by field.
TEST_F(Controllers, EmptyReadInputHandsOutAnAllZeroFrame) {
    CZp* owner = Chara(0, 0, {0, 0, 0, 1});
    for (int32_t type : {2, 0, 18}) {  // no block: the cabinet players read nothing either
        SCOPED_TRACE(type);
        CController* controller = Make(owner, type);
        controller->Update();
        EXPECT_TRUE(AllZero(*controller->GetInputFrame()));
    }
}

TEST_F(Controllers, LinkControllerReadsItsSlotAndKeepsThePreviousFrame) {
    ASSERT_EQ(PlayerSync::Create(), 1);
    InputFrame shot{};
    shot.x = 320;
    shot.y = 200;
    shot.onScreen = shot.triggerPressed = shot.triggerHeld = 1;
    ASSERT_EQ(PlayerSync::WriteInput(&shot, 1), 1);
    CZp* owner = Chara(0, 0, {0, 0, 0, 1});

    // The type chooses the slot to read, not the owner: type 1 reads slot 1 although the owner
    // sits in slot 0.
    CController* second = Make(owner, 1);
    second->Update();
    EXPECT_EQ(second->GetInputFrame()->x, 320);
    EXPECT_EQ(second->GetInputFrame()->triggerPressed, 1);
    EXPECT_EQ(PlayerSync::GetBlock()->sent[0].x, 320);  // the character of slot 0 stores what it read
    InputFrame next{};
    next.pedalAHeld = 1;
    PlayerSync::WriteInput(&next, 1);
    second->Update();
    // Each Update moves the current frame to the previous one before the new one is read, so 320
    // appears here while the current x is already 0.
    EXPECT_EQ(second->GetPreviousFrame()->x, 320);
    EXPECT_EQ(second->GetInputFrame()->x, 0);
    EXPECT_EQ(second->GetInputFrame()->pedalAHeld, 1);

    // The character of slot 1 stores nothing as sent.
    CZp* rival = Chara(1, 1, {0, 0, 0, 1});
    std::unique_ptr<CController> first(CController::Create(rival, 1));
    PlayerSync::WriteInput(&shot, 1);
    first->Update();
    EXPECT_EQ(first->GetInputFrame()->x, 320);
    // The second Update above stored a frame with x = 0 as sent. A 320 here would mean that the
    // character of slot 1 had overwritten it.
    EXPECT_EQ(PlayerSync::GetBlock()->sent[0].x, 0);
}

TEST_F(Controllers, LocalControllerReadsTheReceivedPair) {
    ASSERT_EQ(PlayerSync::Create(), 1);
    InputFrame shot{};
    shot.x = 10;
    PlayerSync::WriteInput(&shot, 1);  // the slot's frame is not what it reads
    // Type 19 is the local controller of player 1, the same slot that was just written. The frame
    // still comes out empty, because nothing was received.
    CController* controller = Make(Chara(0, 0, {0, 0, 0, 1}), 19);
    controller->Update();
    EXPECT_TRUE(AllZero(*controller->GetInputFrame()));
}

TEST_F(Controllers, OnlyTheOwnGunKnocks) {
    CZp* owner = Chara(0, 0, {0, 0, 0, 1});
    // The outputs are shared by all tests, so the knock bit is cleared before it is tested.
    CBoard::SetGunKnocking(0);
    CController* second = Make(owner, 1);
    // RequestKnock returns 1 whether or not the gun moves, so the output bit has to be checked as
    // well.
    EXPECT_EQ(second->RequestKnock(), 1);
    EXPECT_EQ(CBoard::GetOutputs() & BOARD_OUT_GUN_KNOCK, 0u);
    CController* own = Make(owner, 0);
    EXPECT_EQ(own->RequestKnock(), 1);
    EXPECT_NE(CBoard::GetOutputs() & BOARD_OUT_GUN_KNOCK, 0u);
    CBoard::SetGunKnocking(0);
    EXPECT_EQ(Make(owner, 2)->RequestKnock(), 1);
    EXPECT_EQ(CBoard::GetOutputs() & BOARD_OUT_GUN_KNOCK, 0u);
}

TEST_F(Controllers, RandomControllerPressesAPedalAboutOneFrameInFive) {
    CController* controller = Make(Chara(0, 0, {0, 0, 0, 1}), 3);
    // Seeded after the controller is made, so that the sequence starts with the first Update.
    qvRandomSeed(1234);
    int32_t pedalA = 0, pedalB = 0;
    for (int i = 0; i < 10000; ++i) {
        controller->Update();
        const InputFrame& f = *controller->GetInputFrame();
        ASSERT_EQ(f.triggerPressed | f.triggerHeld | f.onScreen | f.x | f.y, 0);
        // Pressed and held agree in each frame, so a random pedal press never carries on as held
        // only.
        ASSERT_EQ(f.pedalAPressed, f.pedalAHeld);
        ASSERT_EQ(f.pedalBPressed, f.pedalBHeld);
        ASSERT_FALSE(f.pedalAHeld && f.pedalBHeld);
        pedalA += f.pedalAHeld;
        pedalB += f.pedalBHeld;
    }
    // One frame in five makes about 2000 presses in 10000 frames, shared evenly by two pedals that
    // are never down together: 1000 each.
    EXPECT_NEAR(pedalA, 1000, 150);
    EXPECT_NEAR(pedalB, 1000, 150);
    // This depends on the seed and on how many random numbers each Update draws and in what order.
    // A change there alters the count even if the odds stay the same.
    EXPECT_EQ(pedalA + pedalB, 2074);  // the exact count for the seed
}

}  // namespace
