/*
 * Builds the sound element of a machine, either from one track of a stored state document or from
 * the machine's defaults, and reads such an element's values back. ofStateTrack and factory both
 * fill a Sound and hand it to build, and both give null for a machine that is reserved or outside
 * the registry. readParams goes the other way, laying stored values over a Sound the caller has
 * already filled. The live parameter tree is only asked for ranges and defaults here, not for a
 * track's current values.
 */
#include "project/SoundDocument.h"

#include "editing/XmlChildren.h"
#include "machines/MachineRegistry.h"

#include <cmath>
#include <map>

namespace tarvo::SoundDocument
{
namespace
{
// Both bounds are absolute differences: against a default of 0.5, a machine value of 0.50005 still
// counts as the default and 0.5002 does not.
constexpr float kMachineTolerance = 0.0001f;
constexpr float kChainTolerance = 0.001f;

juce::String machineKey (int k) { return "p" + juce::String (k + 1); }

// A stored number that reads as not finite counts as 0 (the framework reads "nanx" as one).
float finiteOrZero (double v) { return std::isfinite (v) ? (float) v : 0.0f; }

// The range is tested first, so isReserved is only asked about an index inside the registry.
bool validMachine (int machine) { return machine >= 0 && machine < MachineRegistry::count() && ! MachineRegistry::isReserved (machine); }

// The "PARAM" values of one track of a state document, by key without the track prefix;
// a key not stored reads as the parameter's default.
class TrackValues
{
public:
    // Holds a reference to the parameters, so it must not outlive them. When an id occurs twice,
    // emplace keeps the first value; an element without "value" counts as stored and reads 0, not
    // the default.
    TrackValues (const juce::AudioProcessorValueTreeState& p, const juce::XmlElement& state, int track)
        : parameters (p), prefix (ParamIds::prefix (track))
    {
        for (const auto* e : state.getChildWithTagNameIterator ("PARAM"))
            if (const auto id = e->getStringAttribute ("id"); id.startsWith (prefix))
                stored.emplace (id.substring (prefix.length()), finiteOrZero (e->getDoubleAttribute ("value", 0.0)));
    }

    // The result is in the parameter's own range, not normalised, which is why the default is
    // converted back from 0..1. A key that is neither stored nor a parameter gives 0.
    double raw (const juce::String& key) const
    {
        if (const auto found = stored.find (key); found != stored.end())
            return found->second;
        const auto* p = parameter (key);
        return p != nullptr ? (double) p->convertFrom0to1 (p->getDefaultValue()) : 0.0;
    }

