#include "../editor/EditorTestAccess.h"
#include "TextRecorder.h"

#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "ui/bar/PresetImport.h"
#include "ui/project/ProjectWindow.h"
#include "ui/project/SampleChooser.h"
#include "ui/project/SampleTexts.h"
#include "ui/project/SamplesPage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using tarvo::ui::ProjectWindow;
using tarvo::ui::project::Page;
using tarvo::ui::project::RevealState;
using tarvo::ui::project::SamplesPage;
namespace texts = tarvo::ui::project::sampletexts;

namespace
{
// A mono WAV of `frames` frames at `rate`, written whole.
juce::File writeWav (const juce::File& file, double rate = 48000.0, int frames = 4800)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::AudioBuffer<float> buffer (1, frames);
    for (int i = 0; i < frames; ++i)
        buffer.setSample (0, i, 0.25f * std::sin (0.03f * (float) i));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), rate, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    return file;
}

juce::File scratch (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("scratch").getChildFile (name);
}

// The value of the detail panel's TAKES line.
juce::String takesLineOf (const tarvo::ui::project::TrackSampleFacts& f)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    for (const auto& line : texts::trackDetail (f, tarvo::PresetLibrary::sampleFolder(), home).lines)
        if (line.label == "TAKES")
            return line.value;
    return "(no TAKES line)";
}

// A chooser that opens nothing: it keeps what it was asked and the answer to give later.
struct ChooserCall
{
    juce::String title;
    juce::File folder;
    std::function<void (const juce::File&)> done;
};

struct SamplesRig : tarvo::test::EditorRig
{
    ProjectWindow& window = editor->getProjectWindow();
    SamplesPage& page = dynamic_cast<SamplesPage&> (window.pageContent (Page::samples));
    tarvo::TrackSamples& samples = processor.getSamples();
    std::vector<ChooserCall> choosers;
    juce::Array<juce::File> revealed;
    RevealState revealState = RevealState::shown;

    // With the desktop's file manager, or one that notes the folders and answers revealState.
    explicit SamplesRig (bool realFileManager = false)
    {
        page.setChooserOpener ([this] (const juce::String& title, const juce::File& folder, std::function<void (const juce::File&)> done) {
            choosers.push_back ({ title, folder, std::move (done) });
        });
        if (! realFileManager)
            page.setFolderRevealer ([this] (const juce::File& folder, juce::uint32) {
                revealed.add (folder);
                return [this] (juce::uint32) { return revealState; };
            });
        editor->getTopBar().getHooks().onProject();
        window.showPage (Page::samples);
    }

    void clickButton (const juce::String& id) { window.clickAt (window.layout().button (id).getCentre()); }
    juce::Point<int> trackRow (int t) const { return window.layout().sampleRows[(size_t) t].getCentre(); }
    juce::Point<int> bankRow (int s) const { return window.layout().bankRows[(size_t) s].getCentre(); }
    juce::Point<int> outsideRows() const { return window.layout().sampleDetail.getCentre(); }
    int selected() const { return processor.getLive().selectedTrack.load(); }
    tarvo::ui::project::TrackSampleFacts facts (int t) { return tarvo::ui::project::readTrackFacts (processor, t); }
    void setMachine (int track, const char* id) { processor.getMachines().select (track, tarvo::MachineRegistry::indexOfId (id)); }
};

// Pages of another tab that note the track's file when the window is about to change track.
struct TrackWatch : tarvo::ui::project::ProjectPage
{
    tarvo::TrackSamples& samples;
    juce::StringArray seen;
    explicit TrackWatch (tarvo::TrackSamples& s) : samples (s) {}
    void trackChanging (int t) override { seen.add (juce::String (t) + ":" + samples.file (t).getFileName()); }
};
} // namespace

TEST (SamplesPage, BankButtonSwitchesTheViewAndItsLabel)
{
    SamplesRig rig;
    EXPECT_FALSE (rig.page.bankShown());
    EXPECT_EQ (rig.window.button ("smpBank")->label, "BANK");
    rig.clickButton ("smpBank");
    EXPECT_TRUE (rig.page.bankShown());
    EXPECT_EQ (rig.window.button ("smpBank")->label, "TRACKS");
    rig.clickButton ("smpBank");
    EXPECT_FALSE (rig.page.bankShown());
    EXPECT_EQ (rig.window.button ("smpBank")->label, "BANK");
}

