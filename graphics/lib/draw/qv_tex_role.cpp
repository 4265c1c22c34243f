// Texture role order, role indexes and the role mask.
#include "graphics/lib/draw/qv_tex_role.h"

#include "graphics/lib/draw/qv_draw_state.h"

// Dual paraboloid stands at position 7 here while qvTexRoleIndex gives it 19, so a position in
// this table is not an index into the override tables.
const uint32_t kQvRoleOrder[kQvRoleCount] = {
    QV_ROLE_NORMAL,   QV_ROLE_BASE,      QV_ROLE_DECAL,   QV_ROLE_DECAL2,
    QV_ROLE_DECAL3,   QV_ROLE_SPECULAR,  QV_ROLE_SHININESS, QV_ROLE_DUAL_PARABOLOID,
    QV_ROLE_ENV_MASK, QV_ROLE_MODULATE,  QV_ROLE_ADD,     QV_ROLE_OPACITY,
    0x1000,           0x2000,            0x4000,          0x8000,
    0x10000,          0x20000,           0x40000,         0x80000,
};

// The argument must be exactly one role bit; zero or a combination of bits matches no case and
// gives -1.
int32_t qvTexRoleIndex(uint32_t roleBit) {
    switch (roleBit) {
        case QV_ROLE_NORMAL: return 0;
        case QV_ROLE_BASE: return 1;
        case QV_ROLE_DECAL: return 2;
        case QV_ROLE_DECAL2: return 3;
        case QV_ROLE_DECAL3: return 4;
        case QV_ROLE_SPECULAR: return 5;
        case QV_ROLE_SHININESS: return 6;
        case QV_ROLE_ENV_MASK: return 7;
        case QV_ROLE_MODULATE: return 8;
        case QV_ROLE_ADD: return 9;
        case QV_ROLE_OPACITY: return 10;
        case QV_ROLE_DUAL_PARABOLOID: return 19;
        default: break;
    }
    // User roles take indexes 11 to 18: 0x4000 is 0x1000 << 2, so n is 2 and the index is 13.
    for (int32_t n = 0; n < 8; ++n) {
        if (roleBit == (uint32_t(QV_ROLE_USER1) << n)) return 11 + n;
    }
    return -1;
}

uint32_t qvTexRoleMask(uint32_t flags2) {
    if (!(flags2 & QV_DRAW2_ROLE_BITS)) return QV_ROLE_ALL;
    // Second-flag bits 10..17 and the role each one masks.
    static constexpr uint32_t kMasked[8] = {
        QV_ROLE_NORMAL,  QV_ROLE_SPECULAR, QV_ROLE_SHININESS, QV_ROLE_DUAL_PARABOLOID,
        QV_ROLE_ENV_MASK, QV_ROLE_MODULATE, QV_ROLE_ADD,      QV_ROLE_OPACITY,
    };
    uint32_t mask = QV_ROLE_ALL;
    // Bit 11 alone selects table element 1, specular, and leaves 0xFFFF7.
    for (int bit = 0; bit < 8; ++bit) {
        if (flags2 & (1u << (10 + bit))) mask &= ~kMasked[bit];
    }
    // Bit 20 alone gives n = 2 and clears 0x4000, which leaves 0xFBFFF.
    for (int n = 0; n < 8; ++n) {
        if (flags2 & (1u << (18 + n))) mask &= ~(uint32_t(QV_ROLE_USER1) << n);
    }
    return mask;
}
