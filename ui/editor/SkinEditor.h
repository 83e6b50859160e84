#pragma once

#include "editing/MidiCommandExecutor.h"
#include "project/PluginProcessor.h"
#include "ui/bar/TarvoLook.h"
#include "ui/bar/TopBar.h"
#include "ui/editor/ContextClicks.h"
#include "ui/editor/LcdDrawings.h"
#include "ui/editor/EditorTick.h"
#include "ui/editor/LcdMainPage.h"
#include "ui/editor/LcdWindowLayout.h"
#include "ui/editor/LitParts.h"
#include "ui/editor/KitWindow.h"
#include "ui/editor/MasterFxKeys.h"
#include "ui/editor/MuteWindow.h"
#include "ui/editor/ModeButtons.h"
#include "ui/editor/PanelArrows.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/PanelLayout.h"
#include "ui/editor/PanelMenus.h"
#include "ui/editor/PanelPalette.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PatternButtons.h"
#include "ui/editor/PressRoad.h"
#include "ui/editor/PressState.h"
#include "ui/editor/ScaleWindow.h"
#include "ui/editor/SongWindow.h"
#include "ui/editor/TempoWindow.h"
#include "ui/editor/StepPads.h"
#include "ui/editor/WindowState.h"
#include "ui/editor/WindowSwitch.h"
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
                   public PanelView,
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
    void tick (juce::uint32 nowMs) { ticker.tick (nowMs); }
    const EditorTick& tickPart() const noexcept { return ticker; }
    // Loads a file onto a track and shows the outcome; whether it was read.
    bool loadTrackSample (int track, const juce::File& file);

    // Geometry.
    juce::Point<float> toPanel (juce::Point<float> componentPoint) const override;
    juce::Rectangle<int> displayZone() const;
    juce::Rectangle<int> panelBounds() const noexcept { return panelZone; }
    float panelScale() const noexcept { return scale; }
    juce::Rectangle<int> projectWindowBounds() const { return projectWindow.getBounds(); }
    juce::Rectangle<int> topBarBounds() const { return topBar.getBoundsInParent(); }

    // What the panel shows now.
    bool isDark() const noexcept { return dark; }
    const juce::String& messageText() const noexcept { return panelMessage.text(); }
    int messageTicksLeft() const noexcept { return panelMessage.ticksLeft(); }
    const juce::String& pressedId() const noexcept { return pressId; }
    int fullRepaintCount() const noexcept { return fullRepaints; }
    TopBar& getTopBar() noexcept { return topBar; }
    ProjectWindow& getProjectWindow() noexcept { return projectWindow; }
    // The press state and the LCD windows shown.
    PressState& presses() noexcept { return pressState; }
    WindowState& windows() noexcept { return windowState; }
    // The LCD's main page and the switch between its pages.
    LcdMainPage& lcdMainPage() noexcept { return lcdMainPart; }
    WindowSwitch& windowSwitch() noexcept { return windowSwitchPart; }
    // The popup menus and the clicks that open them.
    PanelMenus& menus() noexcept { return menuPart; }
    ContextClicks& contextClicks() noexcept { return clickPart; }
    // The look every popup menu of the editor opens with.
    TarvoLook& menuLook() noexcept { return look; }

    // Knob values and gestures ------------------------------------------------
    // The normalised value data knob 0..7 shows, -1 when it drives nothing.
    float knobValue (int knob) const;
    // The value the level knob shows.
    float levelKnobValue() const;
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

    void installHooks();
    void paintPanel (juce::Graphics& g);
    juce::Image panelScaled (float physicalScale);

    // The window's repaints, message line and geometry, as the parts see them.
    void repaintAll() override { repaint(); }
    void repaintPanel() override;
    void repaintPanelZone (juce::Rectangle<float> units) override;
    void repaintControl (const juce::String& id, bool enlarged) override;
    void repaintTrackCells (int track) override;
    void repaintStepPad (int step) override;
    void showMessage (const juce::String& text, int ticks) override;
    const PanelMessage& message() const override { return panelMessage; }
    bool trackMuted (int track) const;

    void wireTick();

    // Presses (PressRoad.h, StepPads.h, PatternButtons.h, ModeButtons.h, PanelArrows.h) ---------
public:
    PressRoad& pressRoadPart() noexcept { return pressRoad; }
    StepPads& stepPadsPart() noexcept { return stepPads; }
    PatternButtons& patternButtonsPart() noexcept { return patternButtons; }
    ModeButtons& modeButtonsPart() noexcept { return modeButtons; }
    PanelArrows& arrowsPart() noexcept { return panelArrows; }

