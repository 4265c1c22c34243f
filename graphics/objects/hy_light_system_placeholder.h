// Stands in for the object layer's light system until it is built.
#pragma once

// 1.
int HyLightSystemInit();
// 1.
int HyLightSystemEnd();
