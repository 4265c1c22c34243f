// Placeholder for the stage's one-shot model effects until they land: the
// records a shot trail and a falling shell are made from, noted so tests can
// read them back; no effect is drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_matrix.h"

// {origin, start (a matrix whose translation is the start), spare word (a
// bank number, never read), type: effect index 2, or 6 from bank 139}.
struct TModelFx2Record {
    const QvVector4* origin;
    const QvMatrix* start;
    int32_t spare;
    int32_t type;
};

class TModelFx2 {
public:
    // The placeholder notes the record (its points copied) and makes no task.
    static TModelFx2* Create(MlTask* parent, const TModelFx2Record& record);

    struct Noted {
        MlTask* parent;
        QvVector4 origin;
        QvMatrix start;
        int32_t spare;
        int32_t type;
    };
    static const std::vector<Noted>& GetPlaceholderNoted();
    static void ClearPlaceholderNoted();
};

// {bank (161), object (0, or 10 for type 2's shells), the matrix it starts at}.
struct TModelFxRecord {
    int32_t bank;
    int32_t object;
    const QvMatrix* matrix;
};

class TModelFx {
public:
    // The placeholder notes the record (its matrix copied) and makes no task.
    static TModelFx* Create(MlTask* parent, const TModelFxRecord& record);

    struct Noted {
        MlTask* parent;
        int32_t bank;
        int32_t object;
        QvMatrix matrix;
    };
    static const std::vector<Noted>& GetPlaceholderNoted();
    static void ClearPlaceholderNoted();
};