TEST (SamplesPage, RowClicksChooseTheTrackOrTheSlot)
{
    SamplesRig rig;
    rig.window.clickAt (rig.trackRow (4));
    EXPECT_EQ (rig.selected(), 4);
    rig.window.clickAt (rig.outsideRows());
    EXPECT_EQ (rig.selected(), 4);

    rig.page.showBank (true);
    for (int slot : { 0, 23, 24, 47 })
    {
        rig.window.clickAt (rig.bankRow (slot));
        EXPECT_EQ (rig.page.chosenSlot(), slot);
    }
    EXPECT_EQ (rig.selected(), 4) << "bank rows leave the track alone";
}

TEST (SamplesPage, TheChoosersFileGoesToTheTargetItWasOpenedFor)
{
    SamplesRig rig;
    const auto wav = writeWav (scratch ("chosen.wav"));

    // Opened for track 3, the user picks track 8 meanwhile.
    rig.window.chooseTrack (2);
    rig.clickButton ("loadSample");
    ASSERT_EQ (rig.choosers.size(), 1u);
    EXPECT_EQ (rig.choosers[0].title, "WAV for track 3");
    rig.window.chooseTrack (7);
    rig.choosers[0].done (wav);
    EXPECT_EQ (rig.samples.file (2), wav);
    EXPECT_EQ (rig.samples.file (7), juce::File());
    EXPECT_TRUE (rig.window.statusText().startsWith ("TRACK 3: chosen")) << rig.window.statusText();

    // Opened for bank slot 12, then the view and the slot change.
    rig.page.showBank (true);
    rig.page.chooseSlot (11);
    rig.clickButton ("loadSample");
    ASSERT_EQ (rig.choosers.size(), 2u);
    EXPECT_EQ (rig.choosers[1].title, "WAV for bank slot 12");
    rig.page.chooseSlot (20);
    rig.page.showBank (false);
    rig.choosers[1].done (wav);
    EXPECT_EQ (rig.samples.bankFile (11), wav);
    EXPECT_EQ (rig.samples.bankFile (20), juce::File());
    EXPECT_EQ (rig.samples.file (7), juce::File());

    // Cancelling, or a file gone meanwhile, loads nothing.
    rig.window.say ({});
    rig.clickButton ("loadSample");
    rig.choosers[2].done ({});
    rig.choosers[2].done (scratch ("gone.wav"));
    EXPECT_EQ (rig.samples.file (7), juce::File());
    EXPECT_EQ (rig.window.statusText(), "");
}

TEST (SamplesPage, TheChoosersAnswerDoesNothingOnceTheWindowIsGone)
{
    SamplesRig rig;
    const auto wav = writeWav (scratch ("late.wav"));
    rig.clickButton ("loadSample");
    ASSERT_EQ (rig.choosers.size(), 1u);
    auto done = rig.choosers[0].done;
    rig.editor.reset();
    done (wav);
    EXPECT_EQ (rig.processor.getSamples().file (0), juce::File());
}

// LOAD... says it opens the chooser in Samples/: it does, making the folder when missing.
TEST (SamplesPage, TheChooserStartsInTheSampleFolderMadeWhenMissing)
{
    SamplesRig rig;
    const auto folder = tarvo::PresetLibrary::sampleFolder();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    ASSERT_TRUE (texts::helpLines (folder, folder, home)[0].contains ("in Samples/"));
    folder.deleteRecursively();
    rig.clickButton ("loadSample");
    ASSERT_EQ (rig.choosers.size(), 1u);
    EXPECT_EQ (rig.choosers[0].folder, folder);
    EXPECT_TRUE (folder.isDirectory()) << "the sample folder is made";
    EXPECT_EQ (tarvo::ui::project::sampleChooserFolder(), folder) << "the panel's sample chooser starts there too";

    // Only where it cannot be made does the chooser fall back to the Music folder.
    folder.deleteRecursively();
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));
    rig.clickButton ("loadSample");
    ASSERT_EQ (rig.choosers.size(), 2u);
    EXPECT_EQ (rig.choosers[1].folder, juce::File::getSpecialLocation (juce::File::userMusicDirectory));
}

namespace
{
// An environment variable set to a folder's path while it lives: a home laid out for
// one case, a search path.
struct VariableSetTo
{
    const char* const name;
    const juce::String previous = juce::SystemStats::getEnvironmentVariable (name, {});

