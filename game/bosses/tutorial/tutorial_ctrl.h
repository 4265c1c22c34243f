// The tutorial's controller (type 12): it hands its character the input
// record the tutorial prepared for the character's side this frame, and
// gives the gun recoil only for a live press the tutorial let through.
#pragma once

#include "game/chara/controller/controller.h"

class CTutorialCtrl : public CController {
public:
    explicit CTutorialCtrl(CZp* owner) : CController(owner) {}
    // Null when the allocation fails.
    static CTutorialCtrl* Create(CZp* owner);

    // Without a tutorial the record stays cleared; else the side-1 record
    // for an owner on side 1, the side-0 record for any other.
    void ReadInput() override;
    // 1 (dropped) except for side 0 when the tutorial passed this frame's
    // live press: then the recoil output's answer.
    int RequestKnock() override;
};
