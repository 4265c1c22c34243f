// A Hong Kong sign part at a set place answering a set light code, for the
// tests of the stage lighting that reads it: a part without its signboard
// (inert), registered with the gimmick manager, which it makes when none
// exists and deletes with itself.
#pragma once

#include <cstdint>

#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/sign_part/gim_sign_part.h"

class LitSignMgrHolder {
protected:
    LitSignMgrHolder() {
        if (GimMgrGet() == nullptr) m_made = GimMgrCreate(nullptr);
    }
    ~LitSignMgrHolder() {
        if (m_made != nullptr && GimMgrGet() == m_made) delete m_made;
    }
    LitSignMgrHolder(const LitSignMgrHolder&) = delete;
    LitSignMgrHolder& operator=(const LitSignMgrHolder&) = delete;

private:
    CGimmickMgr* m_made = nullptr;
};

class LitSignPart : private LitSignMgrHolder, public CGimSignPart {
public:
    explicit LitSignPart(const QvVector4& at, int32_t code = kLightDark) : CGimSignPart(nullptr, 0, 0), m_code(code) {
        m_partPos = at;
    }
    int32_t GetLightCode() const override { return m_code; }
    void SetLightCode(int32_t code) { m_code = code; }

private:
    int32_t m_code;
};
