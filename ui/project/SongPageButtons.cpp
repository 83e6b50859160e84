// The SONG page's buttons, and its export.
#include "ui/project/SongPage.h"

#include "ui/project/ProjectWindow.h"
#include "ui/project/SongTexts.h"

namespace tarvo::ui::project
{
namespace
{
constexpr const char* kSongModeOn = "SONG MODE -- PLAY RUNS THE SONG";
constexpr const char* kPatternMode = "PATTERN MODE";
} // namespace

// Each action is stored in a window button and runs later, on a press. The captures hold this page
// and a reference to the song editing, so both must outlive the stored actions.
void SongPage::setButtons()
{
    auto& editing = processor.getSongEditing();
    // The button is dereferenced straight away, so each id below must name one the window already
    // has.
    const auto set = [this] (const char* id, std::function<void()> action) { window.button (id)->action = std::move (action); };
    // The edit runs while this lambda's argument is evaluated, so the song has already changed
    // when the cursor is followed; the text said is the edit's own answer.
    const auto edit = [this] (juce::String text) {
        followCursor();
        say (text);
    };
    set ("songMode", [this] { toggleSongMode(); });
    set ("minus", [this] { stepCell (-1); });
    set ("plus", [this] { stepCell (+1); });
    set ("rowIns", [this, &editing, edit] { edit (editing.insertRow (place.row)); });
    set ("rowDel", [this, &editing, edit] { edit (editing.removeRow (place.row)); });
    set ("playRow", [this] { playRow(); });
    set ("songStop", [this] { stop(); });
    // Says its answer without followCursor(), unlike the edits around it.
    set ("songCopy", [this, &editing] { say (editing.copy()); });
    set ("songClear", [&editing, edit] { edit (editing.clear()); });
    set ("songPaste", [&editing, edit] { edit (editing.paste()); });
    set ("songExport", [this] { startExport(); });
}

void SongPage::toggleSongMode()
{
    auto& song = processor.getSong();
    song.setSongMode (! song.songMode());
    // The mode is read back from the song, so the text tells what was taken up, not what was
    // asked.
    say (song.songMode() ? kSongModeOn : kPatternMode);
}

// The same road as the song window's: the linked start is prepared first and
// withdrawn when the song does not start.
void SongPage::playRow() { say (processor.getTransport().playSongFrom (place.row)); }

void SongPage::stop()
{
    processor.getTransport().stopSong();
    // Read after the stop, so it names the row the stop left the cursor on; row 0 reads "01".
    say ("SONG AT ROW " + song::pad2 (processor.getSong().cursor().row + 1));
}

void SongPage::startExport()
{
    if (exporter.start (OfflineRenderer::defaultFolder()))
        collectExport(); // a refused song ends at once
}

void SongPage::collectExport()
{
    // Without a result nothing is said, so this can be called repeatedly until the export ends.
    if (const auto result = exporter.poll())
        window.sayOutcome (songExportMessage (*result));
}

bool SongPage::paintButton (juce::Graphics& g, const Theme& theme, const juce::String& id, juce::Rectangle<int> zone,
                            const juce::String& label)
{
    // True means the button is drawn here, which happens for "songMode" alone and just while that
    // mode is on.
    if (id != "songMode" || ! processor.getSong().songMode())
        return false;
    drawInvertedBox (g, theme, zone, label, 16.0f);
    return true;
}

juce::String songExportMessage (const PageExport::Result& r)
{
    // A failure without a message still says something: "EXPORT SONG: FAILED".
    if (! r.ok)
        return "EXPORT SONG: " + (r.message.isNotEmpty() ? r.message : juce::String ("FAILED"));
    return exportedText (r.message, r.peak, r.file, clippedSuffix (r.clipped));
}
} // namespace tarvo::ui::project