    VariableSetTo (const char* variable, const juce::File& folder) : name (variable)
    {
        setenv (name, folder.getFullPathName().toRawUTF8(), 1);
    }
    ~VariableSetTo() { setenv (name, previous.toRawUTF8(), 1); }
};

// The first text the window paints that starts with `start`, its spaces left out.
juce::String paintedText (ProjectWindow& window, const juce::String& start)
{
    tarvo::test::TextRecorder recorder;
    {
        juce::Graphics g (recorder);
        window.paint (g);
    }
    for (const auto& t : recorder.boxed)
        if (t.text.getText().startsWith (start))
            return t.text.getText().removeCharacters (" ");
    for (const auto& t : recorder.others)
        if (t.glyphs.startsWith (start.removeCharacters (" ")))
            return t.glyphs;
    return "(no " + start + " painted)";
}

// The SAMPLES page's FOLDER title as the window paints it, its spaces left out.
juce::String paintedFolderTitle (ProjectWindow& window) { return paintedText (window, "FOLDER"); }

// Every folder below the home.
std::set<juce::String> foldersBelow (const juce::File& home)
{
    std::set<juce::String> folders;
    for (const auto& f : home.findChildFiles (juce::File::findDirectories, true, "*", juce::File::FollowSymlinks::no))
        folders.insert (f.getFullPathName());
    return folders;
}
} // namespace

// Every chooser (IMPORT PRESETS... on the bar, LOAD... on this page, the panel's chooser of
// a track's sample, each by the folder it opens in) starts in a folder that exists, the
// first of its own list: Downloads, else the home, for presets; Samples/ (made when
// missing), else Music, else the home, for samples; above a home that is missing, the
// nearest folder that exists. The framework's dialog opened there has no file name typed in.
// The SAMPLES page's FOLDER title names the folder LOAD... opens.
TEST (SamplesPage, EveryChooserStartsInAFolderThatExists)
{
    enum Start { downloads, samples, music, home, aboveHome };
    struct Case
    {
        const char* what;
        std::function<juce::File (const juce::File& base)> layOut; // the home
        Start presets, sampleFiles;
    };
    const auto presetFolder = [] (const juce::File& home) { return home.getChildFile ("Music/Korvel Audio/TARVO"); };
    const Case cases[] {
        { "Downloads there, Samples/ made",
          [] (const juce::File& base) { return base.getChildFile ("Downloads").createDirectory().wasOk() ? base : juce::File(); },
          downloads, samples },
        { "a file called Samples in the preset folder",
          [&] (const juce::File& base) {
              presetFolder (base).createDirectory();
              return presetFolder (base).getChildFile ("Samples").replaceWithText ("not a folder") ? base : juce::File();
          },
          home, music },
        { "a file called Music: no preset folder",
          [] (const juce::File& base) {
              base.createDirectory();
              return base.getChildFile ("Music").replaceWithText ("not a folder") ? base : juce::File();
          },
          home, home },
        { "a home that is missing and cannot be made",
          [] (const juce::File& base) {
              base.createDirectory();
              return base.getChildFile ("blocker").replaceWithText ("not a folder") ? base.getChildFile ("blocker/home") : juce::File();
          },
          aboveHome, aboveHome },
    };
    SamplesRig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto base = juce::File::createTempFile ("chooser-home");
        const auto homeFolder = c.layOut (base);
        ASSERT_NE (homeFolder, juce::File());
        const VariableSetTo laidOut ("HOME", homeFolder);
        const auto where = [&] (Start s) {
            const juce::File folders[] { base.getChildFile ("Downloads"), presetFolder (base).getChildFile ("Samples"),
                                         base.getChildFile ("Music"), base, base };
            return folders[(size_t) s];
        };

        rig.clickButton ("loadSample");
        const std::pair<const char*, std::pair<juce::File, juce::File>> starts[] {
            { "IMPORT PRESETS...", { tarvo::ui::importChooserFolder(), where (c.presets) } },
            { "LOAD...", { rig.choosers.back().folder, where (c.sampleFiles) } },
            { "the panel's sample chooser", { tarvo::ui::project::sampleChooserFolder(), where (c.sampleFiles) } },
        };
        for (const auto& [chooser, started] : starts)
        {
            EXPECT_EQ (started.first.getFullPathName(), started.second.getFullPathName()) << chooser;
            EXPECT_TRUE (started.first.isDirectory()) << chooser;
            juce::FileBrowserComponent dialog (tarvo::ui::project::kSampleChooserFlags, started.first, nullptr, nullptr);
            EXPECT_EQ (dialog.getRoot(), started.first) << chooser;
            EXPECT_EQ (dialog.getNumSelectedFiles(), 0) << chooser << ": nothing typed as the file's name";
        }
        EXPECT_EQ (paintedFolderTitle (rig.window), texts::folderTitle (where (c.sampleFiles), homeFolder).removeCharacters (" "));
        base.deleteRecursively();
    }
}

