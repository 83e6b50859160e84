// render: runs the whole processor in-process for a number of seconds, with MIDI
// notes at given sample offsets and a host play head of a given tempo and play
// state, writes the main output to a stereo 24-bit WAV file and prints figures.
// With --takes the 25 ms tick runs along the render and recorded takes are
// written into the given folder.
#include "Commands.h"
#include "ProbeFiles.h"
#include "project/PluginProcessor.h"
#include "machines/MachineRegistry.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>
#include <vector>

namespace
{
constexpr const char* kUsage =
    "usage: render [--seconds S] [--rate R] [--block N] [--tempo BPM] [--playing]\n"
    "              [--note NOTE@SAMPLE[:VELOCITY] ...] [--param id=value ...] [--out file.wav]\n"
    "              [--machine TRACK=ID ...] [--takes folder] [--state FILE [--song]]";

struct Note
{
    int note = 36;
    // Counted in samples from the start of the render, not from a block.
    int offset = 0;
    int velocity = 100;
};

struct Options
{
    double seconds = 2.0;
    double rate = 48000.0;
    int block = 512;
    double tempo = 120.0;
    bool playing = false;
    std::vector<Note> notes;
    // Kept as text while parsing, because an id can only be checked once the processor exists.
    juce::StringArray params; // host parameter id = value in its own units
    std::vector<std::pair<int, int>> machines; // track 0..15, catalogue index
    juce::String out = "render.wav";
    juce::String takes; // folder for take files
    juce::String state; // a state document loaded first, as a host restores it
    bool song = false;  // play the song of the state (song mode) along the host's transport
};

// The host's transport: a tempo, a play state and a position that advances while it plays.
class HostHead : public juce::AudioPlayHead
{
public:
    // Answers from the public fields, which the render loop updates before each block. While
    // playing, the position in quarter notes is seconds times tempo over 60: sample 48000 at 48000
    // Hz and 120 BPM is 1 s, so 2 quarter notes. When stopped it stays 0, though the sample count
    // still follows the render.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (tempo);
        info.setIsPlaying (playing);
        info.setTimeInSamples (sample);
        info.setTimeInSeconds ((double) sample / rate);
        info.setPpqPosition (playing ? (double) sample / rate * tempo / 60.0 : 0.0);
        return info;
    }

    double tempo = 120.0, rate = 48000.0;
    bool playing = false;
    juce::int64 sample = 0;
};

// Returns false so that a parser can set the message and leave in one statement.
bool refuse (juce::String& error, const juce::String& message)
{
    error = message;
    return false;
}

// Splits at "@" and then at ":", so "36@24000:90" gives note 36, offset 24000 and velocity 90, and
// "36@24000" gets velocity 100. Fractions are cut before the ranges are tested. Velocity 0 is
// refused, as MIDI reads a note-on with velocity 0 as a note-off.
bool parseNote (const juce::String& text, Note& n)
{
    const auto note = text.upToFirstOccurrenceOf ("@", false, false);
    const auto rest = text.fromFirstOccurrenceOf ("@", false, false);
    const auto offset = rest.upToFirstOccurrenceOf (":", false, false);
    const auto velocity = rest.contains (":") ? rest.fromFirstOccurrenceOf (":", false, false) : juce::String ("100");
    double a = 0, b = 0, c = 0;
    if (! text.contains ("@") || ! probe::parseNumber (note, a) || ! probe::parseNumber (offset, b) || ! probe::parseNumber (velocity, c))
        return false;
    n = { (int) a, (int) b, (int) c };
    return n.note >= 0 && n.note <= 127 && n.offset >= 0 && n.velocity >= 1 && n.velocity <= 127;
}

