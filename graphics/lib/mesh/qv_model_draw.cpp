/*
 * Draws a model's meshes through OpenGL, for one instance or several. An entry point calls Begin
 * to fill the current draw state record, then Walk visits the meshes of the selected groups;
 * StoreMesh records the mesh, PassLoop runs its material passes, and DrawMesh picks an immediate
 * path or bound vertex arrays. Material code reads that same record, so StoreMesh has to precede
 * PassLoop. DrawCall remembers the bound buffer between meshes, and End must follow the walk to
 * release a remaining array lock.
 */
#include "graphics/lib/mesh/qv_model_draw.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/immediate/qv_debug_lines.h"
#include "graphics/lib/immediate/qv_tuple_list.h"
#include "graphics/lib/material/qv_material_pass.h"
#include "graphics/lib/shader/qv_shader_bind.h"

namespace {

// What one draw call carries from mesh to mesh.
struct DrawCall {
    QvMeshDrawState* state;
    bool palette;      // matrix lists and the palette are used (qvModelDraw, qvModelDrawMulti)
    bool lock;         // the bound vertex buffer keeps its arrays and lock
    // Entry whose arrays are bound now, compared by address. Null forces the next array mesh to
    // bind again.
    const QvListEntry* bound = nullptr;
    // Separate from bound, because a buffer can be bound without a lock when the lock function is
    // unavailable.
    bool locked = false;
    const QvListEntry* vbs = nullptr;    // the model's vertex-buffer and
    const QvListEntry* prims = nullptr;  // primitive-list entries
};

// The state record has room for one visibility list, so calls with several instances store that of
// the first.
const uint32_t* FirstOf(const uint32_t* const* visibility) {
    return visibility != nullptr ? visibility[0] : nullptr;
}

// May be called repeatedly: the GL call is made only while a lock is held, so neither End nor a
// path change has to check first.
void Unlock(DrawCall* c) {
    if (c->locked && qvgl::glUnlockArraysEXT != nullptr) qvgl::glUnlockArraysEXT();
    c->locked = false;
}

bool Hidden(const uint32_t* visibility, int32_t node) {
    return visibility != nullptr && (visibility[node] & 1) != 0;
}

// The kQvPassAll value is replaced by a model-specific mask before testing. What remains after
// masking must hold a pass bit and a rigid or skinned bit, so a mask of pass bits alone selects no
// group.
bool ModelGroupSelected(uint32_t groupFlags, uint32_t passMask) {
    const uint32_t m = groupFlags & (passMask == kQvPassAll ? kQvPassAllModel : passMask);
    return (m & QV_GROUP_PASS_MASK) != 0 && (m & (QV_GROUP_RIGID | QV_GROUP_SKINNED)) != 0;
}

// Here only the pass bits of the mask matter; the skinned flag is required of the group itself. A
// purely rigid group is therefore not drawn for a skin instance.
bool InstanceGroupSelected(uint32_t groupFlags, uint32_t passMask) {
    const uint32_t m = passMask == kQvPassAll ? kQvPassAllInstance : passMask & QV_GROUP_PASS_MASK;
    return (groupFlags & m) != 0 && (groupFlags & QV_GROUP_SKINNED) != 0;
}

// Start of every draw call; false when nothing is to be drawn.
bool Begin(DrawCall* c, const QvObject* model, const QvMatrix* matrices,
           const uint32_t* visibility, uint32_t passMask, uint32_t drawFlags, uint32_t flags2,
           int32_t count) {
    // The null test has to precede the read of meshGroupCount. On false neither the record nor GL
    // state has been touched, so callers return without End.
    if ((drawFlags & QV_DRAW_NOTHING) || model == nullptr || model->meshGroupCount <= 0 || count < 1) return false;
    QvMeshDrawState* s = qvMeshDrawStateCurrent();
    s->model = model;
    s->matrices = matrices;
    s->visibility = visibility;
    s->passMask = passMask;
    s->drawFlags = drawFlags;
    s->flags2 = flags2;
    // -1 is no valid index, so the first mesh cannot appear to continue the material or buffer of
    // an earlier draw call.
    s->lastMaterial = -1;
    s->lastVertexBuffer = -1;
    c->state = s;
    c->vbs = qvObjectVertexBuffers(model);
    c->prims = qvObjectPrimLists(model);
    glShadeModel(GL_SMOOTH);
    // Set to one mode or the other on each call, so line mode from a debug draw does not carry
    // over into the next.
    glPolygonMode(GL_FRONT_AND_BACK,
                  (drawFlags & QV_DRAW_DEBUG_MODE_MASK) == QV_DRAW_DEBUG_LINES ? GL_LINE : GL_FILL);
    return true;
}

// The entry list is a parameter because skin instances supply their own vertex buffers while
// materials still come from the model.
void StoreMesh(QvMeshDrawState* s, const QvObject* model, const QvMesh* mesh, int32_t index,
               const QvListEntry* vbEntries) {
    s->meshInGroup = index;
    s->node = mesh->node;
    s->material = mesh->material;
    s->materialEntry = &qvObjectMaterials(model)[mesh->material];
    s->vertexBuffer = mesh->vertexBuffer;
    s->vertexBufferEntry = &vbEntries[mesh->vertexBuffer];
    s->restart = 0;
    // PassLoop can leave early with repeat still set; clearing it keeps that value from reaching
    // the next mesh.
    s->repeat = 0;
}

void LoadMatrix(const QvMatrix* m) {
    glMatrixMode(GL_MODELVIEW);
    if (m != nullptr) {
        glLoadMatrixf(m->m);
    } else {
        glLoadIdentity();
    }
}

// Chooses among three routes: tuple data goes to the immediate calls, debug vectors and some
// skinned meshes bypass the arrays, and the rest is drawn from bound arrays. The first two drop
// the lock and the binding before drawing.
void DrawMesh(DrawCall* c, const QvListEntry* vbEntry, const QvListEntry* primEntry,
              const QvMatrix* matrices, bool skinnedGroup) {
    const uint32_t flags = c->state->drawFlags, flags2 = c->state->flags2;
    // Without palette use the helpers get a null list, whatever the caller passed.
    const QvMatrix* list = c->palette ? matrices : nullptr;
    const bool lines = (flags & (QV_DRAW_SHOW_NORMALS | QV_DRAW_SHOW_TANGENTS)) != 0;
    if ((vbEntry->flags & QV_VB_ENTRY_ARRAYS) == 0) {
        // Immediate form; the tuple paths set their own arrays.
        Unlock(c);
        // The tuple paths replace the array pointers, so a later mesh using the previous buffer
        // must bind it again.
        c->bound = nullptr;
        if (!lines) {
            // With only tangents requested, a tuple-form mesh draws nothing; the branch below
            // handles normals alone.
            qvTupleListDraw(vbEntry, primEntry, list, flags, flags2);
        } else if (flags & QV_DRAW_SHOW_NORMALS) {
            qvTupleListDrawNormals(vbEntry, primEntry, list);
        }
        return;
    }
    const bool programmable = (flags2 & QV_DRAW2_PROGRAMMABLE) != 0;
    // A skinned mesh leaves the array route when it is not programmable, or when a debug mode is
    // active even though it is.
    if (lines || (c->palette && skinnedGroup && (!programmable || (flags & QV_DRAW_DEBUG_MODE_MASK)))) {
        Unlock(c);
        c->bound = nullptr;
        if (lines) {
            qvVertexBufferDrawNormals(vbEntry, primEntry, list, flags);
        } else {
            qvMeshDrawPaletteImmediate(vbEntry, primEntry, matrices, flags, flags2);
        }
        return;
    }
    const auto* vb = qvEntryRecord<QvVertexBuffer>(vbEntry);
    // Done before the binding test and for each draw, since instances may share a buffer yet bring
    // different matrices.
    if (c->palette && programmable && matrices != nullptr) {
        qvShaderUploadPalette(matrices, qvVertexBufferPalette(vb), vb->paletteLength);
    }
    // Consecutive meshes on the same entry skip the binding, but only in calls that keep the lock.
    if (!c->lock || vbEntry != c->bound) {
        // Must come before the bind: array pointers may not be changed while they are locked.
        Unlock(c);
        if (c->palette) {
            qvVertexBufferBind(vbEntry, flags, flags2);
        } else {
            qvVertexBufferBindPlain(vbEntry, flags, flags2);
        }
        if (c->lock) {
            // The extension may be absent. The entry is still remembered in that case, so repeated
            // binds are saved even without a lock.
            if (qvgl::glLockArraysEXT != nullptr) {
                qvgl::glLockArraysEXT(0, vb->vertexCount);
                c->locked = true;
            }
            c->bound = vbEntry;
        }
    }
    qvPrimListDraw(primEntry, flags);
}

// The pass loop of one mesh: `drawAll` draws the mesh for every instance.
// A pass answering 0 ends the loop when `stopOnZero`, else only skips drawing.
template <class DrawAll>
void PassLoop(QvMeshDrawState* s, bool stopOnZero, DrawAll drawAll) {
    // The material is asked at least once, and again while repeat is nonzero after a pass. If
    // repeat reads 1 and then 0, and both passes answer nonzero, drawAll runs twice.
    do {
        if (qvMaterialPass(s) != 0) {
            // Updated only by passes that draw, so after a skipped pass the record still names the
            // material and buffer last used.
            s->lastMaterial = s->material;
            s->lastVertexBuffer = s->vertexBuffer;
            drawAll();
        } else if (stopOnZero) {
            return;
        }
    } while (s->repeat != 0);
}

void End(DrawCall* c) { Unlock(c); }

// Visits every mesh of the groups `select` takes, in array order, with the
// group index stored in the state record. With `skinnedIdentity` a skinned
// group starts with identity model-view.
template <class Select, class Visit>
void Walk(QvMeshDrawState* s, const QvObject* model, bool skinnedIdentity, Select select,
          Visit visit) {
    const QvMeshGroup* groups = qvObjectMeshGroups(model);
    for (int32_t g = 0; g < model->meshGroupCount; ++g) {
        const QvMeshGroup& group = groups[g];
        if (!select(group.flags)) continue;
        s->group = g;
        // Once per group is enough, as skinned meshes load no matrix of their own here, while a
        // rigid group loads one per mesh.
        if (skinnedIdentity && (group.flags & QV_GROUP_SKINNED)) LoadMatrix(nullptr);
        const QvMesh* meshes = qvMeshGroupMeshes(&group);
        for (int32_t i = 0; i < group.meshCount; ++i) visit(group, meshes[i], i);
    }
}

}  // namespace

