// Material motions applied to a material instance.
#include <cmath>
#include <cstring>

#include "graphics/lib/anim/qv_material_anim.h"
#include "graphics/lib/draw/qv_material_records.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_internal.h"
#include "graphics/lib/motion/qv_motion_key.h"

namespace {

// The instance's records of one material, each null unless the instance has
// its own copy (the model's records are never written).
struct Records {
    // True when the material is of the second kind; it decides which texture entry layout the
    // textures pointer is cast to and where a specular level goes.
    bool second = false;
    // Doubles as the validity mark: Find leaves it null when the instance has no head of its own,
    // and callers test it before touching anything else.
    uint32_t* userFlags = nullptr;
    QvColourRecord* colour = nullptr;
    uint8_t* textures = nullptr;
    // Taken from the model's head, with negative counts turned into 0; bounds both the restore
    // loop and the texture index of a channel.
    int32_t textureCount = 0;
    const QvColourRecord* modelColour = nullptr;
    const uint8_t* modelTextures = nullptr;
};

const uint32_t* WordAt(const void* record, size_t at) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(record) + at);
}

// Tells copied records from shared ones by comparing addresses: the builder links whatever it did
// not copy to the model's own record, so equal targets mean "shared, do not write". Differing
// flags give an empty result too, because the flags select the record layouts and a mismatch would
// read one kind as the other.
Records Find(const QvListEntry* inst, const QvListEntry* model) {
    Records r;
    auto* ih = qvEntryRecord<uint8_t>(inst);
    const auto* mh = qvEntryRecord<const uint8_t>(model);
    if (ih == nullptr || mh == nullptr || ih == mh || inst->flags != model->flags ||
        !(model->flags & (QV_MATERIAL_FIRST_KIND | QV_MATERIAL_SECOND_KIND))) {
        return r;
    }
    r.second = qvMaterialIsSecondKind(model->flags);
    r.userFlags = reinterpret_cast<uint32_t*>(ih + 4);
    auto* ic = PlAddrWordGet<QvColourRecord>(WordAt(ih, 8));
    r.modelColour = PlAddrWordGet<const QvColourRecord>(WordAt(mh, 8));
    // The colour record is judged separately from the head, since a motion may need the head
    // copied while its colours stay shared with the model.
    if (ic != r.modelColour) r.colour = ic;
    auto* it = PlAddrWordGet<uint8_t>(WordAt(ih, kQvMaterialTexturesAt));
    r.modelTextures = PlAddrWordGet<const uint8_t>(WordAt(mh, kQvMaterialTexturesAt));
    // Without model textures there is nothing to restore from, so the instance's textures are then
    // left out as well.
    if (it != r.modelTextures && r.modelTextures != nullptr) {
        r.textures = it;
        std::memcpy(&r.textureCount, mh + kQvMaterialTexCountAt, sizeof r.textureCount);
        if (r.textureCount < 0) r.textureCount = 0;
    }
    return r;
}

// Puts back just the values that channels can change. Address words and the first word of a
// texture entry are left alone, because the builder has set them for the instance and copying
// whole entries would undo that. modelHead is the head of the same material in the model; r must
// have a non-null userFlags.
void Restore(const Records& r, const uint8_t* modelHead) {
    std::memcpy(r.userFlags, modelHead + 4, 4);
    if (r.colour != nullptr && r.modelColour != nullptr) {
        std::memcpy(r.colour->ambient, r.modelColour->ambient, sizeof r.colour->ambient);
        std::memcpy(r.colour->diffuse, r.modelColour->diffuse, sizeof r.colour->diffuse);
        std::memcpy(r.colour->specular, r.modelColour->specular, sizeof r.colour->specular);
        r.colour->shininess = r.modelColour->shininess;
        // For the first kind no channel writes this field, as its specular level scales the
        // specular colour instead.
        if (r.second) r.colour->modeOrLevel = r.modelColour->modeOrLevel;
    }
    for (int32_t k = 0; r.textures != nullptr && k < r.textureCount; ++k) {
        if (r.second) {
            auto* d = reinterpret_cast<QvTexEntry2*>(r.textures) + k;
            const auto* s = reinterpret_cast<const QvTexEntry2*>(r.modelTextures) + k;
            d->index = s->index;
            d->level = s->level;
            std::memcpy(d->offset, s->offset, sizeof d->offset);
        } else {
            auto* d = reinterpret_cast<QvTexEntry1*>(r.textures) + k;
            const auto* s = reinterpret_cast<const QvTexEntry1*>(r.modelTextures) + k;
            d->index = s->index;
            std::memcpy(d->envColour, s->envColour, sizeof d->envColour);
            std::memcpy(d->offset, s->offset, sizeof d->offset);
        }
    }
}

