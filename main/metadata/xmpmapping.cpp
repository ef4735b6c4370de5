/*
 * Fills the TIFF and IPTC records from an XMP packet. ProcessXMPData parses its text argument, or
 * failing that the packet held in TIFF tag 02BC, into the shared XMP document, then descends
 * through header, meta element and RDF to each property. valueList flattens a property to a list
 * of values, and the first row of kMappings that matches its prefix and local name says which
 * setters receive them. Problems in the packet's structure are written to the string result and
 * not thrown.
 */
#include "main/metadata/imagemetadata.h"

#include "main/metadata/hooks.h"

namespace skyloom {

namespace {

using metadata::xml::Node;

// A null setter means that record has no counterpart for the property. tiff and iptc receive the
// first item alone, list receives all of them, and a row that set both iptc and list would have
// its list ignored.
struct Mapping {
    const char* prefix;
    const char* local;
    void (TIFFDataObject::*tiff)(const std::string&);
    void (IPTCDataObject::*iptc)(const std::string&);
    void (IPTCDataObject::*list)(const TagValues&);
};

// The search stops at the first matching row, so a property that feeds both records needs both
// setters in one row, as dc:title has; a second row for the same name would not be reached.
const Mapping kMappings[] = {
    {"dc", "title", &TIFFDataObject::setDocumentName, &IPTCDataObject::setObjectName, nullptr},
    {"dc", "creator", &TIFFDataObject::setArtist, &IPTCDataObject::setByline, nullptr},
    {"dc", "description", &TIFFDataObject::setDescription, &IPTCDataObject::setCaption, nullptr},
    {"dc", "rights", &TIFFDataObject::setCopyright, nullptr, nullptr},
    {"dc", "subject", nullptr, nullptr, &IPTCDataObject::setKeywords},
    {"xap", "CreatorTool", &TIFFDataObject::setSoftware, nullptr, nullptr},
    {"xapMM", "DocumentID", nullptr, &IPTCDataObject::setUniqueDocumentID, nullptr},
    {"photoshop", "CaptionWriter", nullptr, &IPTCDataObject::setCaptionWriter, nullptr},
    {"photoshop", "AuthorsPosition", nullptr, &IPTCDataObject::setBylineTitle, nullptr},
    {"photoshop", "Category", nullptr, &IPTCDataObject::setCategory, nullptr},
    {"photoshop", "City", nullptr, &IPTCDataObject::setCity, nullptr},
    {"photoshop", "Country", nullptr, &IPTCDataObject::setCountryName, nullptr},
    {"photoshop", "Credit", nullptr, &IPTCDataObject::setCredit, nullptr},
    {"photoshop", "DateCreated", nullptr, &IPTCDataObject::setCreatedDate, nullptr},
    {"photoshop", "Headline", nullptr, &IPTCDataObject::setHeadline, nullptr},
    {"photoshop", "Instructions", nullptr, &IPTCDataObject::setSpecialInstructions, nullptr},
    {"photoshop", "Source", nullptr, &IPTCDataObject::setSource, nullptr},
    {"photoshop", "State", nullptr, &IPTCDataObject::setProvinceState, nullptr},
    {"photoshop", "SupplementalCategories", nullptr, nullptr,
     &IPTCDataObject::setSupplimentalCategories},
    {"photoshop", "TransmissionReference", nullptr,
     &IPTCDataObject::setOriginalTransmissionReference, nullptr},
    {"photoshop", "Urgency", nullptr, &IPTCDataObject::setPriority, nullptr},
};

// Takes the first child of a property. Plain text gives one value; otherwise the node is treated
// as a container: for a Bag whose two li elements hold "sea" and "sky", the list is sea, sky.
TagValues valueList(const Node& first) {
    TagValues list;
    if (first.kind == Node::Kind::Text) {
        list.emplace_back(first.value);
        return list;
    }
    for (const auto& child : first.children) {
        if (const Node* inner = child->firstChild()) {
            list.emplace_back(inner->value);
        } else {
            // An item without children contributes its own value, which is empty for an element,
            // so it still counts as an item.
            list.emplace_back(child->value);
        }
    }
    return list;
}

} // namespace

// Given text replaces whatever document XMP held. Without text, the TIFF packet is used just when
// no document exists yet, so a packet supplied earlier is kept.
void ImageMetaData::ProcessXMPData(const std::string& text) {
    if (!text.empty()) {
        XMP = std::make_shared<metadata::xml::Document>();
        if (!XMP->load(text)) {
            AppendToStringResult("Failed to decode XML");
            return;
        }
    } else if (!XMP && TIFFData && TIFFData->hasKey("02BC") && !TIFFData->values("02BC").empty()) {
        XMP = std::make_shared<metadata::xml::Document>();
        if (!XMP->load(metadata::toText(TIFFData->Value("02BC", 1)))) {
            AppendToStringResult("Failed to decode XML");
            return;
        }
    } else {
        return;
    }
    AppendToStringResult("Processing XMP Data");

    const auto& nodes = XMP->nodes();
    if (nodes.empty()) {
        return;
    }
    // A wrong header is reported but does not stop the work. The search below starts at index 1
    // because node 0 is taken as the header in either case.
    if (!metadata::sameText(nodes[0]->name, "xpacket")) {
        AppendToStringResult("XMP: Incorrect header: " + nodes[0]->textForm());
    }
    const Node* meta = nullptr;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        if (metadata::sameText(nodes[i]->name, "x:xmpmeta") ||
            metadata::sameText(nodes[i]->name, "x:xapmeta")) {
            meta = nodes[i].get();
            break;
        }
    }
    if (!meta) {
        AppendToStringResult("XMP: Unable to find XMP Meta Data Stream");
        return;
    }
    // The reader drops whitespace between elements and skips comments, so the first child is the
    // RDF element even in an indented packet.
    const Node* rdf = meta->firstChild();
    if (!rdf || !metadata::sameText(rdf->name, "rdf:RDF")) {
        AppendToStringResult("XMP: RDF header incorrect: " + (rdf ? rdf->name : std::string()));
        return;
    }
    for (const auto& description : rdf->children) {
        for (const auto& property : description->children) {
            const Node* first = property->firstChild();
            if (!first) {
                continue;
            }
            const std::string prefix = property->prefix();
            const std::string local = property->localName();
            const TagValues list = valueList(*first);
            const std::string firstItem = list.empty() ? std::string() : metadata::toText(list[0]);
            AppendToStringResult("    " + prefix + ":" + local + " " + std::to_string(list.size()) +
                                 " item(s); first=" + firstItem);
            // An empty container gives no values. It has been logged with 0 items, and leaving
            // here keeps an empty string from overwriting a value already in the records.
            if (list.empty()) {
                continue;
            }
            for (const Mapping& m : kMappings) {
                if (!metadata::sameText(prefix, m.prefix) || !metadata::sameText(local, m.local)) {
                    continue;
                }
                if (m.tiff && TIFFData) {
                    (TIFFData.get()->*m.tiff)(firstItem);
                }
                // The IPTC record is created on the first property that needs it, whereas TIFF
                // values are dropped when there is no TIFF record.
                if (m.iptc || m.list) {
                    if (!IPTCData) {
                        IPTCData = std::make_shared<IPTCDataObject>();
                    }
                    if (m.iptc) {
                        (IPTCData.get()->*m.iptc)(firstItem);
                    } else {
                        (IPTCData.get()->*m.list)(list);
                    }
                }
                break;
            }
            metadata::yieldThread();
        }
    }
}

} // namespace skyloom
