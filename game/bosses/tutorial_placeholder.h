// Stands in for the tutorial task until the tutorial is built: created by the
// tutorial mission's start hook under the set-up task, it ends the mission as
// cleared in its first frame of play, so that the first game passes.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TCtrlGenerate;

class CTutorial2 : public ApTask {
public:
    // The mission's end condition (a bit of the tutorial record's clear mask).
    static constexpr int32_t kEndCondition = 11;

    explicit CTutorial2(MlTask* parent);
    ~CTutorial2() override;
    // The tutorial task under the set-up task; null without a set-up task.
    static CTutorial2* Create(TCtrlGenerate* setup);
    // The running tutorial, or null.
    static CTutorial2* Get();
    // Calls of Create so far (tests).
    static int32_t PlaceholderCreateCount();

    // Once the game main plays, reports the clear condition once.
    void Main() override;

    int32_t HasEnded() const { return m_ended; }

private:
    int32_t m_ended = 0;
};
