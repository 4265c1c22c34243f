// The process-wide light defaults, fixed at program start.
#pragma once

struct HyLightDefaults {
    float position[4];       // (0, 0, -1, 1)
    float colour[4];         // white
    float specular[4];       // white
    float fixedSpecular[4];  // black: kinds 2, 4 and 6 entering a light set
};

const HyLightDefaults& HyLightGetDefaults();
