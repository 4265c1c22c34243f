// Placeholder: the story result's resource task.
#include "game/result/result_resource_placeholder.h"

namespace Result {
namespace {
TResource* g_resource = nullptr;
}  // namespace

TResource::TResource(MlTask* parent) : ApTask(parent) { g_resource = this; }

TResource::~TResource() {
    // A later instance may have replaced the pointer, so it is cleared only while it names this
    // one; otherwise GetResource would lose a live task.
    if (g_resource == this) g_resource = nullptr;
}

TResource* CreateResource(MlTask* parent) {
    if (g_resource != nullptr) return g_resource;
    return new TResource(parent);
}

TResource* GetResource() { return g_resource; }

}  // namespace Result