private:
    // Links the presses' parts to the rest of the editor (PanelPresses.cpp).
    void wirePresses();
    // end of presses

    // Keys and MIDI commands (KeyRoad.cpp) --------------------------------------
public:
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void focusLost (FocusChangeType cause) override;
    // Toggles the MIDI learn mode and says so.
    void toggleMidiLearnMode();
    // The commands offered for key learning, built afresh.
    juce::Array<ProjectWindow::Command> commandList();

private:
    bool textBeingEdited() const;
    bool shortcutOwnsKey (const juce::KeyPress& key) const;
    bool projectWindowKey (const juce::KeyPress& key);
    bool learnKey (const juce::KeyPress& key);
    bool reloadKeyPressed (const juce::KeyPress& key);
    bool songWindowShortcut (const juce::KeyPress& key);
    bool editingKey (const juce::KeyPress& key);
    bool escapeKey();
    bool spaceKey();
    juce::Point<float> pointerOnPanel() const { return toPanel (pointerPosition()); }
    // The computer-keyboard piano: reads its keys; true when a note or the octave changed.
    bool servePianoKeys();
    bool stepOctave();
    std::uint32_t padKeysNewlyDown (std::uint32_t& seen);
    bool muteByPadKeys();
    bool selectByPadKeys();
    void showTrackMute (int track);
    void holdMidiCommand (const juce::String& command, bool down);
    // end of keys

    void wireLitParts();

    // Members in declaration order (construction order matters: the top bar,
    // the look and the project window are built after the simple state).
    juce::String flashId;
    juce::Colour flashColour;
    int flashTicks = 0;
    juce::String hoverId;
    TarvoAudioProcessor& processor;
    PressState pressState;
    WindowState windowState;
    TopBar topBar { processor };
    TarvoLook look;
    ProjectWindow projectWindow;
    juce::Rectangle<int> panelZone;
    float scale = PanelLayout::kOpeningScale;
    bool dark = false;
    juce::Image lightPanel, darkPanel;
    juce::Image panelCache;
    juce::Rectangle<int> panelCacheZone;
    bool panelCacheDark = false;
    PanelMessage panelMessage;

    // State of the knob drags, read by the tick.
    int draggedKnob = -1; // the LCD knob zone dragged, -1 none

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
    float windowWheel = 0.0f, songWheel = 0.0f, machineWheel = 0.0f;

    // Input state shared by the presses and the key road.
    std::uint32_t pianoKeysHeld = 0; // computer-keyboard piano keys down, bit per key
    int lastPianoNote = -1;         // the last note the computer-keyboard piano played

    // Members of the presses.
    PanelArrows panelArrows { processor.getLive(), processor.getPanel(), processor.getPatterns(),
                              processor.getPatternEditing(), processor.getPitch(), pressState, windowState, *this };
    StepPads stepPads { processor.getLive(), processor.getPanel(), processor.getPatterns(), processor.getPatternEditing(),
                        processor.getMidiInput(), pressState, windowState, *this };
    PatternButtons patternButtons { processor.getTransport(), processor.getLive(), processor.getSequencer(),
                                    processor.getPanel(), processor.getPatterns(), processor.getClipboardEditing(),
                                    processor.getSong(), processor.getRandomiser(), pressState, windowState, *this };
    ModeButtons modeButtons { processor.getPanel(), processor.getLive(), processor.getState(), processor.getPresets(),
                              processor.getPresetLoading(), processor.getMidiInput(), processor.getSong(),
                              processor.getParameterTree(), pressState, windowState, *this, panelArrows };
    PressRoad pressRoad { processor.getMidiLearn(), processor.getLive(), processor.getPanel(), processor.getPatterns(),
                          processor.getPatternEditing(), processor.getSongEditing(), processor.getPitch(),
                          processor.getMidiInput(), processor.getSequencer(), pressState, windowState, *this,
                          PressRoad::Controls { stepPads, patternButtons, modeButtons, panelArrows } };
    // end of press members

    // Members of the context clicks and menus.
    PanelMenus menuPart { { processor.getPatterns(), processor.getLive(), processor.getPanel(), processor.getClipboard(),
                            processor.getClipboardEditing(), processor.getKnobs(), processor.getMachines(),
                            processor.getMidiInput(), processor.getMidiLearn(), processor.getPatternEditing(),
                            processor.getPitch(), processor.getPresets(), processor.getPresetLoading() },
                          { pressState, windowState, *this, *this, look } };
    ContextClicks clickPart { { processor.getLive(), processor.getPanel(), processor.getPatterns(), processor.getKnobs(),
                                processor.getMidiInput(), processor.getMidiLearn(), processor.getClipboardEditing() },
                              pressState, windowState, *this, menuPart };
    // end of context members

    // Members of the key road.
    int pianoOctave = 0;                   // -2..2
    bool octaveDownSeen = false, octaveUpSeen = false;
    std::uint32_t padKeysSeen = 0, muteKeysSeen = 0; // bit per track
    juce::StringArray heldMidiCommands;    // pressed by a learned MIDI press, not yet released
    // Whether a key code is down now and where the pointer is in component
    // pixels: the framework's by default, replaced by headless tests.
    std::function<bool (int keyCode)> keyDown = [] (int code) { return juce::KeyPress::isKeyCurrentlyDown (code); };
    std::function<juce::Point<float>()> pointerPosition = [this] { return getMouseXYRelative().toFloat(); };
    // end of key members


    palette::LcdColours lcdColours;
    EditorTick ticker;
    LitParts litParts;
    LcdMainPage lcdMainPart { { processor.getParameterTree(), processor.getLive(), processor.getPanel(),
                                processor.getSequencer(), processor.getPresets(), processor.getUndo(),
                                processor.getPatterns(), processor.getMachines(), processor.getKnobs(),
                                processor.getMidiLearn(), processor.getSamples(), processor.getKit(),
                                processor.getPitch() },
                              pressState, windowState, *this, lcdColours };
    WindowSwitch windowSwitchPart { { processor.getPanel(), processor.getLive(), processor.getPatterns(),
                                      processor.getMidiInput() },
                                    pressState, windowState, *this };
    // The LCD windows.
    TempoWindow tempoWindow { processor.getParameterTree(), pressState, windowState, *this, lcdColours, lcdMainPart.renderer() };
    MasterFxKeys fxPageKeys { processor.getPanel(), windowState, *this };
    MuteWindow muteWindow { processor.getMidiInput(), processor.getPatternEditing(), pressState, windowState, *this, lcdColours, lcdMainPart.renderer() };
    ScaleWindow scaleWindow { processor.getLive(), processor.getPatterns(), lcdColours, lcdMainPart.renderer() };
    SongWindow songWindow { processor.getSong(), processor.getSongEditing(), processor.getTransport(), processor.getPatterns(),
                            pressState, windowState, *this, look, lcdColours, lcdMainPart.renderer() };
    KitWindow kitWindow { processor.getLive(), processor.getMachines(), processor.getParameterTree(), processor.getMidiLearn(),
                          pressState, windowState, *this, lcdColours, lcdMainPart.renderer() };
    // end of the LCD windows
    int fullRepaints = 0;

    // --- LcdMainPage (forwarders until the parts are wired) ---
    void wireLcdParts();
    void drawScreen (juce::Graphics& g) { lcdMainPart.drawScreen (g); }
    bool waveformViewPossible (float& position) const { return lcdMainPart.waveformViewPossible (position); }
    const seq::Step* heldStep() const { return lcdMainPart.heldStep(); }
    void openMasterFx (int page) { windowSwitchPart.openMasterFx (page); }
    void backToSteps() { windowSwitchPart.backToSteps(); }
    // The main page's zones and renderer, read in place where fields were read.
    const std::array<juce::Rectangle<float>, 8>& lcdKnobZones = lcdMainPart.zones().knobs;
    const juce::Rectangle<float>& lcdMachineZone = lcdMainPart.zones().machine;
    const juce::Rectangle<float>& lcdTempoZone = lcdMainPart.zones().tempo;
    const std::array<juce::Rectangle<float>, 4>& lcdFxPageZones = lcdMainPart.zones().fxPages;
    const LcdRenderer& lcd = lcdMainPart.renderer();

    // --- LCD windows: TempoWindow, MasterFxKeys, MuteWindow, ScaleWindow, SongWindow, KitWindow (forwarders until the parts are wired) ---
