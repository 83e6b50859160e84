#pragma once

#include "editing/XmlReader.h"

#include <juce_core/juce_core.h>

#include <set>

// The clean-up of a stored state document before anything reads it.
namespace tarvo::StateSanitiser
{
// Replaces every value the state document keeps as a number (a parameter's value, the
// mapping's pads, knobs and switches, the values of the patterns and the song) that
// reads as not finite ("1e999", "-inf", " NaN ", "nan(1)") by "0". Text (names, paths,
// commands, anything the document does not read as a number) stays as written.
void sanitiseNumbers (juce::XmlElement& root);

// Appends the machine choices and machine parameters the document lacks for
// each track, with the defaults of the machine the track asks for; existing
// values are never changed.
void completeMachineParams (juce::XmlElement& root);

// Removes "PARAM" children that name no parameter in `ids`, and repeats of an
// id after its first, so a document holds at most one per parameter. Another child's
// "id" that names a parameter goes too: the framework would take that child for it.
void dropStrayParams (juce::XmlElement& root, const std::set<juce::String>& ids);

// Removes the repeats of the children a load reads once ("mapping" with its "midimap",
// "samples", "bank"), each after the first of its exact name, the one the state tree
// reads: a save then writes back what the load read and nothing of the others.
void dropRepeatedElements (juce::XmlElement& root);

// Parses a state document's text through the one XML reader: null when it is not XML or
// nests deeper than `maxDepth` elements, with the reason in `outcome`.
constexpr int kMaxDepth = XmlReader::kMaxDepth;
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int maxDepth = kMaxDepth,
                                         XmlReader::Outcome* outcome = nullptr);
} // namespace tarvo::StateSanitiser
