// The primitive drawer's texture from a texture unit: draw commands and
// primitive lists select it before drawing and clear it afterwards. GL
// context current.
#pragma once

class HyTexUnit;

// The unit's GL texture becomes the drawer's texture and 2-D texturing is
// switched on for the fixed pipeline; null (or a unit without a texture)
// selects no texture and switches it off.
void HyPrimTextureSelect(const HyTexUnit* unit);
// The GL name of the unit's texture, 0 for none.
unsigned int HyPrimTextureName(const HyTexUnit* unit);