    const juce::RangedAudioParameter* parameter (const juce::String& key) const { return parameters.getParameter (prefix + key); }

private:
    const juce::AudioProcessorValueTreeState& parameters;
    juce::String prefix;
    std::map<juce::String, double> stored;
};

// A nonzero "machine_ext" holds the index plus one and wins over "machine": 13 means machine 12,
// and 0 means "machine" decides. A negative one gives an index below zero, which validMachine then
// refuses.
int storedMachine (const TrackValues& values)
{
    const int ext = juce::roundToInt (values.raw ("machine_ext"));
    return ext != 0 ? ext - 1 : juce::roundToInt (values.raw ("machine"));
}

// The chain value of entry i (normalised), and the parameter's default.
struct ChainValue
{
    float value = 0.0f, preset = 0.0f;
};

// A key without a parameter gives 0 for both fields, so isDefaultSound sees no difference there.
ChainValue chainValue (const TrackValues& values, int i)
{
    const auto key = soundChainKey (i);
    const auto* p = values.parameter (key);
    if (p == nullptr)
        return {};
    return { p->convertTo0to1 ((float) values.raw (key)), p->getDefaultValue() };
}

// Only the machine values the layout uses are compared; a stray value in an unused slot does not
// make the sound differ. The chain is read again from `values` because the comparison needs each
// parameter's default beside it.
bool isDefaultSound (const Sound& sound, const TrackValues& values)
{
    const auto& layout = MachineRegistry::get (sound.machine).layout;
    for (int k = 0; k < layout.count && k < ParamIds::kMachineParams; ++k)
        if (std::abs (sound.params[(size_t) k] - layout.specs[k].defaultValue) > kMachineTolerance)
            return false;
    for (int i = 0; i < kSoundChainParams; ++i)
        if (const auto c = chainValue (values, i); std::abs (c.value - c.preset) > kChainTolerance)
            return false;
    return true;
}
void writeParams (const Sound& sound, juce::XmlElement& root)
{
    ChildAppender params (root);
    const auto addParam = [&params] (const juce::String& id, float v) {
        auto& param = params.add ("param");
        param.setAttribute ("id", id);
        param.setAttribute ("v", (double) v);
    };
    // All the slots are written, also those past the machine's layout count, so each element has
    // the same set of keys.
    for (int k = 0; k < ParamIds::kMachineParams; ++k)
        addParam (machineKey (k), sound.params[(size_t) k]);
    for (int i = 0; i < kSoundChainParams; ++i)
        addParam (soundChainKey (i), sound.chain[(size_t) i]);
}
} // namespace

std::unique_ptr<juce::XmlElement> build (const Sound& sound)
{
    auto root = std::make_unique<juce::XmlElement> (kRoot);
    root->setAttribute ("version", kVersion);
    root->setAttribute ("machine", MachineRegistry::slotId (sound.machine));
    root->setAttribute ("label", MachineRegistry::slotLabel (sound.machine));
    if (sound.sample.isNotEmpty())
    {
        // The relative path goes in only beside a full one; a Sound with just sampleRel set writes
        // neither.
        root->setAttribute ("sample", sound.sample);
        if (sound.sampleRel.isNotEmpty())
            root->setAttribute ("samplerel", sound.sampleRel);
    }
    writeParams (sound, *root);
    return root;
}

int readParams (const juce::XmlElement& element, Sound& sound)
{
    // The map points into `sound`, so a match writes straight into its arrays. Keys the element
    // lacks keep what the caller put there, and unknown ids are skipped without counting. When an
    // id is repeated the last value stays, yet each occurrence adds to the count.
    std::map<juce::String, float*> targets;
    for (int k = 0; k < ParamIds::kMachineParams; ++k)
        targets[machineKey (k)] = &sound.params[(size_t) k];
    for (int i = 0; i < kSoundChainParams; ++i)
        targets[soundChainKey (i)] = &sound.chain[(size_t) i];
    int matched = 0;
    for (const auto* param : element.getChildWithTagNameIterator ("param"))
        if (const auto found = targets.find (param->getStringAttribute ("id")); found != targets.end())
        {
            *found->second = finiteOrZero (param->getDoubleAttribute ("v", 0.0));
            ++matched;
        }
    return matched;
}

std::uint32_t stepTracks (const juce::XmlElement& state)
{
    std::uint32_t tracks = 0;
    // A "trk" without "i" reads as -1 and is skipped, and the limit of 32 keeps the shift inside
    // the mask. Steps on tracks 0 and 3 give 1 + 8 = 9, whichever patterns hold them.
    if (const auto* patterns = state.getChildByName ("patterns"))
        for (const auto* pat : patterns->getChildWithTagNameIterator ("pat"))
            for (const auto* trk : pat->getChildWithTagNameIterator ("trk"))
                if (const int i = trk->getIntAttribute ("i", -1); i >= 0 && i < 32 && trk->getChildByName ("st") != nullptr)
                    tracks |= 1u << i;
    return tracks;
}

std::unique_ptr<juce::XmlElement> ofStateTrack (const juce::AudioProcessorValueTreeState& parameters,
                                                const juce::XmlElement& state, int track, bool* idle)
{
    // The patterns are only walked when the caller asks for `idle`; otherwise the mask is not
    // looked at, and 0 will do.
    return ofStateTrack (parameters, state, track, idle != nullptr ? stepTracks (state) : 0u, idle);
}

std::unique_ptr<juce::XmlElement> ofStateTrack (const juce::AudioProcessorValueTreeState& parameters,
                                                const juce::XmlElement& state, int track, std::uint32_t stepTracks,
                                                bool* idle)
{
    // Both early returns leave `*idle` as it was, so a caller must not read it after a null
    // result.
    if (track < 0 || track >= ParamIds::kTracks)
        return nullptr;
    const TrackValues values (parameters, state, track);
    Sound sound;
    sound.machine = storedMachine (values);
    if (! validMachine (sound.machine))
        return nullptr;
    // Machine values are held to 0..1, so a stored 1.3 becomes 1. The chain needs its own
    // conversion, as its stored values are in each parameter's range.
    for (int k = 0; k < ParamIds::kMachineParams; ++k)
        sound.params[(size_t) k] = juce::jlimit (0.0f, 1.0f, (float) values.raw (machineKey (k)));
    for (int i = 0; i < kSoundChainParams; ++i)
        sound.chain[(size_t) i] = chainValue (values, i).value;
    // The paths are numbered by the zero-based track, so track 3 reads "file3" and "rel3". Paths
    // stored for a track whose machine plays no sample are left out of the sound.
    if (const auto* samples = state.getChildByName ("samples"); samples != nullptr && MachineRegistry::playsSample (sound.machine))
    {
        sound.sample = samples->getStringAttribute ("file" + juce::String (track));
        sound.sampleRel = samples->getStringAttribute ("rel" + juce::String (track));
    }
    // Compares the clamped values, so a stored value that clamps to the default still counts as
    // default.
    if (idle != nullptr)
        *idle = isDefaultSound (sound, values) && ((stepTracks >> track) & 1u) == 0;
    return build (sound);
}

std::unique_ptr<juce::XmlElement> factory (const juce::AudioProcessorValueTreeState& parameters, int machine)
{
    if (! validMachine (machine))
        return nullptr;
    Sound sound;
    sound.machine = machine;
    const auto& layout = MachineRegistry::get (machine).layout;
    // Slots past the layout's count stay at 0 from the Sound's own initialiser.
    for (int k = 0; k < layout.count && k < ParamIds::kMachineParams; ++k)
        sound.params[(size_t) k] = layout.specs[k].defaultValue;
    // Track 0's parameters supply the chain defaults whatever track the sound is meant for.
    // getDefaultValue is already normalised, as Sound's chain expects.
    for (int i = 0; i < kSoundChainParams; ++i)
        if (const auto* p = parameters.getParameter (soundChainParam (0, i)))
            sound.chain[(size_t) i] = p->getDefaultValue();
    return build (sound);
}
} // namespace tarvo::SoundDocument
