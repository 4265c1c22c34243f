// Parser of the tree format: a lexer over a NUL-terminated text and a
// recursive-descent parser whose nesting is bounded by PL_TREE_MAX_DEPTH.
// Messages are Shift-JIS texts with the line number of the fault.
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "framework/core/debug.h"
#include "framework/text/char_cursor.h"
#include "framework/text/tree_format.h"

namespace {

// ---- Messages (Shift-JIS; each comment gives the meaning) ----

// "(line %d):%s"
constexpr char kLineFormat[] = "(%d\x8D\x73\x96\xDA):%s";
// "'}' is not closed"
constexpr char kUnclosedBrace[] =
    "'}'\x82\xAA\x8F\x49\x92\x5B\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1";
// "too many '}'."
constexpr char kTooManyBraces[] =
    "'}'\x82\xCC\x90\x94\x82\xAA\x91\xBD\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x81\x42";
// "bad character '%s' while reading the tree."
constexpr char kTreeBadChar[] =
    "\x83\x63\x83\x8A\x81\x5B\x82\xCC\x89\xF0\x8E\xDF\x92\x86\x82\xC9\x95\x73\x90\xB3\x82\xC8"
    "\x95\xB6\x8E\x9A'%s'\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// "bad tree format"
constexpr char kTreeBadFormat[] =
    "\x83\x63\x83\x8A\x81\x5B\x82\xCC\x8F\x91\x8E\xAE\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82\xB7";
// "property list defined more than once."
constexpr char kPropertyListTwice[] =
    "\x83\x76\x83\x8D\x83\x70\x83\x65\x83\x42\x83\x8A\x83\x58\x83\x67\x82\xAA\x91\xBD\x8F\x64"
    "\x92\xE8\x8B\x60\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42";
// "bad character '%s' while reading a symbol."
constexpr char kSymbolBadChar[] =
    "\x83\x56\x83\x93\x83\x7B\x83\x8B\x82\xCC\x89\xF0\x8E\xDF\x92\x86\x82\xC9\x95\x73\x90\xB3"
    "\x82\xC8\x95\xB6\x8E\x9A'%s'\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// "bad symbol format."
constexpr char kSymbolBadFormat[] =
    "\x83\x56\x83\x93\x83\x7B\x83\x8B\x82\xCC\x8F\x91\x8E\xAE\x82\xAA\x95\x73\x90\xB3\x82\xC5"
    "\x82\xB7\x81\x42";
// "property '%s' is not joined by '='."
constexpr char kPropertyNoEquals[] =
    "\x83\x76\x83\x8D\x83\x70\x83\x65\x83\x42'%s'\x82\xAA'='\x82\xC5\x8C\x8B\x82\xCE\x82\xEA"
    "\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81\x42";
// "bad data for property '%s'."
constexpr char kPropertyBadData[] =
    "\x83\x76\x83\x8D\x83\x70\x83\x65\x83\x42'%s'\x82\xCC\x83\x66\x81\x5B\x83\x5E\x82\xAA\x95\x73"
    "\x90\xB3\x82\xC5\x82\xB7\x81\x42";
// "bad character '%s' while reading properties."
constexpr char kPropertyBadChar[] =
    "\x83\x76\x83\x8D\x83\x70\x83\x65\x83\x42\x82\xCC\x89\xF0\x8E\xDF\x92\x86\x82\xC9\x95\x73"
    "\x90\xB3\x82\xC8\x95\xB6\x8E\x9A'%s'\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// "bad property format."
constexpr char kPropertyBadFormat[] =
    "\x83\x76\x83\x8D\x83\x70\x83\x65\x83\x42\x82\xCC\x8F\x91\x8E\xAE\x82\xAA\x95\x73\x90\xB3"
    "\x82\xC5\x82\xB7\x81\x42";
// "contains the bad character '%s'."
constexpr char kLexBadChar[] =
    "\x95\x73\x90\xB3\x82\xC8\x95\xB6\x8E\x9A'%s'\x82\xAA\x8A\xDC\x82\xDC\x82\xEA\x82\xC4\x82\xA2"
    "\x82\xDC\x82\xB7\x81\x42";
// "wrong data '%s' was used"
constexpr char kLexBadData[] =
    "\x8C\xEB\x82\xC1\x82\xBD\x83\x66\x81\x5B\x83\x5E'%s'\x82\xAA\x8E\x67\x97\x70\x82\xB3\x82\xEA"
    "\x82\xDC\x82\xB5\x82\xBD";
// Nesting past PL_TREE_MAX_DEPTH (no message of the format's own fits).
constexpr char kTooDeep[] = "nesting deeper than %d levels";

// ---- Character classes ----

enum : uint8_t {
    kSpace = 0x01,
    kSymbolStart = 0x02,
    kSymbolChar = 0x04,
    kValueStart = 0x08,
    kValueChar = 0x10,
    kControl = 0x20,
    kPunct = 0x40,
};

uint8_t g_classes[256];
bool g_classesReady = false;

bool Is(char c, uint8_t cls) { return (g_classes[uint8_t(c)] & cls) != 0; }

// ---- Property lists ----

// Adds a list's properties to a node in linear time overall: the list's end is
// kept, and past a few entries names are found through a hash map. The order and
// the rule for a name given twice (the later value, the first place) are those
// of PlTreeNode::SetProperty.
class PropertyList {
public:
    explicit PropertyList(PlTreeNode* node) : m_node(node) {
        for (PlTreeProperty* p = node->firstProperty; p != nullptr; p = p->next) {
            m_last = p;
            ++m_count;
        }
    }

