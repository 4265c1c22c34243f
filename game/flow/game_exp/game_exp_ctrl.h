// The attract cycle's game explanation: a real game in the game main's
// explanation mode with two demonstration fighters, while a script lays
// captions, pictures and a morphing model over it. The attract controller
// creates the control ahead of time; the control loads the explanation's
// banks (its loader), then runs the play task, reports with status bit 0x80
// that the game is set up and waits for the go signal (bit 0x10).
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CSprAnimList;
class HyMorph;
class HyMorphMotion;
class HyMorphTarget;
class HyObject;
class TAdvtsGameExpPlay;

// Status word bits of the explanation's tasks.
enum : uint32_t {
    ADVTS_EXP_GO = 0x10,
    ADVTS_EXP_HOLD = 0x40,
    ADVTS_EXP_READY = 0x80,
};

constexpr int32_t ADVTS_EXP_BANK = 189;        // "gameexplanation"
constexpr int32_t ADVTS_EXP_MORPH_BANK = 192;  // "gameexplanation_morph"

// What the loader builds and the script shows; owned by the control.
struct AdvtsGameExpResources {
    CSprAnimList* captions = nullptr;  // owned
    HyObject* model = nullptr;         // the bank's
    HyMorphMotion* morphMotion = nullptr;  // the bank's
    HyMorph* morph = nullptr;          // owned, empty
    HyMorphTarget* morphTargets = nullptr;  // the bank's
};

class TAdvtsGameExpLoad : public ApTask {
public:
    TAdvtsGameExpLoad(MlTask* parent, AdvtsGameExpResources* resources);
    // Null when allocation fails.
    static TAdvtsGameExpLoad* Create(MlTask* parent, AdvtsGameExpResources* resources);

    void Main() override;
    int32_t GetState() const { return m_state; }
    // Finished without its banks (one of them cannot be read).
    bool Failed() const { return m_state == kFailed; }

private:
    static constexpr int32_t kFailed = 4;
    void Build();

    int32_t m_state = 0;
    AdvtsGameExpResources* m_resources;
};

class TAdvtsGameExpCtrl : public ApTask {
public:
    explicit TAdvtsGameExpCtrl(MlTask* parent);
    ~TAdvtsGameExpCtrl() override;
    TAdvtsGameExpCtrl(const TAdvtsGameExpCtrl&) = delete;
    TAdvtsGameExpCtrl& operator=(const TAdvtsGameExpCtrl&) = delete;
    // Null when allocation fails.
    static TAdvtsGameExpCtrl* Create(MlTask* parent);

    void Main() override;

    int32_t GetState() const { return m_state; }
    TAdvtsGameExpPlay* GetPlay() const { return m_play; }
    const AdvtsGameExpResources* GetResources() const { return m_resources; }

private:
    int32_t m_state = 0;
    TAdvtsGameExpLoad* m_loader = nullptr;
    TAdvtsGameExpPlay* m_play = nullptr;
    AdvtsGameExpResources* m_resources = nullptr;
};
