#pragma once

#include "project/SoundEntry.h"
#include "project/PatchAudition.h"
#include "ui/project/PatchListModel.h"
#include "ui/project/ProjectLayout.h"
#include "ui/project/ProjectTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvo::ui
{
class ProjectWindow;
}

namespace tarvo::ui::project
{
// The patch browser in the PROJECT page's third column: the patches of the
// user's sounds, of every preset (by preset or by machine) and of the factory,
// auditioned on the selected track as they are selected (the audition is the
// instance's); LOAD PATCH keeps one, anything else puts the track's own sound back. Owns the patch list (a child
// of the window) and the actions of its buttons. Message thread.
class PatchBrowser
{
public:
    explicit PatchBrowser (ProjectWindow& window);
    ~PatchBrowser(); // puts an auditioned track's sound back

    // Hooks the page sets: a patch list was used (UP/DOWN then address it), and
    // a sound file was written (the page rescans its folders at once).
    void setListUsed (std::function<void()> f) { onListUsed = std::move (f); }
    void setSoundWritten (std::function<void()> f) { onSoundWritten = std::move (f); }
    // The millisecond counter that spaces auditions of the same row, and what
    // runs a function once after a delay in ms, on the message thread.
    void setClock (std::function<juce::uint32()> c) { clock = std::move (c); }
    void setRunLater (std::function<void (int, std::function<void()>)> r) { runLater = std::move (r); }

    // The window opens: the preset and factory patches are gathered afresh, the
    // source chosen (my sounds, else presets, else factory) and the list filled.
    void opened();
    // The folders were rescanned; presetsChanged: the preset folder moved.
    void foldersRescanned (bool presetsChanged);
    // A tick of the open window: presets read off the message thread fill the list in,
    // whichever window of whichever instance took them in.
    void poll();
    // The window closes: an auditioned track's sound is put back.
    void closing();
    // Another track is about to be selected: an audition on another track is put back.
    void trackChanging (int track);

    void layout (const Layout& zones, bool shown);
    void themeChanged (const Theme& theme);
    // The "PATCHES" header, in `zone`, its text in the left textWidth pixels (its buttons take the rest).
    void paintHeader (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> zone, int textWidth) const;
    // The looks of the browser's own buttons; false for other ids.
    bool paintButton (juce::Graphics& g, const Theme& theme, const juce::String& id, juce::Rectangle<int> zone,
                      const juce::String& label) const;
    // Up (-1) or down (+1) in the patch list.
    void moveSelection (int direction);
    // Left (-1) or right (+1): the previous or next source.
    void stepSource (int direction);

    // The text the status line shows for the presets source.
    juce::String presetsMessage() const;

private:
    using Source = SoundEntry::Source;
    struct Action;

    void chooseSource (Source s);
    void toggleOrder();
    // Refills the list for the source, keeping the selected patch; repaints it when its rows changed.
    void rebuild();
    // What the list's rows show.
    juce::StringArray rowNames() const;
    const SoundEntry* selectedEntry() const;
    void selectLimited (int row);
    void listUsed();

    void rowSelected (int row);
    void rowClicked (int row);
    void rowDoubleClicked (int row);
    void listen (int row);
    // Plays the track 160 ms after its patch was loaded: one delayed run waits at most,
    // moved on by each later audition, which it plays.
    void playLater (int track);
    void waitToPlay (int ms);
    void playWhenDue();
    void putBack();

    void up();
    void down();
    void play();
    bool loadPatch();
    bool savePatch();
    void soundWritten();
    int selectedTrack() const;

    ProjectWindow& window;
    std::function<void()> onListUsed, onSoundWritten;
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };
    std::function<void (int, std::function<void()>)> runLater = [] (int ms, std::function<void()> f) {
        juce::Timer::callAfterDelay (ms, std::move (f));
    };
    std::vector<SoundEntry> shown, mine, fromPresets, factory;
    juce::StringArray skippedPresets;
    bool presetsRead = false, byMachine = false;
    bool presetsPending = false; // presets are still being read for the PRESETS source
    juce::uint64 presetArrivals = 0; // the reads that had come in when the presets were gathered
    Source source = Source::mine;
    bool updating = false; // the browser changes the list itself: no audition
    PatchAudition& audition;
    std::function<void (const juce::String&)> instanceReport; // the audition's, while no browser shows its failures
    std::optional<juce::uint32> lastListen;
    int playTrack = 0;
    juce::uint32 playDue = 0;
    bool playWaiting = false; // a delayed run waits to play playTrack at playDue
    PatchListModel model;
    juce::ListBox list;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PatchBrowser)
};
} // namespace tarvo::ui::project