// Applies the same selection as qvModelDraw but ignores visibility, so a counted group may still
// draw nothing. The model must not be null.
int32_t qvMeshGroupCount(const QvObject* model, uint32_t passMask) {
    int32_t n = 0;
    const QvMeshGroup* groups = qvObjectMeshGroups(model);
    for (int32_t g = 0; g < model->meshGroupCount; ++g) n += ModelGroupSelected(groups[g].flags, passMask);
    return n;
}

void qvModelDraw(const QvObject* model, const QvMatrix* matrices, const uint32_t* visibility,
                 uint32_t passMask, uint32_t drawFlags, uint32_t flags2) {
    DrawCall c{nullptr, true, true};
    if (!Begin(&c, model, matrices, visibility, passMask, drawFlags, flags2, 1)) return;
    QvMeshDrawState* s = c.state;
    auto select = [&](uint32_t f) { return ModelGroupSelected(f, passMask); };
    Walk(s, model, true, select, [&](const QvMeshGroup& group, const QvMesh& mesh, int32_t i) {
        // Checked before StoreMesh, so a hidden mesh neither changes the record nor runs a
        // material pass.
        if (Hidden(visibility, mesh.node)) return;
        StoreMesh(s, model, &mesh, i, c.vbs);
        // The list must cover the slot of each visible rigid mesh. One load serves all passes,
        // because there is a single instance.
        if (group.flags & QV_GROUP_RIGID) LoadMatrix(&matrices[mesh.matrixSlot]);
        const bool skinned = (group.flags & QV_GROUP_SKINNED) != 0;
        PassLoop(s, true, [&] { DrawMesh(&c, &c.vbs[mesh.vertexBuffer], &c.prims[mesh.primList], matrices, skinned); });
    });
    End(&c);
}

