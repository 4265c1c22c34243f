// Stands in for the sprite layer's scene data, texture lists and player.
#include "game/sprite/spr_player_placeholder.h"

#include <cmath>
#include <cstring>

#include "framework/core/debug.h"

namespace {

uint32_t SprTexListRead32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

const HySprElement* HySprElementList::GetAt(int32_t index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &elements[size_t(index)];
}

int32_t HySprPartList::IndexOf(int32_t id) const {
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].id == id) return int32_t(i);
    }
    return -1;
}

const HySprPartEntry* HySprPartList::GetAt(int32_t index) const {
    if (index < 0 || size_t(index) >= parts.size()) return nullptr;
    return &parts[size_t(index)];
}

const HySprElementList* HySprPart::GetElementList(const HySprSceneBlock* block) { return &block->elements; }

const HySprPartList* HySprPart::GetPartList(const HySprSceneBlock* block) { return &block->parts; }

const HySprSceneBlock* HySprScene::GetBlock(int32_t index) const {
    if (index < 0 || index >= GetBlockCount()) return nullptr;
    return &blocks[size_t(index)];
}

const HySprAnimation* HySprScene::GetAnimation(int32_t index) const {
    if (index < 0 || size_t(index) >= animations.size()) return nullptr;
    return &animations[size_t(index)];
}

int32_t HySprScene::GetElementTotal() const {
    int32_t total = 0;
    for (const HySprSceneBlock& b : blocks) total += b.elements.GetCount();
    return total;
}

int32_t HySprTexList::Load(const uint8_t* data, size_t size) {
    m_textures.clear();
    if (data == nullptr || size < 8 || std::memcmp(data, "TEXC", 4) != 0) {
        PlErrorPrintf("HySprTexList: not a TEXC block");
        return 0;
    }
    const uint32_t textures = SprTexListRead32(data + 4);
    size_t at = 8;
    std::vector<std::vector<HySprTexEntry>> read;
    for (uint32_t t = 0; t < textures; ++t) {
        if (size - at < 4) break;
        const uint32_t entries = SprTexListRead32(data + at);
        at += 4;
        if (entries > (size - at) / 16) break;
        std::vector<HySprTexEntry> list(entries);
        for (HySprTexEntry& e : list) {
            for (uint32_t& w : e.words) {
                w = SprTexListRead32(data + at);
                at += 4;
            }
        }
        read.push_back(std::move(list));
    }
    if (read.size() != textures) {
        PlErrorPrintf("HySprTexList: TEXC block cut short (%u textures)", textures);
        return 0;
    }
    m_textures = std::move(read);
    return 1;
}

const HySprTexEntry* HySprTexList::GetEntry(int32_t texture, int32_t entry) const {
    if (texture < 0 || size_t(texture) >= m_textures.size()) return nullptr;
    const std::vector<HySprTexEntry>& list = m_textures[size_t(texture)];
    if (entry < 0 || size_t(entry) >= list.size()) return nullptr;
    return &list[size_t(entry)];
}

void HySprAnimPlayer::SetScene(HySprScene* scene) {
    items.scene = scene;
    items.Resize(scene != nullptr ? scene->GetElementTotal() : 0);
}

void HySprAnimPlayer::SetTexList(HySprTexList* list) { items.texList = list; }

void HySprAnimPlayer::SetAnimation(int32_t index) {
    m_animation = index;
    m_frame = 0.0f;
}

int32_t HySprAnimPlayer::CurrentFrameCount() const {
    if (items.scene == nullptr) return 0;
    const HySprAnimation* a = items.scene->GetAnimation(m_animation);
    return a != nullptr ? a->GetFrameCount() : 0;
}

void HySprAnimPlayer::Advance(float step) {
    m_frame += step * m_speed;
    const float count = float(CurrentFrameCount());
    if (count <= 0.0f) return;
    if (m_loop != 0) {
        if (m_frame >= count) m_frame = std::fmod(m_frame, count);
    } else if (m_frame > count) {
        m_frame = count;
    }
}

void HySprAnimPlayer::Draw(int32_t, const LckMatrix*) {}

CSprPlayer::CSprPlayer() = default;

CSprPlayer::~CSprPlayer() = default;

void CSprPlayer::GetColor(float* r, float* g, float* b, float* a) const {
    *r = m_colour[0];
    *g = m_colour[1];
    *b = m_colour[2];
    *a = m_colour[3];
}

const CSprPlayer::TrackOverride* CSprPlayer::GetTrackOverride(int32_t slot) const {
    return slot >= 0 && slot < 4 ? &m_overrides[slot] : nullptr;
}
