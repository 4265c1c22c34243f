// A writer-made float quad: one node that fills palette slot 0, one vertex
// buffer with positions and normals facing +z, two triangles, one material
// coloured by its diffuse colour. Every model here carries a bounding sphere
// around all its geometry (the view test drops a model whose sphere is out
// of view).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/formats/model_writer.h"

// The bytes of the floats.
std::vector<uint8_t> QuadFloats(std::vector<float> v);
// The model's sphere around the box from min to max.
void ModelEncloseBox(ModelDesc& d, const float min[3], const float max[3]);
// The quad over x, y in [-h, h].
ModelDesc QuadModel(float h, float red = 0.8f, float green = 0.8f, float blue = 0.8f);
// A chain of count quads: node i (i > 0) a child of node i - 1, moved step
// along x from it; each node with its own matrix slot, vertex buffer,
// primitive list and mesh in one rigid group.
ModelDesc QuadChainModel(int32_t count, float h, float step);
// A closed axis-aligned box from min to max (x, y, z): six faces of two
// triangles with outward normals, one material of the colour; model flag 1
// (the opaque object pass).
ModelDesc BoxModel(const float min[3], const float max[3], float red, float green, float blue);
// Coloured boxes, one per node: node 0 the root (the first box), the others
// its children, each with its own matrix slot, material and vertex buffer.
struct ModelBox {
    float min[3], max[3];
    float colour[3];
};
ModelDesc BoxNodesModel(const std::vector<ModelBox>& boxes);
