// tarvo-probe reads its arguments as UTF-8: paths and names beyond ASCII reach the files
// they name; an argument whose bytes are not UTF-8 is refused with a message, and nothing
// is written.
#include "project/PresetFolders.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Runs the probe's executable as a child process with arguments given as raw bytes, then checks
// its exit code, its output and the files it leaves. Each test sets up a Place, lists its commands
// in a table and passes them one at a time to probe(), which returns a Run. Paths go through
// named() on the way into juce::File and through path() on the way out, so both directions use
// UTF-8.
extern char** environ;

namespace
{
using tarvo::test::filesBelow;

// ö, é, a CJK letter and an emoji (two, three and four bytes).
const std::string kName = "Str\xc3\xb6m \xc3\xa9 \xe9\xbc\x93 \xf0\x9f\xa5\x81";

struct Run
{
    // Stays -1 when the pipe or the spawn fails or a signal ends the child, so a test that expects
    // 0 or 1 fails in those cases too.
    int exitCode = -1;
    std::string output;
};

// The probe run with these arguments byte for byte (the framework's child process takes
// only text), its output and errors together.
Run probe (std::vector<std::string> args)
{
    // posix_spawn wants pointers to mutable characters, so the program's name is copied and args
    // is taken by value. argv points into these strings, which must not change or go away before
    // the spawn.
    std::string program = TARVO_PROBE;
    std::vector<char*> argv { program.data() };
    for (auto& a : args)
        argv.push_back (a.data());
    // The null pointer marks the end of the argument list for posix_spawn.
    argv.push_back (nullptr);
    int pipeEnds[2];
    Run run;
    if (::pipe (pipeEnds) != 0)
        return run;
    // These actions take place in the child, in the order added: output (1) and errors (2) both go
    // to the pipe's write end, then the child drops the read end it has no use for.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);
    pid_t child = 0;
    const int spawned = ::posix_spawn (&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    ::close (pipeEnds[1]);
    // The parent has closed its own write end by now; if it still held it, read would never report
    // the end and this loop would hang. Reading comes before waitpid because a child that fills
    // the pipe stops until somebody empties it.
    char buffer[4096];
    for (ssize_t n; (n = ::read (pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.output.append (buffer, (size_t) n);
    ::close (pipeEnds[0]);
    int status = 0;
    // WEXITSTATUS means something only after a normal exit, hence the WIFEXITED check before it.
    if (spawned == 0 && ::waitpid (child, &status, 0) == child && WIFEXITED (status))
        run.exitCode = WEXITSTATUS (status);
    return run;
}

std::string path (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// Decodes explicitly as UTF-8, since juce::String's plain constructor from a char pointer is meant
// for ASCII.
juce::File named (const juce::File& folder, const std::string& utf8)
{
    return folder.getChildFile (juce::String::fromUTF8 (utf8.data(), (int) utf8.size()));
}

// A folder named with letters beyond ASCII, holding a state document named so too.
struct Place
{
    // Members are initialised in the order they are declared: folder needs root and state needs
    // folder, so keep them in this order.
    juce::File root = tarvo::test::freshFolderIn (tarvo::test::home(), "probe-args");
    juce::File folder = named (root, kName);
    juce::File state = named (folder, kName + ".xml");

    Place()
    {
        // The folder must exist before the state document can be copied into it.
        folder.createDirectory();
        juce::File (TARVO_STATE_CORPUS_DIR).getChildFile ("edited.xml").copyFileTo (state);
    }
};
} // namespace

TEST (ProbeArguments, PathsAndNamesBeyondAsciiReachTheirFiles)
{
    Place place;
    const auto bundle = juce::File (TARVO_VST3_BUNDLE);
    ASSERT_TRUE (bundle.isDirectory());
    // The link gives the bundle a path that runs through the folder with the non-ASCII name,
    // without copying the bundle.
    const auto bundleLink = place.folder.getChildFile (bundle.getFileName());
    ASSERT_TRUE (bundle.createSymbolicLink (bundleLink, false));
    // Adds a suffix to the common name: in (".wav") is kName + ".wav" inside the place's folder.
    const auto in = [&] (const std::string& name) { return named (place.folder, kName + name); };
    const auto preset = named (tarvo::presetFolderPath(), kName + ".xml");
    const struct
    {
        const char* what;
        std::vector<std::string> args;
        juce::File made; // a file the command writes, else none
        std::string said;
    } cases[] = {
        { "a state file", { "state", path (place.state) }, {}, "saved again:" },
        { "a preset to import, its name kept", { "import", path (place.state) }, preset, "  wrote " + path (preset) },
        { "a state and a folder to export into", { "export", path (place.state), "--out", path (in (" out")) }, {},
          "file: " + path (in (" out")) + "/" },
        { "a machine's sound file", { "render-machine", "an_clap", "--seconds", "0.1", "--out", path (in (".wav")) }, in (".wav"),
          "wrote: " + path (in (".wav")) },
        { "a state to render and a sound file", { "render", "--state", path (place.state), "--seconds", "0.1", "--out", path (in (" kit.wav")) },
          in (" kit.wav"), "" },
        { "a folder for takes",
          { "render", "--seconds", "3", "--machine", "1=rm_rec", "--param", "s1_p8=0.5", "--note", "36@0", "--takes",
            path (in (" takes")), "--out", path (in (" take.wav")) },
          in (" take.wav"), "take: " + path (in (" takes")) + "/" },
        { "a state to draw and a picture file", { "shot", "--state", path (place.state), "--out", path (in (".png")) }, in (".png"), "" },
        { "a plug-in bundle in a folder so named", { "vst3", path (bundleLink) }, {}, "parameters: " },
    };
    // Checks inside the loop are EXPECTs, so one failing command does not keep the later ones from
    // running; the trace tells which row failed.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto run = probe (c.args);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_NE (run.output.find (c.said), std::string::npos) << run.output;
        // A row whose made is {} holds a default juce::File, and the check for a written file is
        // passed over.
        EXPECT_TRUE (c.made == juce::File() || c.made.existsAsFile()) << run.output;
    }
    // The export row names no file of its own, so its folder is listed here: a listing that ends
    // in .wav shows that a sound was written.
    EXPECT_TRUE (filesBelow (in (" out")).endsWithIgnoreCase (".wav"));
}

TEST (ProbeArguments, AnArgumentThatIsNotUtf8IsRefusedAndWritesNothing)
{
    Place place;
    // The bad bytes are appended to a std::string and stay as they are all the way to the child.
    const auto folder = path (place.root) + "/";
    // What a Latin-1 "Str\xf6m.xml" would be misread as: another file, that exists.
    place.state.copyFileTo (named (place.root, "Str\xc3\xb6m.xml"));
    // Taken after the misread name's file is in place and before the first run, so whatever a
    // command adds shows up as a difference.
    const auto before = filesBelow (place.root);
    const struct
    {
        const char* what;
        // The last bytes of the overlong '/' row are split into two literals because a hex escape
        // swallows each hex digit that follows, and 'b' is one.
        std::vector<std::string> args;
        // Arguments are counted from 1 after the program's name: in render-machine, an_clap,
        // --seconds, 0.1, --out, path, the path is argument 6.
        const char* said;
    } cases[] = {
        { "a Latin-1 letter in a state file's name", { "state", folder + "Str\xf6m.xml" }, "argument 2 is not UTF-8 text" },
        { "a lone byte in a sound file's name", { "render-machine", "an_clap", "--seconds", "0.1", "--out", folder + "\xff.wav" },
          "argument 6 is not UTF-8 text" },
        { "an overlong '/' in a folder to export into", { "export", path (place.state), "--out", folder + "a\xc0\xaf" "b" },
          "argument 4 is not UTF-8 text" },
        { "a cut character in the command", { "stat\xe2\x82" }, "argument 1 is not UTF-8 text" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto run = probe (c.args);
        // Exactly 1, which tells a refusal from a crash or a failed start, where probe() leaves
        // -1.
        EXPECT_EQ (run.exitCode, 1) << run.output;
        EXPECT_NE (run.output.find (c.said), std::string::npos) << run.output;
        EXPECT_NE (run.output.find ("\xef\xbf\xbd"), std::string::npos) << run.output << ": each bad byte shown as U+FFFD";
        EXPECT_EQ (filesBelow (place.root), before);
    }
}