// Painting the page reads and writes nothing: the sample folder (and the preset folder
// above it) is made when LOAD... opens the chooser. The FOLDER title and the help line
// name the folder the chooser then opens: Samples/ when it is there or can be made.
TEST (SamplesPage, PaintingMakesNoFolderAndNamesTheFolderTheChooserOpens)
{
    struct Case
    {
        const char* what;
        std::function<bool (const juce::File& presets)> layOut;
        bool opensSamples;
    };
    const Case cases[] {
        { "no Samples/", [] (const juce::File& presets) { return presets.getChildFile ("Samples").deleteRecursively(); }, true },
        { "no preset folder", [] (const juce::File& presets) { return presets.deleteRecursively(); }, true },
        { "a file called Samples",
          [] (const juce::File& presets) {
              const auto samples = presets.getChildFile ("Samples");
              return samples.deleteRecursively() && samples.replaceWithText ("not a folder");
          },
          false },
    };
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SamplesRig rig;
        const auto presets = tarvo::PresetLibrary::folder();
        const auto samples = presets.getChildFile ("Samples");
        ASSERT_TRUE (c.layOut (presets));
        const auto before = foldersBelow (home);

        const auto title = paintedFolderTitle (rig.window);
        const auto help = paintedText (rig.window, "LOAD...");
        EXPECT_EQ (foldersBelow (home), before) << "painting made a folder";

        const auto opens = c.opensSamples ? samples : music;
        EXPECT_EQ (title, texts::folderTitle (opens, home).removeCharacters (" "));
        EXPECT_TRUE (help.startsWith (("LOAD... opens the file chooser in " + juce::String (c.opensSamples ? "Samples/" : "~/Music") + ".").removeCharacters (" ")))
            << help;

        rig.clickButton ("loadSample");
        ASSERT_EQ (rig.choosers.size(), 1u);
        EXPECT_EQ (rig.choosers[0].folder, opens);
        EXPECT_TRUE (opens.isDirectory()) << "made as the chooser opens";
    }
}

TEST (SamplesPage, DropsLoadTheFirstAudioFileOntoTheRowUnderThePoint)
{
    SamplesRig rig;
    const auto wav = writeWav (scratch ("dropped.wav")), second = writeWav (scratch ("second.wav"));
    auto text = scratch ("notes.txt");
    text.replaceWithText ("not audio");
    auto& watch = *new TrackWatch (rig.samples);
    rig.window.installPage (Page::project, std::unique_ptr<TrackWatch> (&watch));

    // Text files only: the window is not interested and nothing changes.
    const juce::StringArray onlyText { text.getFullPathName(), text.getSiblingFile ("b.TXT").getFullPathName() };
    EXPECT_FALSE (rig.window.isInterestedInFileDrag (onlyText));
    rig.window.filesDropped (onlyText, rig.trackRow (5).x, rig.trackRow (5).y);
    rig.page.filesDropped (onlyText, rig.trackRow (5));
    EXPECT_EQ (rig.samples.file (5), juce::File());
    EXPECT_EQ (rig.selected(), 0);
    EXPECT_EQ (rig.window.statusText(), "");

    // A text file then two WAVs on row 6 (track index 5): the first WAV, and the track is chosen first.
    const juce::StringArray mixed { text.getFullPathName(), wav.getFullPathName(), second.getFullPathName() };
    EXPECT_TRUE (rig.window.isInterestedInFileDrag (mixed));
    rig.window.filesDropped (mixed, rig.trackRow (5).x, rig.trackRow (5).y);
    EXPECT_EQ (rig.samples.file (5), wav);
    EXPECT_EQ (rig.selected(), 5);
    EXPECT_EQ (watch.seen, juce::StringArray ("5:")) << "the track is chosen before the load";
    EXPECT_TRUE (rig.window.statusText().startsWith ("TRACK 6: dropped")) << rig.window.statusText();

    // Outside the rows.
    rig.window.filesDropped (juce::StringArray (second.getFullPathName()), rig.outsideRows().x, rig.outsideRows().y);
    EXPECT_EQ (rig.window.statusText(), "DROP THE FILE ON A TRACK ROW");
    rig.page.showBank (true);
    rig.window.filesDropped (juce::StringArray (second.getFullPathName()), rig.outsideRows().x, rig.outsideRows().y);
    EXPECT_EQ (rig.window.statusText(), "DROP THE FILE ON A BANK ROW");

    // On a bank row: that slot is chosen and loaded.
    rig.window.filesDropped (mixed, rig.bankRow (30).x, rig.bankRow (30).y);
    EXPECT_EQ (rig.samples.bankFile (30), wav);
    EXPECT_EQ (rig.page.chosenSlot(), 30);
    EXPECT_EQ (rig.selected(), 5);
    EXPECT_TRUE (rig.window.statusText().startsWith ("BANK 31: dropped")) << rig.window.statusText();
}

