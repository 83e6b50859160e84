#include "project/StateSanitiser.h"

#include "editing/DocumentValues.h"
#include "editing/XmlChildren.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace tarvo::StateSanitiser
{
namespace
{
const juce::Identifier kParam ("PARAM");

bool readsAsNonFinite (const juce::String& value)
{
    if (value.isNotEmpty() && value.containsAnyOf ("0123456789"))
        return ! std::isfinite (value.getDoubleValue());
    auto word = value.trim().toLowerCase();
    if (word.startsWithChar ('+') || word.startsWithChar ('-'))
        word = word.substring (1);
    return word == "nan" || word == "inf" || word == "infinity" || word.startsWith ("nan(");
}

// Attributes sit in a list reached by index, so an element with a huge number
// of them keeps only its first kMaxAttributes (no stored element has near as many).
constexpr int kMaxAttributes = 256;

void keepFirstAttributes (juce::XmlElement& e)
{
    std::vector<std::pair<juce::String, juce::String>> kept;
    for (int i = 0; i < kMaxAttributes; ++i)
        kept.emplace_back (e.getAttributeName (i), e.getAttributeValue (i));
    e.removeAllAttributes();
    for (const auto& [name, value] : kept)
        if (! e.hasAttribute (name)) // the first of a repeated name is the one read
            e.setAttribute (name, value);
}

void sanitiseAttributes (juce::XmlElement& e)
{
    if (e.getNumAttributes() > kMaxAttributes)
        keepFirstAttributes (e);
    for (int i = e.getNumAttributes(); --i >= 0;)
        if (readsAsNonFinite (e.getAttributeValue (i)))
            e.setAttribute (e.getAttributeName (i), "0");
    // A parameter's value is always a number: any text the framework reads as not
    // finite ("nanz", "infinite") goes, not only the plain words above.
    if (e.hasTagName (kParam) && e.hasAttribute ("value") && ! std::isfinite (e.getDoubleAttribute ("value")))
        e.setAttribute ("value", "0");
}

// A rounded value, held well inside the int range.
int roundedValue (const juce::XmlElement& e)
{
    const double v = e.getDoubleAttribute ("value");
    return juce::roundToInt (std::isfinite (v) ? std::clamp (v, -1.0e6, 1.0e6) : 0.0);
}

juce::XmlElement& appendParam (ChildAppender& added, const juce::String& id)
{
    auto& e = added.add (kParam.toString());
    e.setAttribute ("id", id);
    return e;
}

using ParamIndex = std::map<juce::String, juce::XmlElement*>;

ParamIndex indexParams (juce::XmlElement& root)
{
    ParamIndex index;
    for (auto* e : root.getChildWithTagNameIterator (kParam.toString()))
        index.emplace (e->getStringAttribute ("id"), e); // the first of an id wins
    return index;
}

juce::XmlElement* find (const ParamIndex& index, const juce::String& id)
{
    const auto it = index.find (id);
    return it != index.end() ? it->second : nullptr;
}

// The legacy choice "machine": 0..11.
int legacyChoice (const ParamIndex& index, int track)
{
    const auto* e = find (index, ParamIds::machine (track));
    if (e == nullptr || ! e->hasAttribute ("value"))
        return 0;
    return std::clamp (roundedValue (*e), 0, 11);
}

// The machine the track asks for; adds a missing "machine_ext" (or its value) as 0.
int requestedMachine (ChildAppender& added, const ParamIndex& index, int track)
{
    const int legacy = legacyChoice (index, track);
    auto* ext = find (index, ParamIds::machineExt (track));
    if (ext == nullptr)
        ext = &appendParam (added, ParamIds::machineExt (track));
    if (! ext->hasAttribute ("value"))
        ext->setAttribute ("value", 0);
    const int v = roundedValue (*ext);
    int machine = v >= 1 ? std::min (v, MachineRegistry::kSlotCount) - 1 : legacy;
    if (MachineRegistry::isReserved (machine))
        machine = legacy;
    return std::clamp (machine, 0, MachineRegistry::count() - 1);
}

void completeTrack (ChildAppender& added, const ParamIndex& index, int track)
{
    const auto& layout = MachineRegistry::get (requestedMachine (added, index, track)).layout;
    for (int k = 0; k < ParamIds::kMachineParams; ++k)
    {
        const auto id = ParamIds::machineParam (track, k);
        auto* e = find (index, id);
        if (e == nullptr)
            e = &appendParam (added, id);
        if (! e->hasAttribute ("value"))
            e->setAttribute ("value", k < layout.count ? (double) layout.specs[k].defaultValue : 0.0);
    }
}

// How deep the elements of an XML text nest, stopping once past `limit`.
// Quotes, comments and CDATA are skipped; what the parser would refuse can
// only make the count larger.
struct NestingScan
{
    juce::String::CharPointerType p;
    int depth = 0, deepest = 0;

    bool startsWith (const char* s) const { return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (s), (int) std::strlen (s)) == 0; }

    void skipPast (const char* end)
    {
        while (! p.isEmpty() && ! startsWith (end))
            ++p;
        if (! p.isEmpty())
            p += (int) std::strlen (end);
    }

    // p on the character after '<' of an element tag: to the character after its '>'.
    void skipTag (bool closing)
    {
        juce::juce_wchar quote = 0, previous = 0;
        for (; ! p.isEmpty(); previous = *p, ++p)
        {
            if (quote != 0)
                quote = *p == quote ? 0 : quote;
            else if (*p == '"' || *p == '\'')
                quote = *p;
            else if (*p == '>')
                break;
        }
        if (! p.isEmpty())
            ++p;
        if (closing || previous == '/')
            depth = std::max (0, depth - 1);
    }

    int run (int limit)
    {
        while (! p.isEmpty() && deepest <= limit)
        {
            if (*p != '<')
                ++p;
            else if (startsWith ("<!--"))
                skipPast ("-->");
            else if (startsWith ("<![CDATA["))
                skipPast ("]]>");
            else if (startsWith ("<?") || startsWith ("<!"))
                skipPast (">");
            else
            {
                const bool closing = *++p == '/';
                if (! closing)
                    deepest = std::max (deepest, ++depth);
                skipTag (closing);
            }
        }
        return deepest;
    }
};

int nesting (const juce::String& text, int limit)
{
    return NestingScan { text.getCharPointer() }.run (limit);
}

// True when "<?" stands anywhere but at the start. The framework's parser loops forever
// on a processing instruction followed by text inside an element, and where one stands
// depends on how it reads malformed tags; documents carry a declaration at most.
bool instructionAfterStart (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (p.isWhitespace() || *p == 0xfeff)
        ++p;
    if (*p == '<' && p[1] == '?')
        p += 2;
    return p.indexOf (juce::CharPointer_ASCII ("<?")) >= 0;
}
} // namespace

