#pragma once

#include "editing/MidiCommandExecutor.h"
#include "project/PluginProcessor.h"
#include "ui/bar/TarvoLook.h"
#include "ui/editor/LcdDrawings.h"
#include "ui/editor/LcdRenderer.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/PanelLayout.h"
#include "ui/editor/PanelPalette.h"
#include "ui/editor/ShellStandIns.h"
#include "ui/project/ProjectWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvo::ui::panel
{
// The editor window: the top bar above a picture of the instrument's panel,
// scaled to fit and centred, with the LCD and the lit parts painted over it.
// Every control is a row of the control table addressed by its id. A 30 Hz
// tick polls the processor and repaints what changed. While it exists the
// editor executes the processor's learned MIDI commands. Message thread.
class SkinEditor : public juce::AudioProcessorEditor,
                   public juce::FileDragAndDropTarget,
                   public tarvo::MidiCommandExecutor,
                   public juce::Timer
{
public:
    static constexpr int kTickHz = 30;

    explicit SkinEditor (TarvoAudioProcessor& processor);
    ~SkinEditor() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void midiCommand (const juce::String& command, tarvo::MidiGesture gesture, int value) override;
    void midiKnob (int knob, float value) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void timerCallback() override;

    // One 30 Hz tick at a time in milliseconds (the millisecond counter).
    void tick (juce::uint32 nowMs);
    // A press or release of a command id: a control's id is pressed at its
    // centre; "bar:" ids go to the top bar; an id that names nothing does nothing.
    void pressCommand (const juce::String& id, bool down);
    // Loads a file onto a track and shows the outcome; whether it was read.
    bool loadTrackSample (int track, const juce::File& file);
    // ENTER and the arrow buttons when no LCD window takes them; false while the project window shows.
    bool pressEnter();
    bool pressArrow (const juce::String& id);
    // Copy ('c'), paste ('v') or clear (any other) of the target under a panel point; whether there was one.
    bool clipboardShortcut (juce::juce_wchar c, juce::Point<float> panelPoint);
    // Removes the locks of the target under a panel point; whether there was one.
    bool clearLocksUnder (juce::Point<float> panelPoint);
    // Opens the sample chooser of a track.
    void chooseTrackSample (int track);

    // Geometry.
    juce::Point<float> toPanel (juce::Point<float> componentPoint) const;
    juce::Rectangle<int> displayZone() const;
    juce::Rectangle<int> panelBounds() const noexcept { return panelZone; }
    float panelScale() const noexcept { return scale; }
    juce::Rectangle<int> projectWindowBounds() const { return projectWindow.getBounds(); }
    juce::Rectangle<int> topBarBounds() const { return topBar.getBoundsInParent(); }

    // What the panel shows now.
    bool isDark() const noexcept { return dark; }
    const juce::String& messageText() const noexcept { return message; }
    int messageTicksLeft() const noexcept { return messageTicks; }
    const juce::String& pressedId() const noexcept { return pressId; }
    int fullRepaintCount() const noexcept { return fullRepaints; }
    TopBarStandIn& getTopBar() noexcept { return topBar; }
    ProjectWindow& getProjectWindow() noexcept { return projectWindow; }
    // The look every popup menu of the editor opens with.
    TarvoLook& menuLook() noexcept { return look; }

    // Knob values and gestures ------------------------------------------------
    // The normalised value data knob 0..7 shows, -1 when it drives nothing.
    float knobValue (int knob) const;
    // The value the level knob shows.
    float levelKnobValue() const;
    // The LCD knob zones and the machine zone in panel units, filled by the LCD's main page.
    std::array<juce::Rectangle<float>, 8> lcdKnobZones {};
    juce::Rectangle<float> lcdMachineZone;
    // The song window's cells in panel units, filled by its drawing; a negative row or column takes no wheel.
    struct SongCell
    {
        int row = -1, column = -1;
        juce::Rectangle<float> zone;
    };
    std::vector<SongCell> songCells;
    // The LCD knob zone (0..7) under a panel point, each zone grown by 3 units; -1 for none.
    int lcdKnobAt (juce::Point<float> panelPoint) const;
    // Whether data knob 0..7 is being dragged, on the LCD or on the panel.
    bool knobDragged (int knob) const;
    // Writes a data knob's value (step lock, pattern lock, parameter) and shows
    // what the write says; onHeldStep: the caller acts on the held step.
    void setKnob (int knob, float value, bool onHeldStep);
    // The pads of an active multi-step selection, else 0.
    int selectedPadCount() const;
    // The text of the all-tracks gesture of a knob.
    juce::String allTracksMessage (int knob) const;
    // False for the master-effect sends while the master effects are off and for
    // the LFO knobs while the LFOs are off.
    bool lockSectionActive (int lockIndex) const;
    // The held step of the selected track in the current pattern, null when none.
    tarvo::seq::Step* heldStep();
    void pushPattern();
    // The tempo moved by a vertical drag of so many pixels (fine: with the command key).
    void turnTempo (float pixels, bool fine);
    const juce::String& hoveredId() const noexcept { return hoverId; }

    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    // The LCD's main page -----------------------------------------------------
    // Draws the main page (no window open) into a vector screen, recording its click zones.
    void drawMainPage (lcd::Screen& screen);
    // The value text of knob k at normalised value v, at most n characters; empty when it drives no parameter.
    juce::String screenValue (int knob, float v, int n) const;
    // While the level or master knob is dragged, "LEV " or "MAST " and its value; else empty.
    juce::String dragLegend() const;
    // The waveform view of the selected track's sample, when the page can show it.
    std::optional<lcd::WaveView> waveformView() const;
    // Opens master-effects page 0..3 on the LCD.
    void openMasterFx (int page);
    // Closes the LCD's windows and pages, latches and selections: back to the step view.
    void backToSteps();
    // The LCD's zones in panel units, recorded by the main page.
    juce::Rectangle<float> lcdTempoZone;
    std::array<juce::Rectangle<float>, 4> lcdFxPageZones {};
    int shownFxPage = 0;
    int lcdRenderCount() const noexcept { return lcd.renderCount(); }

private:

    // Knob gestures ------------------------------------------------------------
    // The press state a knob change depends on.
    tarvo::KnobWriter::Context knobContext() const;
    void pressKnob (const juce::MouseEvent& e);
    void startAllTracksGesture (int knob, bool shift);
    void releaseKnobGestures();
    void dragWindow (float y);
    void dragSong (int y, bool alt);
    void dragKnob (const juce::MouseEvent& e);
    void moveKnob (int knob, float value);
    void paintAcross (juce::Point<float> panelPoint);
    bool paintPad (int pad);
    void windowKey (const juce::String& key);
    void stepSongField (int delta);
    void wheelWindow (float delta);
    bool wheelSong (juce::Point<float> panelPoint, float delta);
    void wheelMachine (float delta);
    void stepMachine (int direction);
    void repaintHover();
    bool midiContinuous (const juce::String& command, tarvo::MidiGesture gesture, int value);
    void turnWheel (int steps);
    tarvo::seq::SongField songColumn() const { return (tarvo::seq::SongField) juce::jlimit (0, 6, songCol); }

    void installHooks();
    void paintPanel (juce::Graphics& g);
    juce::Image panelScaled (float physicalScale);
    void pressAt (juce::Point<float> panelPoint, bool down);
    void showMessage (const juce::String& text, int ticks);

    // Repaints.
    void repaintPanel();
    void repaintPanelZone (juce::Rectangle<float> units);
    void repaintControl (const juce::String& id, bool enlarged);
    void repaintTrackCells (int track);
    void repaintStepPad (int step);
    bool trackMuted (int track) const;

    // The tick's steps.
    void tickMessages();
    void tickTriggerFlashes();
    struct PlayState
    {
        int playedStep = -1;
        bool tempoLed = false;
        int playedPage = -1;
        bool pageBlink = false;
        bool patternBlink = false;
        bool muteBlink = false;
    };
    PlayState readPlayState (juce::uint32 nowMs);
    bool tickWatchedChanges (const PlayState& s, bool messageEnded);
    void tickRepaintRegime();
    int waveformColumn();

    // Presses (PanelPresses.cpp, PanelButtons.cpp) ---------------------------
    // The release's clean-up of held inputs: FILL, the held step and held keys.
    void releaseHeldInputs();
    // end of presses

    // Context clicks, learn clicks, LCD zones, pointer shortcuts and menus
    // (ContextClicks.cpp, EditorMenus.cpp) ---------------------------------------
    // The context step of a press: true when a menu opened.
    bool contextStep (const juce::MouseEvent& e, juce::Point<float> p);
    // A press in MIDI learn mode arms learning of what lies under p.
    void learnClick (juce::Point<float> p);
    // The tempo window's drag and the master-effects page zones; true when taken.
    bool windowZonePress (const juce::MouseEvent& e, juce::Point<float> p);
    // The LCD's main-page zones (knob zones, tempo, waveform, machine); true when taken.
    bool lcdZonePress (const juce::MouseEvent& e, juce::Point<float> p, bool context);
    // end of context clicks

    // Keys and MIDI commands (KeyRoad.cpp) --------------------------------------
    // end of keys

    // LCD windows: tempo, master effects, mutes, scale (LcdWindows.cpp) -------
    void tempoWindowKey (const juce::String& key);
    void fxWindowKey (const juce::String& key);
    void serveMutesByNotes();
    void applyPreparedMutes();
    void drawTempoWindow (juce::Graphics& g, juce::Rectangle<float> zone);
    void drawMuteWindow (juce::Graphics& g, juce::Rectangle<float> zone);
    void drawScaleWindow (juce::Graphics& g, juce::Rectangle<float> zone);
    // end of LCD windows

    // Song and kit windows (SongWindow.cpp, KitWindow.cpp) ----------------------
    void songWindowKey (const juce::String& key);
    void songMove (int rows);
    // A press on the song window's cells; true when a cell with a row took it.
    bool songCellPress (const juce::MouseEvent& e, juce::Point<float> p);
    void kitWindowKey (const juce::String& key);
    void syncKitCursor();
    void realignKitCursor();
    // A press on the kit window's zones; true when a zone took it.
    bool kitZonePress (const juce::MouseEvent& e, juce::Point<float> p);
    void drawSongWindow (juce::Graphics& g, juce::Rectangle<float> zone);
    void drawKitWindow (juce::Graphics& g, juce::Rectangle<float> zone);
    // end of song and kit windows

    // The LCD (LcdMainPage.cpp).
    bool waveformViewPossible (float& position) const;
    void drawScreen (juce::Graphics& g);
    bool drawOpenWindow (juce::Graphics& g, juce::Rectangle<float> zone);
    void drawTrackColumn (lcd::Screen& screen);
    void drawFxColumn (lcd::Screen& screen);
    void drawLfoColumn (lcd::Screen& screen);
    void drawStatusLine (lcd::Screen& screen);
    void drawKnobCells (lcd::Screen& screen);
    void drawKnobCell (lcd::Screen& screen, int knob);
    // The held step of the selected track in the current pattern, null when none.
    const seq::Step* heldStep() const;

    // The lit parts of the panel (PanelDrawing.cpp, PanelLamps.cpp).
    void drawLitParts (juce::Graphics& g);
    void drawKnobs (juce::Graphics& g);
    void drawTrackCells (juce::Graphics& g);
    void drawSteps (juce::Graphics& g);
    void drawStepPads (juce::Graphics& g);
    void drawVeils (juce::Graphics& g);
    void drawLamps (juce::Graphics& g);
    void drawLearnOutline (juce::Graphics& g);
    bool drawLitLabel (juce::Graphics& g, const char* id, juce::Colour c);
    void litButton (juce::Graphics& g, const char* id, juce::Colour c);

    // Members in declaration order (construction order matters: the top bar,
    // the look and the project window are built after the simple state).
    bool fillSeen = false;
    juce::String flashId;
    juce::Colour flashColour;
    int flashTicks = 0;
    juce::String hoverId;
    juce::String pressId;
    bool waveformOff = false;
    int waveColumnSeen = -2;
    std::uint16_t preparedMutes = 0;
    bool muteBlinkSeen = false;
    bool recBlinkSeen = false;
    int reloadsSeen = 0;
    bool pageBlinkSeen = false;
    int playedPageSeen = -1;
    TarvoAudioProcessor& processor;
    TopBarStandIn topBar;
    TarvoLook look;
    ProjectWindow projectWindow;
    juce::Rectangle<int> panelZone;
    float scale = PanelLayout::kOpeningScale;
    bool dark = false;
    juce::Image lightPanel, darkPanel;
    bool kitWindow = false, songWindow = false, scaleWindow = false, muteWindow = false, fxPage = false,
         lfoPage = false, tempoWindow = false;
    int lastFxPage = 1;
    int heldPad = -1;
    bool selectionActive = false;
    std::uint16_t selectedSteps = 0;
    juce::Image panelCache;
    juce::Rectangle<int> panelCacheZone;
    bool panelCacheDark = false;
    int quietTicks = 0;
    std::uint64_t lastSignature = 0;
    std::uint64_t lastHash = 0;
    std::array<int, 16> triggersSeen {};
    std::array<int, 16> trackFlash {};
    bool triggersInit = false;
    int transportSeen = 0, patternSeen = 0;
    int learnsSeen = 0, pickupsSeen = 0;
    bool blinkSeen = false;
    bool functionLatch = false, accentArmed = false, swingArmed = false, slideArmed = false;
    juce::uint32 functionMidiMs = 0;
    juce::uint32 tickMs = 0; // the last tick's time: blinking parts paint by it
    bool commandHeld = false;
    int playedStepSeen = -1;
    bool tempoLedSeen = false;
    juce::String message;
    int messageTicks = 0;

    // State of the knob drags and the kit window, read by the tick.
    int draggedKnob = -1; // the LCD knob zone dragged, -1 none
    int kitTrack = -1;

    // Knob gestures: from the press to the release.
    const p2::Control* panelKnobDragged = nullptr;
    bool tempoDragged = false;
    int pressY = 0, previousY = 0;
    float pressValue = 0.0f;
    bool allTracksGesture = false;
    tarvo::KnobWriter::TrackValues gestureStart {};
    bool windowDrag = false;
    float windowPressY = 0.0f;
    int windowStepsSent = 0;
    bool songDrag = false;
    int songPressY = 0, songStepsSent = 0;
    int songRow = 0, songCol = 0;
    bool paintOn = true, painting = false;
    bool heldStepLocked = false; // a knob wrote a lock on the held step: its release toggles nothing
    float windowWheel = 0.0f, songWheel = 0.0f, machineWheel = 0.0f;

    // Input state shared by the presses and the key road.
    bool simulatedClick = false;    // the press comes from pressCommand, not the pointer
    std::uint32_t pianoKeysHeld = 0; // computer-keyboard piano keys down, bit per key
    int lastPianoNote = -1;         // the last note the computer-keyboard piano played
    bool shiftSeen = false;         // shift is down (it also holds the FUNCTION latch)
    bool fillHeld = false;          // the FILL button is down and holds the sequencer's FILL

    // Members of the presses.
    // end of press members

    // Members of the context clicks and menus.
    // end of context members

    // Members of the key road.
    // end of key members

    // Members of the LCD windows.
    // end of window members

    // Members of the song and kit windows.
    // end of song and kit members

    palette::LcdColours lcdColours;
    LcdRenderer lcd;
    int fullRepaints = 0;

    friend struct EditorTestAccess;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinEditor)
};
} // namespace tarvo::ui::panel
