// Texture units of the material pass: a material's texture entries on
// consecutive units (texture, texture matrix, coordinate generation,
// environment and parameters), then shadow maps and extra samplers.
#pragma once

#include <cstdint>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/draw/qv_material_records.h"

// Bind `count` entries of a material, skipping those the role mask of the
// state's second flag word excludes, stopping at the texture unit limit;
// then the shadow maps (draw flags >> 29 & 3) and the extra samplers (second
// flag word bits 26..31) on the units that remain.
void qvTexApplyFirstKind(const QvMeshDrawState* state, const QvTexEntry1* entries, int32_t count);
void qvTexApplySecondKind(const QvMeshDrawState* state, const QvTexEntry2* entries, int32_t count);

// One entry on one unit.
void qvTexUnitFirstKind(int32_t unit, const QvMeshDrawState* state, const QvTexEntry1* entry);
void qvTexUnitSecondKind(int32_t unit, const QvMeshDrawState* state, const QvTexEntry2* entry);