public:
    TempoWindow& tempoWindowPart() noexcept { return tempoWindow; }
    MasterFxKeys& fxPageKeysPart() noexcept { return fxPageKeys; }
    MuteWindow& muteWindowPart() noexcept { return muteWindow; }
    ScaleWindow& scaleWindowPart() noexcept { return scaleWindow; }
    SongWindow& songWindowPart() noexcept { return songWindow; }
    KitWindow& kitWindowPart() noexcept { return kitWindow; }

private:
    // Installs the links of the song, kit and mute windows (LcdWindows.cpp).
    void wireLcdWindows();
    void tempoWindowKey (const juce::String& key) { tempoWindow.key (key); }
    void fxWindowKey (const juce::String& key) { fxPageKeys.key (key); }
    void serveMutesByNotes() { muteWindow.serveNotes(); }
    void applyPreparedMutes() { muteWindow.applyPrepared(); }
    void drawTempoWindow (juce::Graphics& g, juce::Rectangle<float> zone) { tempoWindow.draw (g, zone); }
    void drawMuteWindow (juce::Graphics& g, juce::Rectangle<float> zone) { muteWindow.draw (g, zone); }
    void drawScaleWindow (juce::Graphics& g, juce::Rectangle<float> zone) { scaleWindow.draw (g, zone); }
    void songWindowKey (const juce::String& key) { songWindow.key (key); }
    void songMove (int rows) { songWindow.move (rows); }
    bool songCellPress (const juce::MouseEvent& e, juce::Point<float> p) { return songWindow.press (e, p); }
    tarvo::seq::SongField songColumn() const { return songWindow.field(); }
    int songRow() const noexcept { return songWindow.row(); }
    int songCol() const noexcept { return songWindow.column(); }
    void setSongRow (int row) noexcept { songWindow.setCursor (row, songWindow.column()); }
    void setSongCursor (int row, int column) noexcept { songWindow.setCursor (row, column); }
    std::optional<SongWindow::Cell> songCellUnder (juce::Point<float> p) const { return songWindow.cellUnder (p); }
    void drawSongWindow (juce::Graphics& g, juce::Rectangle<float> zone) { songWindow.draw (g, zone); }
    void kitWindowKey (const juce::String& key) { kitWindow.key (key); }
    void syncKitCursor() { kitWindow.syncCursor(); }
    void realignKitCursor() { kitWindow.realignCursor(); }
    bool kitZonePress (const juce::MouseEvent& e, juce::Point<float> p) { return kitWindow.press (e, p); }
    void kitWindowOpened() { kitWindow.opened(); }
    int kitTrack() const noexcept { return kitWindow.track(); }
    void drawKitWindow (juce::Graphics& g, juce::Rectangle<float> zone) { kitWindow.draw (g, zone); }
    void forgetWindowZones() noexcept
    {
        songWindow.forgetCells();
        kitWindow.forgetZones();
    }

    // --- PressRoad, ModeButtons, PanelArrows (forwarders until the parts are wired) ---
