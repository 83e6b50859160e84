#pragma once

#include <juce_core/juce_core.h>

#include <pugixml.hpp>

#include <cstddef>
#include <memory>

// The one reader of XML documents that come from outside (host states, presets, sounds,
// the MIDI files): pugixml parses without recursion, the depth is checked by a loop, and
// the element tree is built in linear time without recursion, so that every reader of a
// document reads the same parse of it. Any thread.
namespace tarvo::XmlReader
{
// The framework's element tree recurses per level when it is copied or deleted.
constexpr int kMaxDepth = 32;
// An element keeps its first attributes only, and the first of a repeated name.
constexpr int kMaxAttributes = 256;

// Why a text is refused.
enum class Refusal { none, notText, notXml, tooDeep, tooManyNames };

struct Outcome
{
    Refusal refusal = Refusal::none;
    juce::String text; // the reason in words; empty when none
};

// One parse of a document's bytes; the text ends at the first NUL.
struct Parsed
{
    pugi::xml_document tree; // what was read, also when the text failed after it
    Outcome outcome;

    bool ok() const { return outcome.refusal == Refusal::none; }
    pugi::xml_node root() const { return tree.document_element(); }
};

// How a parse reads entities in values and text: decoded, or kept as written for a reader
// that decodes them itself.
enum class Entities { decoded, kept };

// Whether bytes that are not UTF-8 refuse the text, or are left in the tree for a reader
// that checks every name and text it takes.
enum class Bytes { utf8, checkedByReader };

// Parses UTF-8 bytes: an error when they are not UTF-8 (unless the reader checks them) or
// not XML, or when elements nest deeper than `maxDepth` or carry more than
// XmlNames::kMaxNames different names besides the instrument's own (the tree then holds nothing).
std::unique_ptr<Parsed> parse (const void* bytes, std::size_t size, int maxDepth = kMaxDepth,
                               Entities entities = Entities::decoded, Bytes accepted = Bytes::utf8);

// The element and all below it as the framework's tree, leaving out the child `skip`:
// attributes kept as said above, text outside CDATA with its line ends made "\n", runs of
// text joined, whitespace-only text dropped (as the framework's parser does). Null when
// elements below it stand more than kMaxDepth levels deep, counting it as the first.
std::unique_ptr<juce::XmlElement> toElement (pugi::xml_node node, pugi::xml_node skip = {});

// How many of the bytes a parse of a head of a file may read: whole characters up to
// the first byte that is NUL or not UTF-8 (the parser reads a text in order, so what it
// builds from these is what it builds from the whole text's start).
std::size_t validTextLength (const void* bytes, std::size_t size);

// Parses and builds the root element; null when refused, with the reason in `outcome`.
std::unique_ptr<juce::XmlElement> parseElement (const void* bytes, std::size_t size, int maxDepth = kMaxDepth,
                                                Outcome* outcome = nullptr);

// Whether a node is an element of this name, letters in any case, as the framework's
// element lookups compare tags.
bool hasTag (pugi::xml_node node, const char* tag);
// The first child element of this name, compared as hasTag.
pugi::xml_node childByName (pugi::xml_node node, const char* tag);
// The value of the first attribute of this name among those toElement keeps; null when none.
const char* attributeValue (pugi::xml_node node, const char* name);
} // namespace tarvo::XmlReader