// Checks only that the text is a number; the ranges are tested at the end of parseOptions. The
// last branch takes any other flag as the tempo, so the caller must let only the four numeric
// flags through.
bool parseValue (const juce::String& flag, const juce::String& text, Options& o, juce::String& error)
{
    double v = 0.0;
    if (! probe::parseNumber (text, v))
        return refuse (error, flag + " wants a number, not '" + text + "'");
    if (flag == "--seconds")
        o.seconds = v;
    else if (flag == "--rate")
        o.rate = v;
    else if (flag == "--block")
        o.block = (int) v;
    else
        o.tempo = v;
    return true;
}

bool parseOptions (const probe::Args& args, Options& o, juce::String& error)
{
    static const juce::StringArray kValueFlags { "--seconds", "--rate", "--block", "--tempo" };
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& flag = args[i];
        if (flag == "--playing" || flag == "--song")
        {
            (flag == "--song" ? o.song : o.playing) = true;
            continue;
        }
        // Every option from here on needs a value. A following word that begins with "--" counts
        // as a missing value, while a single minus passes, so "--seconds -1" gets as far as the
        // range check and its clearer message.
        if (i + 1 >= args.size() || args[i + 1].startsWith ("--"))
            return refuse (error, (flag.startsWith ("--") ? flag + " needs a value\n" : "unexpected '" + flag + "'\n") + kUsage);
        const auto& value = args[++i];
        if (flag == "--note")
        {
            Note n;
            if (! parseNote (value, n))
                return refuse (error, "--note wants NOTE@SAMPLE[:VELOCITY] with a note 0..127 and a velocity 1..127, not '" + value + "'");
            o.notes.push_back (n);
        }
        else if (flag == "--param")
            o.params.add (value);
        else if (flag == "--machine")
        {
            // Text without a number reads as 0 and so fails the track test. Tracks are typed as 1
            // to 16 but stored as 0 to 15: "3=an_kick" is kept with track 2.
            const int track = value.upToFirstOccurrenceOf ("=", false, false).getIntValue();
            const int machine = tarvo::MachineRegistry::indexOfId (value.fromFirstOccurrenceOf ("=", false, false));
            if (! value.contains ("=") || track < 1 || track > 16 || machine < 0)
                return refuse (error, "--machine wants TRACK=ID with a track 1..16 and a machine id, not '" + value + "'");
            o.machines.emplace_back (track - 1, machine);
        }
        else if (flag == "--out")
            o.out = value;
        else if (flag == "--takes")
            o.takes = value;
        else if (flag == "--state")
            o.state = value;
        else if (! kValueFlags.contains (flag))
            return refuse (error, "unknown option " + flag + "\n" + kUsage);
        else if (! parseValue (flag, value, o, error))
            return false;
    }
    // The ranges are tested once, after the loop, so when a flag is repeated only its last value
    // counts. The limits on length and rate also bound the memory that runRender reserves.
    if (o.seconds <= 0.0 || o.seconds > 600.0)
        return refuse (error, "--seconds must be above 0 and at most 600");
    if (o.rate < 8000.0 || o.rate > 384000.0)
        return refuse (error, "--rate must be within 8000 .. 384000");
    if (o.block < 1 || o.block > 8192)
        return refuse (error, "--block must be within 1 .. 8192");
    if (o.tempo < 20.0 || o.tempo > 300.0)
        return refuse (error, "--tempo must be within 20 .. 300");
    return true;
}

// Applies the settings in the order given and stops at the first bad one, with the earlier ones
// already set.
bool applyParams (TarvoAudioProcessor& p, const juce::StringArray& params, juce::String& error)
{
    for (const auto& text : params)
    {
        const auto id = text.upToFirstOccurrenceOf ("=", false, false).trim();
        double value = 0.0;
        if (! text.contains ("=") || ! probe::parseNumber (text.fromFirstOccurrenceOf ("=", false, false), value))
            return refuse (error, "--param wants id=value with a number, not '" + text + "'");
        auto* param = p.getParameterTree().getParameter (id);
        if (param == nullptr)
            return refuse (error, "no host parameter '" + id + "' (tarvo-probe params lists them)");
        // The text holds the parameter's own units, but a host sends 0 to 1, so the value is
        // converted first.
        param->setValueNotifyingHost (param->convertTo0to1 ((float) value));
    }
    return true;
}