TEST (SamplesPage, ClearEmptiesTheTrackOrTheSlot)
{
    SamplesRig rig;
    const auto wav = writeWav (scratch ("clear.wav"));
    rig.window.chooseTrack (3);
    rig.samples.loadSample (3, wav, true);
    rig.samples.loadBankSlot (4, wav);
    rig.clickButton ("clearSample");
    EXPECT_EQ (rig.samples.file (3), juce::File());
    EXPECT_EQ (rig.window.statusText(), "TRACK 4: NO SAMPLE");
    rig.page.showBank (true);
    rig.page.chooseSlot (4);
    rig.clickButton ("clearSample");
    EXPECT_EQ (rig.samples.bankFile (4), juce::File());
    EXPECT_EQ (rig.window.statusText(), "BANK 05: EMPTY");
}

TEST (SamplesPage, RevealShowsTheFilesFolderOrSaysThereIsNoFile)
{
    SamplesRig rig;
    const auto wav = writeWav (scratch ("in folder/shown.wav"));
    rig.window.chooseTrack (3);
    rig.clickButton ("smpReveal");
    EXPECT_EQ (rig.window.statusText(), "TRACK 4: NO FILE TO SHOW");
    EXPECT_TRUE (rig.revealed.isEmpty());

    rig.samples.loadSample (3, wav, true);
    rig.clickButton ("smpReveal");
    EXPECT_EQ (rig.revealed, juce::Array<juce::File> ({ wav.getParentDirectory() }));
    EXPECT_EQ (rig.window.statusText(), "REVEALED: shown.wav");

    rig.revealState = RevealState::failed;
    rig.clickButton ("smpReveal");
    EXPECT_EQ (rig.window.statusText(), texts::kNoFileManager);

    rig.page.showBank (true);
    rig.page.chooseSlot (11);
    rig.clickButton ("smpReveal");
    EXPECT_EQ (rig.window.statusText(), "BANK 12: NO FILE TO SHOW");
    EXPECT_EQ (rig.revealed.size(), 2);
}

namespace
{
// Ticks the window until its status line shows something, for as long as an opener
// process may take to end on a busy machine; the page's clock does not move meanwhile.
juce::String statusAfterTheOpener (ProjectWindow& window)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 30000;
    while (window.statusText().isEmpty() && juce::Time::getMillisecondCounter() < deadline)
    {
        window.tick();
        if (window.statusText().isEmpty())
            juce::Thread::yield();
    }
    return window.statusText();
}

// A page with the desktop's file manager, on a clock of its own, and track 1's file
// shown.wav; "xdg-open" is the script in a folder that is the whole PATH (none: no opener).
struct RevealRig
{
    const juce::File bin = juce::File::createTempFile ("opener-bin");
    const VariableSetTo path { "PATH", bin };
    SamplesRig rig { true };
    juce::uint32 now = 1000;

    explicit RevealRig (const juce::String& script)
    {
        bin.createDirectory();
        if (script.isNotEmpty())
        {
            EXPECT_TRUE (bin.getChildFile ("xdg-open").replaceWithText (script, false, false, "\n"));
            EXPECT_TRUE (bin.getChildFile ("xdg-open").setExecutePermission (true));
        }
        rig.page.setClock ([this] { return now; });
        rig.samples.loadSample (0, writeWav (scratch ("revealed/shown.wav")), true);
        rig.window.chooseTrack (0);
        rig.window.say ({});
    }
    ~RevealRig() { bin.deleteRecursively(); }
};
} // namespace

