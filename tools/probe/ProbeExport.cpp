// export: loads a state document (a preset file, or a state packed as a host
// stores it) and writes its current pattern, or with --song its song, to a WAV
// file through the offline export, then prints the export's result.
#include "Commands.h"
#include "ProbeFiles.h"
#include "project/OfflineRenderer.h"
#include "project/PluginProcessor.h"

#include <iostream>
#include <memory>

namespace
{
constexpr const char* kUsage = "usage: export STATEFILE [--song] [--out FOLDER] [--rate R] [--block N] [--cap SECONDS]";

struct Options
{
    juce::String state;
    bool song = false;
    juce::File folder = tarvo::OfflineRenderer::defaultFolder();
    tarvo::OfflineRenderer::Settings settings = tarvo::OfflineRenderer::patternSettings();
    // Records that the user chose a cap, so that --song does not replace it with the song's
    // default.
    bool capGiven = false;
};

// Each branch tests the flag and its range together, so a value out of range matches no branch and
// reaches the final else. For example --block 9000 fails 1..8192 and is refused, while --block
// 512.7 is cut to 512.
bool parseValue (const juce::String& flag, const juce::String& text, Options& o, juce::String& error)
{
    double v = 0.0;
    if (! probe::parseNumber (text, v))
    {
        error = flag + " wants a number, not '" + text + "'";
        return false;
    }
    if (flag == "--rate" && v >= 8000.0 && v <= 384000.0)
        o.settings.sampleRate = v;
    else if (flag == "--block" && v >= 1.0 && v <= 8192.0)
        o.settings.blockSize = (int) v;
    else if (flag == "--cap" && v >= 0.0 && v <= 36000.0)
    {
        o.settings.capSeconds = v;
        o.capGiven = true;
    }
    else
    {
        error = flag + " out of range (rate 8000..384000, block 1..8192, cap 0..36000 s): " + text;
        return false;
    }
    return true;
}

// Takes the first argument without a leading "--" as the state file. A second such argument, an
// unknown flag, or a value flag at the very end with nothing after it falls to the last branch and
// is refused with the usage text.
bool parseOptions (const probe::Args& args, Options& o, juce::String& error)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        if (arg == "--song")
            o.song = true;
        else if (! arg.startsWith ("--") && o.state.isEmpty())
            o.state = arg;
        else if ((arg == "--out" || arg == "--rate" || arg == "--block" || arg == "--cap") && i + 1 < args.size())
        {
            // Steps the loop index past the value, so that it is not read again as an argument of
            // its own.
            const auto& value = args[++i];
            if (arg == "--out")
                o.folder = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            else if (! parseValue (arg, value, o, error))
                return false;
        }
        else
        {
            error = "unexpected '" + arg + "'\n" + kUsage;
            return false;
        }
    }
    if (o.state.isEmpty())
        error = kUsage;
    // Decided after the loop, so --song and --cap work in either order: an explicit cap wins,
    // otherwise a song gets the song cap instead of the pattern one.
    if (o.song && ! o.capGiven)
        o.settings.capSeconds = tarvo::OfflineRenderer::kSongCapSeconds;
    return o.state.isNotEmpty();
}
} // namespace

int probe::runExport (const Args& args)
{
    Options o;
    juce::String error;
    if (! parseOptions (args, o, error))
        return fail (error);
    // Accepts XML text or a packed state; either way the result is a parsed document.
    const auto document = readStateDocument (juce::File::getCurrentWorkingDirectory().getChildFile (o.state), error);
    if (document == nullptr)
        return fail (error);

    // The instance that stands for the live one writes no file and opens no link either.
    const auto holder = tarvo::OfflineRenderer::makeInstance();
    // Packs the document again even if the file was packed already, so both kinds of file enter
    // the processor through the same call a host uses.
    juce::MemoryBlock packed;
    tarvo::StateDocument::pack (*document, packed);
    holder->setStateInformation (packed.getData(), (int) packed.getSize());

    // The song flag picks the export; both calls return the same kind of result, so the report
    // below serves both and is printed for a failed export too, before the exit status follows
    // r.ok.
    const auto r = o.song ? tarvo::OfflineRenderer::exportSong (*holder, o.folder, o.settings)
                          : tarvo::OfflineRenderer::exportPattern (*holder, o.folder, o.settings);
    std::cout << "ok: " << (r.ok ? "yes" : "no") << "\nfile: " << r.file.getFullPathName() << "\nseconds: " << r.seconds
              << "\npeak: " << r.peak << "\nclipped: " << r.clipped << "\ntruncated: " << (r.truncated ? "yes" : "no")
              << "\nmessage: " << r.message << std::endl;
    return r.ok ? 0 : 1;
}
