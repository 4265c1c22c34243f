// Placeholder for the one-shot model effects.
#include "game/stage/model_fx_placeholder.h"

namespace {

// Built on first use and kept until the program ends, so notes pile up from one caller to the next
// unless cleared.
std::vector<TModelFx2::Noted>& ModelFxNoted() {
    static std::vector<TModelFx2::Noted> noted;
    return noted;
}

std::vector<TModelFx::Noted>& ShellFxNoted() {
    static std::vector<TModelFx::Noted> noted;
    return noted;
}

}  // namespace

// Null comes back whether the record was noted or refused, so only the list tells them apart. A
// null parent is noted like any other.
TModelFx2* TModelFx2::Create(MlTask* parent, const TModelFx2Record& record) {
    if (record.origin == nullptr || record.start == nullptr) return nullptr;
    ModelFxNoted().push_back({parent, *record.origin, *record.start, record.spare, record.type});
    return nullptr;
}

const std::vector<TModelFx2::Noted>& TModelFx2::GetPlaceholderNoted() { return ModelFxNoted(); }

void TModelFx2::ClearPlaceholderNoted() { ModelFxNoted().clear(); }

TModelFx* TModelFx::Create(MlTask* parent, const TModelFxRecord& record) {
    if (record.matrix == nullptr) return nullptr;
    ShellFxNoted().push_back({parent, record.bank, record.object, *record.matrix});
    return nullptr;
}

// Refers to the live list: a later Create or clear changes what the caller sees.
const std::vector<TModelFx::Noted>& TModelFx::GetPlaceholderNoted() { return ShellFxNoted(); }

void TModelFx::ClearPlaceholderNoted() { ShellFxNoted().clear(); }
