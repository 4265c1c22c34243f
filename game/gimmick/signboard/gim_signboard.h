// The signboard: a hiding place of the Hong Kong stage that carries its
// breakable sign parts (one neon sign, one plain sign, three neon signs of
// one of two kinds or six lamp boxes). It draws nothing and takes no damage;
// it builds the matrix its parts hang from and makes them once the stage
// bank is ready.
#pragma once

#include <cstdint>

#include "game/gimmick/hide/gim_hide_base.h"

class CGimSignPart;

// The parameter record (node 2): variant and hit points of each part.
inline constexpr uint32_t GIM_SIGNBOARD_PARAM_BYTES = 8;
inline constexpr int32_t GIM_SIGNBOARD_BANK = 470;
inline constexpr int32_t GIM_SIGNBOARD_MAX_PARTS = 6;

class CGimSignboard : public CGimHideBase {
public:
    // Placed: node 0 the placement record, node 1 the hide record, node 2
    // the parameter record. Without all three it stays inert (one message)
    // and never makes parts.
    CGimSignboard(MlTask* loader, const uint8_t* root, const uint8_t* record);
    ~CGimSignboard() override;

    void Prepare() override {}
    void Main() override;
    // Rebuilds the sign matrix whatever the manager's draw flag; draws nothing.
    void Draw() override;

    // The record's part hit points, whatever the parts have suffered.
    int32_t GetHp() const override;
    int32_t GetMaxHp() const override { return m_maxHp; }

    // The record's variant (-1 when inert).
    int32_t GetVariant() const;
    // How many parts a variant carries (0 for an unknown one).
    static int32_t PartCountOf(int32_t variant);
    const QvMatrix& GetSignMatrix() const { return m_signMatrix; }
    CGimSignPart* GetPart(int32_t index) const;
    int32_t GetLoadStep() const { return m_loadStep; }

private:
    void SetUp();
    void MakeParts();

    const uint8_t* m_signParams = nullptr;
    CGimSignPart* m_parts[GIM_SIGNBOARD_MAX_PARTS] = {};
    int32_t m_loadStep = 0;
    QvMatrix m_signMatrix = kQvMtxIdentity;
};
