// Material instances: which records a material motion needs copied, and
// the instance block.
#include <cstring>
#include <vector>

#include "graphics/lib/anim/qv_material_anim.h"
#include "graphics/lib/copy/qv_copy_parts.h"
#include "graphics/lib/draw/qv_material_records.h"
#include "graphics/lib/motion/qv_motion.h"

namespace {

constexpr uint32_t kNoOffset = 0x40000000;  // both kinds' "no offset translation" bit

// What one material needs copied. colour and textures are set together with head, because the
// links to both lie in the head and can be redirected in a copy of it but not in the model's.
struct Need {
    bool head = false, colour = false, textures = false;
    std::vector<int32_t> offsetTextures;  // textures whose offset channels apply
};

// A null record fails the test, which lets TextureCount and Material read the head without
// checking it again.
bool IsMaterial(const QvListEntry* e) {
    return (e->flags & (QV_MATERIAL_FIRST_KIND | QV_MATERIAL_SECOND_KIND)) &&
           qvEntryRecord<void>(e) != nullptr;
}

// Gives 0 for a null texture link as well as for a negative count, so the result can serve
// directly as a loop bound and a range limit. The entry must have passed IsMaterial.
int32_t TextureCount(const QvListEntry* e) {
    int32_t count;
    std::memcpy(&count, qvEntryRecord<const uint8_t>(e) + kQvMaterialTexCountAt, sizeof count);
    const void* textures = PlAddrWordTarget(reinterpret_cast<const uint32_t*>(
        qvEntryRecord<const uint8_t>(e) + kQvMaterialTexturesAt));
    return textures != nullptr && count > 0 ? count : 0;
}

// Answers one Need per material of the model, all false where nothing is to be copied. Several
// channels on one material add up in the same Need.
std::vector<Need> Needs(const QvObject* model, const QvMotion* motion) {
    const QvListEntry* entries = qvObjectMaterials(model);
    const int32_t count = entries != nullptr ? model->materialCount : 0;
    // A negative count must not reach size_t, where it would turn into a huge size.
    std::vector<Need> needs(size_t(count > 0 ? count : 0));
    if (motion == nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            // With no motion there are no offset channels, so the textures keep their "no offset
            // translation" bits as in the model.
            if (IsMaterial(&entries[i])) needs[size_t(i)] = {true, true, true, {}};
        }
        return needs;
    }
    if ((motion->flags & QV_MOTION_KIND_MASK) != QV_MOTION_MATERIAL) return needs;
    const QvMotionChannel* channels = qvMotionChannels(motion);
    for (int32_t c = 0; channels != nullptr && c < motion->channelCount; ++c) {
        const int32_t m = qvMaterialChannelMaterial(&channels[c]);
        if (m < 0 || m >= count || !IsMaterial(&entries[m])) continue;
        const QvMaterialTarget target = qvMaterialChannelTarget(channels[c].kind);
        const int32_t t = qvMaterialChannelTexture(&channels[c]);
        // Tested before the head is marked, so a channel with a bad texture index causes no copy
        // at all.
        if (target == QvMaterialTarget::kTexture && (t < 0 || t >= TextureCount(&entries[m]))) {
            continue;
        }
        Need& n = needs[size_t(m)];
        n.head = true;
        if (target == QvMaterialTarget::kColour) n.colour = true;
        if (target == QvMaterialTarget::kTexture) {
            n.textures = true;
            const uint32_t kind = channels[c].kind & ~0xFFu;
            if (kind == QV_MAT_CHANNEL_OFFSET_U || kind == QV_MAT_CHANNEL_OFFSET_V ||
                kind == QV_MAT_CHANNEL_OFFSET) {
                // May hold the same index twice, for instance from a U and a V channel; clearing
                // the bit again does no harm.
                n.offsetTextures.push_back(t);
            }
        }
    }
    return needs;
}

