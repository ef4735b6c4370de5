/*
 * Turns XML text into a tree of nodes and writes such a tree back as text. Document::load runs a
 * Parser, whose methods share one cursor and descend recursively, one content() call for each open
 * element. The first mistake throws ParseError, which load() turns into a false result and an
 * empty document. Writing goes the other way, from Document::text() through Node::textForm(), and
 * escapes what decode() resolved. The round trip keeps meaning rather than bytes: comments, blank
 * runs, the XML declaration and CDATA wrapping are lost.
 */
#include "main/metadata/xml.h"

#include "main/metadata/bytes.h"

#include <stdexcept>

namespace skyloom::metadata::xml {

namespace {

// Deeper nesting than this is refused (an XMP packet nests a few levels).
constexpr int kDeepest = 200;

// Thrown by Parser::fail() and caught in Document::load, so other exceptions, such as a failed
// allocation, pass through load().
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Works by exclusion: a colon and every non-ASCII byte count as name characters, so prefixed and
// UTF-8 names come through whole.
bool isNameChar(char c) {
    return !(c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>' || c == '=' ||
             c == '<' || c == '?' || c == '"' || c == '\'');
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Holds only a view of the text, which must outlive the parser; the nodes get copies and do not
// depend on it.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    std::vector<std::unique_ptr<Node>> document() {
        std::vector<std::unique_ptr<Node>> nodes;
        content(nodes, 0, nullptr);
        return nodes;
    }

private:
    // The number is the cursor's byte offset. decode() runs before the cursor moves past its
    // input, so a bad reference is reported at the start of its text run or attribute value.
    [[noreturn]] void fail(const std::string& why) {
        throw ParseError(why + " at " + std::to_string(i_));
    }

    bool starts(std::string_view what) const { return s_.substr(i_).starts_with(what); }

    void skipBlanks() {
        while (i_ < s_.size() && isBlank(s_[i_])) {
            ++i_;
        }
    }

    std::string name() {
        const std::size_t start = i_;
        while (i_ < s_.size() && isNameChar(s_[i_])) {
            ++i_;
        }
        // An empty name is refused here, so callers need no check of their own; "< a>" fails this
        // way.
        if (i_ == start) {
            fail("name expected");
        }
        return std::string(s_.substr(start, i_ - start));
    }

    // Resolves the five predefined entities and numeric references. Other entity names are errors,
    // since declarations that could define them are refused in content().
    std::string decode(std::string_view raw) {
        std::string out;
        out.reserve(raw.size());
        for (std::size_t k = 0; k < raw.size(); ++k) {
            if (raw[k] != '&') {
                out.push_back(raw[k]);
                continue;
            }
            const std::size_t end = raw.find(';', k);
            if (end == std::string_view::npos) {
                fail("unterminated reference");
            }
            const std::string_view ref = raw.substr(k + 1, end - k - 1);
            if (ref == "lt") {
                out.push_back('<');
            } else if (ref == "gt") {
                out.push_back('>');
            } else if (ref == "amp") {
                out.push_back('&');
            } else if (ref == "quot") {
                out.push_back('"');
            } else if (ref == "apos") {
                out.push_back('\'');
            } else if (ref.size() > 1 && ref[0] == '#') {
                const bool hex = ref[1] == 'x' || ref[1] == 'X';
                const std::string digits(ref.substr(hex ? 2 : 1));
                // At most eight digits, decimal or hex, fit an unsigned long, so the conversion
                // cannot overflow.
                if (digits.empty() || digits.size() > 8) {
                    fail("bad character reference");
                }
                std::size_t used = 0;
                unsigned long code = 0;
                try {
                    code = std::stoul(digits, &used, hex ? 16 : 10);
                } catch (const std::exception&) {
                    fail("bad character reference");
                }
                // For "&#x41;" the digits are "41" and the code is 0x41, an "A". Digits with a
                // stray end such as "12z" leave used at 2 of 3 and fail; so do zero, surrogates
                // and codes past the Unicode range.
                if (used != digits.size() || code == 0 || code > 0x10FFFF ||
                    (code >= 0xD800 && code <= 0xDFFF)) {
                    fail("bad character reference");
                }
                appendUtf8(out, static_cast<std::uint32_t>(code));
            } else {
                fail("unknown entity");
            }
            // Continues after the semicolon, so decoded output is not scanned again: "&amp;lt;"
            // gives the text "&lt;", not "<".
            k = end;
        }
        return out;
    }

    // Returns only with the cursor on ">" or "/", which it leaves for content() to read.
    // Attributes keep their order, and repeated names are all kept.
    void attributes(Node& node) {
        for (;;) {
            skipBlanks();
            if (i_ >= s_.size()) {
                fail("unterminated tag");
            }
            if (s_[i_] == '>' || s_[i_] == '/') {
                return;
            }
            std::string key = name();
            skipBlanks();
            if (i_ >= s_.size() || s_[i_] != '=') {
                fail("= expected");
            }
            ++i_;
            skipBlanks();
            if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) {
                fail("quote expected");
            }
            const char quote = s_[i_++];
            // The value ends at the same kind of quote that opened it, so the other kind may stand
            // inside.
            const std::size_t end = s_.find(quote, i_);
            if (end == std::string_view::npos) {
                fail("unterminated attribute");
            }
            node.attributes.emplace_back(std::move(key), decode(s_.substr(i_, end - i_)));
            i_ = end + 1;
        }
    }

