// Tree/property text format: named nodes with an optional property list of
// name = value pairs and an optional body of child nodes and plain values,
// with C-style comments. The parser builds a tree under a root named "ROOT";
// the writer turns a tree back into text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/text/ml_string.h"

// Type word of a value: the low bits give the type; bit 31 marks a number not
// yet parsed from the text.
enum : uint32_t {
    PL_TREE_INT = 0,
    PL_TREE_FLOAT = 1,
    PL_TREE_STRING = 2,
    PL_TREE_TYPE_MASK = 0xFF,
    PL_TREE_UNPARSED = 0x80000000u,
};

// Node kinds.
enum : int32_t {
    PL_TREE_KIND_VALUE = 0,  // plain value
    PL_TREE_KIND_NODE = 1,   // named node
    PL_TREE_KIND_ROOT = 2,
    PL_TREE_KIND_NEW = -2,  // created and not yet filled
};

// Comment modes of the writer.
enum : int32_t {
    PL_TREE_COMMENT_ABOVE = 0,   // property comments on their own lines
    PL_TREE_COMMENT_BESIDE = 1,  // property comments after the entry
};

// Bodies nest at most this deep; deeper text is refused with a message.
constexpr int32_t PL_TREE_MAX_DEPTH = 256;

// One value: its text, and the number parsed from it once on the first typed
// read (the number and the type word are a cache the reads may fill).
struct PlTreeValue {
    mutable MlString text;
    mutable union {
        int32_t i;
        float f;
    } number = {0};
    mutable uint32_t type = PL_TREE_STRING;

    // Integer: itself; float: truncated toward zero (clamped to the int range);
    // string: the leading integer of the text.
    int32_t GetInt() const;
    // Integer converted; float; string: the leading number of the text.
    float GetFloat() const;
    // Clears bit 31 and parses integers and floats from the text; strings
    // are left alone. Numbers out of range saturate.
    void ParseNumber() const;
    // When the text is empty: "%d" of an integer, "%f" of a float; a value
    // still unparsed is left alone.
    void ToText() const;
    // The text (filled in by ToText when empty); strings in double quotes.
    MlString GetText() const;
};

// The one process-wide empty value (type string, empty text) answered for a
// missing property.
const PlTreeValue& PlTreeEmptyValue();

struct PlTreeProperty {
    MlString name;
    PlTreeValue value;
    MlString comment;
    PlTreeProperty* next = nullptr;

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;
};

class PlTree;

// Nodes and properties live on the framework heap; a node owns its children
// and properties. Operations that create a node answer null when the heap
// refuses.
class PlTreeNode {
public:
    PlTreeNode() = default;
    // Deletes the subtree and the properties; the node must be unlinked.
    virtual ~PlTreeNode();
    PlTreeNode(const PlTreeNode&) = delete;
    PlTreeNode& operator=(const PlTreeNode&) = delete;

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // ---- Children ----
    int32_t GetChildCount() const;
    // Null below 0 or past the end.
    PlTreeNode* GetChild(int32_t index) const;
    // Children whose value text equals the name.
    int32_t CountChildren(const char* name) const;
    // The n-th child (from 0) with the name, or null.
    PlTreeNode* FindChild(const char* name, int32_t n) const;
    PlTreeNode* GetNext() const { return next; }
    // The first later sibling with the name, or null.
    PlTreeNode* FindNext(const char* name) const;

    // ---- Editing ----
    // A new empty node (kind -2) at the end.
    PlTreeNode* AppendChild();
    // A new empty node that becomes child n: at the front for n <= 0, at the
    // end past the last child.
    PlTreeNode* InsertChild(int32_t n);
    void DeleteChild(int32_t index);
    void DeleteChildNamed(const char* name, int32_t n);
    // Copies kind, value and properties, and appends deep copies of all the
    // source's children. Answers false when the heap refused part of it.
    bool CopyFrom(const PlTreeNode* source);
    // Unlinks the node and answers a new tree holding it as its only child
    // (null, the node left in place, when the heap refuses).
    PlTree* Detach();
    // Moves all the source's children here from position n (front for
    // n <= 0), then deletes the source. A source that is this node or one of
    // its ancestors is refused (false).
    bool MoveChildren(PlTreeNode* source, int32_t n);
    // Unlinks and deletes a node with its subtree; null is accepted.
    static void Delete(PlTreeNode* node);

    // ---- Properties ----
    int32_t GetPropertyCount() const;
    // The value, or the empty value.
    const PlTreeValue& GetProperty(const char* name) const;
    // The value, or the default.
    const PlTreeValue& FindProperty(const char* name, const PlTreeValue& fallback) const;
    const PlTreeValue& GetPropertyAt(int32_t index) const;
    const PlTreeValue& GetPropertyAt(int32_t index, const PlTreeValue& fallback) const;
    // The name's text, or null.
    const char* GetPropertyName(int32_t index) const;
    int HasProperty(const char* name) const;
    // Replaces the value of the property of that name, or appends one.
    // False when the heap refuses.
    bool SetProperty(const char* name, const PlTreeValue& value);
    bool SetProperty(const MlString& name, const PlTreeValue& value);
    void RemoveProperty(const char* name);
    void SetPropertyComment(const char* name, const char* comment);
    void SetPropertyComment(const char* name, const MlString& comment);
    void SetPropertyComment(int32_t index, const char* comment);
    void SetPropertyComment(int32_t index, const MlString& comment);
    // The comment's text, or null when the property is missing.
    const char* GetPropertyComment(const char* name) const;
    const char* GetPropertyComment(int32_t index) const;

    PlTreeProperty* FindPropertyRecord(const char* name) const;
    PlTreeProperty* GetPropertyRecord(int32_t index) const;

    // Fields.
    int32_t kind = PL_TREE_KIND_NEW;
    PlTreeValue value;  // name of named nodes and the root; a plain value's value
    MlString comment;
    PlTreeNode* next = nullptr;
    PlTreeNode* prev = nullptr;
    PlTreeNode* parent = nullptr;
    PlTreeNode* firstChild = nullptr;
    PlTreeNode* lastChild = nullptr;
    PlTreeProperty* firstProperty = nullptr;

private:
    // Links an unlinked node in front of before (at the end for null).
    void LinkChild(PlTreeNode* child, PlTreeNode* before);
    void Unlink();
};

// Parser state: the line counter, 1 at the start of a parse.
struct PlTreeParseState {
    int32_t line = 1;
};

// A tree: the root node, kind 2, named "ROOT". Deleting it deletes every
// node below it.
class PlTree : public PlTreeNode {
public:
    PlTree();
    ~PlTree() override = default;

    // Parses a NUL-terminated text; on the first error prints the message,
    // deletes the tree and answers null.
    static PlTree* Parse(PlTreeParseState* state, const char* text);
    // The tree's text (the root itself is not written).
    static MlString Write(const PlTree* tree, int32_t commentMode);
};

// Fills the character-class table once; later calls return at once.
void PlTreeInitCharClasses();

// A new tree whose root becomes a deep copy of the source node.
PlTree* PlTreeClone(const PlTreeNode* source);
// A new tree holding a deep copy of the source as its only child.
PlTree* PlTreeCloneAsChild(const PlTreeNode* source);
