// The translucency bracket: what it sets for the draw and what it puts back.
#include "game/chara/model_obj/translucent_bracket.h"

#include <gtest/gtest.h>

#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

// Opens a TranslucentBracket on a draw context, reads the attributes inside its scope and again
// after its destructor has run. Inside, the opaque and third depth-write switches are 1 if the
// opaque byte was nonzero, else 0. Afterwards Exact gives back the byte itself and AsSwitch
// reduces it to 0 or 1, so 2 returns as 2 or 1.
TEST(TranslucentBracketTest, SetsTheSwitchesAndPutsThemBackByItsRestoreRule) {
    using Restore = TranslucentBracket::Restore;
    struct Case {
        Restore restore;
        uint8_t byte86;
        uint8_t back86;
    };
    for (const Case c : {Case{Restore::Exact, 2, 2}, Case{Restore::AsSwitch, 2, 1}, Case{Restore::Exact, 0, 0},
                         Case{Restore::AsSwitch, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.byte86) * 10 + static_cast<int>(c.restore));
        HyDrawContext context(8);
        HyRenderAttr* attr = context.WritableAttr();
        attr->depthWriteOffOpaque = c.byte86;
        // Distinct from the opaque byte in every case, which shows that the third switch returns
        // with the opaque byte's value, not its own 7.
        attr->depthWriteOffThird = 7;
        attr->depthWriteOffTranslucent = 5;
        {
            TranslucentBracket bracket(&context, 0.25f, c.restore);
            const HyRenderAttr* in = context.CurrentAttr();
            EXPECT_NE(in->flags & 8u, 0u);
            EXPECT_EQ(in->stageValue, 0.25f);
            EXPECT_EQ(in->depthWriteOffOpaque, c.byte86 != 0 ? 1 : 0);
            EXPECT_EQ(in->depthWriteOffThird, c.byte86 != 0 ? 1 : 0);
            EXPECT_EQ(in->depthWriteOffTranslucent, 0);
        }
        const HyRenderAttr* out = context.CurrentAttr();
        EXPECT_EQ(out->flags & 8u, 0u);
        EXPECT_EQ(out->depthWriteOffOpaque, c.back86);
        EXPECT_EQ(out->depthWriteOffThird, c.back86);
        // Restored as it was under both rules; 5 is not reduced to 1.
        EXPECT_EQ(out->depthWriteOffTranslucent, 5);
    }
}

}  // namespace
