// Texture units: loading, deferred upload, render targets, destruction.
#include "graphics/objects/texture/hy_tex_unit.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/texture/hy_dds.h"
#include "graphics/objects/texture/hy_tex_container.h"
#include "graphics/objects/texture/hy_tex_errors.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "graphics/lib/gl/qv_tex_generation.h"

namespace {

// Builds texture units from DDS containers or as empty render targets picked by the top byte of a
// format code, and tears them down. LoadContainer either creates the GL texture at once or, when
// the system's deferred value is set, keeps the image bytes in m_pending and shows the placeholder
// until Service uploads them. A unit joins the system's list only if its construction did not
// fail, and the destructor takes it out again only in that case. Drop deletes a unit when its
// reference count runs out.
GLenum ColorFormat(uint32_t low) {
    switch (low) {
        case 0x14:
            return GL_RGBA16F_ARB;
        case 0x15:
            return GL_RGBA32F_ARB;
        case 0x16:
        case 0x17:
            return GL_LUMINANCE_ALPHA32F_ARB;
        case 0x18:
            return GL_LUMINANCE16F_ARB;
        case 0x19:
            return GL_LUMINANCE32F_ARB;
        default:
            return GL_RGBA;
    }
}

// Knows fewer formats than ColorFormat: 0x16 to 0x19 fall back to GL_RGBA here.
GLenum CubeFormat(uint32_t low) {
    if (low == 0x14) return GL_RGBA16F_ARB;
    if (low == 0x15) return GL_RGBA32F_ARB;
    return GL_RGBA;
}

void SetFilters(GLenum target, GLenum filter) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(filter));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GLint(filter));
}

void SetWrap(GLenum target, GLenum wrap, bool r) {
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GLint(wrap));
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GLint(wrap));
    if (r) glTexParameteri(target, GL_TEXTURE_WRAP_R, GLint(wrap));
}

// Depth textures: border (1, 1, 1, 1), comparison LEQUAL, depth mode LUMINANCE.
void SetDepthParameters(GLenum filter, GLenum compareMode) {
    SetFilters(GL_TEXTURE_2D, filter);
    // Lookups outside the texture read the border depth 1, the farthest value, so a LEQUAL
    // comparison with a reference of at most 1 passes there.
    SetWrap(GL_TEXTURE_2D, GL_CLAMP_TO_BORDER, false);
    const GLfloat border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    // With GL_NONE a lookup returns the stored depth and the comparison function below has no
    // effect.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GLint(compareMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
}

}  // namespace

// The unit must not be in the list already, since its old links are overwritten.
void HyTexUnitListPushFront(HyTexUnit** head, HyTexUnit* unit) {
    unit->m_prev = nullptr;
    unit->m_next = *head;
    if (*head != nullptr) (*head)->m_prev = unit;
    *head = unit;
}

// Uses m_prev and m_next, separate from the queue's m_older and m_newer, so a unit can be in the
// list of all units and in the queue at once.
void HyTexUnitListRemove(HyTexUnit** head, HyTexUnit* unit) {
    if (unit->m_prev != nullptr) unit->m_prev->m_next = unit->m_next;
    if (unit->m_next != nullptr) unit->m_next->m_prev = unit->m_prev;
    if (*head == unit) *head = unit->m_next;
    unit->m_next = unit->m_prev = nullptr;
}

HyTexUnit::HyTexUnit(HyTexSystem* system, const void* data, uint32_t size, HyTexGLRecord* recordOut)
    : m_system(system) {
    m_tag = PlMakeTag("HTXU");
    // Tested first because LoadContainer and Enlist read through m_system.
    if (system == nullptr) {
        Fail(HY_ERR_NO_TEXTURE_SYSTEM);
        return;
    }
    LoadContainer(data, size, recordOut);
    if (!IsFailed()) Enlist();
}

