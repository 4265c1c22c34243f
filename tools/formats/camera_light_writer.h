// Camera records and light data in their file form: the bytes a camera of a
// kind and a light of a type occupy (qvCameraDataSize, qvLightDataSize).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/lib/camera/qv_camera.h"
#include "graphics/lib/view/qv_light_slots.h"

std::vector<uint8_t> CameraWriteData(uint32_t kind, const QvCameraData& data);
std::vector<uint8_t> LightWriteData(uint32_t type, const QvLightData& data);
