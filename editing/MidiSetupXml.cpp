/*
 * Turns the MIDI set-up and the shortcuts into XML and back, and reads such files within fixed
 * limits. Writing leaves absent values out, and reading passes numbers through clampedAttribute(),
 * so "absent" stays distinct from zero both ways. A file goes from parseXmlFile(), which bounds
 * its size, to parseXmlBytes(), which makes its text valid, and on to XmlReader with a depth
 * limit. No state is kept between calls.
 */
#include "editing/MidiSetupXml.h"

#include "editing/XmlReader.h"
#include "editing/XmlChildren.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace tarvo
{
namespace
{
constexpr int kMaxKeyCode = 65535;
constexpr int kPadBaseTop = 112;

juce::String numbered (const char* name, int i) { return name + juce::String (i); }

void setIfPresent (juce::XmlElement& e, const juce::String& name, const std::optional<int>& v)
{
    if (v)
        e.setAttribute (name, *v);
}

void writeLinks (juce::XmlElement& root, const std::vector<MidiLink>& links)
{
    ChildAppender children (root);
    for (const auto& link : links)
    {
        auto& m = children.add ("m");
        m.setAttribute ("c", link.command);
        setIfPresent (m, "note", link.note);
        setIfPresent (m, "cc", link.cc);
    }
}

// The map's order decides the order in the file, so equal shortcuts give equal text however they
// were entered.
void writeKeys (juce::XmlElement& root, const std::map<juce::String, int>& keys)
{
    ChildAppender children (root);
    for (const auto& [command, code] : keys)
    {
        auto& key = children.add ("KEY");
        key.setAttribute ("commande", command);
        key.setAttribute ("code", code);
    }
}

// A link without "c" is kept with an empty command, and a note of 200 becomes 127.
std::vector<MidiLink> readLinks (const juce::XmlElement& root)
{
    std::vector<MidiLink> links;
    for (const auto* m : root.getChildWithTagNameIterator ("m"))
        links.push_back ({ m->getStringAttribute ("c"), clampedAttribute (*m, "note", 0, 127), clampedAttribute (*m, "cc", 0, 127) });
    return links;
}
} // namespace

// Looks at the learned links alone, not at the pads' own notes; note 0 counts.
bool MidiSetup::hasNoteLink() const
{
    return std::any_of (links.begin(), links.end(), [] (const MidiLink& l) { return l.note.has_value(); });
}

std::optional<int> clampedAttribute (const juce::XmlElement& e, const juce::String& name, int lo, int hi)
{
    if (! e.hasAttribute (name))
        return std::nullopt;
    // Read as a double and clamped before the cast, because casting a double outside int's range
    // is undefined. In 0..127, "300" gives 127 and "12.9" gives 12.
    const double v = e.getStringAttribute (name).getDoubleValue();
    // NaN would slip through the comparisons of a clamp. The 0 used instead is clamped too, so the
    // result stays in range even when lo is above 0.
    if (! std::isfinite (v))
        return juce::jlimit (lo, hi, 0);
    return (int) std::trunc (juce::jlimit ((double) lo, (double) hi, v));
}

std::unique_ptr<juce::XmlElement> midiSetupToXml (const MidiSetup& s, MidiSetupForm form)
{
    const bool learnFile = form == MidiSetupForm::learnFile;
    auto root = std::make_unique<juce::XmlElement> (rootTag (form));
    for (int i = 0; i < MidiSetup::kPads; ++i)
    {
        setIfPresent (*root, numbered ("note", i), s.padNotes[(size_t) i]);
        if (learnFile)
            setIfPresent (*root, numbered ("key", i), s.padKeys[(size_t) i]);
    }
    for (int k = 0; k < MidiSetup::kKnobs; ++k)
        setIfPresent (*root, numbered ("cc", k), s.knobCcs[(size_t) k]);
    setIfPresent (*root, "padbase", s.padBase);
    setIfPresent (*root, "reloadnote", s.reloadNote);
    if (learnFile)
    {
        setIfPresent (*root, "reloadkey", s.reloadKey);
        if (s.profile.isNotEmpty())
            root->setAttribute ("profil", s.profile);
        // Written only when off, since the reader takes an absent "pickup" as on.
        if (! s.pickup)
            root->setAttribute ("pickup", 0);
    }
    else
        root->setAttribute ("appareil", s.device);
    writeLinks (*root, s.links);
    return root;
}

MidiSetup midiSetupFromXml (const juce::XmlElement& root)
{
    MidiSetup s;
    for (int i = 0; i < MidiSetup::kPads; ++i)
    {
        s.padNotes[(size_t) i] = clampedAttribute (root, numbered ("note", i), 0, 127);
        s.padKeys[(size_t) i] = clampedAttribute (root, numbered ("key", i), 0, kMaxKeyCode);
    }
    // The floor of -1 lets a file say that a knob has no controller, which differs from an absent
    // attribute.
    for (int k = 0; k < MidiSetup::kKnobs; ++k)
        s.knobCcs[(size_t) k] = clampedAttribute (root, numbered ("cc", k), -1, 127);
    s.padBase = clampedAttribute (root, "padbase", -1, kPadBaseTop);
    s.reloadNote = clampedAttribute (root, "reloadnote", -1, 127);
    s.reloadKey = clampedAttribute (root, "reloadkey", 0, kMaxKeyCode);
    s.profile = root.getStringAttribute ("profil");
    // The full int range keeps clamping from altering the answer: absent or "2" is on, while "0"
    // and "0.5", cut to 0, are off.
    s.pickup = clampedAttribute (root, "pickup", INT_MIN, INT_MAX).value_or (1) != 0;
    s.device = root.getStringAttribute ("appareil");
    s.links = readLinks (root);
    return s;
}

std::unique_ptr<juce::XmlElement> shortcutsToXml (const std::map<juce::String, int>& keys)
{
    auto root = std::make_unique<juce::XmlElement> ("SHORTCUTS");
    writeKeys (*root, keys);
    return root;
}

std::map<juce::String, int> shortcutsFromXml (const juce::XmlElement& root)
{
    std::map<juce::String, int> keys;
    for (const auto* key : root.getChildWithTagNameIterator ("KEY"))
    {
        const auto command = key->getStringAttribute ("commande");
        // An absent or non-numeric code becomes 0 and is dropped below; a repeated command keeps
        // its last code.
        const int code = clampedAttribute (*key, "code", INT_MIN, INT_MAX).value_or (0);
        if (command.isNotEmpty() && code != 0)
            keys[command] = code;
    }
    return keys;
}

juce::String xmlFileText (const juce::XmlElement& root)
{
    return root.toString();
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    // sizeInBytes() counts the closing zero, which is not part of the text: "<a/>" counts 5 and 4
    // are passed.
    return XmlReader::parseElement (utf8.getAddress(), utf8.sizeInBytes() - 1, kMaxMidiFileDepth);
}

std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size)
{
    std::string bytes (static_cast<const char*> (data), size);
    bytes.resize (std::strlen (bytes.c_str())); // text ends at a zero byte
    if (! juce::CharPointer_UTF8::isValidString (bytes.c_str(), (int) bytes.size()))
        for (auto& c : bytes)
            if ((unsigned char) c >= 0x80)
                c = '?';
    return XmlReader::parseElement (bytes.data(), bytes.size(), kMaxMidiFileDepth);
}

