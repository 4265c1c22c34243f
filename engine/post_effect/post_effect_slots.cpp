/*
 * Describes the post-effect programs in one constant table and sizes the render passes they draw
 * into. A slot number goes through PeSlotSource to a table entry, so the blur copies share the two
 * Gauss entries instead of having their own. The entry's value order is also the index order that
 * the parameter setters write by. PeSetUpPasses works apart from the table: it takes the layout
 * size from the manager and fits each pass's targets, screen and camera to it.
 */
#include "engine/post_effect/post_effect_slots.h"

#include "engine/post_effect/post_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/screen/hy_screen.h"

namespace {

constexpr PeValueDesc C(const char* name, float value = 0.0f) { return {name, PeInit::Const, value}; }
constexpr PeValueDesc M(const char* name, PeInit init) { return {name, init, 0.0f}; }

// Expands to both the value count and the value list, so the two must change together. The factors
// stay consecutive because they are written as one run.
#define PE_GAUSS_VALUES                                                                          \
    12, {M("WIDTH", PeInit::InvW), M("HEIGHT", PeInit::InvH), M("WIDTH8", PeInit::Inv8W),        \
         M("HEIGHT8", PeInit::Inv8H), C("GaussFactor[0]"), C("GaussFactor[1]"),                  \
         C("GaussFactor[2]"), C("GaussFactor[3]"), C("GaussFactor[4]"), C("GaussFactor[5]"),     \
         C("GaussFactor[6]"), C("GaussFactor[7]")}

// An entry's position is its slot number, so the Gauss pair must stay at 4 and 5. Reordering an
// entry's values would send the setters' numbers to the wrong uniforms.
const PeSlotDesc kSlots[PE_LOADED_SLOTS] = {
    {"Monochrome", "OrigPic", 0, {}, 1, {C("Rate")}},
    {"Sepia", "OrigPic", 0, {}, 4, {C("Rate"), C("R"), C("G"), C("B")}},
    {"Solarization", "OrigPic", 0, {}, 3, {C("ThresholdR"), C("ThresholdG"), C("ThresholdB")}},
    {"Posterization", "OrigPic", 0, {}, 1, {C("Divs")}},
    {"GaussH", "Texture0", 0, {}, PE_GAUSS_VALUES},
    {"GaussV", "Texture0", 0, {}, PE_GAUSS_VALUES},
    {"DoF", "OrigPic", 2, {{"OrigDepth", 4}, {"BlurPic", 5}},
     4, {C("FocusDepthMin"), C("FocusDepthMax"), C("BlurRateNear"), C("BlurRateFar")}},
    {"Laplacian", "OrigPic", 0, {}, 2, {M("Width", PeInit::InvW), M("Height", PeInit::InvH)}},
    {"Test0", "Texture0", 2, {{"GameDepth", 4}, {"GameDepth2", 5}},
     6, {C("EdgeR"), C("EdgeG"), C("EdgeB"), C("Threshold"), M("Width", PeInit::W),
         M("Height", PeInit::H)}},
    {"Test1", "OrigPic", 2, {{"OrigDepth", 4}, {"BlurPic", 5}},
     8, {C("X"), C("Y"), C("R"), C("Focus"), C("R2"), C("Flat"), C("Focus2"), C("Aspect")}},
    {"GetBrightArea", "OrigPic", 0, {}, 3,
     {C("SpecThreshold"), C("adjustS", 1.0f), C("adjustT", 1.0f)}},
    {"GlareCompose", "OrigPic", 1, {{"Glare", 4}}, 3,
     {C("R", 1.0f), C("G", 0.6666667f), C("B", 0.12156863f)}},
};

#undef PE_GAUSS_VALUES

}  // namespace

const PeSlotDesc& PeSlotDescription(int32_t slot) { return kSlots[PeSlotSource(slot)]; }

// Even copies map to the horizontal blur and odd ones to the vertical: 12 gives 4, 13 gives 5. The
// slot must not be negative.
int32_t PeSlotSource(int32_t slot) {
    if (slot < PE_LOADED_SLOTS) return slot;
    return (slot % 2) == 0 ? PE_SLOT_GAUSS_H : PE_SLOT_GAUSS_V;
}

void PeSetUpPasses(const PostEffectManager* m, int createTargets, int32_t first, int32_t last) {
    for (int32_t pass = first; pass <= last; ++pass) {
        // These two are the passes that PostEffect_ComputeOutputPass can choose besides 4, hence
        // the full layout size.
        const bool full = pass == 8 || pass == 11;
        const int32_t w = full ? m->layoutWidth : PE_SMALL;
        const int32_t h = full ? m->layoutHeight : PE_SMALL;
        // With createTargets 0 the existing textures stay and just the screens and cameras are
        // refitted.
        if (createTargets != 0) RenderPassMgr_CreateTargets(pass, w, h, 0);
        if (HyScreen* screen = ViewMgr_GetPassScreen(pass)) {
            screen->SetViewport(0.0f, 0.0f, float(w), float(h));
            screen->SetCenter(float(w) / 2, float(h) / 2);
        }
        if (HyCamera* camera = ViewMgr_GetPassCamera(pass)) {
            camera->SetAspect(h > 0 ? float(w) / float(h) : 1.0f);
        }
    }
}
