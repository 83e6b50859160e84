#pragma once

#include "ui/project/PageExport.h"
#include "ui/project/ProjectPage.h"
#include "ui/project/SongGrid.h"
#include "ui/project/WheelCounter.h"

class TarvoAudioProcessor;

namespace tarvo::ui
{
class ProjectWindow;
}

namespace tarvo::ui::project
{
// The SONG page: the song as a grid of rows and fields with one cell as the
// cursor, chosen by a click and stepped by the wheel or the "-" and "+"
// buttons; mute boxes per row; buttons for song mode, rows, playing, the song
// clipboard and the song export, which renders off the message thread with a
// progress bar at the bottom of the page. A song longer than the page gets a
// scroll bar beside its rows; Up, Down, Page Up, Page Down, Home and End move
// the cursor row and the rows follow it. The wheel and the scroll bar move the
// rows shown only: the cursor stays on its row, shown or not, until a key, a
// click or an edit brings the rows back to it. A wheel notch scrolls three
// rows, or steps the value of the cell a click chose by one while the pointer
// is over it, until the rows scroll or the keys move the cursor.
// Message thread.
class SongPage : public ProjectPage, private juce::ScrollBar::Listener
{
public:
    // Rows a wheel notch scrolls; a notch steps a value by one.
    static constexpr int kNotchRows = 3;
    // Smooth wheel movement per step of a value, and per row scrolled (a notch's worth scrolls three rows).
    static constexpr float kWheelStep = 0.12f, kWheelRow = WheelCounter::kNotch / (float) kNotchRows;
    // The scroll bar's width, and the gap between it and the rows.
    static constexpr int kScrollWidth = 14, kScrollGap = 4;
    // The export's bar: the lowest 30 pixels of the page, and the gap above it.
    static constexpr int kExportBand = 30, kExportGap = 10;
    static constexpr const char* kHelp =
        "click a cell, then the wheel or - / + ; PAT runs END, LOOP, then the patterns ; a MUTE box mutes that track on the row";

    explicit SongPage (ProjectWindow& window);
    ~SongPage() override;

    void layout (const Layout&, bool shown) override;
    void paint (juce::Graphics&, const Theme&) override;
    void click (juce::Point<int>) override;
    void shown() override { keepInSong(); }
    void tick() override;
    void wheel (juce::Point<int>, const juce::MouseWheelDetails&) override;
    bool key (const juce::KeyPress&) override;
    void themeChanged (const Theme&) override;
    bool paintButton (juce::Graphics&, const Theme&, const juce::String& id, juce::Rectangle<int> zone,
                      const juce::String& label) override;

    const SongCursor& cursor() const noexcept { return place; }
    float wheelRest() const noexcept { return stepWheel.rest(); }
    // Whether the wheel over the cursor cell steps its value.
    bool wheelSteps() const noexcept { return wheelArmed; }
    // Makes a cell the cursor, as a click does: the wheel over it then steps it.
    void chooseCell (int row, SongField field);
    // Steps the cursor cell's value by delta.
    void stepCell (int delta);
    // The grid as laid out now: the page body, less the export's bar while one
    // runs and the scroll bar while the song has more rows than it shows.
    SongGrid grid() const;
    juce::Rectangle<int> exportBand() const;
    // Where the scroll bar lies beside the rows shown; empty while every row shows.
    juce::Rectangle<int> scrollZone() const;
    const juce::ScrollBar& scrollBar() const noexcept { return bar; }

    bool exporting() const noexcept { return exporter.running(); }
    float exportProgress() const noexcept { return exporter.progress(); }
    // Blocks until a running export has ended (its result waits for the next tick); false on timeout.
    bool waitForExport (int timeoutMs) { return exporter.waitUntilFinished (timeoutMs); }

private:
    void followCursor();
    // Keeps the cursor and the rows shown inside the song, wherever the view stands.
    void keepInSong();
    // The page body less the export's bar while one runs.
    juce::Rectangle<int> rowsArea() const;
    int rowCount() const;
    void moveCursor (int rows);
    void scrollRows (int rows);
    void moved();
    void stepByWheel (const juce::MouseWheelDetails&);
    void scrollByWheel (const juce::MouseWheelDetails&);
    void scrollBarMoved (juce::ScrollBar*, double start) override;
    // The scroll bar follows the rows shown.
    void placeScrollBar();
    void say (const juce::String& text);
    void setButtons();
    void toggleSongMode();
    void playRow();
    void stop();
    void startExport();
    void collectExport();

    void paintHeader (juce::Graphics&, const Theme&, const SongGrid&);
    void paintRow (juce::Graphics&, const Theme&, const SongGrid&, int row, bool playMark);
    void paintMutes (juce::Graphics&, const Theme&, const SongGrid&, int row);

    ProjectWindow& window;
    TarvoAudioProcessor& processor;
    SongCursor place;
    WheelCounter stepWheel, scrollWheel;
    bool wheelArmed = false, onShow = false;
    juce::Rectangle<int> body;
    juce::ScrollBar bar { true };
    PageExport exporter;
};

// The status text of an ended song export.
juce::String songExportMessage (const PageExport::Result& result);
} // namespace tarvo::ui::project