// REVEAL through the desktop's opener ("xdg-open" on the PATH) says REVEALED only when
// the file manager started: the opener ended with status 0, or still runs when the
// settling time has passed on the page's clock. An opener that is missing, ends with
// another status or cannot run at all makes it say REVEAL FAILED.
TEST (SamplesPage, RevealSaysRevealedOnlyWhenTheFileManagerStarted)
{
    const std::pair<const char*, const char*> cases[] { // the opener's script (empty: none), what is said
        { "", texts::kNoFileManager },
        { "#!/bin/sh\nexit 0\n", "REVEALED: shown.wav" },
        { "#!/bin/sh\nexit 4\n", texts::kNoFileManager },
        { "#!/no/such/shell\nexit 0\n", texts::kNoFileManager },
    };
    for (const auto& [script, said] : cases)
    {
        SCOPED_TRACE (script);
        RevealRig r (script);
        r.rig.clickButton ("smpReveal");
        EXPECT_EQ (statusAfterTheOpener (r.rig.window), said);
    }

    // An opener that runs on (a file manager of its own) counts once the settling time has passed.
    const auto stop = juce::File::createTempFile ("opener-stop");
    RevealRig r ("#!/bin/sh\nwhile [ ! -e '" + stop.getFullPathName() + "' ]; do /bin/sleep 0.05; done\n");
    r.rig.clickButton ("smpReveal");
    r.now += tarvo::ui::project::kOpenerSettleMs - 1;
    r.rig.window.tick();
    EXPECT_EQ (r.rig.window.statusText(), "") << "not known yet";
    r.now += 1;
    r.rig.window.tick();
    EXPECT_EQ (r.rig.window.statusText(), "REVEALED: shown.wav");
    EXPECT_TRUE (stop.create());
}

TEST (SamplesPage, TakesWalkOnTracksOnly)
{
    SamplesRig rig;
    const auto folder = rig.processor.getTakes().folder (tarvo::PresetLibrary::folder());
    juce::Array<juce::File> takes;
    const auto start = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    for (int k = 1; k <= 3; ++k)
    {
        takes.add (writeWav (folder.getChildFile ("TAKE-04-" + juce::String (k) + ".wav")));
        takes.getLast().setLastModificationTime (start + juce::RelativeTime::minutes (k));
    }
    rig.window.chooseTrack (3);
    rig.samples.loadSample (3, takes[1], true);
    auto facts = rig.facts (3);
    EXPECT_EQ (texts::trackRow (facts).takes, "< 2/3 >");
    EXPECT_EQ (takesLineOf (facts), "playing 2 of 3");

    rig.clickButton ("smpPrev");
    EXPECT_EQ (rig.samples.file (3), takes[0]);
    EXPECT_EQ (rig.window.statusText(), "TRACK 04: TAKE-04-1  1/3");
    EXPECT_FALSE (rig.page.stepTake (-1)) << "the oldest stays";
    EXPECT_EQ (rig.window.statusText(), "TRACK 04: TAKE-04-1  1/3  (OLDEST)");
    EXPECT_TRUE (rig.page.stepTake (1));
    EXPECT_EQ (rig.samples.file (3), takes[1]);

    rig.samples.loadSample (3, writeWav (scratch ("elsewhere.wav")), true);
    facts = rig.facts (3);
    EXPECT_EQ (texts::trackRow (facts).takes, "3 takes");
    EXPECT_EQ (takesLineOf (facts), "3 in the ring");

    rig.page.showBank (true);
    const auto before = rig.samples.file (3);
    rig.clickButton ("smpNext");
    EXPECT_EQ (rig.window.statusText(), "TAKES BELONG TO TRACKS: PRESS TRACKS");
    EXPECT_FALSE (rig.page.stepTake (-1));
    EXPECT_EQ (rig.samples.file (3), before);
}

