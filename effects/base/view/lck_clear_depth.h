// The depth buffer cleared to 1.0: the render queue's clear between layers.
#pragma once

void LckClearDepth();
