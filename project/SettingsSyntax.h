#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

// Where the framework's XML parser and writer part from the project's reader, as the
// settings check meets them: entities, control characters, names, and the forms the
// framework reads otherwise or not safely. Any thread.
namespace tarvo::SettingsSyntax
{
// Text as the framework reads it, and whether the two readers could part on it.
struct Decoded
{
    juce::String text;
    bool damaged = false;
};

// Bytes as UTF-8 in its one well-formed form, each byte that starts no well-formed
// character (an overlong form, a surrogate, beyond U+10FFFF, cut short, a lone byte) made
// U+FFFD. Damaged when one was: the framework decodes such bytes as another character or
// none, so it would write a name of them back as another name. Linear in the bytes.
Decoded wellFormed (std::string_view bytes);

// Where a text stands: a CR by number stays a CR in an attribute, and becomes a line feed
// in an element's text once the framework writes it and reads it again.
enum class Place { attribute, text };

// An attribute value or a text as written, its entities decoded as the framework decodes
// them: the five named ones and decimal or "x" hexadecimal numbers, its bytes made
// well-formed. Damaged: a number that makes NUL (the framework drops it, the project's
// reader ends the text there), a control character, a surrogate or no character, any
// other '&', a control character as it stands, or bytes not well-formed. Linear in the text.
Decoded decode (std::string_view written, Place place = Place::attribute);

// Whether the text holds a control character other than tab, line feed and carriage
// return: the framework writes one as a number, which reads back as damage.
bool hasControl (const juce::String& text);

// Whether the framework's parser takes this as an element or attribute name in every
// locale: ASCII letters, digits, '_', '-', ':' and '.' only.
bool isPlainName (const char* name);

// What the framework's parser cannot read safely, or reads otherwise than the project's
// reader: a document type, an instruction inside, an '&' that starts no plain entity.
bool trapsTheFramework (std::string_view text);

// Written on one line, an element that follows text is written as if lines were kept,
// and the framework writes its missing line end: a null text (it crashes).
bool hasElementAfterText (const juce::XmlElement& top);
} // namespace tarvo::SettingsSyntax