void qvModelDrawMulti(const QvObject* model, const QvMatrix* const* matrixLists,
                      const uint32_t* const* visibility, uint32_t passMask, uint32_t drawFlags,
                      uint32_t flags2, int32_t count) {
    DrawCall c{nullptr, true, true};
    // Null is ruled out before element 0 is read for Begin. That element itself may be null; the
    // instance loop skips such lists.
    if (matrixLists == nullptr ||
        !Begin(&c, model, matrixLists[0], FirstOf(visibility), passMask,
               drawFlags, flags2, count)) {
        return;
    }
    QvMeshDrawState* s = c.state;
    auto select = [&](uint32_t f) { return ModelGroupSelected(f, passMask); };
    Walk(s, model, true, select, [&](const QvMeshGroup& group, const QvMesh& mesh, int32_t i) {
        StoreMesh(s, model, &mesh, i, c.vbs);
        const bool skinned = (group.flags & QV_GROUP_SKINNED) != 0;
        PassLoop(s, false, [&] {
            // Instances are looped inside the pass, so material setup is shared: with 3 instances
            // and 2 passes, qvMaterialPass runs twice for up to 6 draws. Visibility is therefore
            // tested here, and a mesh hidden in all instances still runs its passes.
            for (int32_t k = 0; k < count; ++k) {
                const QvMatrix* list = matrixLists[k];
                if (list == nullptr || (visibility != nullptr && Hidden(visibility[k], mesh.node))) continue;
                // Each instance's rigid meshes stand where its own list puts them.
                if (group.flags & QV_GROUP_RIGID) LoadMatrix(&list[mesh.matrixSlot]);
                DrawMesh(&c, &c.vbs[mesh.vertexBuffer], &c.prims[mesh.primList], list, skinned);
            }
        });
    });
    End(&c);
}