void sanitiseNumbers (juce::XmlElement& root)
{
    std::vector<juce::XmlElement*> pending { &root };
    while (! pending.empty())
    {
        auto* e = pending.back();
        pending.pop_back();
        sanitiseAttributes (*e);
        for (auto* child : e->getChildIterator())
            pending.push_back (child);
    }
}

void completeMachineParams (juce::XmlElement& root)
{
    const auto index = indexParams (root);
    ChildAppender added (root);
    for (int t = 0; t < ParamIds::kTracks; ++t)
        completeTrack (added, index, t);
}

void dropStrayParams (juce::XmlElement& root, const std::set<juce::String>& ids)
{
    std::set<juce::String> seen;
    deleteChildrenWhere (root, [&] (const juce::XmlElement& e) {
        if (! e.hasTagName (kParam.toString()))
            return false;
        const auto id = e.getStringAttribute ("id");
        return ids.count (id) == 0 || ! seen.insert (id).second;
    });
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int maxDepth)
{
    // The framework's parser takes a text cut inside its root's start tag for a
    // whole, empty root; any complete document ends with a '>'.
    if (! text.trimEnd().endsWithChar ('>'))
        return nullptr;
    if (nesting (text, maxDepth) > maxDepth || instructionAfterStart (text))
        return nullptr;
    return juce::XmlDocument::parse (text);
}
} // namespace tarvo::StateSanitiser
