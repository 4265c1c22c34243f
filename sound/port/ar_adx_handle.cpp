/*
 * Holds one stream player together with the memory it works in, its volume bounds and its fade.
 * Create and ReleasePlayer bracket the player's life, and Create begins by releasing whatever the
 * handle held. Update is meant to run once per pass: it steps the fade and refreshes the error and
 * status that callers read.
 */
#include "sound/port/ar_adx_handle.h"

#include <algorithm>
#include <cmath>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"

int32_t ArAdxWorkSize(int32_t channels, int32_t rate, int32_t references) {
    // The stream part is rounded up to whole 2048-byte blocks, an exact multiple gaining one more.
    // For 2 channels, 48000 Hz and 1 reference, 2400000 / 44 is 54545, doubled 109090, rounded
    // 110592, and with 33152 + 100 the size is 143844.
    const int32_t w = (channels * 25000 * (rate / 1000)) / 44 * (references + 1);
    return ((w + 2048) / 2048) * 2048 + 16576 * channels + 100;
}

int32_t ArAdx3DWorkSize(int32_t rate, int32_t references) {
    // Gives the same size as ArAdxWorkSize for one channel, as 16676 is 16576 + 100.
    const int32_t w = ((rate / 1000) * 25000 / 44) * (references + 1);
    return ((w + 2048) / 2048) * 2048 + 16676;
}

int32_t ArVolumeToRaw(float volume, int32_t loudest, int32_t quietest) {
    // Zero goes to the minimum whatever the bounds are. Other volumes follow a square curve: with
    // bounds 0 and -960, 0.5 gives -960 * 0.25 = -240.
    if (volume == 0.0f) return kArVolumeMin;
    const float v = std::clamp(volume, 0.0f, 1.0f);
    return int32_t(loudest + (quietest - loudest) * (1.0f - v) * (1.0f - v));
}

float ArRawToVolume(int32_t raw, int32_t loudest, int32_t quietest) {
    // Equal bounds would divide by zero below. Otherwise this undoes the curve: -240 between 0 and
    // -960 gives the ratio 0.25, its root 0.5 and the volume 0.5.
    if (raw == kArVolumeMin || quietest == loudest) return 0.0f;
    const float ratio = float(raw - loudest) / float(quietest - loudest);
    return 1.0f - std::sqrt(std::max(ratio, 0.0f));
}

int32_t ArAdxMapPlayerError(int32_t code) {
    if (code == 0 || code == -1 || code == -2) return code;
    return -999;
}

int32_t ArAdxHandle::Create(bool positioned, int32_t channelCount, int32_t sampleRate,
                            int32_t referenceCount, void* area, int32_t reloadSectors,
                            int16_t defaultLoudest, int16_t defaultQuietest) {
    ReleasePlayer();
    const int32_t size = positioned ? ArAdx3DWorkSize(sampleRate, referenceCount)
                                    : ArAdxWorkSize(channelCount, sampleRate, referenceCount);
    if (area == nullptr) {
        area = PlHeapAlloc(uint32_t(size), 0);
        if (area == nullptr) return -0x80008;
        // Marks the area as the handle's own; ReleasePlayer frees only such an area and leaves one
        // given by the caller alone, also when creating the player fails.
        flags |= AR_ADX_OWNS_WORK;
    }
    work = area;
    workSize = size;
    channels = positioned ? 1 : channelCount;
    references = referenceCount;
    rate = sampleRate;
    m_player = positioned ? adxt_Create3D(work, size) : adxt_Create(channels, work, size);
    if (m_player == nullptr) {
        ReleasePlayer();
        return -0x80008;
    }
    if (positioned) flags |= AR_ADX_3D;
    loudest = defaultLoudest;
    quietest = defaultQuietest;
    adxt_SetOutVol(m_player, loudest);
    if (reloadSectors > 0) adxt_SetReloadSct(m_player, reloadSectors);
    flags |= AR_ADX_LOOP;
    return 0;
}

void ArAdxHandle::ReleasePlayer() {
    // The decoder is detached before the player is destroyed, and the player destroyed before the
    // areas it works in are freed. Each pointer is checked, so an empty or half-built handle can
    // be released too.
    if (m_player != nullptr) {
        if (ahxWork != nullptr) adxt_DetachAhx(m_player);
        adxt_Destroy(m_player);
        m_player = nullptr;
    }
    if (ahxWork != nullptr) PlHeapFree(ahxWork, 0);
    ahxWork = nullptr;
    ahxWorkSize = 0;
    status = 0;
    if ((flags & AR_ADX_OWNS_WORK) != 0 && work != nullptr) PlHeapFree(work, 0);
    flags &= ~(AR_ADX_OWNS_WORK | AR_ADX_3D);
    work = nullptr;
    workSize = 0;
    if (path != nullptr) PlHeapFree(path, 0);
    path = nullptr;
}

void ArAdxHandle::SetVolume(float volume) {
    if (m_player != nullptr) adxt_SetOutVol(m_player, ArVolumeToRaw(volume, loudest, quietest));
}

float ArAdxHandle::GetVolume() const {
    return m_player != nullptr ? ArRawToVolume(adxt_GetOutVol(m_player), loudest, quietest) : 0.0f;
}

void ArAdxHandle::SetRawVolume(int32_t raw) {
    if (m_player != nullptr) adxt_SetOutVol(m_player, std::clamp(raw, kArVolumeMin, 0));
}

void ArAdxHandle::Fade(int32_t passes, bool stopAtEnd, float target) {
    if (passes < 2) {
        flags &= ~(AR_ADX_FADING | AR_ADX_FADE_RISING);
        SetVolume(target);
        return;
    }
    flags &= ~(AR_ADX_FADE_STOP | AR_ADX_FADE_RISING);
    if (stopAtEnd) flags |= AR_ADX_FADE_STOP;
    fadeCounter = 0;
    fadeLength = passes;
    // The fade begins at the volume the player has now, so one started during another goes on
    // without a jump.
    fadeStart = GetVolume();
    fadeTarget = target;
    flags |= AR_ADX_FADING;
    if (fadeTarget > fadeStart) flags |= AR_ADX_FADE_RISING;
}

int32_t ArAdxHandle::Update() {
    if (m_player == nullptr) return 0;
    const int32_t code = adxt_GetErrCode(m_player);
    lastError = ArAdxMapPlayerError(code);
    if (code != 0) {
        flags |= AR_ADX_ERROR;
    } else {
        flags &= ~AR_ADX_ERROR;
    }
    if ((flags & AR_ADX_FADING) != 0) {
        // Counting first makes the last step land on the target: from 1 to 0 in 4 passes the
        // volumes are 0.75, 0.5, 0.25 and 0.
        ++fadeCounter;
        SetVolume(fadeStart + (fadeTarget - fadeStart) * float(fadeCounter) / float(fadeLength));
        if (fadeCounter >= fadeLength) {
            if ((flags & AR_ADX_FADE_STOP) != 0) adxt_Stop(m_player);
            fadeCounter = 0;
            flags &= ~(AR_ADX_FADING | AR_ADX_FADE_RISING);
        }
    }
    // Read after the fade step, so that a stop made there can already show in the status.
    status = adxt_GetStat(m_player);
    return status == 0 || status == 5 ? 1 : 0;
}