uint32_t MaterialKeyType(const QvMotionChannel* c) { return c->type & QV_KEY_TYPE_MASK; }

bool MaterialFloat(const QvMotionChannel* c, float x, float* out) {
    return qvSampleFloatKeys(qvChannelKeys(c), c->keyCount, MaterialKeyType(c), x, out);
}
// Samples into a local vector seeded with the current colour and stores it back on success, so a
// failed sample leaves the colour as it was. The fourth component of diffuse, which the alpha
// channel drives, is not touched.
void Triple(const QvMotionChannel* c, float x, float* rgb) {
    QvVector v{rgb[0], rgb[1], rgb[2]};
    if (qvSampleVecKeys(qvChannelKeys(c), c->keyCount, MaterialKeyType(c), x, &v)) {
        rgb[0] = v.x, rgb[1] = v.y, rgb[2] = v.z;
    }
}
// Handles linear and step keys; any other key type leaves the offsets unchanged.
void Pair(const QvMotionChannel* c, float x, float* uv) {
    const auto* keys = static_cast<const QvMotionKeyPair*>(qvChannelKeys(c));
    if (MaterialKeyType(c) == QV_KEY_LINEAR) qvKeyLinearUV(keys, c->keyCount, x, uv);
    if (MaterialKeyType(c) == QV_KEY_STEP) qvKeyStepUV(keys, c->keyCount, x, uv);
}
// The key type picks the rule for the whole word. An event key writes when qvKeyEvent reports a
// value, and otherwise the restored word stays; a signed value keeps its bit pattern, so -1
// becomes 0xFFFFFFFF.
void User(const QvMotionChannel* c, float x, uint32_t* word) {
    const auto* keys = static_cast<const QvMotionKeyWord*>(qvChannelKeys(c));
    switch (MaterialKeyType(c)) {
        case QV_KEY_LINEAR: qvKeyLinearUnsigned(keys, c->keyCount, x, word); break;
        case QV_KEY_STEP: qvKeyStepInt(keys, c->keyCount, x, word); break;
        case QV_KEY_EVENT: {
            int32_t value;
            if (qvKeyEvent(keys, c->keyCount, x, &value)) *word = uint32_t(value);
            break;
        }
        default: break;
    }
}

// Matches the kind exactly after clearing its low 8 bits. A mix of component bits without a case
// of its own, such as 0x600 for red and green of diffuse, changes nothing.
void ColourChannel(const QvMotionChannel* c, float x, QvColourRecord* col, bool second) {
    switch (c->kind & ~0xFFu) {
        case QV_MAT_CHANNEL_DIFFUSE_R: MaterialFloat(c, x, &col->diffuse[0]); break;
        case QV_MAT_CHANNEL_DIFFUSE_G: MaterialFloat(c, x, &col->diffuse[1]); break;
        case QV_MAT_CHANNEL_DIFFUSE_B: MaterialFloat(c, x, &col->diffuse[2]); break;
        case QV_MAT_CHANNEL_DIFFUSE: Triple(c, x, col->diffuse); break;
        case QV_MAT_CHANNEL_ALPHA: MaterialFloat(c, x, &col->diffuse[3]); break;
        case QV_MAT_CHANNEL_SPECULAR_R: MaterialFloat(c, x, &col->specular[0]); break;
        case QV_MAT_CHANNEL_SPECULAR_G: MaterialFloat(c, x, &col->specular[1]); break;
        case QV_MAT_CHANNEL_SPECULAR_B: MaterialFloat(c, x, &col->specular[2]); break;
        case QV_MAT_CHANNEL_SPECULAR: Triple(c, x, col->specular); break;
        case QV_MAT_CHANNEL_SPECULAR_LEVEL: {
            if (second) {
                MaterialFloat(c, x, &col->modeOrLevel.level);
                break;
            }
            // The first kind has no level field, so the level multiplies the specular colour in
            // place: 0.8 with level 0.5 becomes 0.4. This relies on Restore having run first, or
            // the next call would scale 0.4 down to 0.2. Channel order matters too: a specular
            // channel that comes later overwrites the scaled value.
            float v = 1.0f;
            if (MaterialFloat(c, x, &v)) {
                for (int i = 0; i < 3; ++i) col->specular[i] *= v;
            }
            break;
        }
        case QV_MAT_CHANNEL_SHININESS: {
            float v = 0.0f;
            // The exponent maps v = 0 to 2^2 = 4, v = 0.5 to 2^7 = 128 and v = 1 to 2^12 = 4096.
            if (MaterialFloat(c, x, &v)) col->shininess = std::exp2(10.0f * v + 2.0f);
            break;
        }
        case QV_MAT_CHANNEL_AMBIENT_R: MaterialFloat(c, x, &col->ambient[0]); break;
        case QV_MAT_CHANNEL_AMBIENT_G: MaterialFloat(c, x, &col->ambient[1]); break;
        case QV_MAT_CHANNEL_AMBIENT_B: MaterialFloat(c, x, &col->ambient[2]); break;
        case QV_MAT_CHANNEL_AMBIENT: Triple(c, x, col->ambient); break;
        default: break;
    }
}