    // Reads nodes into out until the end of the data (parent nullptr) or parent's end tag.
    void content(std::vector<std::unique_ptr<Node>>& out, int depth, const Node* parent) {
        // Bounds the recursion. The top level is depth 0, so 200 open elements may nest and the
        // 201st fails.
        if (depth > kDeepest) {
            fail("nested too deeply");
        }
        while (i_ < s_.size()) {
            if (s_[i_] != '<') {
                // Without a further "<", find gives npos, the largest value, and the minimum
                // becomes the end of the text.
                const std::size_t end = std::min(s_.find('<', i_), s_.size());
                text(out, s_.substr(i_, end - i_));
                i_ = end;
                continue;
            }
            if (starts("</")) {
                if (!parent) {
                    fail("end tag without start");
                }
                i_ += 2;
                const std::string closing = name();
                skipBlanks();
                if (closing != parent->name || i_ >= s_.size() || s_[i_] != '>') {
                    fail("mismatched end tag");
                }
                ++i_;
                return;
            }
            // Comments and CDATA must be tested before the general "<!" case below, which refuses
            // whatever else starts that way.
            if (starts("<!--")) {
                const std::size_t end = s_.find("-->", i_ + 4);
                if (end == std::string_view::npos) {
                    fail("unterminated comment");
                }
                i_ = end + 3;
                continue;
            }
            if (starts("<![CDATA[")) {
                const std::size_t end = s_.find("]]>", i_ + 9);
                if (end == std::string_view::npos) {
                    fail("unterminated CDATA");
                }
                auto node = std::make_unique<Node>();
                node->kind = Node::Kind::Text;
                node->name = "#text";
                // CDATA content is taken literally, without decode(), and is kept even when blank.
                // It becomes a plain text node, so it is written back escaped.
                node->value = std::string(s_.substr(i_ + 9, end - i_ - 9));
                out.push_back(std::move(node));
                i_ = end + 3;
                continue;
            }
            if (starts("<!")) {
                fail("declarations are not read");
            }
            if (starts("<?")) {
                i_ += 2;
                auto node = std::make_unique<Node>();
                node->kind = Node::Kind::ProcessingInstruction;
                node->name = name();
                const std::size_t end = s_.find("?>", i_);
                if (end == std::string_view::npos) {
                    fail("unterminated instruction");
                }
                std::string_view data = s_.substr(i_, end - i_);
                while (!data.empty() && isBlank(data.front())) {
                    data.remove_prefix(1);
                }
                node->value = std::string(data);
                i_ = end + 2;
                // The XML declaration is read past but not stored, so textForm() never writes one
                // for it.
                if (!sameText(node->name, "xml")) {
                    out.push_back(std::move(node));
                }
                continue;
            }
            ++i_;
            auto node = std::make_unique<Node>();
            node->name = name();
            attributes(*node);
            // No bounds check is needed, as attributes() returns only while the cursor is on a
            // character.
            if (s_[i_] == '/') {
                if (i_ + 1 >= s_.size() || s_[i_ + 1] != '>') {
                    fail("> expected");
                }
                i_ += 2;
            } else {
                ++i_;
                // The child call consumes this element's end tag, checking it against the node's
                // name, so the loop resumes right behind it.
                content(node->children, depth + 1, node.get());
            }
            out.push_back(std::move(node));
        }
        // Running out of text is a normal end only at the top level; empty input thus gives an
        // empty list, not an error.
        if (parent) {
            fail("unterminated element " + parent->name);
        }
    }

    void text(std::vector<std::unique_ptr<Node>>& out, std::string_view raw) {
        bool blank = true;
        for (const char c : raw) {
            if (!isBlank(c)) {
                blank = false;
                break;
            }
        }
        // Drops the indentation between elements. The test is on the raw text, so a run holding
        // only "&#32;" is kept; other runs keep their outer blanks.
        if (blank) {
            return;
        }
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Text;
        node->name = "#text";
        node->value = decode(raw);
        out.push_back(std::move(node));
    }

    std::string_view s_;
    // Byte offset of the next unread character, never beyond the size of s_; starts() relies on
    // that, as substr throws past the end.
    std::size_t i_ = 0;
};

// Works character by character, so an added "&" is not escaped again. Apostrophes stay as they are
// because textForm() puts attribute values in double quotes.
std::string escaped(const std::string& text, bool attribute) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

// Splits at the first colon: "rdf:li" has prefix "rdf" and local name "li". Without a colon the
// prefix is empty and localName() is the whole name.
std::string Node::prefix() const {
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon);
}

std::string Node::localName() const {
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string Node::textForm() const {
    switch (kind) {
    case Kind::Text:
        return escaped(value, false);
    case Kind::ProcessingInstruction:
        // Written unescaped, as content() reads it undecoded; the single blank replaces whatever
        // blanks followed the name.
        return "<?" + name + (value.empty() ? "" : " " + value) + "?>";
    case Kind::Element:
        break;
    }
    std::string out = "<" + name;
    for (const auto& [key, v] : attributes) {
        out += " " + key + "=\"" + escaped(v, true) + "\"";
    }
    // An element without children takes the short form, so "<a></a>" comes back as "<a/>".
    if (children.empty()) {
        return out + "/>";
    }
    out += ">";
    for (const auto& child : children) {
        out += child->textForm();
    }
    return out + "</" + name + ">";
}

// The old nodes go first, so a failed load leaves the document empty rather than with its former
// content. The error text may be null and is untouched on success.
bool Document::load(std::string_view text, std::string* error) {
    nodes_.clear();
    try {
        nodes_ = Parser(text).document();
        return true;
    } catch (const ParseError& e) {
        nodes_.clear();
        if (error) {
            *error = e.what();
        }
        return false;
    }
}

std::string Document::text() const {
    std::string out;
    for (const auto& node : nodes_) {
        out += node->textForm();
    }
    return out;
}

} // namespace skyloom::metadata::xml