public:
    void pressCommand (const juce::String& id, bool down) { pressRoad.pressCommand (id, down); }
    bool pressEnter() { return panelArrows.pressEnter(); }
    bool pressArrow (const juce::String& id) { return panelArrows.pressArrow (id); }

private:
    void releaseHeldInputs() { pressRoad.releaseHeldInputs(); }
    void closeLcdPages() { modeButtons.closeLcdPages(); }
    const juce::String& pressId = pressRoad.pressedId();

    // --- PanelMenus, ContextClicks (forwarders until the parts are wired) ---
    // Installs the links of the menus and the context clicks to the editor.
    void wireMenus();
    bool contextStep (const juce::MouseEvent& e, juce::Point<float> p) { return clickPart.contextStep (e, p); }
    void learnClick (juce::Point<float> p) { clickPart.learnClick (p); }
    bool windowZonePress (const juce::MouseEvent& e, juce::Point<float> p) { return clickPart.windowZonePress (e, p); }
    bool lcdZonePress (const juce::MouseEvent& e, juce::Point<float> p, bool context)
    {
        return clickPart.lcdZonePress (e, p, context);
    }
    bool clipboardShortcut (juce::juce_wchar c, juce::Point<float> p) { return clickPart.clipboardShortcut (c, p); }
    bool clearLocksUnder (juce::Point<float> p) { return clickPart.clearLocksUnder (p); }
    void chooseTrackSample (int track) { menuPart.samples().choose (track); }
    void openKnobMenu (int knob) { menuPart.knob().open (knob); }
    void showMenu (const MenuTarget& target, juce::PopupMenu menu, juce::PopupMenu::Options options,
                   std::function<void (SkinEditor&, int)> chosen)
    {
        menuPart.road().show (target, std::move (menu), options, [this, chosen] (int result) { chosen (*this, result); });
    }

    friend struct EditorTestAccess;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinEditor)
};
} // namespace tarvo::ui::panel
