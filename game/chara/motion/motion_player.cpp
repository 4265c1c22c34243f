// The motion player's construction from the set-up row (objects, tracks,
// the node-matrix record, the checks of the row's nodes), reset, release,
// listener slots and node access.
#include "game/chara/motion/motion_player.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/pose/hy_pose.h"

namespace {

// Returns a heap block that the caller owns, filled with the model's own pose, or null when the
// heap has no room. The destructor gives it back through FreeBlock.
HyPose* NewPose(const HyModel* model) {
    auto* pose = static_cast<HyPose*>(PlHeapAlloc(HyPose::GetWorkSize(model), 0));
    if (pose == nullptr) return nullptr;
    pose->Init(model);
    pose->SetFromModel(model);
    return pose;
}

// Every flag starts at 1, so a new node mask lets all nodes through until it is changed. A count
// of 0 still allocates one entry, which keeps null as the sign of a failed allocation.
int32_t* NewFlags(int32_t count) {
    auto* flags = static_cast<int32_t*>(PlHeapAlloc(uint32_t(count > 0 ? count : 1) * 4u, 0));
    if (flags != nullptr) {
        for (int32_t i = 0; i < count; ++i) flags[i] = 1;
    }
    return flags;
}

void FreeBlock(void* block) {
    if (block != nullptr) PlHeapFree(block, 0);
}

// Takes the pointer by reference and nulls it, so a second call on the same member does nothing.
// CheckSetup relies on this when it drops the faces that the destructor visits again.
void ReleaseObject(HyObject*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

HyObject* NewObject(const MotionItemRef& ref) { return DataBank_NewObject(ref.bank, ref.item); }

// A node of the row that must name a node of the skeleton: -1 with a
// message when it does not.
int32_t CheckedNode(int32_t node, int32_t nodes, const char* what) {
    if (node >= 0 && node < nodes) return node;
    PlErrorPrintf("CMotionPlayer: %s node %d outside the %d nodes; ignored", what, node, nodes);
    return -1;
}

}  // namespace

// When all slots are taken the listener ends up with no player: GetPlayer returns null and the
// destructor has nothing to remove.
CMotionListener::CMotionListener(CMotionPlayer* player) : m_player(player) {
    if (m_player != nullptr && !m_player->AddListener(this)) m_player = nullptr;
}

CMotionListener::~CMotionListener() {
    if (m_player != nullptr) m_player->RemoveListener(this);
}

void CMotionListener::OnDraw(const QvMatrix*) {}

// Forgetting the player here keeps the listener's destructor from calling RemoveListener on a
// player that is already destroyed.
void CMotionListener::OnDetach() { m_player = nullptr; }

// The order of the steps matters. MakeParts finds the skeleton, CheckSetup corrects the node
// numbers against it in the player's own copy of the row, and MakeTracks copies the corrected
// numbers into the tracks. The variants come last because GetNodeCount is 0 until the node-matrix
// record exists.
CMotionPlayer::CMotionPlayer(const MotionSetupRecord& setup) : m_setup(setup) {
    for (MotionTrack& t : m_tracks) {
        std::memset(static_cast<void*>(&t), 0, sizeof t);
        // Node 0 is a valid node, so the zeroed fields need -1 to mean no node. The zeroed
        // pointers let the destructor run over tracks that MakeTracks never filled.
        t.rootNode = t.headingNode = t.headingCounterNode = -1;
        t.Clear();
    }
    MakeParts();
    CheckSetup();
    MakeTracks();
    const int32_t nodes = GetNodeCount();
    // The end of the range is exclusive: 10 to 13 puts nodes 10, 11 and 12 on part 0.
    for (int32_t n = m_setup.variantFirst; n < m_setup.variantEnd && n < nodes; ++n) {
        if (n >= 0) ShowNodeVariant(n, 0);
    }
}

// Creates the drawable objects. With the material flag clear, the parts come straight from the
// data bank; with it set, each part is built on its own model copy, which DrawModel can animate
// without touching the bank's model. A part whose motion or source model is missing stays null,
// and its users test for that.
void CMotionPlayer::MakeParts() {
    for (int32_t i = 0; i < 3; ++i) {
        if (m_setup.materialMotionFlag == 0) {
            m_parts[i] = NewObject(m_setup.parts[i]);
            continue;
        }
        const MotionItemRef& ref = m_setup.materialMotions[i];
        auto* motion = dynamic_cast<HyMotion*>(DataBank_GetItem(ref.bank, ref.item));
        const HyObject* source = DataBank_GetObject(m_setup.parts[i].bank, m_setup.parts[i].item);
        if (motion == nullptr || source == nullptr || source->GetModel() == nullptr) continue;
        MaterialRecord& r = m_materials[i];
        r.motion = motion;
        r.copy = new HyModel(source->GetModel(), motion);
        r.frame = 0.0f;
        m_parts[i] = new HyObject(r.copy, source->GetTexList());
    }
    // A face node of -1 means the body has no separate faces, so none are created.
    if (m_setup.faceNode != -1) {
        for (int32_t i = 0; i < 3; ++i) m_faces[i] = NewObject(m_setup.faces[i]);
    }
    m_shadowCaster = NewObject(m_setup.shadowCaster);
    m_sharedSkeleton = NewObject(m_setup.sharedSkeleton);
    m_secondExtra = NewObject(m_setup.secondExtra);
    // Part 0 supplies the skeleton for all tracks. Without it m_model stays null, and CheckSetup
    // and MakeTracks return at once.
    if (m_parts[0] != nullptr) m_model = m_parts[0]->GetModel();
}

void CMotionPlayer::CheckSetup() {
    const int32_t nodes = m_model != nullptr ? m_model->GetNodeCount() : 0;
    if (m_model == nullptr) return;
    m_setup.rootNode = CheckedNode(m_setup.rootNode, nodes, "root");
    m_setup.headingNode = CheckedNode(m_setup.headingNode, nodes, "heading-source");
    m_setup.headingCounterNode = CheckedNode(m_setup.headingCounterNode, nodes, "heading-counter");
    // The -1 test comes first so that a body without faces causes no message. A bad face node also
    // releases the faces already made by MakeParts.
    if (m_setup.faceNode != -1 && CheckedNode(m_setup.faceNode, nodes, "face") < 0) {
        m_setup.faceNode = -1;
        for (HyObject*& face : m_faces) ReleaseObject(face);
    }
    // An empty range is accepted, for example 5 to 5. A rejected one becomes 0 to 0, so the
    // constructor's loop does not run.
    if (m_setup.variantEnd > nodes || m_setup.variantFirst > m_setup.variantEnd) {
        PlErrorPrintf("CMotionPlayer: variant range %d to %d outside the %d nodes; ignored",
                      m_setup.variantFirst, m_setup.variantEnd, nodes);
        m_setup.variantFirst = m_setup.variantEnd = 0;
    }
    // The map may cover fewer nodes than the skeleton but not more, and a null map is valid only
    // with a count of 0. This has to hold before the loop below reads the entries.
    if (m_setup.nodeMapCount < 0 || m_setup.nodeMapCount > nodes ||
        (m_setup.nodeMap == nullptr && m_setup.nodeMapCount != 0)) {
        PlErrorPrintf("CMotionPlayer: node map of %d entries for %d nodes; ignored",
                      m_setup.nodeMapCount, nodes);
        m_setup.nodeMap = nullptr;
        m_setup.nodeMapCount = 0;
    }
    const HyModel* shared = m_sharedSkeleton != nullptr ? m_sharedSkeleton->GetModel() : nullptr;
    const int32_t sharedNodes = shared != nullptr ? shared->GetNodeCount() : 0;
    for (int32_t i = 0; i < m_setup.nodeMapCount; ++i) {
        const int32_t c = m_setup.nodeMap[i];
        // kNoCounterpart is a legal entry. Without a shared skeleton sharedNodes is 0, so every
        // other entry is reported.
        if (c == MotionBank::kNoCounterpart || (c >= 0 && c < sharedNodes)) continue;
        PlErrorPrintf("CMotionPlayer: node map entry %d (%d) outside the %d shared nodes; ignored",
                      i, c, sharedNodes);
    }
}

// Gives each track its own poses and flag arrays, while the model, shared model and node map are
// shared between the tracks. If the node-matrix record cannot be allocated, the tracks keep a null
// model and StartTrack ignores them.
void CMotionPlayer::MakeTracks() {
    if (m_model == nullptr) return;
    auto* record = static_cast<HyNodeMatrices*>(PlHeapAlloc(HyNodeMatrices::GetWorkSize(m_model), 0));
    if (record == nullptr) return;
    record->Init(m_model);
    record->CalcBasePose(m_model, nullptr);
    m_nodeMatrices = record;
    HyModel* shared = m_sharedSkeleton != nullptr ? m_sharedSkeleton->GetModel() : nullptr;
    const int32_t nodes = m_model->GetNodeCount();
    for (MotionTrack& t : m_tracks) {
        t.model = m_model;
        t.nodeCount = nodes;
        t.pose = NewPose(m_model);
        t.referencePose = NewPose(m_model);
        t.sharedModel = shared;
        t.sharedPose = shared != nullptr ? NewPose(shared) : nullptr;
        t.nodeMap = m_setup.nodeMap;
        t.nodeMapCount = m_setup.nodeMapCount;
        t.rootMode = 2;
        t.rootNode = m_setup.rootNode;
        t.headingCounterNode = m_setup.headingCounterNode;
        t.headingNode = m_setup.headingNode;
        t.nodeMask = NewFlags(nodes);
        t.written = NewFlags(nodes);
        if (t.pose == nullptr || t.referencePose == nullptr || t.nodeMask == nullptr ||
            t.written == nullptr) {
            PlErrorPrintf("CMotionPlayer: no memory for the tracks of %d nodes", nodes);
            // A null model marks the track as unusable for StartTrack and ResetTrackPose. The
            // blocks that were allocated stay in the track, and the destructor frees them.
            t.model = nullptr;
        }
    }
}

CMotionPlayer::~CMotionPlayer() {
    // Listeners are told first, while the player's objects still exist.
    for (CMotionListener*& listener : m_listeners) {
        if (listener != nullptr) listener->OnDetach();
        listener = nullptr;
    }
    for (MotionTrack& t : m_tracks) {
        FreeBlock(t.pose);
        FreeBlock(t.referencePose);
        FreeBlock(t.sharedPose);
        FreeBlock(t.nodeMask);
        FreeBlock(t.written);
    }
    FreeBlock(m_nodeMatrices);
    for (HyObject*& face : m_faces) ReleaseObject(face);
    for (HyObject*& part : m_parts) ReleaseObject(part);
    for (MaterialRecord& r : m_materials) {
        // The player holds its own reference to the model copy, released separately from the part
        // object drawn on it.
        if (r.copy != nullptr) r.copy->Release();
    }
    ReleaseObject(m_shadowCaster);
    ReleaseObject(m_sharedSkeleton);
    ReleaseObject(m_secondExtra);
}

// Ends the fade and returns the drawing, face and track blend settings to their starting values.
// The links, the colour and the listener slots are kept.
void CMotionPlayer::Reset() {
    ClearFade();
    m_translucent = 0;
    m_alpha = 1.0f;
    m_faceFrame = 0.0f;
    m_faceVariant = 0;
    for (MotionTrack& t : m_tracks) {
        t.Clear();
        t.blendMode = MotionTrack::kBlendNone;
        t.blendWeight = 0.0f;
    }
}

bool CMotionPlayer::AddListener(CMotionListener* listener) {
    for (CMotionListener*& slot : m_listeners) {
        if (slot == nullptr) {
            slot = listener;
            return true;
        }
    }
    return false;
}

// Goes through all slots without stopping at the first match, because AddListener does not refuse
// a listener that is already registered.
void CMotionPlayer::RemoveListener(CMotionListener* listener) {
    for (CMotionListener*& slot : m_listeners) {
        if (slot == listener) slot = nullptr;
    }
}

// Returning 0 without a record makes the range tests in GetNodeMatrix and ShowNodeVariant fail, so
// neither goes on to use a missing record.
int32_t CMotionPlayer::GetNodeCount() const {
    return m_nodeMatrices != nullptr ? m_nodeMatrices->nodeCount : 0;
}

const QvMatrix* CMotionPlayer::GetNodeMatrix(int32_t node) const {
    if (node < 0 || node >= GetNodeCount()) return nullptr;
    return &m_nodeMatrices->matrices[node];
}

const QvMatrix* CMotionPlayer::GetHeadingNodeMatrix() const {
    return GetNodeMatrix(m_setup.headingNode);
}

// Copies only the nodes both records have: from 60 nodes into 52, the first 52 are taken. The
// result is then passed on to the objects, as they would otherwise keep the earlier matrices.
void CMotionPlayer::SetNodeMatrices(const HyNodeMatrices* source) {
    if (m_nodeMatrices == nullptr || source == nullptr) return;
    const int32_t n = source->nodeCount < m_nodeMatrices->nodeCount ? source->nodeCount
                                                                     : m_nodeMatrices->nodeCount;
    m_nodeMatrices->SetMatrices(0, source->matrices, n);
    PassNodeMatrices();
}

// Clears the node's flag on the chosen part and sets it on the others: variant 1 gives the flags
// 1, 0, 1. A variant outside 0 to 2 sets it on all three.
void CMotionPlayer::ShowNodeVariant(int32_t node, int32_t variant) {
    if (node < 0 || node >= GetNodeCount()) return;
    for (int32_t i = 0; i < 3; ++i) {
        if (m_parts[i] != nullptr && node < m_parts[i]->GetNodeCount())
            m_parts[i]->SetNodeFlag(node, i == variant ? 0 : 1);
    }
    // DrawBody draws the face whose index equals m_faceVariant, so the face has to change together
    // with its node.
    if (node == m_setup.faceNode) m_faceVariant = variant;
}

void CMotionPlayer::SetColour(float r, float g, float b) {
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
}
