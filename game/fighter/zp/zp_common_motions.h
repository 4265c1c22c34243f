// The motion items of the common motion bank 160 ("ch2_zpall") that the
// default parameter records name: a data set for the characters holds a
// motion at each of these items (item 0 is the shared skeleton, item 1 is
// free). Ranges name their first item.
#pragma once

#include <cstdint>

namespace ZpCommonMotion {

enum : int32_t {
    kWait = 2,
    kWaitAlt,
    kTable,
    kLowAppear,
    kStandAppear,
    kCrouchAppear,
    kSideAppear,  // 2: cover sides 0, 1
    kLowHide = kSideAppear + 2,
    kStandHide,
    kCrouchHide,
    kSideHide,  // 2
    kSlide = kSideHide + 2,  // 6: start, loop, end of cover side 0, then 1
    kSideStart = kSlide + 6,  // 2: negative, positive angle
    kStart = kSideStart + 2,  // 10: negative buckets 0..4, then positive
    kCrouchStart = kStart + 10,  // 10
    kRun = kCrouchStart + 10,  // 2: cover sides 0, 1
    kRunAlt = kRun + 2,
    kLowRun,
    kMoveHide,
    kMoveCrouchHide,
    kMoveSideHide,  // 2
    kTurn = kMoveSideHide + 2,  // 2
    kCrane = kTurn + 2,  // 12: the crane record's entries
    kReload = kCrane + 12,
    kReloadAlt,
    kAttackJump,  // 2
    kDefenseJump = kAttackJump + 2,
    kJumpSwitch,
    kCarWait,
    kCarDamage,
    kAim = kCarDamage + 1,  // 7 x 9: aim records 0..4, then 5 of cover sides 0, 1
    kHeadShot = kAim + 63,
    kBlowOff,  // 4: start, landing, recovery, wall
    kBlowOffBack = kBlowOff + 4,  // 4
    kGuard = kBlowOffBack + 4,
    kDown,
    kSmallBlow,
    kSpin,  // 2
    kKibaku = kSpin + 2,  // 6: start, loop, end of cover side 0, then 1
    kFlinch = kKibaku + 6,
    kMoveFlinch,  // 3: head, body, limbs
    kBaseFlinch = kMoveFlinch + 3,  // 3
    kBaseFlinchBack = kBaseFlinch + 3,  // 3
    kCrouchFlinch = kBaseFlinchBack + 3,  // 3
    kQuickZoom = kCrouchFlinch + 3,  // 3: stance kind 1, then cover sides 0, 1
    kLoseTimeOut = kQuickZoom + 3,  // 2
    kLoseFaceUp = kLoseTimeOut + 2,  // 2
    kLose = kLoseFaceUp + 2,  // 2
    kVanish = kLose + 2,
    kStep,
    kSideStep,  // 2
    kSideStepAlt = kSideStep + 2,  // 2
    kCount = kSideStepAlt + 2,  // one past the last item
};

}  // namespace ZpCommonMotion