// index, level or environment colour, and offsets of one texture entry.
template <class Entry>
void TextureChannel(const QvMotionChannel* c, float x, Entry* e, float* level) {
    // The level goes through a separate pointer because the two entry layouts keep it differently:
    // the second kind has a float level, the first an environment colour that the caller fills in.
    switch (c->kind & ~0xFFu) {
        case QV_MAT_CHANNEL_TEXTURE:
            // An index picks a texture from a list, so values between two keys have no meaning and
            // key types other than step are ignored.
            if (MaterialKeyType(c) == QV_KEY_STEP) {
                qvKeyStepTrunc(static_cast<const QvMotionKeyWord*>(qvChannelKeys(c)), c->keyCount,
                               x, &e->index);
            }
            break;
        case QV_MAT_CHANNEL_LEVEL: MaterialFloat(c, x, level); break;
        case QV_MAT_CHANNEL_OFFSET_U: MaterialFloat(c, x, &e->offset[0]); break;
        case QV_MAT_CHANNEL_OFFSET_V: MaterialFloat(c, x, &e->offset[1]); break;
        case QV_MAT_CHANNEL_OFFSET: Pair(c, x, e->offset); break;
        default: break;
    }
}

// Routes a channel to the record it animates and skips it when the instance has no copy of that
// record. x is the key frame already mapped by the channel's active range.
void Sample(const QvMotionChannel* c, float x, const Records& r) {
    switch (qvMaterialChannelTarget(c->kind)) {
        case QvMaterialTarget::kColour:
            if (r.colour != nullptr) ColourChannel(c, x, r.colour, r.second);
            break;
        case QvMaterialTarget::kTexture: {
            const int32_t t = qvMaterialChannelTexture(c);
            // The same range test is made when the instance is built, so a channel skipped there
            // is skipped here as well.
            if (r.textures == nullptr || t < 0 || t >= r.textureCount) break;
            if (r.second) {
                auto* e = reinterpret_cast<QvTexEntry2*>(r.textures) + t;
                TextureChannel(c, x, e, &e->level);
            } else {
                auto* e = reinterpret_cast<QvTexEntry1*>(r.textures) + t;
                float v = e->envColour[0];
                TextureChannel(c, x, e, &v);
                // One sampled level becomes a grey environment colour. Without this test an offset
                // or texture channel would also overwrite the second and third components with the
                // first.
                if ((c->kind & ~0xFFu) == QV_MAT_CHANNEL_LEVEL) {
                    e->envColour[0] = e->envColour[1] = e->envColour[2] = v;
                }
            }
            break;
        }
        case QvMaterialTarget::kUser: User(c, x, r.userFlags); break;
        default: break;
    }
}

}  // namespace