namespace {

// qvModelDrawDirect and qvModelDrawAt: `matrices` holds one model-view
// matrix per instance (null: keep the one loaded).
void DrawPlain(const QvObject* model, const QvMatrix* matrices, const uint32_t* const* visibility,
               uint32_t passMask, uint32_t drawFlags, uint32_t flags2, int32_t count) {
    // With the palette off, skinned groups that the mask selects are drawn from their stored
    // vertices under the instance matrix alone.
    DrawCall c{nullptr, false, true};
    if (!Begin(&c, model, matrices, FirstOf(visibility), passMask,
               drawFlags, flags2, count)) {
        return;
    }
    QvMeshDrawState* s = c.state;
    auto select = [&](uint32_t f) { return ModelGroupSelected(f, passMask); };
    Walk(s, model, false, select, [&](const QvMeshGroup&, const QvMesh& mesh, int32_t i) {
        StoreMesh(s, model, &mesh, i, c.vbs);
        PassLoop(s, false, [&] {
            for (int32_t k = 0; k < count; ++k) {
                if (visibility != nullptr && Hidden(visibility[k], mesh.node)) continue;
                // Loaded again for each instance and pass, since the preceding draw left another
                // instance's matrix in place.
                if (matrices != nullptr) LoadMatrix(&matrices[k]);
                DrawMesh(&c, &c.vbs[mesh.vertexBuffer], &c.prims[mesh.primList], nullptr, false);
            }
        });
    });
    End(&c);
}

}  // namespace

void qvModelDrawDirect(const QvObject* model, const QvMatrix* matrices,
                       const uint32_t* const* visibility, uint32_t passMask, uint32_t drawFlags,
                       uint32_t flags2, int32_t count) {
    // DrawPlain reads null as "keep the loaded matrix", so null has to be turned away here.
    if (matrices == nullptr) return;
    DrawPlain(model, matrices, visibility, passMask, drawFlags, flags2, count);
}

