// tarvo-probe: developer tool that loads, lists and renders the instrument.
#include "Commands.h"
#include "tools/common/CommandLine.h"
#include <juce_events/juce_events.h>
#include <iostream>

namespace
{
// One row of the command table. main matches name exactly, including case, and returns what run
// returns as the exit code of the process.
struct Command
{
    const char* name;
    // usage() indents only the first line of this text, so every further line brings its own
    // leading spaces.
    const char* usage;
    int (*run) (const probe::Args&);
};

// The rows are both the dispatch table and the help text, so a command added here is found by main
// and listed by usage() with no other change. They are listed in this order.
const Command kCommands[] = {
    { "vst3", "vst3 <bundle>      load a VST3 bundle through a real VST3 host layer", probe::runVst3 },
    { "catalogue", "catalogue          list the machines: slot, id, code, family, parameters, roles", probe::runCatalogue },
    { "layout", "layout <id>        list a machine's parameter specs", probe::runLayout },
    { "params", "params             list the host parameters: index, id, name, default, default's text", probe::runParams },
    { "render-machine",
      "render-machine <id> [--rate R] [--seconds S] [--velocity V] [--param key=value ...] [--out file.wav]\n"
      "                   play one machine from a trigger into a WAV file; print peak, RMS, finiteness and end",
      probe::runRenderMachine },
    { "render",
      "render [--seconds S] [--rate R] [--block N] [--tempo BPM] [--playing] [--note NOTE@SAMPLE[:VEL] ...]\n"
      "       [--param id=value ...] [--machine TRACK=ID ...] [--out file.wav] [--takes folder]\n"
      "                   run the whole instrument in-process with MIDI notes and a host transport; write its main output",
      probe::runRender },
    { "import", "import FILE...    import presets (.xml) or preset packs (.zip) into the preset folder of the current HOME;\n"
      "                   print the counts, the error and every file written",
      probe::runImport },
    { "state",
      "state <file>       load a state document (preset XML or a packed host state) into a fresh processor;\n"
      "                   print its parameters, patterns, song, mapping and samples, then the document it saves",
      probe::runState },
    { "export",
      "export STATEFILE [--song] [--out FOLDER] [--rate R] [--block N] [--cap SECONDS]\n"
      "                   write the pattern (or the song) of a state document to a WAV file as the offline export does",
      probe::runExport },
    { "shot",
      "shot [--theme dark|light] [--width W] [--state FILE] [--window NAME] [--press ID ...] [--page PAGE]\n"
      "     [--say TEXT] [--ticks N] [--standalone] [--bar-layout panel|bare] [--out FILE.png]\n"
      "                   draw the editor offscreen (no display needed) into a PNG, W from 844 to 2532 at\n"
      "                   the window's aspect; first restore a state, open an LCD window by its presses\n"
      "                   (tempo, fx, mute, scale, ...), press controls by id, open the project window on\n"
      "                   PAGE (project, song, samples, shortcuts, midi), have the bar say TEXT, run N\n"
      "                   ticks; as the standalone app shows it (window controls in the bar), or with\n"
      "                   the bar's layout without the editor's DARK hook",
      probe::runShot },
};

// Returns 2, for a call with no command or an unknown one, while fail returns 1. A script can thus
// tell a mistyped command from one that ran and failed; wrong arguments to a known command, as in
// runVst3, give 1.
int usage()
{
    std::cerr << "usage: tarvo-probe <command> [args]\n";
    for (const auto& c : kCommands)
        std::cerr << "  " << c.usage << "\n";
    return 2;
}
} // namespace

// Returns the exit code as well as printing, so a command can report and stop in one statement:
// return fail (...).
int probe::fail (const juce::String& message)
{
    std::cerr << "tarvo-probe: " << message << std::endl;
    return 1;
}

int main (int argc, char** argv)
{
    // Checked before JUCE starts, so a bare call prints the help without setting up a message
    // manager.
    if (argc < 2)
        return usage();

    // Keeps JUCE's message manager alive until main returns. The commands run inside this scope,
    // so the plug-ins and timers they create are gone before JUCE shuts down.
    juce::ScopedJuceInitialiser_GUI juce;
    auto line = tools::readCommandLine (argc, argv);
    if (line.error.isNotEmpty())
        return probe::fail (line.error);
    // This is a copy, so it stays valid when the entry is removed on the next line. After that a
    // command sees only its own arguments: "vst3 My.vst3" leaves one, the count that runVst3
    // checks.
    const auto name = line.args[0];
    line.args.remove (0);
    const auto& args = line.args;

    for (const auto& c : kCommands)
        if (name == c.name)
            return c.run (args);

    // Reached only when no row matched, since a match returns from inside the loop.
    std::cerr << "tarvo-probe: unknown command '" << name << "'\n";
    return usage();
}