HyTexUnit::HyTexUnit(HyTexSystem* system, HyTexGLRecord* recordOut, int32_t width, int32_t height,
                     uint32_t formatCode, const void* data, uint32_t dataSize)
    : m_system(system) {
    m_tag = PlMakeTag("HTXU");
    if (system == nullptr) {
        Fail(HY_ERR_NO_TEXTURE_SYSTEM);
        return;
    }
    const uint32_t top = formatCode >> 24;
    // A top byte outside this range, or 0xF4, means the data is a container, and width and height
    // are then ignored.
    if (top < HY_TEX_TARGET_NAME_ONLY || top > HY_TEX_TARGET_CUBE || top == 0xF4) {
        LoadContainer(data, dataSize, recordOut);
    } else if (!MakeTarget(recordOut, width, height, formatCode)) {
        Fail(HY_ERR_TEXTURE_SURFACE_CREATION);
    } else {
        m_loaded = 1;
        m_formatCode = formatCode;
    }
    if (!IsFailed()) Enlist();
}

HyTexUnit::~HyTexUnit() {
    // A failed unit was never counted or queued, so removing it would make the unit count wrong.
    if (m_system != nullptr && IsConstructed()) {
        m_system->Dequeue(this);
        m_system->RemoveUnit(this);
    }
    FreePending();
    if (m_secondPending != nullptr && m_system != nullptr) HyTexSysFree(m_secondPending);
    m_secondPending = nullptr;
    if (m_image != nullptr) {
        // HyTexImage has no destructor, so without this call the GL texture and the record copy
        // would be left behind.
        m_image->Release();
        delete m_image;
        m_image = nullptr;
    }
}

void HyTexUnit::Fail(int32_t code) {
    HyErrorHook(3, code);
    m_status |= PL_STATUS_FAILED;
}

void HyTexUnit::Enlist() {
    m_system->AddUnit(this);
    m_status |= kConstructed;
}

void HyTexUnit::FreePending() {
    // Only a copy made by LoadContainer is freed; in system mode 0 the bytes belong to the caller.
    if (m_pendingCopy && m_pending != nullptr) HyTexSysFree(const_cast<uint8_t*>(m_pending));
    m_pending = nullptr;
    m_pendingSize = 0;
    m_pendingCopy = false;
}

void HyTexUnit::LoadContainer(const void* data, uint32_t size, HyTexGLRecord* recordOut) {
    uint32_t available = 0;
    const uint8_t* image = HyTexFindDds(data, size, &available);
    const uint32_t imageSize = image != nullptr ? HyDdsImageSize(image, available) : 0;
    // Also catches a container without an image, for which HyTexFindDds has already reported its
    // own error.
    if (imageSize == 0) {
        Fail(HY_ERR_TEXTURE_SURFACE_CREATION);
        return;
    }
    m_image = new HyTexImage;
    m_image->Init();
    if (m_system->deferred != 0) {
        if (m_system->mode != 0) {
            // Only the allocation is rounded up to a multiple of 4: an image of 4097 bytes gets a
            // block of 4100, and 4097 are copied.
            const uint32_t rounded = (imageSize + 3) & ~3u;
            void* copy = HyTexSysAlloc(rounded);
            if (copy == nullptr) {
                Fail(HY_ERR_TEXTURE_ALLOCATION);
                return;
            }
            std::memcpy(copy, image, imageSize);
            m_pending = static_cast<const uint8_t*>(copy);
            m_pendingCopy = true;
        } else {
            m_pending = image;  // the caller keeps it until the upload
        }
        m_pendingSize = imageSize;
        // Gives the caller a record it can use at once. The later upload writes the new name only
        // to the image's own record, so *recordOut keeps the placeholder's name and GetGLRecord
        // has the current one.
        m_image->UsePlaceholder(recordOut, -1, 1);
        m_system->Enqueue(this);
        return;
    }
    if (m_image->CreateFromData(image, imageSize, recordOut, -1, 1) == 0) {
        Fail(HY_ERR_TEXTURE_SURFACE_CREATION);
        return;
    }
    m_loaded = 1;
}

