// Stage light configurations and patch tables. Every group of a
// configuration is lit like the stage table's light record.
#include "game/stage/light/stage_light_data.h"

#include "game/stage/scene/scene_table.h"

namespace {

// Builds the light configurations and patch tables once, on first use, and hands out pointers into
// that one shared object, or null for an index out of range. A configuration starts with identical
// groups made from an ambient, a key and a fill light. Differences between groups come from
// patches, which StageLightApplyPatch writes into a configuration the caller owns. K marks the
// patch components that leave the target unchanged.
constexpr float K = STAGE_LIGHT_KEEP;

// One group: ambient, the key light along the record's direction, a weaker
// fill light from the other side, also from above (so that where the sun
// mode fades the key light out nothing is lit from below), no point lights.
void StageLightFillGroup(StageLightParams* lights, const float* ambient, const float* colour,
                         const float* direction, float fill) {
    // Parameters not listed are zero-initialised, so an ambient light has zeros from p[3] on.
    lights[0] = {1, {ambient[0], ambient[1], ambient[2]}};
    lights[1] = {1, {colour[0], colour[1], colour[2], direction[0], direction[1], direction[2]}};
    // x and z are negated and y is kept: a key light along (0.7, -0.4, 0.5) gives a fill along
    // (-0.7, -0.4, -0.5). With fill 0.3 a red of 1.2 becomes 0.36.
    lights[2] = {1, {colour[0] * fill, colour[1] * fill, colour[2] * fill, -direction[0], direction[1],
                     -direction[2]}};
    lights[3] = {0, {}};
    lights[4] = {0, {}};
}

StageLightConfig StageLightMake(const float* ambient, const float* colour, const float* direction,
                                float fill) {
    StageLightConfig c{};
    c.header = 1;
    for (auto& group : c.groups) StageLightFillGroup(group, ambient, colour, direction, fill);
    return c;
}

// The constructor fills everything from the stage table and the constants below; afterwards the
// object is reached only as const.
struct StageLightConfigs {
    StageLightConfig stages[STAGE_LIGHT_STAGES];
    StageLightConfig fixed[3];
    StageLightPatch patches[3][STAGE_LIGHT_STAGES];

