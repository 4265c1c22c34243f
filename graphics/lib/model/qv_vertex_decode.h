// Decoders of vertex data, for the code that reads vertex arrays on the CPU
// (skinning, debug lines, morphing). Inputs step by their attribute's stride
// in bytes, 0 meaning tightly packed; outputs are float triples. Each returns
// the position after its last output.
#pragma once

#include <cstdint>


// Signed-byte triples: (b + 0.5) * 2/255 per component.
float* qvDecodeNormalsByte(float* out, const int8_t* in, int n, int32_t stride = 0);
// Signed-short triples: (s + 0.5) * 2/65535 per component.
float* qvDecodeNormalsShort(float* out, const int16_t* in, int n, int32_t stride = 0);
// Short quadruples (x, y, z, w): (x/w, y/w, z/w). A w of 0 is not valid data.
float* qvDecodePositionsShort4(float* out, const int16_t* in, int n, int32_t stride = 0);
// Float triples, copied.
float* qvDecodeFloat3(float* out, const float* in, int n, int32_t stride = 0);

// One three-component vector or position of GL type `type` (QV_GL_BYTE,
// QV_GL_SHORT or QV_GL_FLOAT for vectors; QV_GL_SHORT quadruples or
// QV_GL_FLOAT triples for positions) at `in`, the types the model check
// accepts.
void qvDecodeVector(float out[3], const void* in, uint32_t type);
void qvDecodePosition(float out[3], const void* in, uint32_t type);