    bool Set(const MlString& name, const PlTreeValue& value) {
        if (PlTreeProperty* p = Find(name)) {
            p->value = value;
            return true;
        }
        auto* p = new PlTreeProperty;
        if (p == nullptr) return false;
        p->name = name;
        p->value = value;
        (m_last != nullptr ? m_last->next : m_node->firstProperty) = p;
        m_last = p;
        if (++m_count == kIndexFrom) {
            for (PlTreeProperty* q = m_node->firstProperty; q != nullptr; q = q->next) Index(q);
        } else if (m_count > kIndexFrom) {
            Index(p);
        }
        return true;
    }

private:
    static constexpr int32_t kIndexFrom = 16;

    PlTreeProperty* Find(const MlString& name) const {
        if (m_count < kIndexFrom) return m_node->FindPropertyRecord(name.Text());
        auto it = m_byName.find(std::string_view(name.Text()));
        return it != m_byName.end() ? it->second : nullptr;
    }
    // The first property of a name is the one found.
    void Index(PlTreeProperty* p) { m_byName.emplace(std::string_view(p->name.Text()), p); }

    PlTreeNode* m_node;
    PlTreeProperty* m_last = nullptr;
    int32_t m_count = 0;
    std::unordered_map<std::string_view, PlTreeProperty*> m_byName;
};

// ---- Lexer ----

enum class Tok { End, Symbol, Value, Punct, Error };

struct Token {
    Tok kind = Tok::End;
    MlString text;
    uint32_t type = PL_TREE_STRING;  // of a value
    char punct = 0;
};

class Parser {
public:
    Parser(PlTreeParseState* state, const char* text) : m_state(state), m_p(text) {}

    // The top-level body into the root; false after an error.
    bool ParseTop(PlTreeNode* root) {
        bool endsEnclosing = false;
        return Body(root, 0, &endsEnclosing);
    }

private:
    void Report(const char* message, const char* arg) {
        MlString inner;
        MlStringFormat(inner, message, arg);
        PlWarningPrintf(kLineFormat, m_state->line, inner.Text());
    }

