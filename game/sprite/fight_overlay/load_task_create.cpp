/*
 * Makes the two fight overlays as tasks under the parent, each given the layout that the screen
 * mode selects at that moment.
 */
#include "framework/app/screen_mode.h"
#include "game/sprite/fight_overlay/load_task.h"
#include "game/sprite/fight_overlay/mission_title_disp.h"
#include "game/sprite/fight_overlay/win_count_disp.h"

TLoadTask* TLoadTask::CreateHudSprites(MlTask* parent) {
    return new TWinCountDisp(parent, OverlayLayoutFor(ScreenModeGet()));
}

TLoadTask* TLoadTask::CreateHudSprites2(MlTask* parent) {
    return new TMissionTitleDisp(parent, OverlayLayoutFor(ScreenModeGet()));
}