// A copied material: head, and the colour record and textures it needs.
void Material(QvCopyBlock& b, QvListEntry* entry, const QvListEntry* src, const Need& need) {
    const bool second = qvMaterialIsSecondKind(src->flags);
    const auto* srcHead = qvEntryRecord<const uint8_t>(src);
    uint8_t* head = second ? b.CopyRecord(srcHead, uint32_t(qvMaterialHeadBytes(src->flags)),
                                          kQvHead2Words, qvWordCount(kQvHead2Words))
                           : b.CopyRecord(srcHead, sizeof(QvMaterialHead1), kQvHead1Words,
                                          qvWordCount(kQvHead1Words));
    // Replaces the link to the model's head that qvMaterialAnimBuild gave the entry. The test also
    // covers sizing, where entry is null.
    if (head != nullptr) b.Link(&entry->record, head);
    auto word = [](const uint8_t* record, size_t at) {
        return reinterpret_cast<const uint32_t*>(record + at);
    };
    // Answers null when there is no head to write to, so the steps below can run unchanged while
    // only the size is being counted.
    auto headWord = [&](size_t at) {
        return head != nullptr ? reinterpret_cast<uint32_t*>(head + at) : nullptr;
    };
    // Links are read from the model's head and not from the copy, which may not exist.
    const void* colour = PlAddrWordTarget(word(srcHead, 8));
    if (need.colour && colour != nullptr) {
        b.Link(headWord(8), b.CopyBytes(colour, sizeof(QvColourRecord)));
    }
    const int32_t count = TextureCount(src);
    if (!need.textures || count == 0) return;
    const auto* textures = PlAddrWordGet<const uint8_t>(word(srcHead, kQvMaterialTexturesAt));
    const uint32_t bytes = second ? sizeof(QvTexEntry2) : sizeof(QvTexEntry1);
    // The product is formed in 64 bits so that a large count cannot wrap to a small size.
    uint8_t* copy = b.Take(uint64_t(count) * bytes);
    b.Link(headWord(kQvMaterialTexturesAt), copy);
    if (copy == nullptr) return;
    for (int32_t k = 0; k < count; ++k) {
        uint8_t* d = copy + size_t(k) * bytes;
        const uint8_t* s = textures + size_t(k) * bytes;
        std::memcpy(d, s, bytes);
        const uint16_t* words = second ? kQvTex2Words : kQvTex1Words;
        const int n = second ? qvWordCount(kQvTex2Words) : qvWordCount(kQvTex1Words);
        for (int w = 0; w < n; ++w) {
            // The address words are set again from the source words, so the copied entry refers to
            // the same targets as the model's.
            b.Relink(reinterpret_cast<uint32_t*>(d + words[w]), word(s, words[w]));
        }
    }
    // An animated offset would have no effect while the entry forbids offset translation, so the
    // bit is cleared in the copy: 0x40000005 becomes 5. The indices were checked against the same
    // count in Needs.
    for (int32_t t : need.offsetTextures) {
        uint32_t first;
        std::memcpy(&first, copy + size_t(t) * bytes, sizeof first);
        first &= ~kNoOffset;
        std::memcpy(copy + size_t(t) * bytes, &first, sizeof first);
    }
}

}  // namespace

// Serves sizing and building alike: with a null block the same requests are made in the same
// order, so the size matches the layout. Keep any new request independent of whether memory is
// there.
uint32_t qvMaterialAnimBuild(void* block, const QvObject* model, const QvMotion* motion) {
    const std::vector<Need> needs = Needs(model, motion);
    QvCopyBlock b(block);
    QvObject* out = qvCopyHeader(b, model);
    const QvListEntry* src = qvObjectMaterials(model);
    const int32_t count = int32_t(needs.size());
    auto* entries = b.TakeRecords<QvListEntry>(count);
    if (out != nullptr) b.Link(&out->materials, count > 0 ? entries : nullptr);
    // All entries first refer to the model's records; the loop below then redirects those whose
    // material is copied.
    for (int32_t i = 0; i < count && entries != nullptr; ++i) {
        entries[i].flags = src[i].flags;
        b.Relink(&entries[i].record, &src[i].record);
    }
    // Not bound to entries being non-null, since the records must be counted in the sizing pass
    // too.
    for (int32_t i = 0; i < count; ++i) {
        if (needs[size_t(i)].head) {
            Material(b, entries != nullptr ? &entries[i] : nullptr, &src[i], needs[size_t(i)]);
        }
    }
    return b.Result();
}

uint32_t qvMaterialAnimSize(const QvObject* model, const QvMotion* motion) {
    return qvMaterialAnimBuild(nullptr, model, motion);
}
