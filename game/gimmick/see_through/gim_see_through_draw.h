// A gimmick object drawn translucent: render-attribute flag bit 8 and the
// alpha word set for the draw, both restored afterwards.
#pragma once

class HyDrawContext;
class HyObject;

// With shadow receiving on around the draw when asked.
void GimDrawSeeThrough(HyDrawContext* context, HyObject* object, float alpha, bool receiveShadow);