// Measures both channels together in one pass over the samples.
void report (const Options& o, int latency, const std::vector<float>& left, const std::vector<float>& right, const juce::File& file)
{
    double peak = 0.0, sumSquares = 0.0;
    bool finite = true;
    // Stays -1 when the whole render is silent.
    long long first = -1;
    for (size_t i = 0; i < left.size(); ++i)
        for (const float s : { left[i], right[i] })
        {
            finite = finite && std::isfinite (s);
            // A NaN sample compares false and so leaves the peak unchanged; it shows up in the
            // "finite" line and in the RMS instead.
            peak = std::max (peak, (double) std::abs (s));
            sumSquares += (double) s * s;
            if (first < 0 && s != 0.0f)
                first = (long long) i;
        }
    std::cout << "rate: " << o.rate << " Hz, block " << o.block << ", tempo " << o.tempo
              << (o.playing ? ", host playing" : ", host stopped") << "\nlatency: " << latency << " samples\nsamples: " << left.size()
              << "\npeak: " << peak << "\nrms: " << std::sqrt (sumSquares / (2.0 * (double) std::max<size_t> (left.size(), 1)))
              << "\nfinite: " << (finite ? "yes" : "no") << "\nfirst sound at sample: " << first
              << "\nwrote: " << file.getFullPathName() << std::endl;
}
// Restores a state document as a host does; with --song, song mode plays its song.
bool loadState (TarvoAudioProcessor& p, const Options& o, juce::String& error)
{
    if (! probe::restoreState (p, juce::File::getCurrentWorkingDirectory().getChildFile (o.state), error))
        return false;
    if (o.song)
    {
        // A first row whose pattern is -2 is taken to mean that the state has no song, and the
        // render is refused instead of running without one.
        if (p.getSong().song().rows[0].pattern == -2)
            return refuse (error, o.state + " holds no song");
        // Done after the restore, so that song mode is set on top of whatever the state brought
        // in.
        p.getSong().setSongMode (true);
        if (auto* on = p.getParameterTree().getParameter (tarvo::ParamIds::seqOn))
            on->setValueNotifyingHost (1.0f); // the sequencer runs, so the host's transport plays the song
    }
    std::cout << "state: " << o.state << (o.song ? ", song mode" : "") << "\n";
    return true;
}

// Prints each take file in the folder with its format, then the processor's last message.
void reportTakes (const juce::File& folder, const juce::String& status)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // Lists each matching file in the folder, so takes left from an earlier run are printed and
    // counted too.
    auto files = folder.findChildFiles (juce::File::findFiles, false, "TAKE-*.wav");
    // A folder search promises no order; sorting keeps the output the same from run to run.
    files.sort();
    for (const auto& file : files)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        std::cout << "take: " << file.getFullPathName();
        // A file that cannot be read as audio is still listed, just without its format.
        if (reader != nullptr)
            std::cout << ", " << reader->lengthInSamples << " frames, " << reader->numChannels << " channel(s), "
                      << reader->bitsPerSample << " bits, " << reader->sampleRate << " Hz";
        std::cout << "\n";
    }
    std::cout << "takes written: " << files.size() << "\nstatus: " << status << std::endl;
}
} // namespace

