// Placeholder for the story result's resource task until it lands: one
// instance at a time, doing nothing.
#pragma once

#include "framework/task/task.h"

namespace Result {

class TResource : public ApTask {
public:
    explicit TResource(MlTask* parent);
    ~TResource() override;
};

// The live resource task unchanged, else a new one under the parent (null
// when allocation fails).
TResource* CreateResource(MlTask* parent);
TResource* GetResource();

}  // namespace Result
