// Stands in for the set-up task's post-effect control until it is built:
// only its switch, which Stop turns off.
#pragma once

#include <cstdint>

class TSceneEffectCtrl {
public:
    // Switches the control's depth blur off; nothing for a null task.
    static void Stop(TSceneEffectCtrl* task);

    int32_t active = 0;
    int32_t stopCount = 0;  // Stop calls seen (tests)
};
