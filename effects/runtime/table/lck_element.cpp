/*
 * Gives a new element the tag "SPEB", which a derived class may replace in Read.
 */
#include "effects/runtime/table/lck_element.h"

LckElement::LckElement() { m_tag = PlMakeTag("SPEB"); }

LckElement::~LckElement() = default;
