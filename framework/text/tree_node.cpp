// Nodes and properties of the tree format: walking, editing and copying.
#include <cstring>
#include <new>

#include "framework/memory/heap.h"
#include "framework/text/tree_format.h"

namespace {

// Exact byte comparison, so case matters. A null name matches nothing, which lets the lookups
// below accept one.
bool SameText(const MlString& s, const char* name) {
    return name != nullptr && std::strcmp(s.Text(), name) == 0;
}

}  // namespace

// Being noexcept, a null answer makes the new expression yield null without running the
// constructor; that is why creators test the result of new.
void* PlTreeProperty::operator new(std::size_t size) noexcept {
    return PlHeapAlloc(uint32_t(size), 0);
}
void PlTreeProperty::operator delete(void* block) noexcept {
    if (block != nullptr) PlHeapFree(block, 0);
}
// PlTree inherits this pair, so creating a whole tree can answer null in the same way.
void* PlTreeNode::operator new(std::size_t size) noexcept { return PlHeapAlloc(uint32_t(size), 0); }
void PlTreeNode::operator delete(void* block) noexcept {
    if (block != nullptr) PlHeapFree(block, 0);
}

PlTree::PlTree() {
    kind = PL_TREE_KIND_ROOT;
    value.text = MlString("ROOT");
    value.type = PL_TREE_STRING;
}

PlTreeNode::~PlTreeNode() {
    // Children are deleted without recursion: a deep subtree is walked down
    // to a leaf, which is unlinked and deleted, until only this node is left.
    PlTreeNode* node = firstChild;
    while (node != nullptr) {
        if (node->firstChild != nullptr) {
            node = node->firstChild;
            continue;
        }
        // Read now, because Unlink clears the parent and the node is then gone.
        PlTreeNode* up = node->parent;
        node->Unlink();
        delete node;
        // Going back to this node itself would make the loop unlink and delete it once it has no
        // children, so the walk restarts at its first remaining child. With children A (holding B)
        // and C, the order is B, A, C, and then firstChild is null.
        node = up == this ? firstChild : up;
    }
    while (firstProperty != nullptr) {
        PlTreeProperty* p = firstProperty;
        firstProperty = p->next;
        delete p;
    }
}

// Closes the gap among the siblings and moves the parent's end pointers when the node was first or
// last. On a node that is already unlinked it does nothing.
void PlTreeNode::Unlink() {
    if (parent != nullptr) {
        if (parent->firstChild == this) parent->firstChild = next;
        if (parent->lastChild == this) parent->lastChild = prev;
    }
    if (prev != nullptr) prev->next = next;
    if (next != nullptr) next->prev = prev;
    next = prev = parent = nullptr;
}

// The child must be unlinked, and before must be null or a child of this node; neither is checked
// here.
void PlTreeNode::LinkChild(PlTreeNode* child, PlTreeNode* before) {
    child->parent = this;
    child->next = before;
    if (before == nullptr) {
        child->prev = lastChild;
        if (lastChild != nullptr) lastChild->next = child;
        else firstChild = child;
        lastChild = child;
        return;
    }
    // The child lands ahead of an existing one, so lastChild stays right.
    child->prev = before->prev;
    if (before->prev != nullptr) before->prev->next = child;
    else firstChild = child;
    before->prev = child;
}

void PlTreeNode::Delete(PlTreeNode* node) {
    if (node == nullptr) return;
    // The destructor doesn't touch the parent or siblings, so without this step they would keep
    // pointers to freed memory.
    node->Unlink();
    delete node;
}

// ---- Children ----

int32_t PlTreeNode::GetChildCount() const {
    int32_t count = 0;
    for (PlTreeNode* c = firstChild; c != nullptr; c = c->next) ++count;
    return count;
}

PlTreeNode* PlTreeNode::GetChild(int32_t index) const {
    if (index < 0) return nullptr;
    PlTreeNode* c = firstChild;
    while (c != nullptr && index-- > 0) c = c->next;
    return c;
}

int32_t PlTreeNode::CountChildren(const char* name) const {
    int32_t count = 0;
    for (PlTreeNode* c = firstChild; c != nullptr; c = c->next) {
        if (SameText(c->value.text, name)) ++count;
    }
    return count;
}

