// Decoders of packed vertex data, for the code that reads vertex arrays on
// the CPU (skinning, debug lines, morphing). Inputs are tightly packed;
// outputs are float triples. Each returns the position after its last
// output.
#pragma once

#include <cstdint>


// Signed-byte triples: (b + 0.5) * 2/255 per component.
float* qvDecodeNormalsByte(float* out, const int8_t* in, int n);
// Signed-short triples: (s + 0.5) * 2/65535 per component.
float* qvDecodeNormalsShort(float* out, const int16_t* in, int n);
// Short quadruples (x, y, z, w): (x/w, y/w, z/w). A w of 0 is not valid data.
float* qvDecodePositionsShort4(float* out, const int16_t* in, int n);
