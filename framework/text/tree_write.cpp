// Writer of the tree format: each node with its comment, name, property list
// and body, indented by tabs.
#include "framework/text/tree_format.h"

namespace {

// Comment lines: "// " and each line; lines after the first are preceded by a
// line feed and the continuation indent.
MlString CommentLines(const MlString& comment, const MlString& indent) {
    // "a\nb" with a one-tab indent gives "// a", a line feed, a tab and "// b". The first line
    // gets no indent and the last no line feed; the caller adds both. An empty comment would still
    // give one "// ".
    MlString out;
    const char* p = comment.Text();
    bool first = true;
    for (;;) {
        const char* end = p;
        while (*end != '\0' && *end != '\n') ++end;
        if (!first) MlStringAppendFormat(out, "\n%s", indent.Text());
        MlStringAppend(out, "// ", 3);
        MlStringAppend(out, p, int32_t(end - p));
        first = false;
        // Tested before p moves on, since end + 1 would lie beyond the terminator.
        if (*end == '\0') break;
        p = end + 1;
    }
    return out;
}

void WriteNode(MlString& out, const PlTreeNode* node, int32_t depth, int32_t mode) {
    MlString indent;
    MlStringFill(indent, depth, '\t');
    if (!node->comment.IsEmpty()) {
        MlString lines = CommentLines(node->comment, indent);
        MlStringAppendFormat(out, "%s%s\n", indent.Text(), lines.Text());
    }
    // Only value nodes go through GetText, which quotes strings; other kinds write their stored
    // text bare.
    MlString name = node->kind == PL_TREE_KIND_VALUE ? node->value.GetText() : node->value.text;
    MlStringAppendFormat(out, "%s%s", indent.Text(), name.Text());

    if (node->firstProperty != nullptr) {
        MlString propIndent = indent;
        // The opening parenthesis directly follows the name, so padding by the name's length puts
        // the closing one under it: for "Box" at depth 1, a tab and three spaces.
        MlStringAppendFill(propIndent, name.Length(), ' ');
        MlString entryIndent = propIndent;
        MlStringAppendFill(entryIndent, 2, ' ');
        MlStringAppend(out, "(\n", 2);
        for (const PlTreeProperty* p = node->firstProperty; p != nullptr; p = p->next) {
            MlString valueText = p->value.GetText();
            if (p->comment.IsEmpty()) {
                MlStringAppendFormat(out, "%s  %s = %s,\n", propIndent.Text(), p->name.Text(),
                                     valueText.Text());
            } else if (mode == PL_TREE_COMMENT_ABOVE) {
                MlString lines = CommentLines(p->comment, entryIndent);
                MlStringAppendFormat(out, "%s%s\n%s%s = %s,\n", entryIndent.Text(), lines.Text(),
                                     entryIndent.Text(), p->name.Text(), valueText.Text());
            } else {
                MlString entry;
                MlStringFormat(entry, "  %s = %s, ", p->name.Text(), valueText.Text());
                MlString lineUp = propIndent;
                // Later comment lines start under the first "//". For w = 10 the entry "  w = 10,
                // " has 10 characters, so they stand 10 columns past the property indent. The
                // comma comes before the comment, which would otherwise swallow it.
                MlStringAppendFill(lineUp, entry.Length(), ' ');
                MlString lines = CommentLines(p->comment, lineUp);
                MlStringAppendFormat(out, "%s%s%s\n", propIndent.Text(), entry.Text(), lines.Text());
            }
        }
        MlStringAppendFormat(out, "%s)", propIndent.Text());
    }

    if (node->firstChild != nullptr) {
        MlStringAppend(out, " {\n", 3);
        for (const PlTreeNode* c = node->firstChild; c != nullptr; c = c->next) {
            WriteNode(out, c, depth + 1, mode);
        }
        MlStringAppendFormat(out, "%s},\n", indent.Text());
    } else {
        MlStringAppend(out, ",\n", 2);
    }
}

}  // namespace

MlString PlTree::Write(const PlTree* tree, int32_t commentMode) {
    MlString out;
    if (tree == nullptr) return out;
    // The tree itself is not written, only its top-level nodes, at depth 0 without indent; an
    // empty tree gives empty text.
    for (const PlTreeNode* c = tree->firstChild; c != nullptr; c = c->next) {
        WriteNode(out, c, 0, commentMode);
    }
    return out;
}