TEST (SamplesPage, TracksShowTheirSamplesRateAndPath)
{
    SamplesRig rig;
    const auto folder = tarvo::PresetLibrary::sampleFolder();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Paths of 45 and 70 characters inside the sample folder.
    const auto at = [&] (int length) {
        return "k/" + juce::String::repeatedString ("x", length - 2 - 4) + ".wav";
    };
    struct Case
    {
        double rate;
        int pathLength;
        const char *rowRate, *size;
        juce::StringArray pathLines;
    };
    const Case cases[] = {
        { 44100.0, 45, "44.1k", "SIZE|0.11 s, 44.1kHz, played mono", { at (45).substring (0, 30), at (45).substring (30) } },
        { 48000.0, 70, "48k", "SIZE|0.10 s, 48kHz, played mono", { at (70).substring (0, 30), at (70).substring (30, 60) } },
    };
    for (const auto& c : cases)
    {
        const auto wav = writeWav (folder.getChildFile (at (c.pathLength)), c.rate);
        ASSERT_TRUE (rig.samples.loadSample (1, wav, true));
        const auto facts = rig.facts (1);
        EXPECT_EQ (texts::trackRow (facts).rate, c.rowRate);
        const auto detail = texts::trackDetail (facts, folder, home);
        ASSERT_GE (detail.lines.size(), 3u);
        EXPECT_EQ (detail.lines[0].label + "|" + detail.lines[0].value, "FILE|" + c.pathLines[0]);
        EXPECT_EQ (detail.lines[1].label + "|" + detail.lines[1].value, "|" + c.pathLines[1]);
        EXPECT_EQ (detail.lines[2].label + "|" + detail.lines[2].value, c.size);
    }
}

TEST (SamplesPage, MachinesThatPlayNoSampleSayWhy)
{
    SamplesRig rig;
    const auto wav = writeWav (scratch ("kept.wav"));
    ASSERT_FALSE (rig.facts (0).playsSample) << "track 1 starts on a synthesis machine";
    EXPECT_EQ (texts::trackRow (rig.facts (0)).sample, "not a ROM machine");
    rig.samples.loadSample (0, wav, false);
    auto row = texts::trackRow (rig.facts (0));
    EXPECT_EQ (row.sample, "(kept, waits for a ROM)");
    EXPECT_FALSE (row.inked);

    rig.setMachine (0, "rm_rec");
    const auto facts = rig.facts (0);
    row = texts::trackRow (facts);
    EXPECT_EQ (row.machine, "SP-REC");
    EXPECT_EQ (row.sample, "recorder: " + facts.source + " > " + facts.destination);
    EXPECT_NE (facts.source, "?");
    EXPECT_NE (facts.destination, "?");
    EXPECT_EQ (row.length + row.rate, "");
}

TEST (SamplesPage, TheBankPanelNamesTheTracksThatPlayTheSlot)
{
    SamplesRig rig;
    for (int t : { 0, 2 })
    {
        rig.setMachine (t, "rm_bank");
        auto* p4 = rig.processor.getParameterTree().getParameter (tarvo::ParamIds::machineParam (t, 3));
        p4->setValueNotifyingHost (6.0f / 47.0f);
    }
    EXPECT_EQ (tarvo::ui::project::tracksPlayingSlot (rig.processor, 6), juce::Array<int> ({ 0, 2 }));
    EXPECT_EQ (texts::bankDetail (tarvo::ui::project::readBankFacts (rig.processor, 6), { 0, 2 }).lines[0].value,
               "PLAYED BY  BD HT");
}

TEST (SamplesPage, TheChosenRowIsDrawnInverted)
{
    SamplesRig rig;
    rig.window.chooseTrack (2);
    for (bool bank : { false, true })
    {
        rig.page.showBank (bank);
        rig.page.chooseSlot (2);
        for (int themes = 0; themes < 2; ++themes)
        {
            juce::Image image (juce::Image::RGB, rig.window.getWidth(), rig.window.getHeight(), true);
            juce::Graphics g (image);
            rig.window.paintEntireComponent (g, false);
            const auto& zones = rig.window.layout();
            const auto chosen = bank ? zones.bankRows[2] : zones.sampleRows[2];
            const auto other = bank ? zones.bankRows[3] : zones.sampleRows[3];
            const auto& theme = rig.window.theme();
            // The right end of a row holds no text at this size.
            EXPECT_EQ (image.getPixelAt (chosen.getRight() - 2, chosen.getCentreY()).getARGB(), theme.ink.getARGB());
            EXPECT_EQ (image.getPixelAt (other.getRight() - 2, other.getCentreY()).getARGB(), theme.background.getARGB());
            rig.window.toggleTheme();
        }
    }
}
