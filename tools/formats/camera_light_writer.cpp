/*
 * Copies the leading bytes of a camera or light record, as many as the library's size function
 * gives for its kind or type.
 */
#include "tools/formats/camera_light_writer.h"

#include <cstring>

std::vector<uint8_t> CameraWriteData(uint32_t kind, const QvCameraData& data) {
    std::vector<uint8_t> bytes(size_t(qvCameraDataSize(kind)));
    std::memcpy(bytes.data(), &data, bytes.size());
    return bytes;
}

std::vector<uint8_t> LightWriteData(uint32_t type, const QvLightData& data) {
    std::vector<uint8_t> bytes(size_t(qvLightDataSize(type)));
    std::memcpy(bytes.data(), &data, bytes.size());
    return bytes;
}