    StageLightConfigs() {
        for (int32_t s = 0; s < STAGE_LIGHT_STAGES; ++s) {
            const StageLightSet* set = StageGetLightSet(s);
            static constexpr float kGrey[3] = {0.4f, 0.4f, 0.4f}, kWhite[3] = {0.8f, 0.8f, 0.8f},
                                   kDown[3] = {0.0f, -1.0f, -0.5f};
            // A stage without a light record gets grey ambient and a white key light from above,
            // so its configuration is still usable.
            stages[s] = set != nullptr ? StageLightMake(set->ambient, set->diffuse, set->direction, 0.35f)
                                       : StageLightMake(kGrey, kWhite, kDown, 0.35f);
        }
        // Kind 0 (the tutorial's plain room), kinds 8 to 10 (dusk), kind 26 (night).
        static constexpr float kA0[3] = {0.5f, 0.5f, 0.5f}, kC0[3] = {0.9f, 0.9f, 0.9f},
                               kD0[3] = {0.0f, -1.0f, -0.6f};
        static constexpr float kA1[3] = {0.45f, 0.35f, 0.3f}, kC1[3] = {1.2f, 0.8f, 0.5f},
                               kD1[3] = {0.7f, -0.4f, 0.5f};
        static constexpr float kA2[3] = {0.15f, 0.15f, 0.3f}, kC2[3] = {0.5f, 0.6f, 0.9f},
                               kD2[3] = {-0.3f, -1.0f, 0.2f};
        fixed[0] = StageLightMake(kA0, kC0, kD0, 0.4f);
        fixed[1] = StageLightMake(kA1, kC1, kD1, 0.3f);
        fixed[2] = StageLightMake(kA2, kC2, kD2, 0.25f);

        // Table 0: stage 0 sets every triple, stages 1 to 8 the two directions.
        static constexpr float kDirections[9][2][3] = {
            {{-0.773f, 0.349f, 0.53f}, {-0.134f, 0.244f, -0.961f}},
            {{-0.007f, -0.409f, 0.913f}, {-0.241f, 0.433f, -0.869f}},
            {{-0.278f, -0.322f, 0.905f}, {0.254f, 0.822f, 0.51f}},
            {{-0.567f, -0.309f, 0.764f}, {-0.011f, 0.507f, -0.862f}},
            {{-0.137f, 0.054f, 0.989f}, {0.335f, -0.439f, -0.834f}},
            {{0.583f, -0.08f, 0.809f}, {-0.982f, -0.187f, 0.002f}},
            {{-0.425f, -0.447f, 0.787f}, {0.288f, 0.822f, -0.492f}},
            {{0.267f, -0.177f, 0.947f}, {-0.385f, -0.403f, -0.831f}},
            {{-0.773f, 0.349f, 0.53f}, {-0.134f, 0.244f, -0.961f}},
        };
        // Every entry of stages 0 to 8 starts as keep in all three tables. Tables 1 and 2 get
        // nothing more for these stages, so applying them there changes nothing.
        for (auto& table : patches)
            for (int32_t s = 0; s < 9; ++s)
                for (auto& triple : table[s].t)
                    for (float& v : triple) v = K;
        // Triples 2 and 4 are the directions of lights 1 and 2. For stages 1 to 8 the colour
        // triples 0, 1 and 3 stay at keep, so those colours still come from the configuration.
        for (int32_t s = 0; s < 9; ++s)
            for (int32_t c = 0; c < 3; ++c) {
                patches[0][s].t[2][c] = kDirections[s][0][c];
                patches[0][s].t[4][c] = kDirections[s][1][c];
            }
        StageLightPatch& first = patches[0][0];
        const float stage0[3][3] = {{0.2f, 0.2f, 0.2f}, {2.009f, 2.009f, 1.709f}, {0.7f, 0.7f, 0.4f}};
        // Stage 0 also gets its three colours. The third row goes to triple 3, not 2, because
        // triple 2 holds the direction written above.
        for (int32_t c = 0; c < 3; ++c) {
            first.t[0][c] = stage0[0][c];
            first.t[1][c] = stage0[1][c];
            first.t[3][c] = stage0[2][c];
        }
        // Stages 9 and 10: all zero in every table.
        for (auto& table : patches) table[9] = table[10] = StageLightPatch{};
    }
};

// The function-local static is built by the first caller, so the stage table must be readable by
// then; later changes to that table are not picked up.
const StageLightConfigs& StageLightTables() {
    static const StageLightConfigs tables;
    return tables;
}

}  // namespace

// The pointer stays valid until the program ends, but it refers to shared data: copy the
// configuration before patching it.
const StageLightConfig* StageLightGetConfig(int32_t stage) {
    return stage >= 0 && stage < STAGE_LIGHT_STAGES ? &StageLightTables().stages[stage] : nullptr;
}

const StageLightConfig* StageLightGetFixedConfig(int32_t i) {
    return i >= 0 && i < 3 ? &StageLightTables().fixed[i] : nullptr;
}

const StageLightPatch* StageLightGetPatch(int32_t table, int32_t stage) {
    if (table < 0 || table > 2 || stage < 0 || stage >= STAGE_LIGHT_STAGES) return nullptr;
    return &StageLightTables().patches[table][stage];
}

// Each component is decided on its own: {K, 0.5, K} changes only the second float. Zero is above
// the limit and is written, so an all-zero entry sets colours and directions to zero instead of
// keeping them.
void StageLightPatchTriple(float* target, const float* triple) {
    for (int32_t c = 0; c < 3; ++c)
        if (triple[c] > -1000.0f) target[c] = triple[c];
}

// Touches only colours and directions of lights 0 to 2: p[0] starts a colour, p[3] a direction.
// The enable words and the point lights stay as they were, and a null configuration or a group
// outside 0 to 5 is ignored.
void StageLightApplyPatch(StageLightConfig* config, int32_t g, const StageLightPatch& patch) {
    if (config == nullptr || g < 0 || g >= STAGE_LIGHT_GROUPS) return;
    StageLightParams* lights = config->groups[g];
    StageLightPatchTriple(&lights[0].p[0], patch.t[0]);
    StageLightPatchTriple(&lights[1].p[0], patch.t[1]);
    StageLightPatchTriple(&lights[1].p[3], patch.t[2]);
    StageLightPatchTriple(&lights[2].p[0], patch.t[3]);
    StageLightPatchTriple(&lights[2].p[3], patch.t[4]);
}