    // White space and comments; an unterminated "/*" is left in place (its
    // "/" is then a bad character).
    void SkipSpace() {
        for (;;) {
            char c = *m_p;
            if (Is(c, kSpace)) {
                if (c == '\n') ++m_state->line;
                ++m_p;
            } else if (c == '/' && m_p[1] == '/') {
                while (*m_p != '\0' && *m_p != '\n') ++m_p;
            } else if (c == '/' && m_p[1] == '*') {
                const char* close = std::strstr(m_p + 2, "*/");
                if (close == nullptr) return;
                for (const char* q = m_p + 2; q < close; ++q) {
                    if (*q == '\n') ++m_state->line;
                }
                m_p = close + 2;
            } else {
                return;
            }
        }
    }

    Token Next() {
        Token t;
        SkipSpace();
        const char* start = m_p;
        char c = *m_p;
        if (c == '\0') return t;  // End; the zero unit is never passed
        if (Is(c, kSymbolStart)) {
            while (Is(*m_p, kSymbolChar)) ++m_p;
            t.kind = Tok::Symbol;
            t.text = MlString(start, int32_t(m_p - start));
            return t;
        }
        if (Is(c, kValueStart)) return Value();
        if (Is(c, kPunct)) {
            ++m_p;
            t.kind = Tok::Punct;
            t.punct = c;
            t.text = MlString(start, 1);
            return t;
        }
        // A bad character: a Shift-JIS lead byte takes its second byte along
        // unless the text ends there.
        int32_t width = MlSjisCursor::IsLeadByte(uint8_t(c)) && m_p[1] != '\0' ? 2 : 1;
        m_p += width;
        t.kind = Tok::Error;
        t.text = MlString(start, width);
        Report(kLexBadChar, t.text.Text());
        return t;
    }

    Token Value() {
        Token t;
        const char* start = m_p;
        if (*m_p == '"') {
            const char* q = m_p + 1;
            while (!Is(*q, kControl) && *q != '"') ++q;
            t.text = MlString(m_p + 1, int32_t(q - (m_p + 1)));
            if (*q != '"') {
                m_p = q;
                t.kind = Tok::Error;
                Report(kLexBadData, t.text.Text());
                return t;
            }
            m_p = q + 1;
            t.type = PL_TREE_STRING;
        } else {
            bool dot = false;
            while (Is(*m_p, kValueChar)) dot |= *m_p++ == '.';
            t.text = MlString(start, int32_t(m_p - start));
            t.type = dot ? PL_TREE_FLOAT : PL_TREE_INT;
        }
        t.kind = Tok::Value;
        SkipSpace();
        if (*m_p == ',') ++m_p;
        return t;
    }

    static bool IsPunct(const Token& t, char c) { return t.kind == Tok::Punct && t.punct == c; }

    // Reports a token the parser cannot use: its text, or the format message
    // when it has none.
    void ReportToken(const Token& t, const char* withText, const char* withoutText) {
        if (t.text.IsEmpty()) Report(withoutText, "");
        else Report(withText, t.text.Text());
    }

    static bool AddPlain(PlTreeNode* parent, const Token& t) {
        PlTreeNode* child = parent->AppendChild();
        if (child == nullptr) return false;
        child->kind = PL_TREE_KIND_VALUE;
        if (t.kind == Tok::Value) {
            child->value.text = t.text;
            child->value.type = t.type | PL_TREE_UNPARSED;
        }
        return true;
    }

    // A body at the given depth; *endsEnclosing is set when a node's "}"
    // closed this body.
    bool Body(PlTreeNode* node, int32_t depth, bool* endsEnclosing) {
        if (depth > PL_TREE_MAX_DEPTH) {
            MlString message;
            MlStringFormat(message, kTooDeep, PL_TREE_MAX_DEPTH);
            Report("%s", message.Text());
            return false;
        }
        for (;;) {
            Token t = Next();
            if (t.kind == Tok::End) {
                if (depth == 0) return true;
                Report(kUnclosedBrace, "");
                return false;
            }
            if (IsPunct(t, ',') || t.kind == Tok::Value) {
                if (!AddPlain(node, t)) return OutOfMemory();
            } else if (IsPunct(t, '}')) {
                if (depth > 0) return true;
                Report(kTooManyBraces, "");
                return false;
            } else if (t.kind == Tok::Symbol) {
                bool closed = false;
                if (!Node(node, t, depth, &closed)) return false;
                if (closed) {
                    *endsEnclosing = true;
                    return true;
                }
            } else {
                ReportToken(t, kTreeBadChar, kTreeBadFormat);
                return false;
            }
        }
    }

