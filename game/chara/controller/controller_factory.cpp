// The controller factory: the think selector first, then the controllers of
// special missions, then the controller of the type.
#include <new>

#include "game/bosses/tutorial/tutorial_ctrl.h"
#include "game/chara/controller/controller.h"
#include "game/chara/controller/cpu_scene_controller.h"
#include "game/chara/controller/link_controller.h"
#include "game/chara/controller/random_controller.h"
#include "game/chara/think/think_selector.h"
#include "game/flow/game_exp/advts_demo_controller.h"
#include "game/flow/practice/practice_controller.h"
#include "game/flow/special_mission/special_controller.h"

// CreateFurther goes first, so a type that IsMissionType accepts never reaches the switch. The
// selector is built for every type, though just the controllers that think take it. A type without
// a case, such as 2, gets the base controller, which aims at the rival and presses nothing.
CController* CController::Create(CZp* owner, int32_t type) {
    const ThinkSelector selector = MakeThinkSelector(type);
    if (CController* further = CreateFurther(owner, type)) return further;
    switch (type) {
        case 0:
        case 1:
            // The type doubles as the player slot: 0 or 1.
            return new (std::nothrow) CLinkController(owner, type);
        case 3:
            return new (std::nothrow) CRandomController(owner);
        case 4:
            return new (std::nothrow) CCpuController(owner, selector);
        case 9:
            return new (std::nothrow) CCpuSceneController(owner, selector);
        case 11:
            return new (std::nothrow) CSpecialController(owner, selector);
        case 12:
            return CTutorialCtrl::Create(owner);
        case 15:
            return new (std::nothrow) CAdvtsDemoController(owner, selector);
        case 16:
            return new (std::nothrow) CPracticeController(owner, selector);
        case 18:
        case 19:
            // Types 18 and 19 become players 0 and 1 of the received pair.
            return new (std::nothrow) CLocalController(owner, type - 18);
        default:
            return new (std::nothrow) CController(owner);
    }
}
