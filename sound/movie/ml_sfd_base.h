// Base of the movie layer's player objects: registered with the system on
// construction (in error without a system or a free slot), deleted by the
// system TTL + 1 server passes after Release.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

class MlSfdBase : public PlObject {
public:
    MlSfdBase();
    ~MlSfdBase() override;

    // Stop, DestroyOutput, then the released bit; the owner lets go of it.
    virtual void Release();
    virtual void DestroyOutput() = 0;
    virtual void Server() = 0;
    virtual void Stop() = 0;

    // Counts the TTL down once released; 1 when it is negative.
    int PassTtl();
    void SetTtl(int32_t ttl) { m_ttl = ttl; }
    int32_t GetTtl() const { return m_ttl; }
    void SetId(int32_t id) { m_id = id; }
    int32_t GetId() const { return m_id; }
    bool IsError() const;
    bool IsReleased() const;
    void Dump() const;

protected:
    void SetError();

private:
    int32_t m_ttl = 0;
    int32_t m_id = -1;
};
