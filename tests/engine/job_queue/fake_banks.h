// A stand-in for the data-bank module behind the job queue's hooks: reference
// counts and states per bank, a load that waits for its file on the clock,
// and a log of every job step the queue runs.
#pragma once

#include <cstdint>
#include <string>

#include "engine/archive/bank_stems.h"
#include "engine/job_queue/data_bank_jobs.h"
#include "framework/core/clock.h"

class FakeBanks {
public:
    // Time a bank file takes to arrive.
    static constexpr int64_t kReadUsec = 40000;

    FakeBanks() {
        s_banks = this;
        CJobQue_SetBankHooks(&kHooks);
    }
    ~FakeBanks() {
        CJobQue_SetBankHooks(nullptr);
        s_banks = nullptr;
    }
    FakeBanks(const FakeBanks&) = delete;
    FakeBanks& operator=(const FakeBanks&) = delete;

    int32_t state[DATA_BANK_COUNT] = {};
    int32_t refs[DATA_BANK_COUNT] = {};
    int32_t group[DATA_BANK_COUNT] = {};
    int32_t modelFlag[DATA_BANK_COUNT] = {};
    // Steps run, one word each: "L5" load step of bank 5, "R5" release,
    // "G1" free group 1, "A" free all; a load's first step is "L5:start".
    std::string log;
    int32_t lastLoadArgument = 0;
    int32_t resetFlag = -1;

private:
    int64_t m_readStart[DATA_BANK_COUNT] = {};

    void Log(const std::string& word) { log += (log.empty() ? "" : " ") + word; }

    int32_t Run(int32_t operation, int32_t argument) {
        const int32_t bank = argument & 0xFFFF;
        switch (operation) {
            case DATA_BANK_JOB_LOAD:
                lastLoadArgument = argument;
                if (state[bank] == DATA_BANK_UNLOADED || state[bank] == DATA_BANK_FAILED) {
                    Log("L" + std::to_string(bank) + ":start");
                    state[bank] = DATA_BANK_LOADING;
                    m_readStart[bank] = PlClockNowUsec();
                    return DATA_BANK_STEP_AGAIN;
                }
                Log("L" + std::to_string(bank));
                if (state[bank] != DATA_BANK_LOADING) return DATA_BANK_STEP_DONE;
                if (PlClockNowUsec() - m_readStart[bank] < kReadUsec) return DATA_BANK_STEP_AGAIN;
                state[bank] = DATA_BANK_LOADED;
                return DATA_BANK_STEP_BUILT;
            case DATA_BANK_JOB_RELEASE:
                Log("R" + std::to_string(bank));
                if (state[bank] == DATA_BANK_LOADED && refs[bank] < 2) state[bank] = DATA_BANK_UNLOADED;
                return DATA_BANK_STEP_DONE;
            case DATA_BANK_JOB_FREE_GROUP:
                Log("G" + std::to_string(argument));
                for (int32_t b = 0; b < DATA_BANK_COUNT; ++b)
                    if (state[b] == DATA_BANK_LOADED && group[b] == argument) state[b] = DATA_BANK_UNLOADED;
                return DATA_BANK_STEP_BUILT;
            default:
                Log("A");
                for (int32_t& s : state)
                    if (s == DATA_BANK_LOADED) s = DATA_BANK_UNLOADED;
                return DATA_BANK_STEP_BUILT;
        }
    }

    static inline FakeBanks* s_banks = nullptr;
    static const DataBankJobHooks kHooks;
};

// Defined outside the class: the lambdas need the complete type.
inline const DataBankJobHooks FakeBanks::kHooks = {
    [](int32_t operation, int32_t argument) { return s_banks->Run(operation, argument); },
    [](int32_t bank) { return s_banks->group[bank]; },
    [](int32_t bank) { return s_banks->modelFlag[bank]; },
    [](int32_t bank) { return DataBankStem(bank); },
    [](int32_t bank) { return s_banks->state[bank]; },
    [](int32_t bank) { return s_banks->refs[bank]; },
    [](int32_t bank) { return ++s_banks->refs[bank]; },
    [](int32_t bank) { return s_banks->refs[bank] > 0 ? --s_banks->refs[bank] : 0; },
    [] {
        for (int32_t& r : s_banks->refs) r = 0;
    },
    [](int32_t flag) {
        s_banks->resetFlag = flag;
        for (int32_t b = 0; b < DATA_BANK_COUNT; ++b)
            if (flag == 0 || s_banks->group[b] != 0) s_banks->refs[b] = 0;
    },
};
