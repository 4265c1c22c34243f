// The subway's boards: the placed gimmick draws nothing and, once its bank
// is ready, makes four breakable board parts for its stage area, each a
// gimmick of its own (registered, inactive) with the placed board's hit
// points, that breaks into a piece playing its break motion.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/debris_task/gim_debris_task.h"
#include "game/gimmick/subway_board/gim_subway_board_rows.h"

class CGimSubwayBoardPart;

class CGimSubwayBoard : public CGimBase {
public:
    static constexpr int32_t kBank = 477;
    static constexpr int32_t kPartsPerArea = 4;

    // Node 0: the placement record; node 1: {hit points}.
    CGimSubwayBoard(MlTask* parent, const uint8_t* root, const uint8_t* record);
    ~CGimSubwayBoard() override = default;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetBoardState() const { return m_boardState; }

private:
    void MakeParts();

    int32_t m_boardState = 0;
};

class CGimSubwayBoardPart : public CGimBase {
public:
    static constexpr uint32_t kCueHit = 0x8002753Eu, kCueBreak = 0x80057663u;
    // Made by the board under itself and registered with the manager.
    CGimSubwayBoardPart(CGimSubwayBoard* board, int32_t index);
    ~CGimSubwayBoardPart() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetPartState() const { return m_partState; }
    int32_t GetIndex() const { return m_index; }
    TGimDebrisTask* GetDebris() const { return m_debris; }
    HyObject* GetBrokenObject() const { return m_brokenObj; }
    const QvMatrix& GetBreakMatrix() const { return m_breakMatrix; }

private:
    void React();
    void Break();

    int32_t m_partState = 0;
    [[maybe_unused]] CGimSubwayBoard* m_board = nullptr;
    TGimDebrisTask* m_debris = nullptr;
    HyObject* m_brokenObj = nullptr;
    int32_t m_breakMotion = -1;
    QvMatrix m_breakMatrix{};
    GimDebrisRequest m_debrisRequest{};
    int32_t m_index = 0;
};
