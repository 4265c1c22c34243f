// A gun-hit collider that reports scripted contacts: each has a position,
// a direction, a kind byte and the type word of its shot record; the
// collider has an extent vector and a kind word of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "game/collision/hit_mgr/hit_collider.h"

class StandInHitCollider : public CHitCollider {
public:
    struct Contact {
        QvVector4 position;
        QvVector4 direction;
        int32_t kind;
        uint16_t shotType = 0;
    };

    std::vector<Contact> contacts;
    QvVector4 extent{0.0f, 40.0f, 0.0f, 1.0f};
    int32_t kindWord = 0;

    int32_t GetOwner() override { return 77; }
    int OnRegister() override { return 0; }
    int OnUnregister() override { return 0; }
    int RayTest(const SHitRay*, const SHitQuery*, SHitResult*) override { return 0; }
    int PreTest(const SHitRay*) override { return 0; }
    int BoundTest(const QvVector4*, float) override { return 0; }
    int Set(int32_t, SCollExchange*) override { return 0; }
    int Get(int32_t code, SCollExchange* x) override {
        const int32_t i = x->value;
        const bool valid = i >= 0 && i < int32_t(contacts.size());
        switch (code) {
            case 0: x->value = kindWord; return 1;
            case 1: x->vector = extent; return 1;
            case 3: x->value = int32_t(contacts.size()); return 1;
            case 5: if (!valid) return 0; x->vector = contacts[i].position; return 1;
            case 6: if (!valid) return 0; x->vector = contacts[i].direction; return 1;
            case 10: if (!valid) return 0; x->value = contacts[i].kind & 0xff; return 1;
            case 15: {
                if (!valid || x->pointer2 == nullptr) return 0;
                SHitQuery q{};
                q.kind = contacts[i].shotType;
                *static_cast<SHitQuery*>(x->pointer2) = q;
                return 1;
            }
            default: return 0;
        }
    }
};
