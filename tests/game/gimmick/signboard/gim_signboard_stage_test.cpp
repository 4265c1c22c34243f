// The sample Hong Kong stage file places a signboard of each variant in
// areas 1 and 2, with their signs, and a background wall without hit
// points that goes after its time.
#include <gtest/gtest.h>

#include <fstream>

#include "game/gimmick/hk_bg_wall/gim_hk_bg_wall.h"
#include "game/gimmick/sign_part/gim_sign_part.h"
#include "game/gimmick/signboard/gim_signboard.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tools/formats/sample_placement_files.h"

namespace {

// Loads a whole stage through the entity loader instead of placing gimmicks by hand, then checks
// what the manager holds. The sample's bytes go to a file under the fixture's directory, the
// loader reads them back by name, and after three frames the list is sorted by dynamic type. The
// checks on boards rely on the order of that list.
class SignboardStageTest : public CoverTest {};

TEST_F(SignboardStageTest, TheHongKongStageCarriesEveryVariantInBothAreas) {
    const std::string name = "stage_hongkong_01.mxe";
    for (const auto& [file, bytes] : SamplePlacementFiles()) {
        if (file != name) continue;
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before the loader opens the file.
        std::ofstream(m_dir.File("MxTestData/" + name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    TEntityLoader::Init(m_root)->Load(ENTITY_LOADER_DIRECTORY, name.c_str());
    Frames(3);
    std::vector<CGimSignboard*> boards;
    std::vector<CGimHKBgWall*> walls;
    int parts = 0;
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        if (auto* b = dynamic_cast<CGimSignboard*>(GimMgrGetAt(i))) boards.push_back(b);
        if (auto* w = dynamic_cast<CGimHKBgWall*>(GimMgrGetAt(i))) walls.push_back(w);
        if (dynamic_cast<CGimSignPart*>(GimMgrGetAt(i)) != nullptr) ++parts;
    }
    ASSERT_EQ(boards.size(), 10u);
    // One area has 1 + 1 + 3 + 3 + 6 = 14 parts for variants 0 to 4, so two areas give 28.
    EXPECT_EQ(parts, 2 * (1 + 1 + 3 + 3 + 6));
    for (size_t i = 0; i < boards.size(); ++i) {
        // Board 7, for example, must be in area 2 with variant 7 % 5 = 2.
        const int32_t area = i < 5 ? 1 : 2;
        EXPECT_EQ(boards[i]->GetVariant(), int32_t(i % 5));
        EXPECT_EQ(boards[i]->GetAreaNo(), area);
        EXPECT_EQ(boards[i]->GetPosition()->z, SAMPLE_HK_SIGN_Z[area - 1]);
        EXPECT_EQ(boards[i]->GetHp(), SAMPLE_HK_SIGN_HP);
        EXPECT_EQ(boards[i]->GetBlastDamage(), SAMPLE_HK_SIGN_BLAST_DAMAGE);
        EXPECT_NE(boards[i]->GetHideSeq(), 0);
    }
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0]->GetHp(), 0);
    Frames(360);
    for (int32_t i = 0; i < GimMgrGetCount(); ++i)
        EXPECT_EQ(dynamic_cast<CGimHKBgWall*>(GimMgrGetAt(i)), nullptr) << "the wall has gone";
}

}  // namespace