std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file)
{
    if (file.getSize() > kMaxMidiFileBytes)
        return nullptr;
    juce::FileInputStream in (file);
    juce::MemoryBlock data;
    // Asks for one byte more than the limit, so a file that grew after the size test is noticed:
    // 262145 bytes read means too large. A missing file has size 0, passes the first test and
    // fails to open here.
    if (! in.openedOk() || in.readIntoMemoryBlock (data, (ssize_t) kMaxMidiFileBytes + 1) > (size_t) kMaxMidiFileBytes)
        return nullptr;
    return parseXmlBytes (data.getData(), data.getSize());
}

juce::String tooLargeText (const juce::File& file)
{
    // The same bound as in parseXmlFile(), so a file of exactly 262144 bytes is read and gives no
    // message.
    if (file.getSize() <= kMaxMidiFileBytes)
        return {};
    return file.getFileName() + " NOT READ: LARGER THAN " + juce::String (kMaxMidiFileBytes / 1024) + " KB";
}

bool fileHoldsText (const juce::File& file, const juce::String& text)
{
    juce::MemoryBlock data;
    // The size on disk is tested first, to spare reading a file that cannot match. It is tested
    // again on the loaded data, since the file may have changed and memcmp must not run past the
    // text.
    return file.getSize() == (juce::int64) text.getNumBytesAsUTF8() && file.loadFileAsData (data)
           && data.getSize() == text.getNumBytesAsUTF8()
           && std::memcmp (data.getData(), text.toRawUTF8(), data.getSize()) == 0;
}
} // namespace tarvo