PlTreeNode* PlTreeNode::FindChild(const char* name, int32_t n) const {
    for (PlTreeNode* c = firstChild; c != nullptr; c = c->next) {
        // n counts down only on a name match, because && skips the decrement otherwise. For
        // children a, b, a and n = 1, the third child is returned.
        if (SameText(c->value.text, name) && n-- == 0) return c;
    }
    return nullptr;
}

PlTreeNode* PlTreeNode::FindNext(const char* name) const {
    for (PlTreeNode* c = next; c != nullptr; c = c->next) {
        if (SameText(c->value.text, name)) return c;
    }
    return nullptr;
}

// ---- Editing ----

PlTreeNode* PlTreeNode::AppendChild() {
    auto* child = new PlTreeNode;
    if (child != nullptr) LinkChild(child, nullptr);
    return child;
}

PlTreeNode* PlTreeNode::InsertChild(int32_t n) {
    auto* child = new PlTreeNode;
    // The node now at position n is pushed behind the new one. Past the end GetChild gives null,
    // which LinkChild takes as append: with 3 children, n = 5 makes the new node child 3.
    if (child != nullptr) LinkChild(child, n <= 0 ? firstChild : GetChild(n));
    return child;
}

// An index out of range gives null, which Delete ignores.
void PlTreeNode::DeleteChild(int32_t index) { Delete(GetChild(index)); }

void PlTreeNode::DeleteChildNamed(const char* name, int32_t n) { Delete(FindChild(name, n)); }

// Adds to what the node already has: existing children stay, and properties of other names are
// kept. The node's own comment is not copied. Recursion goes one call deeper per level of the
// source.
bool PlTreeNode::CopyFrom(const PlTreeNode* source) {
    if (source == nullptr) return false;
    kind = source->kind;
    value = source->value;
    bool ok = true;
    for (PlTreeProperty* p = source->firstProperty; p != nullptr; p = p->next) {
        if (!SetProperty(p->name, p->value)) {
            // A refused property doesn't stop the copy; the rest is still tried and the result is
            // false.
            ok = false;
            continue;
        }
        // The record exists, since SetProperty just succeeded, and SetProperty itself leaves
        // comments alone.
        FindPropertyRecord(p->name.Text())->comment = p->comment;
    }
    // Each copy is built unlinked and then appended, and the walk stops at
    // the source's last child as it was, so a node copied from itself or
    // from an ancestor never copies its own new children.
    PlTreeNode* last = source->lastChild;
    for (PlTreeNode* c = source->firstChild; c != nullptr; c = c->next) {
        auto* copy = new PlTreeNode;
        if (copy == nullptr) return false;
        if (!copy->CopyFrom(c)) ok = false;
        // Linked even when its own copy is incomplete, so this node owns it and will free it.
        LinkChild(copy, nullptr);
        if (c == last) break;
    }
    return ok;
}

PlTree* PlTreeNode::Detach() {
    // Allocated before unlinking, so that a refusal leaves the node where it was.
    auto* tree = new PlTree;
    if (tree == nullptr) return nullptr;
    Unlink();
    tree->LinkChild(this, nullptr);
    return tree;
}

bool PlTreeNode::MoveChildren(PlTreeNode* source, int32_t n) {
    if (source == nullptr) return false;
    // The walk begins with this node itself. Moving from an ancestor would form a cycle, and
    // deleting the source would delete this node too.
    for (const PlTreeNode* a = this; a != nullptr; a = a->parent) {
        if (a == source) return false;
    }
    // Fixed once, so the moved children keep their order: x, y taking a, b at n = 1 becomes x, a,
    // b, y. It may be the source itself, when that is a child here; its children then take its
    // place.
    PlTreeNode* before = n <= 0 ? firstChild : GetChild(n);
    while (source->firstChild != nullptr) {
        PlTreeNode* c = source->firstChild;
        c->Unlink();
        LinkChild(c, before);
    }
    // The source has no children left, so only it and its properties are freed.
    Delete(source);
    return true;
}

// ---- Properties ----

PlTreeProperty* PlTreeNode::FindPropertyRecord(const char* name) const {
    for (PlTreeProperty* p = firstProperty; p != nullptr; p = p->next) {
        if (SameText(p->name, name)) return p;
    }
    return nullptr;
}

PlTreeProperty* PlTreeNode::GetPropertyRecord(int32_t index) const {
    if (index < 0) return nullptr;
    PlTreeProperty* p = firstProperty;
    while (p != nullptr && index-- > 0) p = p->next;
    return p;
}

