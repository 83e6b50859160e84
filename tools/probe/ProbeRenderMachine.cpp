// render-machine: plays one machine from a single trigger, writes the sound to a
// mono 32-bit float WAV file and prints its peak, RMS, finiteness and end.
#include "Commands.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamLaw.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace
{
constexpr const char* kUsage =
    "usage: render-machine <id> [--rate R] [--seconds S] [--velocity V] [--param key=value ...] [--out file.wav]";

struct Options
{
    juce::String id;
    double rate = 192000.0;
    double seconds = 2.0;
    float velocity = 1.0f;
    juce::StringArray params; // "key=value", key a parameter id or its number 1..8
    juce::String out;
};

// Reads a whole text as a finite number; false when it is not one.
bool parseNumber (const juce::String& text, double& result)
{
    const auto s = text.trim().toStdString();
    // strtod reads nothing from an empty text and leaves end on the terminator, so without this
    // test an empty value would pass the check below as 0.
    if (s.empty())
        return false;
    char* end = nullptr;
    result = std::strtod (s.c_str(), &end);
    // When end rests on the terminator the whole text was used: 12x stops at the x and is refused.
    // isfinite turns away inf, nan and an overflow such as 1e999.
    return end != nullptr && *end == '\0' && std::isfinite (result);
}

// Stores a message and returns false, for the parsers below.
bool refuse (juce::String& error, const juce::String& message)
{
    error = message;
    return false;
}

// Stores the value of a numeric flag. The last branch takes whatever is not --rate or --seconds as
// the velocity, so the caller must refuse unknown flags first.
bool parseNumberOption (const juce::String& flag, const juce::String& text, Options& o, juce::String& error)
{
    double number = 0.0;
    if (! parseNumber (text, number))
        return refuse (error, flag + " wants a number, not '" + text + "'");
    if (flag == "--rate")
        o.rate = number;
    else if (flag == "--seconds")
        o.seconds = number;
    else
        o.velocity = static_cast<float> (number);
    return true;
}

// The machine id comes first, then flags in any order. A repeated flag overwrites its earlier
// value, while --param adds to the list.
bool parseOptions (const probe::Args& args, Options& o, juce::String& error)
{
    if (args.isEmpty() || args[0].startsWith ("--"))
        return refuse (error, kUsage);
    o.id = args[0];
    for (int i = 1; i < args.size(); ++i)
    {
        const auto& flag = args[i];
        const bool hasValue = i + 1 < args.size() && ! args[i + 1].startsWith ("--");
        if (flag != "--param" && flag != "--out" && flag != "--rate" && flag != "--seconds" && flag != "--velocity")
            return refuse (error, "unknown option " + flag + "\n" + kUsage);
        if (! hasValue)
            return refuse (error, flag + (flag == "--param" ? " needs key=value" : " needs a value"));
        // One --param takes the words up to the next flag: --param a=1 b=2 --out x.wav adds a=1
        // and b=2. i then rests on b=2, and the loop's own step moves it to --out.
        if (flag == "--param")
            while (i + 1 < args.size() && ! args[i + 1].startsWith ("--"))
                o.params.add (args[++i]);
        else if (flag == "--out")
            o.out = args[++i];
        else if (! parseNumberOption (flag, args[++i], o, error))
            return false;
    }
    // These limits also bound the buffer: 1000000 Hz for 600 s is 600000000 samples, which still
    // fits the int that writeWav passes on.
    if (o.rate < 1000.0 || o.rate > 1.0e6)
        return refuse (error, "--rate must be within 1000 .. 1000000");
    if (o.seconds <= 0.0 || o.seconds > 600.0)
        return refuse (error, "--seconds must be above 0 and at most 600");
    return true;
}

// The parameter index named by key (its id, or its number 1..count); -1 when none.
int parameterIndex (const tarvo::ParamLayout& layout, const juce::String& key)
{
    for (int k = 0; k < layout.count; ++k)
        if (key == layout.specs[k].id)
            return k;
    // Reached only when no id matched, so an id wins over a number. p3, P3 and 3 give index 2.
    const auto digits = key.startsWithIgnoreCase ("p") ? key.substring (1) : key;
    if (digits.containsOnly ("0123456789") && digits.isNotEmpty())
    {
        const int number = digits.getIntValue();
        if (number >= 1 && number <= layout.count)
            return number - 1;
    }
    return -1;
}

juce::String parameterIds (const tarvo::ParamLayout& layout)
{
    juce::StringArray ids;
    for (int k = 0; k < layout.count; ++k)
        ids.add (layout.specs[k].id);
    return ids.joinIntoString (" ");
}

// Sets the parameters in the order given and stops at the first bad one. Those before it are
// already set by then, so the caller drops the machine on false.
bool applyParams (tarvo::Machine& machine, const juce::StringArray& params, juce::String& error)
{
    const auto layout = machine.params();
    for (const auto& p : params)
    {
        const auto key = p.upToFirstOccurrenceOf ("=", false, false).trim();
        double value = 0.0;
        if (! p.contains ("=") || ! parseNumber (p.fromFirstOccurrenceOf ("=", false, false), value))
            return refuse (error, "--param wants key=value with a number, not '" + p + "'");
        const int index = parameterIndex (layout, key);
        if (index < 0)
            return refuse (error, "no parameter '" + key + "'; this machine has: " + parameterIds (layout));
        machine.setParam (index, static_cast<float> (value));
    }
    return true;
}

struct Render
{
    std::vector<float> samples;
    long long inactiveAt = -1; // samples rendered when the machine went inactive
};

// Renders one sample per call so that the end of the sound is known to the sample.
Render render (tarvo::Machine& machine, const Options& o)
{
    Render r;
    // The length is rounded to whole samples: the defaults give 192000 * 2 = 384000. A very short
    // time can round to 0; then the loop does not run and inactiveAt stays -1.
    r.samples.assign (static_cast<size_t> (std::llround (o.rate * o.seconds)), 0.0f);
    machine.trigger (o.velocity);
    for (size_t i = 0; i < r.samples.size(); ++i)
    {
        machine.process (&r.samples[i], 1);
        // Only the first inactive moment is kept, and i + 1 turns the index into a count: a
        // machine that stops with sample 0 gives 1. The loop goes on, so the file keeps its full
        // length.
        if (r.inactiveAt < 0 && ! machine.isActive())
            r.inactiveAt = static_cast<long long> (i) + 1;
    }
    return r;
}

bool writeWav (const juce::File& file, const std::vector<float>& samples, double rate, juce::String& error)
{
    if (file.isDirectory())
        return refuse (error, file.getFullPathName() + " is a folder");
    // createOutputStream opens an existing file at its end, so the old file must go first or the
    // new data would follow it.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return refuse (error, "cannot write " + file.getFullPathName());
    juce::WavAudioFormat wav;
    // A failed createWriterFor returns null without deleting the stream, so the stream pointer
    // keeps ownership until the null check has passed. Releasing it earlier would leak it on
    // failure.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 1, 32, {}, 0));
    if (writer == nullptr)
        return refuse (error, "cannot make a WAV writer for " + file.getFullPathName());
    stream.release(); // the writer owns it now
    const float* channels[] = { samples.data() };
    if (! writer->writeFromFloatArrays (channels, 1, static_cast<int> (samples.size())))
        return refuse (error, "write failed: " + file.getFullPathName());
    return true;
}

void report (const Render& r, const Options& o, const juce::File& file)
{
    double peak = 0.0, sumSquares = 0.0;
    bool finite = true;
    for (const float s : r.samples)
    {
        finite = finite && std::isfinite (s);
        // std::max keeps peak when s is NaN, because the comparison is false. A NaN therefore
        // shows in the rms and finite lines but not here, while an infinite sample does reach the
        // peak.
        peak = std::max (peak, static_cast<double> (std::abs (s)));
        sumSquares += static_cast<double> (s) * s;
    }
    const double rms = r.samples.empty() ? 0.0 : std::sqrt (sumSquares / static_cast<double> (r.samples.size()));
    std::cout << "machine: " << o.id << "\nrate: " << o.rate << " Hz\nsamples: " << r.samples.size()
              << "\npeak: " << peak << "\nrms: " << rms << "\nfinite: " << (finite ? "yes" : "no") << "\n";
    if (r.inactiveAt >= 0)
        std::cout << "inactive at sample: " << r.inactiveAt << " (" << static_cast<double> (r.inactiveAt) / o.rate << " s)\n";
    else
        std::cout << "inactive at sample: none (still active)\n";
    std::cout << "wrote: " << file.getFullPathName() << std::endl;
}
} // namespace

int probe::runRenderMachine (const Args& args)
{
    Options o;
    juce::String error;
    if (! parseOptions (args, o, error))
        return fail (error);

    const int index = tarvo::MachineRegistry::indexOfId (o.id);
    if (index < 0)
        return fail ("unknown machine id '" + o.id + "'");
    const auto factory = tarvo::MachineRegistry::get (index).factory;
    if (factory == nullptr)
        return fail ("machine '" + o.id + "' has no factory yet");

    auto machine = factory();
    // prepare comes before the parameters and the trigger, and its 1 matches the single sample
    // that render asks for per call.
    machine->prepare (o.rate, 1);
    if (! applyParams (*machine, o.params, error))
        return fail (error);

    const auto r = render (*machine, o);
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (o.out.isNotEmpty() ? o.out : o.id + ".wav");
    if (! writeWav (file, r.samples, o.rate, error))
        return fail (error);
    report (r, o, file);
    return 0;
}
