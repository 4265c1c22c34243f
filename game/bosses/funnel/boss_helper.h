// The boss's extra model part (variants A and B): model 1 of the common
// boss bank riding on the boss's bone 20 with its own looping motion.
#pragma once

#include "framework/task/task.h"
#include "game/chara/model_obj/model_obj.h"

class CBoss;

class CBossHelper : public ApTask {
public:
    // The task under the boss; null when memory runs out.
    static CBossHelper* Create(CBoss* boss);
    ~CBossHelper() override;

    void Main() override;
    void Draw() override;
    void Finish() override;

    CModelObj* GetModel() { return &m_model; }

private:
    explicit CBossHelper(CBoss* boss);

    CBoss* m_boss;
    CModelObj m_model;
};
