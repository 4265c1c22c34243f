// A type's own records: copies of the default records whose motions come
// from the type's motion bank instead of the common bank 160, made once per
// type and record and kept for the program's life, so the default's
// selection rules (cover side, angle bucket, flag, damage zone) pick the
// type's record as well.
#pragma once

#include <cstdint>

#include "game/fighter/zp/zp_type_records.h"

// The type's copy of a default record (null stays null).
template <class T>
const T* ZpTypeRecord(int32_t type, int32_t bank, const T* record);

// Face motion {loop 1, morph bank, item} of a type's variant.
const MotionRequest* ZpTypeFaceMotion(int32_t type, int32_t variant, int32_t bank, int32_t item);
// First effect set-up of a type (row: type 6's model variant).
const ZpEffectSetup* ZpTypeEffectSetup(int32_t type, int32_t row);
// Attachment models: the model bank's gun objects 7 and 8.
const int32_t* ZpTypeAttachment(int32_t type, int32_t modelBank);
