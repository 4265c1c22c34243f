// Stands in for the win, lose and stage result tasks, continue and game over
// until they are built: each finishes 60 frames after it is made; the gun
// damage receiver does nothing. TGameMain::EndBattle counts the win into the
// status bytes and makes the win or lose task.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

// A task that sets its finished bit after 60 frames.
class TJudgePlaceholderTask : public ApTask {
public:
    static constexpr int32_t kFrames = 60;
    explicit TJudgePlaceholderTask(MlTask* parent) : ApTask(parent) {}
    void Main() override;
    int32_t GetFrames() const { return m_frames; }

private:
    int32_t m_frames = 0;
};

class TGameWin : public TJudgePlaceholderTask {
public:
    TGameWin(MlTask* parent, const int32_t record[7]);
    const int32_t* GetRecord() const { return m_record; }

private:
    int32_t m_record[7];
};

class TGameLose : public TJudgePlaceholderTask {
public:
    TGameLose(MlTask* parent, const int32_t record[7]);
    const int32_t* GetRecord() const { return m_record; }

private:
    int32_t m_record[7];
};

class TStagePrologue : public TJudgePlaceholderTask {
public:
    TStagePrologue(MlTask* parent, const int32_t record[13]);
    static TStagePrologue* Create(MlTask* parent, const int32_t record[13]);
    const int32_t* GetRecord() const { return m_record; }

private:
    int32_t m_record[13];
};

class TGameContinue : public TJudgePlaceholderTask {
public:
    using TJudgePlaceholderTask::TJudgePlaceholderTask;
    static TGameContinue* Create(MlTask* parent);
};

class TGameOver : public TJudgePlaceholderTask {
public:
    using TJudgePlaceholderTask::TJudgePlaceholderTask;
    static TGameOver* Create(MlTask* parent, int32_t kind);
};

class CGunDamageReceiver {
public:
    explicit CGunDamageReceiver(int32_t slot) : m_slot(slot) {}
    int32_t GetSlot() const { return m_slot; }

private:
    int32_t m_slot;
};