// Shared by the builder and the sampler, so both agree on which record a channel needs; a new
// channel kind has to be added here as well as in the function that samples it.
QvMaterialTarget qvMaterialChannelTarget(uint32_t kind) {
    switch (kind & ~0xFFu) {
        case QV_MAT_CHANNEL_DIFFUSE_R:
        case QV_MAT_CHANNEL_DIFFUSE_G:
        case QV_MAT_CHANNEL_DIFFUSE_B:
        case QV_MAT_CHANNEL_DIFFUSE:
        case QV_MAT_CHANNEL_ALPHA:
        case QV_MAT_CHANNEL_SPECULAR_R:
        case QV_MAT_CHANNEL_SPECULAR_G:
        case QV_MAT_CHANNEL_SPECULAR_B:
        case QV_MAT_CHANNEL_SPECULAR:
        case QV_MAT_CHANNEL_SPECULAR_LEVEL:
        case QV_MAT_CHANNEL_SHININESS:
        case QV_MAT_CHANNEL_AMBIENT_R:
        case QV_MAT_CHANNEL_AMBIENT_G:
        case QV_MAT_CHANNEL_AMBIENT_B:
        case QV_MAT_CHANNEL_AMBIENT: return QvMaterialTarget::kColour;
        case QV_MAT_CHANNEL_TEXTURE:
        case QV_MAT_CHANNEL_LEVEL:
        case QV_MAT_CHANNEL_OFFSET_U:
        case QV_MAT_CHANNEL_OFFSET_V:
        case QV_MAT_CHANNEL_OFFSET: return QvMaterialTarget::kTexture;
        case QV_MAT_CHANNEL_USER: return QvMaterialTarget::kUser;
        default: return QvMaterialTarget::kNone;
    }
}

// The index is read as a signed 16-bit value, so 0xFFFF comes back as -1, which callers reject
// with their test for negative indices.
int32_t qvMaterialChannelMaterial(const QvMotionChannel* c) {
    int16_t m;
    std::memcpy(&m, reinterpret_cast<const uint8_t*>(c) + 8, sizeof m);
    return m;
}

int32_t qvMaterialChannelTexture(const QvMotionChannel* c) {
    int16_t t;
    std::memcpy(&t, reinterpret_cast<const uint8_t*>(c) + 10, sizeof t);
    return t;
}

// Runs in two passes: first the copied records of all materials are restored, then the channels
// are sampled in order on top. A null motion or one of another kind returns before the restore and
// leaves the instance as it is.
void qvMaterialAnimApply(QvObject* instance, const QvObject* model, const QvMotion* motion,
                         float frame) {
    if (instance == nullptr || model == nullptr || motion == nullptr ||
        (motion->flags & QV_MOTION_KIND_MASK) != QV_MOTION_MATERIAL) {
        return;
    }
    const QvListEntry* mEntries = qvObjectMaterials(model);
    const QvListEntry* iEntries = qvObjectMaterials(instance);
    if (mEntries == nullptr || iEntries == nullptr) return;
    // The smaller count keeps both entry arrays in range should the two objects differ.
    const int32_t count = model->materialCount < instance->materialCount ? model->materialCount
                                                                         : instance->materialCount;
    for (int32_t i = 0; i < count; ++i) {
        const Records r = Find(&iEntries[i], &mEntries[i]);
        if (r.userFlags != nullptr) Restore(r, qvEntryRecord<const uint8_t>(&mEntries[i]));
    }
    float f;
    // The restore comes before this test on purpose: at a frame where the motion is inactive, the
    // instance shows the model's values and not those of the last active frame.
    if (!qvMotionMapFrame(&f, motion->flags, motion->start, motion->end, frame)) return;
    const QvMotionChannel* channels = qvMotionChannels(motion);
    for (int32_t i = 0; channels != nullptr && i < motion->channelCount; ++i) {
        const QvMotionChannel* c = &channels[i];
        const int32_t m = qvMaterialChannelMaterial(c);
        if (m < 0 || m >= count || c->keyCount < 1 || qvChannelKeys(c) == nullptr) continue;
        const Records r = Find(&iEntries[m], &mEntries[m]);
        if (r.userFlags == nullptr) continue;
        float x;
        // The frame is mapped twice, first by the motion's range into f, then by the channel's own
        // active range into x. A channel inactive at f leaves its value restored.
        if (!qvMotionMapFrame(&x, c->type, c->activeStart, c->activeEnd, f)) continue;
        Sample(c, x, r);
    }
}
