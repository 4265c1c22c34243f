// The billboard emitters' per-particle step and their command.
#include "effects/base/maths/lck_vector.h"
#include "effects/modules/particle/lck_mod_mpbe101.h"

// Advances one particle per call and appends its record to m_billboards, then hands the filled
// part to the renderer as one command. The order within a step matters: motion comes before the
// velocity angle, and a particle that dies returns before it takes a record, so the records stay
// without gaps. The caller zeroes m_billboardCount before it walks the live list.
bool LckModMPBE101::StepBillboard(LckParticle* particle, float step, const LckMatrix* matrix,
                                  const LckVec3& leafScale) {
    LckParticle& p = *particle;
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    if (m_cfg.sheet == 1) {
        StepCell(particle, step, rect);
        rect[2] = rect[0] + m_cellSize[0];
        rect[3] = rect[1] + m_cellSize[1];
    }
    LckVec3 scale = StepScale(particle, step);
    scale.x *= leafScale.x;
    scale.y *= leafScale.y;
    Move(particle, step);
    if (m_cfg.velocityAngle != LCK_VELOCITY_ANGLE_NONE) p.angle = VelocityAngle(p.velocity);
    if (CheckDeath(particle, step) != 0) return false;
    // Mode 1 takes the renderer's colour, so the age is not advanced here.
    const uint32_t colour = m_cfg.colourMode == 1 ? EvalColour(p.age) : StepColour(particle, step);
    if (m_billboards == nullptr) return true;
    LckVec3 position = p.position;
    // Only the copy is transformed; p.position stays in its own space for the next Move.
    if (matrix != nullptr) LckVecTransform(&position, matrix, &p.position);
    m_billboards[m_billboardCount++] = {
        position.x, position.y, position.z, colour,  p.width * scale.x, p.height * scale.y,
        rect[0],    rect[1],    rect[2],    rect[3], p.angle,           m_cfg.textureIndex};
    return true;
}

void LckModMPBE101::SubmitBillboards() {
    LckNode* renderer = m_slot->renderer;
    renderer->blendMode = int32_t(m_blend);
    renderer->renderFlags |= LCK_NODE_WORLD_COMMANDS;
    m_billboardCommand = {m_billboards, int32_t(m_billboardCount)};
    if (LckQuadNodeBase* quad = QuadRenderer())
        quad->AddCommand(LCK_QUAD_BILLBOARDS, &m_billboardCommand);
}
