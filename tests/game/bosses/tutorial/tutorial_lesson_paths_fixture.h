// Teaching lessons driven frame by frame on the writer-made lesson banks:
// scripted live gun records, characters whose states a small world model
// sets from the records the lesson writes, and the verdict read from the
// success and failure cues.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "framework/file/file_server.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/zp/zp_action_table.h"
#include "tests/support/test_hide_place.h"
#include "tests/game/bosses/tutorial/tutorial_bank_fixture.h"
#include "tests/support/sound_test_manager.h"
#include "tools/formats/csd_writer.h"

// A character whose base place and gimmick notice the test sets.
class LessonChara : public ScriptedChara {
public:
    using ScriptedChara::ScriptedChara;
    void SetBaseId(int32_t id) { m_baseId = id; }
    void NoticeGimmick() { SwitchNotice(NoticeRec(kNoteGimmick)); }
    void NoticeNothing() { SwitchNotice(NoticeRec(kNoteNone)); }
};

enum class Verdict { Unheard, Good, Failed };

struct PathResult {
    Verdict verdict = Verdict::Unheard;
    int frames = 0;           // until the lesson changed
    int32_t next = -1;        // the lesson then current
    int verdictFrame = -1;    // the frame the mark's cue sounded
    int goods = 0, fails = 0;  // success and failure cues heard
    // The text and result items in the order they were shown.
    std::vector<int32_t> texts, results;
};

class TutorialLessonPaths : public TutorialBankTest {
protected:
    void SetUp() override {
        TutorialBankTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The characters' parameter table: magazine sizes.
        ASSERT_EQ(PlFileServerAssign("csd_bin+", PLFS_DEVICE_HOST, (m_dir.Path() + "/").c_str(), 1), 1);
        const std::vector<uint8_t> csd = CsdWrite(CsdSampleTable());
        std::ofstream(m_dir.File("csd.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(csd.data()), std::streamsize(csd.size()));
        CsdLoad();
        m_sound = std::make_unique<SoundTestManager>();
        m_sound->LoadCommonSheet({CTutorial2::kCueSuccess, CTutorial2::kCueFailure});
        SoundRecentCuesReset();
        m_ownsLife = LifeBullet::Create() != 0;
        m_charaRoot = new MlTask(&m_charaSystem);
        CCharaMgr::Create(m_charaRoot);
        m_player = new LessonChara(m_charaRoot, 0);
        m_rival = new LessonChara(m_charaRoot, 1);
        m_player->SetBullets(6);
    }
    void TearDown() override {
        if (m_charaRoot != nullptr) {
            m_system.KillAll();
            m_system.DeleteKilled();
            m_charaSystem.KillAll();
            m_charaSystem.DeleteKilled();
            if (m_ownsLife) LifeBullet::Destroy();
        }
        m_sound.reset();
        TutorialBankTest::TearDown();
    }
    TutorialProbe* Start(int32_t lesson) {
        TutorialProbe* t = MakeReady();
        t->SetCharacters(m_player, m_rival);
        t->SetLessonNo(lesson);
        t->SetLesson(lesson);
        return t;
    }
    // Frames of the lesson: the live record, the lesson's step, the world
    // answering the records written, the tutorial's frame; until the lesson
    // changes (at most the limit).
    PathResult Run(TutorialProbe* t, const std::function<InputFrame(int frame)>& live,
                   const std::function<void(const InputFrame& player, const InputFrame& rival)>& world,
                   int limit = 3000) {
        PathResult r;
        int32_t textItem = t->GetTextItem(), resultItem = t->GetResultItem();
        const auto noteShown = [&] {
            if (t->GetTextItem() != textItem) r.texts.push_back(textItem = t->GetTextItem());
            if (t->GetResultItem() != resultItem) r.results.push_back(resultItem = t->GetResultItem());
        };
        t->Step();  // the lesson's Init and first step
        noteShown();
        const int32_t lesson = t->GetCurrentLesson();
        for (int frame = 0; frame < limit; ++frame) {
            Live(live(frame));
            t->Step();
            world(t->PlayerRecord(), t->RivalRecord());
            t->Main();
            const Verdict heard = VerdictHeard();
            if (r.verdict == Verdict::Unheard && heard != Verdict::Unheard) {
                r.verdict = heard;
                r.verdictFrame = frame;
            }
            r.goods += heard == Verdict::Good ? 1 : 0;
            r.fails += heard == Verdict::Failed ? 1 : 0;
            noteShown();
            if (t->GetCurrentLesson() != lesson) {
                r.frames = frame + 1;
                break;
            }
        }
        // The next lesson is switched in by the following step.
        t->Step();
        r.next = t->GetCurrentLesson();
        return r;
    }
    // The mark whose cue was let through since the last call.
    static Verdict VerdictHeard() {
        Verdict heard = Verdict::Unheard;
        for (const SoundRecentCue* at = SoundStateGet().recentUsed; at != nullptr; at = at->next) {
            if (at->cue == CTutorial2::kCueSuccess) heard = Verdict::Good;
            if (at->cue == CTutorial2::kCueFailure) heard = Verdict::Failed;
        }
        SoundRecentCuesReset();
        return heard;
    }

    MlTaskSystem m_charaSystem;
    MlTask* m_charaRoot = nullptr;
    LessonChara* m_player = nullptr;
    LessonChara* m_rival = nullptr;
    bool m_ownsLife = false;
    std::unique_ptr<SoundTestManager> m_sound;
};

inline InputFrame Gun(int onScreen, int trigger) {
    InputFrame f{};
    f.x = 640;
    f.y = 360;
    f.onScreen = uint8_t(onScreen);
    f.triggerHeld = uint8_t(trigger);
    f.triggerPressed = uint8_t(trigger);
    return f;
}

