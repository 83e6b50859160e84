// state: loads a state document (a preset file, or a state packed as a host
// stores it) into a fresh processor as a host would, prints what it holds,
// then the document the processor saves again.
#include "Commands.h"
#include "editing/SongDocument.h"
#include "editing/XmlReader.h"
#include "engine/PatternTables.h"
#include "project/PatternDocument.h"
#include "project/PluginProcessor.h"
#include <iostream>
#include <memory>

namespace
{
using tarvo::seq::Pattern;
using tarvo::seq::Step;
using tarvo::seq::Track;

void printParameters (TarvoAudioProcessor& p)
{
    std::cout << "parameters (not at their default):\n";
    // getValue and getDefaultValue are both on the 0..1 scale, so they compare directly;
    // convertFrom0to1 then gives the value in the parameter's own range. Parameters that are not
    // ranged are skipped.
    for (auto* param : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param); ranged != nullptr && ranged->getValue() != ranged->getDefaultValue())
            std::cout << "  " << ranged->paramID << " = " << ranged->convertFrom0to1 (ranged->getValue()) << " ("
                      << ranged->getCurrentValueAsText() << ")\n";
}

juce::String stepText (const Step& s, int index)
{
    juce::String text;
    text << "    step " << index + 1 << ": vel " << juce::String (s.velocity, 3) << " micro " << (int) s.micro << " prob "
         << (int) s.probability << " ratchet " << (int) s.ratchet << " " << tarvo::seq::conditionName (s.condition);
    for (const auto& [name, on] : { std::pair { " slide", s.slide }, { " mute", s.mute }, { " accent", s.accent } })
        if (on != 0)
            text << name;
    // Stops at kStepLocks even when lockCount is larger, so a count that is too high cannot run
    // past that limit.
    for (int k = 0; k < s.lockCount && k < tarvo::seq::kStepLocks; ++k)
        text << " lock " << (int) s.locks[k].param << "=" << juce::String (s.locks[k].value, 4);
    return text;
}

void printTrack (const Track& t, int index)
{
    std::cout << "  track " << index + 1 << ": length " << t.length << " " << tarvo::seq::speedName (t.speed) << " "
              << tarvo::seq::directionName (t.direction);
    for (int target = 0; target < tarvo::seq::kLockTargets; ++target)
        if (t.patternLocks.has (target))
            std::cout << " pattern lock " << target << "=" << juce::String (t.patternLocks.values[target], 4);
    std::cout << "\n";
    // The loop runs to kMaxSteps, not to the track's length, so set steps beyond the end of the
    // track are printed too.
    for (int s = 0; s < tarvo::seq::kMaxSteps; ++s)
        if (t.steps[s].trig == 1)
            std::cout << stepText (t.steps[s], s) << "\n";
}

void printPatterns (TarvoAudioProcessor& p)
{
    auto& bank = p.getPatterns();
    std::cout << "current pattern: " << tarvo::PatternBank::patternName (bank.currentIndex()) << "\n";
    const auto blank = std::make_unique<Pattern>();
    const auto blankTrack = std::make_unique<Pattern>();
    for (int i = 0; i < tarvo::PatternBank::kPatterns; ++i)
    {
        const auto& pattern = bank.pattern (i);
        if (tarvo::PatternDocument::same (pattern, *blank))
            continue;
        // The heading depends on the whole pattern, so it can stand without track lines when the
        // difference lies outside the tracks.
        std::cout << "pattern " << tarvo::PatternBank::patternName (i) << ":\n";
        for (int t = 0; t < tarvo::seq::kTracks; ++t)
        {
            *blankTrack = Pattern {};
            // The comparison works on whole patterns, so the track is placed alone in a fresh one
            // to be judged by itself. Without the reset above, tracks from earlier rounds would
            // remain and an untouched track would be printed.
            blankTrack->tracks[t] = pattern.tracks[t];
            if (! tarvo::PatternDocument::same (*blankTrack, *blank))
                printTrack (pattern.tracks[t], t);
        }
    }
}