void qvModelDrawAt(const QvObject* model, const QvMatrix* matrix, const uint32_t* visibility,
                   uint32_t passMask, uint32_t drawFlags, uint32_t flags2) {
    // Repeats the tests of Begin because LoadMatrix comes first; without them a call that draws
    // nothing would still change the model-view matrix.
    if ((drawFlags & QV_DRAW_NOTHING) || model == nullptr || model->meshGroupCount <= 0) return;
    LoadMatrix(matrix);
    // The matrix is already loaded, hence the null. The address of the parameter serves as a
    // one-element list of visibility lists, valid for the duration of the call.
    DrawPlain(model, nullptr, visibility != nullptr ? &visibility : nullptr, passMask, drawFlags, flags2, 1);
}

// The first instance supplies the model, and its mesh indexes are applied to the entries of the
// others, so all instances must have entries laid out for that model.
void qvSkinInstanceDrawMulti(const QvSkinInstance* const* instances,
                             const QvMatrix* const* matrices,
                             const uint32_t* const* visibility, uint32_t passMask,
                             uint32_t drawFlags, uint32_t flags2, int32_t count) {
    if (instances == nullptr || count < 1 || instances[0] == nullptr) return;
    const QvObject* model = instances[0]->model;
    // Neither palette nor lock: instances bring their own vertex entries, so the arrays are bound
    // anew for each draw.
    DrawCall c{nullptr, false, false};
    if (!Begin(&c, model, nullptr, FirstOf(visibility), passMask,
               drawFlags, flags2, count)) {
        return;
    }
    // The instance loop loads only non-null matrices, so identity is set up front for calls
    // without any.
    LoadMatrix(nullptr);
    QvMeshDrawState* s = c.state;
    auto select = [&](uint32_t f) { return InstanceGroupSelected(f, passMask); };
    Walk(s, model, false, select, [&](const QvMeshGroup&, const QvMesh& mesh, int32_t i) {
        // The first instance's entry decides for all of them; a mesh in tuple form is passed over
        // before any material work.
        if ((instances[0]->entries[mesh.vertexBuffer].flags & QV_VB_ENTRY_ARRAYS) == 0) return;
        StoreMesh(s, model, &mesh, i, instances[0]->entries);
        PassLoop(s, false, [&] {
            for (int32_t k = 0; k < count; ++k) {
                if (visibility != nullptr && Hidden(visibility[k], mesh.node)) continue;
                if (matrices != nullptr && matrices[k] != nullptr) LoadMatrix(matrices[k]);
                DrawMesh(&c, &instances[k]->entries[mesh.vertexBuffer], &c.prims[mesh.primList], nullptr, true);
            }
        });
    });
    End(&c);
}

void qvSkinInstanceDraw(const QvSkinInstance* instance, const QvMatrix* matrix,
                        const uint32_t* visibility, uint32_t passMask, uint32_t drawFlags,
                        uint32_t flags2) {
    if (instance == nullptr) return;
    const QvObject* model = instance->model;
    // Unlike the multi-instance form this keeps the lock, so neighbouring meshes on one vertex
    // buffer share a single bind.
    DrawCall c{nullptr, false, true};
    if (!Begin(&c, model, nullptr, visibility, passMask, drawFlags, flags2, 1)) return;
    // Placed after Begin so that a call with nothing to draw leaves the model-view matrix alone.
    // One load covers the whole walk, and a null matrix means identity.
    LoadMatrix(matrix);
    QvMeshDrawState* s = c.state;
    auto select = [&](uint32_t f) { return InstanceGroupSelected(f, passMask); };
    Walk(s, model, false, select, [&](const QvMeshGroup&, const QvMesh& mesh, int32_t i) {
        // Taken from the instance, not from c.vbs, which points at the model's own buffers.
        const QvListEntry* entry = &instance->entries[mesh.vertexBuffer];
        if (Hidden(visibility, mesh.node) || (entry->flags & QV_VB_ENTRY_ARRAYS) == 0) return;
        StoreMesh(s, model, &mesh, i, instance->entries);
        PassLoop(s, false, [&] { DrawMesh(&c, entry, &c.prims[mesh.primList], nullptr, true); });
    });
    End(&c);
}