int32_t PlTreeNode::GetPropertyCount() const {
    int32_t count = 0;
    for (PlTreeProperty* p = firstProperty; p != nullptr; p = p->next) ++count;
    return count;
}

const PlTreeValue& PlTreeNode::GetProperty(const char* name) const {
    return FindProperty(name, PlTreeEmptyValue());
}

// The answer refers to the stored value or to the caller's fallback, not to a copy. It must not be
// used after the property is removed, nor after a temporary fallback has died.
const PlTreeValue& PlTreeNode::FindProperty(const char* name, const PlTreeValue& fallback) const {
    PlTreeProperty* p = FindPropertyRecord(name);
    return p != nullptr ? p->value : fallback;
}

const PlTreeValue& PlTreeNode::GetPropertyAt(int32_t index) const {
    return GetPropertyAt(index, PlTreeEmptyValue());
}

const PlTreeValue& PlTreeNode::GetPropertyAt(int32_t index, const PlTreeValue& fallback) const {
    PlTreeProperty* p = GetPropertyRecord(index);
    return p != nullptr ? p->value : fallback;
}

const char* PlTreeNode::GetPropertyName(int32_t index) const {
    PlTreeProperty* p = GetPropertyRecord(index);
    return p != nullptr ? p->name.Text() : nullptr;
}

int PlTreeNode::HasProperty(const char* name) const { return FindPropertyRecord(name) != nullptr ? 1 : 0; }

bool PlTreeNode::SetProperty(const char* name, const PlTreeValue& v) { return SetProperty(MlString(name), v); }

bool PlTreeNode::SetProperty(const MlString& name, const PlTreeValue& v) {
    PlTreeProperty* p = FindPropertyRecord(name.Text());
    if (p != nullptr) {
        // The property keeps its place in the list and its comment.
        p->value = v;
        return true;
    }
    p = new PlTreeProperty;
    if (p == nullptr) return false;
    p->name = name;
    p->value = v;
    // Walking the links instead of the records makes an empty list the same case as the end of a
    // full one. Each append walks the whole list.
    PlTreeProperty** link = &firstProperty;
    while (*link != nullptr) link = &(*link)->next;
    *link = p;
    return true;
}

void PlTreeNode::RemoveProperty(const char* name) {
    // link is the pointer that leads to the record, so removing the first property needs no
    // special case.
    for (PlTreeProperty** link = &firstProperty; *link != nullptr; link = &(*link)->next) {
        if (SameText((*link)->name, name)) {
            PlTreeProperty* p = *link;
            *link = p->next;
            delete p;
            return;
        }
    }
}

void PlTreeNode::SetPropertyComment(const char* name, const char* text) {
    SetPropertyComment(name, MlString(text));
}

void PlTreeNode::SetPropertyComment(const char* name, const MlString& text) {
    PlTreeProperty* p = FindPropertyRecord(name);
    // A missing property is ignored; none is created to hold the comment.
    if (p != nullptr) p->comment = text;
}

void PlTreeNode::SetPropertyComment(int32_t index, const char* text) {
    SetPropertyComment(index, MlString(text));
}

void PlTreeNode::SetPropertyComment(int32_t index, const MlString& text) {
    PlTreeProperty* p = GetPropertyRecord(index);
    if (p != nullptr) p->comment = text;
}

const char* PlTreeNode::GetPropertyComment(const char* name) const {
    PlTreeProperty* p = FindPropertyRecord(name);
    return p != nullptr ? p->comment.Text() : nullptr;
}

const char* PlTreeNode::GetPropertyComment(int32_t index) const {
    PlTreeProperty* p = GetPropertyRecord(index);
    return p != nullptr ? p->comment.Text() : nullptr;
}

// ---- Trees from nodes ----

PlTree* PlTreeClone(const PlTreeNode* source) {
    auto* tree = new PlTree;
    if (tree == nullptr) return nullptr;
    // The root takes over the source's kind and value, replacing kind 2 and the name ROOT. A null
    // source leaves a plain empty tree.
    if (source != nullptr) tree->CopyFrom(source);
    return tree;
}

PlTree* PlTreeCloneAsChild(const PlTreeNode* source) {
    auto* tree = new PlTree;
    if (tree == nullptr) return nullptr;
    PlTreeNode* child = tree->AppendChild();
    // With a null source the child stays as created, with kind -2. If the child is refused, the
    // tree comes back without children.
    if (child != nullptr && source != nullptr) child->CopyFrom(source);
    return tree;
}