bool HyTexUnit::MakeTarget(HyTexGLRecord* recordOut, int32_t width, int32_t height, uint32_t code) {
    const uint32_t top = code >> 24, low = code & 0xFF;
    // Reports an error yet returns true, so the constructor still enlists the unit. It has no
    // image: width and height are 0, the GL record is null, and *recordOut stays untouched.
    if (top == HY_TEX_TARGET_NONE) {
        HyErrorHook(3, HY_ERR_NOT_IMPLEMENTED);
        return true;
    }
    m_image = new HyTexImage;
    m_image->Init();
    const int32_t kind = top == HY_TEX_TARGET_CUBE ? 2 : 0;
    // Leaves the new texture bound, which the calls below rely on. They also replace the filters
    // it set, except in the name-only case.
    if (m_image->CreateEmpty(recordOut, width, height, kind, -1, 1) == 0) return false;
    qvTexContentChanged();
    switch (top) {
        case HY_TEX_TARGET_COLOR:
            // The null pointer only reserves storage, so the GL_LUMINANCE pixel format describes
            // no real data.
            glTexImage2D(GL_TEXTURE_2D, 0, GLint(ColorFormat(low)), width, height, 0, GL_LUMINANCE,
                         GL_UNSIGNED_BYTE, nullptr);
            SetFilters(GL_TEXTURE_2D, GL_LINEAR);
            SetWrap(GL_TEXTURE_2D, GL_CLAMP, false);
            break;
        case HY_TEX_TARGET_DEPTH_STENCIL:
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_STENCIL_EXT, width, height, 0,
                         GL_DEPTH_STENCIL_EXT, GL_UNSIGNED_INT_24_8_EXT, nullptr);
            SetDepthParameters(GL_NEAREST, GL_NONE);
            break;
        case HY_TEX_TARGET_DEPTH:
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            SetDepthParameters(GL_NEAREST, GL_NONE);
            break;
        case HY_TEX_TARGET_SHADOW:
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            SetDepthParameters(GL_LINEAR, GL_COMPARE_R_TO_TEXTURE);
            break;
        case HY_TEX_TARGET_CUBE:
            // A cube map is complete only when all six faces have the same format and the same
            // square size, so width and height must be equal.
            for (int32_t face = 0; face < 6; ++face) {
                glTexImage2D(HyTexCubeFaceTarget(face), 0, GLint(CubeFormat(low)), width, height, 0,
                             GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
            }
            SetFilters(GL_TEXTURE_CUBE_MAP, GL_LINEAR);
            SetWrap(GL_TEXTURE_CUBE_MAP, GL_CLAMP_TO_EDGE, true);
            break;
        default:  // 0xF2: the name only
            break;
    }
    return true;
}

int HyTexUnit::Service() {
    if (m_pending != nullptr) {
        if (m_image != nullptr) m_image->Reload(m_pending, m_pendingSize);
        // Comes after Reload, which still reads these bytes.
        FreePending();
        m_loaded = 1;
    }
    // Runs even when nothing was pending, because current has to move on or HyTexSysFlush would
    // loop forever.
    if (m_system != nullptr) m_system->Finish(this);
    return 1;
}

int HyTexUnit::ReplaceImage(HyTexGLRecord* record, const void* data, uint32_t size) {
    if (m_image == nullptr) {
        HyErrorHook(3, HY_ERR_EMPTY_TEXTURE_SURFACE);
        return 0;
    }
    // A waiting upload goes first. Otherwise the image's record would still name the placeholder,
    // the new data would land in that shared texture, and the old data would be uploaded later.
    if (m_pending != nullptr) Service();
    // The caller's record may still name the placeholder from a deferred load, so it is refreshed
    // before it selects the texture to replace.
    if (m_loaded != 0 && record != nullptr && m_image->record != nullptr)
        *record = *m_image->record;
    uint32_t available = 0;
    const uint8_t* image = HyTexFindDds(data, size, &available);
    if (image == nullptr) return 0;
    return m_image->ReplaceFromData(image, available, record, -1, 1);
}

HyTexGLRecord* HyTexUnit::GetGLRecord() const { return HyTexGetGLRecord(m_image); }
int32_t HyTexUnit::GetWidth() const { return m_image != nullptr ? m_image->width : 0; }
int32_t HyTexUnit::GetHeight() const { return m_image != nullptr ? m_image->height : 0; }

int HyTexUnit::SetFilter(int32_t filter, int32_t mag) {
    return m_image != nullptr ? m_image->SetFilter(filter, mag) : 0;
}

void HyTexUnit::Drop(HyTexUnit* unit) {
    if (unit == nullptr) return;
    // A count already at 0 drops to -1 and deletes the unit as well.
    if (--unit->m_refCount <= 0) delete unit;
}
