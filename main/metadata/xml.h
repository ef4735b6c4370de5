#pragma once
// A small XML reader for XMP packets: elements, text, processing instructions. It reads no DTD,
// knows only the five predefined entities and character references, fetches nothing, and drops
// text that is only whitespace between elements. Comments are skipped.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skyloom::metadata::xml {

struct Node {
    enum class Kind { Element, Text, ProcessingInstruction };

    Kind kind = Kind::Element;
    // The qualified name of an element, the target of an instruction, "#text" for text.
    std::string name;
    // The text of a text node, the data of an instruction; empty for an element.
    std::string value;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::unique_ptr<Node>> children;

    std::string prefix() const;
    std::string localName() const;
    const Node* firstChild() const { return children.empty() ? nullptr : children[0].get(); }
    // The node written out as XML.
    std::string textForm() const;
};

class Document {
public:
    // Parses text; on failure the document is left empty and error says why.
    bool load(std::string_view text, std::string* error = nullptr);
    const std::vector<std::unique_ptr<Node>>& nodes() const { return nodes_; }
    const Node* firstChild() const { return nodes_.empty() ? nullptr : nodes_[0].get(); }
    std::string text() const;

private:
    std::vector<std::unique_ptr<Node>> nodes_;
};

} // namespace skyloom::metadata::xml
