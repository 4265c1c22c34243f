/*
 * Keeps one global holder task and passes the screens' switches on to its sight. SprHolderCreate
 * must run before SprHolderCreateSight, which makes the sight a child of the holder. Until both
 * exist the switches are ignored.
 */
#include "game/sprite/sight/spr_holder.h"

#include "game/sprite/sight/tc_spr_sight.h"

namespace {

TSprHolder* g_sprHolder = nullptr;

// Only z lasts, as the draw order 1900; the sight's Draw overwrites x and y.
constexpr TCSprInfo kSightInfo = {320.0f, 100.0f, 1900.0f};

TCSprSight* HolderSight() { return g_sprHolder != nullptr ? g_sprHolder->GetSight() : nullptr; }

}  // namespace

TSprHolder::TSprHolder(MlTask* parent) : ApTask(parent) {}

TSprHolder::~TSprHolder() {
    // Cleared first, so a sight destroyed later finds no holder to write to.
    if (g_sprHolder == this) g_sprHolder = nullptr;
    m_sight = nullptr;
}

TSprHolder* SprHolderGet() { return g_sprHolder; }

void SprHolderCreate(MlTask* parent) {
    if (g_sprHolder != nullptr) return;
    g_sprHolder = new TSprHolder(parent);
}

int32_t SprHolderCreateSight() {
    if (g_sprHolder == nullptr) return 0;
    g_sprHolder->SetSight(new TCSprSight(g_sprHolder, &kSightInfo, 1));
    return 1;
}

void SprHolderSetVisible(int32_t visible) {
    if (TCSprSight* sight = HolderSight()) sight->SetVisible(visible);
}

void SprHolderSetTarget(int32_t shape) {
    if (TCSprSight* sight = HolderSight()) sight->SetShape(shape);
}

void SprHolderSetMode(int32_t mode) {
    if (TCSprSight* sight = HolderSight()) sight->SetZoomSwitch(mode);
}
