// The cover gimmicks (pump, wall with windows, outdoor machines) on the
// generated test stage, run through the game's frame: the first story
// mission set up and released, the desert's and Hong Kong's sample banks
// held, each gimmick placed by a loader under the set-up from a placement
// file of the data set, next to player 0's fighter. The desert's and Hong
// Kong's own scenes do not stand up on the sample set (their fighters',
// sprite and effect banks are not in it).
#pragma once

#include <fstream>
#include <memory>
#include <vector>

#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/gimmick_records.h"

class CoverStageTest : public GameFrameTest {
protected:
    void TearDown() override {
        m_stage.reset();
        if (m_banksHeld) {
            for (int32_t bank : kBanks) DataBank_RequestRelease("test", bank);
            CJobQue::DoAllJobs();
        }
        GameFrameTest::TearDown();
    }

    // The first story mission, released, with the cover banks held and
    // player 0's fighter standing; false otherwise.
    bool Start() {
        m_stage = std::make_unique<GimmickStage>();
        if (!m_stage->Start(SceneNoLookup(0, 2))) return false;
        for (int32_t bank : kBanks) DataBank_RequestLoad("test", bank);
        CJobQue::DoAllJobs();
        m_banksHeld = true;
        m_stage->Frames(2);
        return SceneRunner::Fighter(0) != nullptr;
    }

    // The gimmick of the entity, placed from a file of the data set and
    // run through the frames that load it; null when it is not a T.
    template <class T>
    T* Place(const GimEntityDesc& e, int frames = 3) {
        const std::vector<uint8_t> bytes = GimWritePlacementFile({e});
        std::ofstream("../fs/MxTestData/cover_stage.mxe", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        TEntityLoader* loader = TEntityLoader::Init(m_stage->Runner().SetUp());
        loader->Load(ENTITY_LOADER_DIRECTORY, "cover_stage.mxe");
        T* made = dynamic_cast<T*>(loader->GetFirstChild());
        m_stage->Frames(frames);
        return made;
    }

    // An entity of the class at the point, in the area (its hide record's
    // too when it has one), with its parameter words.
    static GimEntityDesc Entity(const char* name, const QvVector4& at, int32_t area, bool hide,
                                const std::vector<int32_t>& parameter) {
        GimEntityDesc e;
        e.className = name;
        e.placement.pos[0] = e.placement.anchor[0] = at.x;
        e.placement.pos[1] = at.y;
        e.placement.pos[2] = e.placement.anchor[2] = at.z;
        e.placement.area = area;
        e.hasHide = hide;
        e.hide.area = area;
        e.hide.sequence = 1;
        e.hide.hideType = 13;
        e.parameter = GimWriteParameterWords(parameter);
        return e;
    }

    static QvVector4 Feet() {
        QvVector4 at{};
        SceneRunner::Fighter(0)->GetWorldPosition(&at);
        return at;
    }
    // The area of neither fighter's: player 0 may finish off its gimmicks.
    static int32_t RivalArea() { return SceneRunner::Fighter(0)->GetAreaNo() == 1 ? 2 : 1; }

    // The pixel of a world point on player 0's screen, rows counted from
    // the bottom as GL reads them.
    std::pair<int, int> PixelOf(const QvVector4& p) const {
        float sx = 0.0f, sy = 0.0f;
        EXPECT_EQ(CRayTargetMgr::WorldToScreen(&sx, &sy, &p, nullptr, GetPlayerCamera0()), 1)
            << p.x << " " << p.y << " " << p.z;
        return {int(sx), kH - 1 - int(sy)};
    }
    // The colours at the pixels of one game frame, read from the back
    // buffer before the swap.
    static std::vector<std::vector<int>> Picture(const std::vector<std::pair<int, int>>& pixels) {
        AppFrame();
        std::vector<std::vector<int>> out;
        for (const auto& [x, y] : pixels) {
            const uint32_t rgba = GlGraphics::Pixel(x, y);
            out.push_back({int(rgba >> 24), int(rgba >> 16 & 0xFF), int(rgba >> 8 & 0xFF)});
        }
        HyFrameEnd();
        return out;
    }

    static constexpr int32_t kBanks[2] = {467, 470};
    std::unique_ptr<GimmickStage> m_stage;
    bool m_banksHeld = false;
};