// Sets up in a fixed order: prepare, restore the state, choose machines, apply parameters, then
// render block by block. Later steps refine earlier ones, so --machine and --param can override
// what the state file holds.
int probe::runRender (const Args& args)
{
    Options o;
    juce::String error;
    if (! parseOptions (args, o, error))
        return fail (error);

    // Kept on the heap because the processor is too large for the stack.
    auto processor = std::make_unique<TarvoAudioProcessor>();
    auto& p = *processor;
    p.getWorker().setAutoService (false); // machine changes run on explicit passes below
    HostHead head;
    head.tempo = o.tempo;
    head.rate = o.rate;
    head.playing = o.playing;
    p.setPlayHead (&head);
    p.prepareToPlay (o.rate, o.block);
    if (o.state.isNotEmpty() && ! loadState (p, o, error))
        return fail (error);
    for (const auto& [track, machine] : o.machines)
        p.getMachines().select (track, machine); // with the machine's defaults, as a user's choice
    // Automatic service is off, so the chosen machines need this pass. It comes before the
    // parameters so that their values are set after the machine change.
    if (! o.machines.empty())
        p.serviceMachineChanges();
    if (! applyParams (p, o.params, error))
        return fail (error);
    // Without takes or a state no passes run during the render, only the one before the first
    // block.
    const bool ticking = o.takes.isNotEmpty() || o.state.isNotEmpty();
    if (o.takes.isNotEmpty())
        p.getTakes().setFolderOverride (juce::File::getCurrentWorkingDirectory().getChildFile (o.takes));
    p.serviceMachineChanges();
    // 25 ms in samples, rounded: 1200 at 48000 Hz, 1103 at 44100 Hz.
    const int tickSamples = std::max (1, (int) std::llround (0.025 * o.rate));
    int nextTick = tickSamples;

    // The largest allowed request, 600 s at 384000 Hz, is 230,400,000 samples and still fits an
    // int.
    const int total = (int) std::llround (o.seconds * o.rate);
    std::vector<float> left ((size_t) total), right ((size_t) total);
    // The processor works in place, so the buffer needs as many channels as the larger of its
    // input and output counts.
    juce::AudioBuffer<float> buffer (std::max (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), o.block);
    for (int start = 0; start < total; start += o.block)
    {
        // The last block may be shorter: 96000 samples in blocks of 512 end with one of 256.
        const int n = std::min (o.block, total - start);
        // Changes the length without giving up the memory already allocated.
        buffer.setSize (buffer.getNumChannels(), n, false, false, true);
        // Clears the previous block's output, which would otherwise come back as input.
        buffer.clear();
        juce::MidiBuffer midi;
        // Each note goes into the one block that contains its offset, at a position counted from
        // that block's start: offset 1000 with blocks of 512 lands in the second block at 488.
        // Offsets past the end are not sent, and no note-offs are generated.
        for (const auto& note : o.notes)
            if (note.offset >= start && note.offset < start + n)
                midi.addEvent (juce::MidiMessage::noteOn (1, note.note, (juce::uint8) note.velocity), note.offset - start);
        // Must be set before processBlock, so that the play head reports this block's start when
        // asked.
        head.sample = start;
        p.processBlock (buffer, midi);
        std::copy_n (buffer.getReadPointer (0), n, left.begin() + start);
        // With a single channel the index falls back to 0, so the right side repeats the left.
        std::copy_n (buffer.getReadPointer (std::min (1, buffer.getNumChannels() - 1)), n, right.begin() + start);
        // Catches up on every tick the block has passed. A first block of 8192 at 48000 Hz runs
        // six passes, for 1200 to 7200, and leaves the next at 8400; with small blocks most rounds
        // run none.
        for (; ticking && start + n >= nextTick; nextTick += tickSamples)
            p.serviceMachineChanges();
    }
    if (ticking)
        p.serviceMachineChanges(); // finishes a take that ended in the last blocks
    p.releaseResources();

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (o.out);
    const float* channels[] = { left.data(), right.data() };
    if (! writeWav (file, channels, 2, total, o.rate, 24, error))
        return fail (error);
    report (o, p.getLatencySamples(), left, right, file);
    // The folder is asked of the take recorder itself, with the preset folder passed in, so the
    // listing looks where the recorder says its takes are.
    if (o.takes.isNotEmpty())
        reportTakes (p.getTakes().folder (tarvo::PresetLibrary::folder()), p.getStatus().message());
    return 0;
}
