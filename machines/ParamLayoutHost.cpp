/*
 * Builds the host's parameter list from constant tables and ties the text of each track's machine
 * parameters to the machine that track asks for at the moment. For each track,
 * createParameterLayout adds the head rows, the "p" parameters and the chain rows, then it adds
 * the globals once; makeParam turns a table row into a framework parameter. The "p" parameters
 * hold a bare 0..1 value and look up their spec through a shared atomic at each text conversion,
 * so one value reads differently once the track's machine index changes. Row order is parameter
 * order, and the static asserts hold the tables to the counts in the header.
 */
#include "machines/ParamLayoutHost.h"

#include "machines/HostValueReading.h"
#include "machines/MachineRegistry.h"
#include "machines/PhysicalReading.h"
#include "machines/ToggleParameter.h"
#include "machines/TypedParameters.h"
#include "machines/ValueTexts.h"
#include <algorithm>

namespace tarvo
{
namespace
{
using TextFn = juce::String (*) (float, int);
using ChoicesFn = juce::StringArray (*)();

// Decides which parameter class makeParam builds and which of a row's optional fields it reads.
enum class Kind { Float, Choice, Bool };

// One host parameter other than "p1".."p8": its key (or global id), label and kind;
// a float has range, interval, skew, default and text; a choice its list; a bool
// its default and, optionally, its text.
struct ParamDef
{
    // A track row's key goes through ParamIds::trackId to make the id, while a global's key is the
    // id itself. Saved states find parameters by id, so changing a key cuts the link to values
    // stored under the old one.
    const char* key;
    const char* label;
    Kind kind;
    // For a float, def is in physical units; for a toggle it is 0 or 1. A skew below 1 gives the
    // low end more of the control's travel, one above 1 gives it to the high end: the framework
    // raises the 0..1 position to 1 / skew before scaling it to the range.
    float start = 0.0f, end = 1.0f, interval = 0.0f, skew = 1.0f, def = 0.0f;
    TextFn text = nullptr;
    ChoicesFn choices = nullptr;
    ValueReadFn otherNames = nullptr; // of a choice: the index a text other than its choices names
};

// The numbers share one type, so a swapped interval, skew or default still compiles; a row must
// keep the order start, end, interval, skew, default.
constexpr ParamDef flt (const char* key, const char* label, float start, float end, float interval, float skew,
                        float def, TextFn text)
{
    return { key, label, Kind::Float, start, end, interval, skew, def, text, nullptr };
}

// The numeric fields stay at neutral values because a choice takes its range from its list, and
// makeParam starts it at index 0.
constexpr ParamDef choice (const char* key, const char* label, ChoicesFn choices, ValueReadFn otherNames = nullptr)
{
    return { key, label, Kind::Choice, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, nullptr, choices, otherNames };
}

// The default is stored as 1 or 0 to fit the shared float field; makeParam turns it back into a
// bool with a threshold of 0.5.
constexpr ParamDef toggle (const char* key, const char* label, bool def, TextFn text = nullptr)
{
    return { key, label, Kind::Bool, 0.0f, 1.0f, 0.0f, 1.0f, def ? 1.0f : 0.0f, text, nullptr };
}

// The rows hold functions rather than lists, so a list is built when makeParam calls for it, not
// while the static tables are being initialised.
juce::StringArray legacyMachines() { return MachineRegistry::legacyNames(); }
juce::StringArray extMachines() { return MachineRegistry::extNames(); }
juce::StringArray filterTypes() { return { "LP", "BP", "HP" }; }
juce::StringArray filterSlopes() { return { "12 dB", "24 dB" }; }
juce::StringArray chokeGroups() { return { "Off", "1", "2", "3", "4" }; }
// Names and order equal those of kScales in machines/Scale.cpp, so an index means the same scale
// in both, such as 2 for "Major". A change to one needs the same change in the other.
juce::StringArray scales()
{
    return { "Off", "Chromatic", "Major", "Minor", "Dorian", "Phrygian", "Mixolydian", "Harmonic minor",
             "Minor pentatonic", "Major pentatonic", "Blues" };
}
// The index is the pitch class, C = 0 to B = 11, which is also the numbering of
// scale::pitchClassOf.
juce::StringArray scaleKeys() { return { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" }; }
juce::StringArray envDests() { return { "VOL", "CUTOFF", "WIDTH" }; }
juce::StringArray lfoModes() { return { "FREE", "TRIG", "HOLD" }; }

// `count` texts named by `name` (0-based), between optional first and last entries.
template <typename Name>
juce::StringArray listOf (int count, Name name, const char* first = nullptr, const char* last = nullptr)
{
    juce::StringArray list;
    // A first entry takes index 0 and moves name (i) to index i + 1; without one, name (i) stands
    // at index i.
    if (first != nullptr)
        list.add (first);
    for (int i = 0; i < count; ++i)
        list.add (name (i));
    if (last != nullptr)
        list.add (last);
    return list;
}

juce::StringArray outputs()
{
    // "MAIN" is index 0, so index n from 1 to 8 is "OUT n".
    return listOf (8, [] (int i) { return "OUT " + juce::String (i + 1); }, "MAIN");
}

juce::StringArray lfoDestinations()
{
    // No leading entry is added, so the index is the very number that lfoDestinationName takes.
    return listOf (ParamIds::kLockTargets, [] (int d) { return juce::String (ParamIds::lfoDestinationName (d)); });
}

juce::StringArray lfoTracks()
{
    // "OWN" is 0, the 0-based track t is t + 1, and "ALL" is ParamIds::kTracks + 1.
    return listOf (ParamIds::kTracks, [] (int t) { return juce::String (t + 1); }, "OWN", "ALL");
}

juce::StringArray lfoShapes1()
{
    return listOf (ParamIds::kLfoShapes, [] (int c) { return juce::String (ParamIds::lfoShapeName (c)); });
}

juce::StringArray lfoShapes2()
{
    // Here the position in the list is not the shape's id: lfoShape2Id translates it, so code that
    // reads this choice's index needs the same step.
    return listOf (ParamIds::kLfoShapes, [] (int c) { return juce::String (ParamIds::lfoShapeName (ParamIds::lfoShape2Id (c))); });
}

// The track parameters before the machine parameters, then those after them.
const ParamDef kTrackHead[] = {
    choice ("machine", "Machine", legacyMachines),
    choice ("machine_ext", "Machine Ext", extMachines),
};

// As an example of a row, the cutoff runs from 20 to 20000 Hz with skew 0.25, so the middle of its
// travel is 20 + 19980 * 0.5^4 = 1268.75 Hz. The level has skew 2.5, and its middle is -60 + 66 *
// 0.5^0.4, about -10 dB.
const ParamDef kTrackChain[] = {
    flt ("drive", "Drive", 0, 24, 0.01f, 1, 0, texts::decibels),
    choice ("ftype", "Filter", filterTypes),
    flt ("fltw", "Filter Width", 0, 100, 0.1f, 1, 0, texts::percentText),
    choice ("fltp", "Filter Slope", filterSlopes),
    flt ("cutoff", "Cutoff", 20, 20000, 0.01f, 0.25f, 20000, texts::hertz),
    flt ("res", "Res", 0.5f, 20, 0.001f, 0.4f, 0.707f, texts::plain),
    flt ("level", "Level", -60, 6, 0.01f, 2.5f, 0, texts::levelText),
    flt ("pan", "Pan", -1, 1, 0.001f, 1, 0, texts::panText),
    choice ("choke", "Choke", chokeGroups),
    toggle ("mute", "Mute", false),
    choice ("scale", "Scale", scales),
    choice ("skey", "Scale Key", scaleKeys, scaleKeyIndex),
    flt ("amd", "AM Depth", 0, 100, 0.1f, 1, 0, texts::percentText),
    flt ("amf", "AM Freq", 0.1f, 2000, 0.01f, 0.25f, 8, texts::hertz),
    flt ("eqf", "EQ Freq", 40, 16000, 0.01f, 0.25f, 1000, texts::hertz),
    flt ("eqg", "EQ Gain", -24, 24, 0.01f, 1, 0, texts::decibels),
    flt ("srr", "Sample Rate", 0, 100, 0.1f, 1, 0, texts::percentText),
    flt ("bit", "Bit Crush", 0, 100, 0.1f, 1, 0, texts::percentText),
    flt ("trns", "Transient", -100, 100, 0.1f, 1, 0, texts::percentText),
    flt ("enva", "Env Attack", 0.1f, 2000, 0.01f, 0.3f, 1, texts::msText),
    flt ("envh", "Env Hold", 0, 2000, 0.1f, 0.4f, 0, texts::msText),
    flt ("envd", "Env Decay", 2, 8000, 0.1f, 0.3f, 300, texts::msText),
    flt ("envp", "Env Depth", -100, 100, 0.1f, 1, 0, texts::percentText),
    choice ("envt", "Env Dest", envDests),
    flt ("rtrg", "Retrigs", 0, 17, 1, 1, 0, texts::rtrgText),
    flt ("rtim", "Retrig Time", 0, 16, 1, 1, 5, texts::rtimText),
    flt ("vol", "Volume", -60, 0, 0.01f, 2.5f, 0, texts::levelText),
    flt ("del", "Delay Send", 0, 100, 0.1f, 1, 0, texts::percentText),
    flt ("rev", "Reverb Send", 0, 100, 0.1f, 1, 0, texts::percentText),
    flt ("lfos", "LFO Speed", 0, 127, 1, 1, 0, texts::value127Text),
    flt ("lfod", "LFO Depth", 0, 127, 1, 1, 0, texts::value127Text),
    choice ("out", "Output", outputs),
    choice ("lfop", "LFO Dest", lfoDestinations),
    flt ("lfom", "LFO Mix", 0, 127, 1, 1, 0, texts::value127Text),
    choice ("lfot", "LFO Track", lfoTracks),
    choice ("lfo1", "LFO Shape 1", lfoShapes1),
    choice ("lfo2", "LFO Shape 2", lfoShapes2),
    choice ("lfou", "LFO Update", lfoModes),
};

// These are added once, after the last track, with neither a track id nor a track label.
const ParamDef kGlobals[] = {
    toggle (ParamIds::seqOn, "Seq On", false),
    flt (ParamIds::seqBpm, "Seq BPM", 20, 300, 0.01f, 0.8f, 120, texts::bpmText),
    flt (ParamIds::seqSwing, "Swing", 50, 75, 0.1f, 1, 50, texts::percentText),
    flt (ParamIds::masterGain, "Master", -60, 6, 0.01f, 2.5f, 0, texts::levelText),
    toggle (ParamIds::masterLimit, "Limiter", true),
    flt ("mfx_del_time", "Echo Time", 1, 64, 1, 1, 4, texts::delayTimeText),
    flt ("mfx_del_mod", "Echo Mod", 0, 100, 0.1f, 1, 0, texts::percentText),
    flt ("mfx_del_mfrq", "Echo Mod Freq", 0.05f, 20, 0.01f, 0.4f, 1, texts::hertz),
    flt ("mfx_del_fb", "Echo Feedback", 0, 95, 0.1f, 1, 38, texts::percentText),
    flt ("mfx_del_hp", "Echo HP", 20, 2000, 1, 0.4f, 20, texts::hertz),
    flt ("mfx_del_lp", "Echo LP", 500, 20000, 1, 0.4f, 20000, texts::hertz),
    toggle ("mfx_del_pp", "Echo Ping-Pong", false, texts::onOffText),
    flt ("mfx_del_lev", "Echo Level", 0, 100, 0.1f, 1, 70, texts::percentText),
    flt ("mfx_rev_dvol", "Room Echo In", 0, 100, 0.1f, 1, 0, texts::percentText),
    flt ("mfx_rev_pre", "Room Predelay", 0, 200, 0.1f, 1, 0, texts::msText),
    flt ("mfx_rev_dec", "Room Decay", 0.3f, 8, 0.01f, 0.5f, 1.6f, texts::secondsText),
    flt ("mfx_rev_damp", "Room Damp", 0, 95, 0.1f, 1, 28, texts::percentText),
    flt ("mfx_rev_hp", "Room HP", 20, 2000, 1, 0.4f, 20, texts::hertz),
    flt ("mfx_rev_lp", "Room LP", 500, 20000, 1, 0.4f, 20000, texts::hertz),
    flt ("mfx_rev_gate", "Room Gate", 0, 2000, 1, 0.5f, 0, texts::msText),
    flt ("mfx_rev_lev", "Room Level", 0, 100, 0.1f, 1, 55, texts::percentText),
    flt ("mfx_eq_lf", "EQ Low Freq", 20, 1000, 1, 0.4f, 100, texts::hertz),
    flt ("mfx_eq_lg", "EQ Low Gain", -15, 15, 0.1f, 1, 0, texts::decibels),
    flt ("mfx_eq_hf", "EQ High Freq", 1000, 20000, 1, 0.4f, 8000, texts::hertz),
    flt ("mfx_eq_hg", "EQ High Gain", -15, 15, 0.1f, 1, 0, texts::decibels),
    flt ("mfx_eq_pf", "EQ Peak Freq", 100, 10000, 1, 0.4f, 1000, texts::hertz),
    flt ("mfx_eq_pg", "EQ Peak Gain", -15, 15, 0.1f, 1, 0, texts::decibels),
    flt ("mfx_eq_pq", "EQ Peak Q", 0.3f, 10, 0.01f, 0.5f, 1, texts::qText),
    flt ("mfx_cmp_atk", "Comp Attack", 0.1f, 100, 0.1f, 0.4f, 10, texts::msText),
    flt ("mfx_cmp_rel", "Comp Release", 10, 1000, 1, 0.5f, 100, texts::msText),
    flt ("mfx_cmp_thr", "Comp Thresh", -48, 0, 0.1f, 1, 0, texts::decibels),
    flt ("mfx_cmp_ratio", "Comp Ratio", 1, 20, 0.1f, 0.5f, 1, texts::ratioText),
    flt ("mfx_cmp_knee", "Comp Knee", 0, 24, 0.1f, 1, 0, texts::decibels),
    flt ("mfx_cmp_hp", "Comp SC HP", 20, 2000, 1, 0.4f, 20, texts::hertz),
    flt ("mfx_cmp_out", "Comp Out Gain", 0, 24, 0.1f, 1, 0, texts::decibels),
    flt ("mfx_cmp_mix", "Comp Mix", 0, 100, 0.1f, 1, 100, texts::percentText),
};

// The sum is 2 head rows + 8 machine parameters + 38 chain rows = 48. A row added or removed
// without changing the constant stops the build, which keeps positions computed from
// kParamsPerTrack right.
static_assert (std::size (kTrackHead) + ParamIds::kMachineParams + std::size (kTrackChain) == kParamsPerTrack);
static_assert (std::size (kGlobals) == kGlobalParams);

// The framework's float attributes with `fn` as the value-to-text function.
juce::AudioParameterFloatAttributes attr (TextFn fn)
{
    juce::AudioParameterFloatAttributes a;
    // With no text function the framework's own number text stays in place.
    return fn != nullptr ? a.withStringFromValueFunction (fn) : a;
}

juce::AudioParameterBoolAttributes boolAttr (TextFn fn)
{
    juce::AudioParameterBoolAttributes a;
    if (fn == nullptr)
        return a;
    // The framework passes a bool here while a TextFn takes a float, so the state is handed on as
    // 1 or 0. The pointer is captured by value because the attributes keep the lambda after this
    // function has returned.
    return a.withStringFromValueFunction ([fn] (bool on, int maxLength) { return fn (on ? 1.0f : 0.0f, maxLength); });
}

// The row is needed only during the call: the parameter receives the range, the strings and the
// function pointers, not the row itself.
std::unique_ptr<juce::RangedAudioParameter> makeParam (const ParamDef& d, const juce::String& id, const juce::String& name)
{
    const juce::ParameterID pid { id, kParamIdVersion };
    switch (d.kind)
    {
        case Kind::Float:
            // The function that shows the value also selects the reader of typed text, so display
            // and input stay a pair.
            return std::make_unique<FloatParameter> (pid, name, juce::NormalisableRange<float> (d.start, d.end, d.interval, d.skew),
                                                     d.def, attr (d.text), readerOf (d.text));
        case Kind::Choice:
            // A row without otherNames passes an empty reader; among the rows here only "skey"
            // supplies one.
            return std::make_unique<ChoiceParameter> (pid, name, d.choices(), 0,
                                                      d.otherNames != nullptr ? TypedReader (d.otherNames) : TypedReader());
        case Kind::Bool:
            // Leaves the switch so that the toggle is built by the last return, which gives every
            // path a result.
            break;
    }
    return std::make_unique<ToggleParameter> (pid, name, d.def >= 0.5f, boolAttr (d.text));
}

// Tracks count from 1 in labels: track 0 with "Drive" gives "S1 Drive".
juce::String trackLabel (int track, const juce::String& label)
{
    return "S" + juce::String (track + 1) + " " + label;
}

// The tables differ in length and arrive as bare pointers, so count must be the true size of defs.
void addTrackParams (juce::AudioProcessorValueTreeState::ParameterLayout& layout, int track, const ParamDef* defs, int count)
{
    for (int i = 0; i < count; ++i)
        layout.add (makeParam (defs[i], ParamIds::trackId (track, defs[i].key), trackLabel (track, defs[i].label)));
}

// "p" k+1: continuous 0..1, defaulting to machine 0's parameter k, its text following the track's requested machine.
std::unique_ptr<juce::RangedAudioParameter> makeMachineParam (const std::atomic<int>& requested, int track, int k)
{
    // Only the default comes from machine 0, and it is fixed here: a later change of machine
    // alters the texts but not the default. Where machine 0 has no parameter k, the default is 0.
    const auto& defaults = MachineRegistry::get (0).layout;
    const float def = k < defaults.count ? defaults.specs[k].defaultValue : 0.0f;
    // The atomic is captured by reference so that each call sees the current machine; a copied
    // index would freeze the texts at the machine chosen during construction. The ignored int is
    // the length limit the framework offers.
    const auto text = [&requested, k] (float v, int) { return machineParamText (requested, k, v); };
    const auto read = [&requested, k] (const juce::String& typed) { return machineParamValue (requested, k, typed); };
    return std::make_unique<FloatParameter> (juce::ParameterID { ParamIds::machineParam (track, k), kParamIdVersion },
                                             trackLabel (track, "P" + juce::String (k + 1)),
                                             juce::NormalisableRange<float> (0.0f, 1.0f), def,
                                             juce::AudioParameterFloatAttributes().withStringFromValueFunction (text), read);
}

// Loads the index once and clamps it, so -1 gives the first machine and an index past the end the
// last. Callers keep the layout they get for both the bounds check and the spec, so a machine
// change in between cannot mix two layouts.
const ParamLayout& requestedLayout (const std::atomic<int>& requested)
{
    return MachineRegistry::get (std::clamp (requested.load(), 0, MachineRegistry::count() - 1)).layout;
}
} // namespace

juce::String machineParamText (const std::atomic<int>& requested, int k, float v)
{
    const auto& layout = requestedLayout (requested);
    // The host parameter exists even when the current machine has fewer parameters, so an unused k
    // shows its bare value.
    if (k < 0 || k >= layout.count)
        return texts::decimals (v, 2);
    return texts::physicalText (layout.specs[k], v);
}

std::optional<float> machineParamValue (const std::atomic<int>& requested, int k, const juce::String& text)
{
    const auto& layout = requestedLayout (requested);
    // Mirrors machineParamText: an unused k reads the plain number that its text shows, and a used
    // one goes through the machine's spec.
    if (k < 0 || k >= layout.count)
        return readerOf (texts::plain) (text);
    return readPhysicalText (layout.specs[k], text);
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (const RequestedMachines& requested)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int track = 0; track < ParamIds::kTracks; ++track)
    {
        // Head, machine parameters and chain must stay in this order: track t then starts at
        // position t * 48, and its "p1" stands at t * 48 + 2, after the two machine choices.
        addTrackParams (layout, track, kTrackHead, (int) std::size (kTrackHead));
        for (int k = 0; k < ParamIds::kMachineParams; ++k)
            layout.add (makeMachineParam (requested[(size_t) track], track, k));
        addTrackParams (layout, track, kTrackChain, (int) std::size (kTrackChain));
    }
    for (const auto& def : kGlobals)
        layout.add (makeParam (def, def.key, def.label));
    return layout;
}
} // namespace tarvo
