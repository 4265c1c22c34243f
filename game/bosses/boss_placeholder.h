// Placeholder for the boss until the bosses land: the three variants as
// characters on their motion set-up rows (model banks 101, 102, 103), with
// no behaviour of their own.
#pragma once

#include <cstdint>

#include "game/fighter/zp/zp.h"

class CBoss : public CZp {
public:
    CBoss(MlTask* parent, const CreateParam& param, int32_t variant);
    int32_t GetVariantNo() const { return m_variant; }

private:
    int32_t m_variant;
};

class CBossA : public CBoss {
public:
    CBossA(MlTask* parent, const CreateParam& param) : CBoss(parent, param, 0) {}
};

class CBossB : public CBoss {
public:
    CBossB(MlTask* parent, const CreateParam& param) : CBoss(parent, param, 1) {}
};

class CBossC : public CBoss {
public:
    CBossC(MlTask* parent, const CreateParam& param) : CBoss(parent, param, 2) {}
};

// The boss of the record's variant word: 1 B, 2 C, any other A; null when
// memory runs out.
CZp* BossCreate(int32_t variantWord, MlTask* parent, const CZp::CreateParam& param);
