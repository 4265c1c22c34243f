// Controllers that read a cabinet's player: the link controller takes the
// player slot's current frame of the synchronisation block (slot 0 is always
// this cabinet's own gun), the local controller its frame of the received
// pair.
#pragma once

#include "game/chara/controller/controller.h"

class CLinkController : public CController {
public:
    CLinkController(CZp* owner, int32_t player) : CController(owner), m_player(player) {}
    // The slot's frame; for the character of slot 0 also stored as slot 0's
    // sent frame. Nothing without the block.
    void ReadInput() override;
    // Slot 0 asks the board for the gun's recoil and answers what it answers
    // (1 when no pulse runs); slot 1 never drives it and answers 1.
    int RequestKnock() override;
    int32_t GetPlayer() const { return m_player; }

private:
    int32_t m_player;
};

class CLocalController : public CController {
public:
    CLocalController(CZp* owner, int32_t player) : CController(owner), m_player(player) {}
    void ReadInput() override;
    int32_t GetPlayer() const { return m_player; }

private:
    int32_t m_player;
};
