// The fighting character stand-in: distinct handles from the object serial
// counter, found by the character manager while alive.
#include "game/fighter/zp_placeholder.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/chara/chara_mgr_placeholder.h"

TEST(ZpPlaceholderTest, HandlesAreDistinctAndFoundWhileAlive) {
    auto a = std::make_unique<CZp>();
    CZp b;
    EXPECT_GT(a->GetHandle(), 0);
    EXPECT_EQ(a->GetHandle() + 1, b.GetHandle());
    EXPECT_EQ(a.get(), CCharaMgr::FindChara(a->GetHandle()));
    const int32_t handle = a->GetHandle();
    a.reset();
    EXPECT_EQ(nullptr, CCharaMgr::FindChara(handle));
    EXPECT_EQ(&b, CCharaMgr::FindChara(b.GetHandle()));
}
