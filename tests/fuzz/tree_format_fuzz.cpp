// Tree/property texts from arbitrary bytes. A text that parses must write back
// to a text that parses again and writes back the same; every value is read
// through the typed reads, and the tree is cloned and deleted.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/debug.h"
#include "framework/text/tree_format.h"

namespace {

void ReadAll(const PlTreeNode* node) {
    for (const PlTreeNode* c = node->firstChild; c != nullptr; c = c->next) {
        c->value.GetInt();
        c->value.GetFloat();
        c->value.GetText();
        for (int32_t i = 0; i < c->GetPropertyCount(); ++i) {
            c->GetPropertyAt(i).GetInt();
            c->GetPropertyAt(i).GetText();
            c->GetProperty(c->GetPropertyName(i)).GetFloat();
        }
        ReadAll(c);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    PlTreeInitCharClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);  // adds the zero unit
    PlTreeParseState state;
    PlTree* tree = PlTree::Parse(&state, text.c_str());
    if (tree == nullptr) return 0;
    ReadAll(tree);
    for (int32_t mode : {PL_TREE_COMMENT_ABOVE, PL_TREE_COMMENT_BESIDE}) {
        MlString written = PlTree::Write(tree, mode);
        PlTree* again = PlTree::Parse(&state, written.Text());
        if (again == nullptr) std::abort();
        MlString rewritten = PlTree::Write(again, mode);
        if (std::strcmp(written.Text(), rewritten.Text()) != 0) std::abort();
        delete again;
    }
    PlTree* clone = PlTreeClone(tree);
    if (tree->firstChild != nullptr) {
        PlTree* detached = tree->firstChild->Detach();
        clone->MoveChildren(detached, 1);
    }
    delete clone;
    delete tree;
    return 0;
}