    bool Node(PlTreeNode* parent, const Token& name, int32_t depth, bool* closesBody) {
        PlTreeNode* node = parent->AppendChild();
        if (node == nullptr) return OutOfMemory();
        node->kind = PL_TREE_KIND_NODE;
        node->value.text = name.text;
        node->value.type = PL_TREE_STRING | PL_TREE_UNPARSED;
        bool hadProperties = false;
        for (;;) {
            Token t = Next();
            if (IsPunct(t, '(')) {
                if (hadProperties) {
                    Report(kPropertyListTwice, "");
                    return false;
                }
                hadProperties = true;
                if (!Properties(node)) return false;
            } else if (IsPunct(t, '{')) {
                bool inner = false;
                if (!Body(node, depth + 1, &inner)) return false;
                SkipSpace();
                if (*m_p == ',') ++m_p;
                return true;
            } else if (IsPunct(t, ',')) {
                return true;
            } else if (IsPunct(t, '}')) {
                *closesBody = true;
                return true;
            } else {
                ReportToken(t, kSymbolBadChar, kSymbolBadFormat);
                return false;
            }
        }
    }

    bool Properties(PlTreeNode* node) {
        PropertyList list(node);
        for (;;) {
            Token t = Next();
            if (IsPunct(t, ')')) return true;
            if (t.kind != Tok::Symbol) {
                ReportToken(t, kPropertyBadChar, kPropertyBadFormat);
                return false;
            }
            Token equals = Next();
            if (!IsPunct(equals, '=')) {
                Report(kPropertyNoEquals, t.text.Text());
                return false;
            }
            Token v = Next();
            if (v.kind != Tok::Value) {
                Report(kPropertyBadData, t.text.Text());
                return false;
            }
            PlTreeValue value;
            value.text = v.text;
            value.type = v.type | PL_TREE_UNPARSED;
            if (!list.Set(t.text, value)) return OutOfMemory();
        }
    }

    static bool OutOfMemory() {
        PlErrorPrintf("PlTree::Parse: out of memory");
        return false;
    }

    PlTreeParseState* m_state;
    const char* m_p;
};

}  // namespace

void PlTreeInitCharClasses() {
    if (g_classesReady) return;
    for (int c = 0; c < 256; ++c) {
        uint8_t cls = 0;
        bool upper = c >= 'A' && c <= 'Z';
        bool lower = c >= 'a' && c <= 'z';
        bool digit = c >= '0' && c <= '9';
        if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ') cls |= kSpace;
        if (upper || lower || c == '_') cls |= kSymbolStart | kSymbolChar | kValueChar;
        if (digit) cls |= kSymbolChar | kValueStart | kValueChar;
        if (c == '+' || c == '-' || c == '.') cls |= kValueStart | kValueChar;
        if (c == '"') cls |= kValueStart;
        if (c < 32 || c == 127) cls |= kControl;
        if (c == 0 || std::strchr("{}(),=", c) != nullptr) cls |= kPunct;
        g_classes[c] = cls;
    }
    g_classesReady = true;
}

PlTree* PlTree::Parse(PlTreeParseState* state, const char* text) {
    PlTreeParseState local;
    if (state == nullptr) state = &local;
    state->line = 1;
    if (text == nullptr) return nullptr;
    PlTreeInitCharClasses();
    auto* tree = new PlTree;
    if (tree == nullptr) return nullptr;
    Parser parser(state, text);
    if (!parser.ParseTop(tree)) {
        delete tree;
        return nullptr;
    }
    return tree;
}