void printSong (TarvoAudioProcessor& p)
{
    const auto& song = p.getSong().song();
    std::cout << "song: " << (tarvo::SongDocument::isEmpty (song) ? "empty" : juce::String (song.count) + " rows")
              << (p.getSong().songMode() ? ", song mode on" : "") << "\n";
    // The first line, with the song mode, is printed for an empty song too; only the rows are left
    // out.
    if (tarvo::SongDocument::isEmpty (song))
        return;
    for (int i = 0; i < song.count; ++i)
    {
        const auto& r = song.rows[i];
        std::cout << "  row " << juce::String (i + 1).paddedLeft ('0', 2) << ": pattern " << r.pattern << " rep "
                  << (int) r.repetitions << " target " << (int) r.target << " offset " << (int) r.offset << " length "
                  << (int) r.length << " tempo " << r.tempo << " mutes " << r.mutes << "\n";
    }
}

// Takes the document the processor saved again, not the processor itself, so it shows the mapping
// after a full load and save. Prints nothing when there is no mapping element.
void printMapping (const juce::XmlElement& saved)
{
    if (const auto* mapping = saved.getChildByName ("mapping"))
    {
        std::cout << "mapping:";
        for (int i = 0; i < mapping->getNumAttributes(); ++i)
            std::cout << " " << mapping->getAttributeName (i) << "=" << mapping->getAttributeValue (i);
        std::cout << "\n";
        if (const auto* map = mapping->getChildByName ("midimap"))
            for (const auto* link : map->getChildIterator())
                std::cout << "  " << link->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) << "\n";
    }
}

void printSamples (TarvoAudioProcessor& p)
{
    std::cout << "samples:";
    // Picks the ending: a line break after the last file, or the word none on the heading's own
    // line.
    bool any = false;
    for (int t = 0; t < tarvo::TrackSamples::kTracks; ++t)
        if (const auto file = p.getSamples().file (t); file != juce::File())
        {
            std::cout << "\n  track " << t + 1 << ": " << file.getFullPathName();
            any = true;
        }
    std::cout << (any ? "\n" : " none\n");
}
} // namespace

// The document in a file: packed as a host stores it, or as XML text.
std::unique_ptr<juce::XmlElement> probe::readStateDocument (const juce::File& file, juce::String& error)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
    {
        error = "cannot read " + file.getFullPathName();
        return nullptr;
    }
    tarvo::XmlReader::Outcome outcome; // of the packed text when the bytes are a packed state
    auto xml = tarvo::StateDocument::unpack (bytes.getData(), (int) bytes.getSize(), &outcome);
    // XML text is tried only when unpack gave no reason. A reason means the bytes were a packed
    // state with a faulty text inside, and a second parse could replace that message.
    if (xml == nullptr && outcome.text.isEmpty())
        xml = tarvo::XmlReader::parseElement (bytes.getData(), bytes.getSize(), tarvo::XmlReader::kMaxDepth, &outcome);
    if (xml == nullptr)
        error = file.getFileName() + " is not a state document: " + outcome.text;
    else if (! xml->hasTagName ("TARVO"))
        error = file.getFileName() + " is not a state document: its root is <" + xml->getTagName() + ">, not <TARVO>";
    // The message decides the result, so error must be empty on entry: an old text left in it
    // would turn a good document into null.
    return error.isEmpty() ? std::move (xml) : nullptr;
}

// Packs the document again before handing it over, so an XML preset and a packed state both go in
// through setStateInformation, as from a host. When reading fails, the processor is left untouched
// and error holds the reason.
bool probe::restoreState (TarvoAudioProcessor& processor, const juce::File& file, juce::String& error)
{
    const auto document = readStateDocument (file, error);
    if (document == nullptr)
        return false;
    juce::MemoryBlock packed;
    tarvo::StateDocument::pack (*document, packed);
    processor.setStateInformation (packed.getData(), (int) packed.getSize());
    return true;
}

int probe::runState (const Args& args)
{
    if (args.size() != 1)
        return fail ("usage: state <file>");
    juce::String error;
    auto processor = std::make_unique<TarvoAudioProcessor>(); // too large for the stack
    if (! restoreState (*processor, juce::File::getCurrentWorkingDirectory().getChildFile (args[0]), error))
        return fail (error);

    // The state is saved and read back before the listing starts, so a failure here leaves no half
    // listing, and printMapping can use the result.
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    const auto again = tarvo::StateDocument::unpack (saved.getData(), (int) saved.getSize());
    if (again == nullptr)
        return fail ("the processor saved a state it cannot read back");

    printParameters (*processor);
    printPatterns (*processor);
    printSong (*processor);
    printMapping (*again);
    printSamples (*processor);
    // This text comes from the processor's own saved bytes, not from the input file, so comparing
    // the two shows what loading and saving changed.
    std::cout << "saved again:\n" << again->toString();
    return 0;
}
