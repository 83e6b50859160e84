#pragma once

#include "editing/SongEditing.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/WindowState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace tarvo::ui::panel
{
// The steps that vertical drags and wheels send to the open LCD window: UP and
// DOWN to the kit and tempo windows, and the song field under the song
// window's cursor stepped up or down. Message thread.
class WindowSteps
{
public:
    // A song cell: its row and column, -1 when it has none.
    struct SongPlace
    {
        int row = -1, column = -1;
    };

    // What the song, kit and tempo windows do for the steps.
    struct Links
    {
        std::function<void (const juce::String&)> kitKey, tempoKey;
        // The first song cell drawn under a panel point; none when no cell lies there.
        std::function<std::optional<SongPlace> (juce::Point<float>)> songCellAt;
        std::function<SongPlace()> songCursor;
        std::function<void (SongPlace)> setSongCursor;
        // The field under the song cursor.
        std::function<tarvo::seq::SongField()> songField;
        // Keeps the song cursor on the song's rows and columns.
        std::function<void()> settleSongCursor;
    };

    WindowSteps (tarvo::SongEditing& songEditing, const WindowState& windows, PanelView& view);
    void setLinks (Links links);

    // UP or DOWN to the kit or tempo window, whichever is open.
    void windowKey (const juce::String& key);
    // The field under the song cursor stepped by delta.
    void stepSongField (int delta);

    // The drags: the window drag sends a step every 6 pixels, the song drag every
    // 3 (12 with alt), each from the press's height.
    void startWindowDrag (float pressY);
    void setSongDrag (bool on, int pressY);
    // A drag of the window or song drag under way; false when neither is.
    bool drag (const juce::MouseEvent& e);
    void endDrags();
    bool windowDragging() const noexcept { return windowDrag; }
    bool songDragging() const noexcept { return songDrag; }
    int songPressHeight() const noexcept { return songPressY; }

    // The wheels: five steps a wheel unit, the sum reset on a turn the other way.
    void wheelWindow (float delta);
    // Over a song cell: the cursor goes to the cell, then the field steps; false when no cell lies there.
    bool wheelSong (juce::Point<float> panelPoint, float delta);
    float windowWheelSum() const noexcept { return windowWheel; }
    float songWheelSum() const noexcept { return songWheel; }

private:
    void dragWindow (float y);
    void dragSong (int y, bool alt);

    tarvo::SongEditing& songEditing;
    const WindowState& windows;
    PanelView& view;
    Links links;

    bool windowDrag = false;
    float windowPressY = 0.0f;
    int windowStepsSent = 0;
    bool songDrag = false;
    int songPressY = 0, songStepsSent = 0;
    float windowWheel = 0.0f, songWheel = 0.0f;
};
} // namespace tarvo::ui::panel
