// Placeholder for the 3-D text model task (see the header).
#include "game/stage/string_model_placeholder.h"

CStringModel::CStringModel(MlTask* parent, const CStringModelSetup& setup)
    : ApTask(parent), m_position(setup.position), m_scale(setup.scale), m_kind(setup.kind) {}
