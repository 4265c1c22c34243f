// Holders of shape and morph-motion data inside loaded model-library chunk
// files ("QKIF"). The data stays inside the caller's file image, which must
// outlive the holder.
#pragma once

#include <cstddef>
#include <cstdint>

struct QvShapeHolder {
    void* data;  // shape data, null when closed
};

struct QvMorphMotionHolder {
    uintptr_t layerWord0;  // words 0, 2 and 4 belong to the object layer
    void* data;            // morph-motion data
    uintptr_t layerWord2;
    float* weights;  // the object layer's morph weights
    uintptr_t layerWord4;
};

// Checks the "QKIF" tag and relocates the image of size bytes in place.
// Success stores the data start and answers 1; a wrong tag or a bad image
// reports error 55 at level 3, answers 0 and leaves the holder unchanged.
int32_t qvShapeOpen(QvShapeHolder* holder, void* file, size_t size);
void qvShapeClose(QvShapeHolder* holder);

// As qvShapeOpen with error 56; success clears the holder and stores the data
// start. The data must hold at least its first 12 bytes inside the image.
int32_t qvMorphMotionOpen(QvMorphMotionHolder* holder, void* file, size_t size);
int32_t qvMorphMotionInit(QvMorphMotionHolder* holder);  // clears; returns 1
void qvMorphMotionClose(QvMorphMotionHolder* holder);
// The float at byte 8 of the morph-motion data (0 without data).
float qvMorphMotionLastFrame(const QvMorphMotionHolder* holder);
// Element i of the weight array: set returns the previous value. Without a
// weight array both answer 0 and nothing is written.
float qvMorphSetWeight(QvMorphMotionHolder* holder, int32_t ignored, int32_t i, float value);
float qvMorphGetWeight(const QvMorphMotionHolder* holder, int32_t ignored, int32_t i);
