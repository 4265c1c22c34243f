// The ten fighting-character types. Each is a character whose model,
// motions, sounds and weapon come from its own data: the motion set-up row
// of its model variant, its constant table, the banks the character manager
// loads for it and the records its parameter operations answer. The shared
// behaviour of answering from the type's data lives in CZpType; the classes
// add what one type does differently.
#pragma once

#include <cstdint>

#include "game/chara/motion/motion_types.h"
#include "game/fighter/zp/zp.h"

struct ZpTypeInfo;

// A type's data banks: {count, bank numbers}.
struct CharaTypeBanks {
    int32_t count;
    const int32_t* banks;
};

// Type number 0..9 (factory types) to the class's data.
const ZpTypeInfo* ZpTypeGetInfo(int32_t type);

class CZpType : public CZp {
public:
    CZpType(MlTask* parent, const CreateParam& param, int32_t type);
    const ZpTypeInfo& GetTypeInfo() const { return *m_info; }

    int32_t GetVariantNode(int32_t index) const override;

protected:
    const ZpTypeInfo* m_info;
};

#define ZP_TYPE_CLASS(Name, Type)                                                          \
    class Name : public CZpType {                                                          \
    public:                                                                                \
        Name(MlTask* parent, const CreateParam& param) : CZpType(parent, param, Type) {}   \
    }

ZP_TYPE_CLASS(CZp01, 0);
ZP_TYPE_CLASS(CZp02, 1);
ZP_TYPE_CLASS(CZp03, 2);
ZP_TYPE_CLASS(CZp04, 3);
ZP_TYPE_CLASS(CZp05, 4);
ZP_TYPE_CLASS(CZp06, 5);
ZP_TYPE_CLASS(CZp07, 6);
ZP_TYPE_CLASS(CZp09, 7);
ZP_TYPE_CLASS(CZp12, 8);
ZP_TYPE_CLASS(CZp08, 9);

#undef ZP_TYPE_CLASS

// Creates the character of factory type 0..9 under the parent task; null for
// any other type or when memory runs out.
CZp* ZpTypeCreate(int32_t type, MlTask* parent, const CZp::CreateParam& param);

// The banks the character manager loads for a type: its motion bank and the
// common motion bank 160; empty outside 0..9.
CharaTypeBanks ZpTypeGetBanks(int32_t type);
