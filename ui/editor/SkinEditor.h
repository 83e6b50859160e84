#pragma once

#include "editing/MidiCommandExecutor.h"
#include "project/PluginProcessor.h"
#include "ui/bar/TarvoLook.h"
#include "ui/bar/TopBar.h"
#include "ui/editor/ContextClicks.h"
#include "ui/editor/KnobGestures.h"
#include "ui/editor/KnobValues.h"
#include "ui/editor/KnobWheel.h"
#include "ui/editor/KeyRoad.h"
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
#include "ui/editor/MidiKnobs.h"
#include "ui/editor/MidiCommands.h"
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
#include "ui/editor/WindowSteps.h"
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
    KnobValues& knobValuesPart() noexcept { return knobValues; }
    WindowSteps& windowStepsPart() noexcept { return windowSteps; }
    KnobGestures& knobGesturesPart() noexcept { return knobGestures; }
    KnobWheel& knobWheelPart() noexcept { return knobWheel; }
    MidiKnobs& midiKnobsPart() noexcept { return midiKnobs; }

    void mouseDrag (const juce::MouseEvent& e) override { knobGestures.drag (e); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { knobGestures.doubleClick (e); }
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMove (const juce::MouseEvent& e) override { knobWheel.mouseMove (e); }
    void mouseExit (const juce::MouseEvent&) override { knobWheel.mouseExit(); }

private:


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

    // Keys and MIDI commands (EditorKeys.cpp: forwards to the parts) ----------
public:
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void focusLost (FocusChangeType cause) override;
    // The keyboard (with the computer piano and the pad keys) and the learned MIDI commands.
    KeyRoad& keyRoad() noexcept { return keyRoadPart; }
    MidiCommands& midiCommands() noexcept { return midiCommandsPart; }

private:
    // end of keys

    void wireLitParts();

    // Members in declaration order (construction order matters: the top bar,
    // the look and the project window are built after the simple state).
    juce::String flashId;
    juce::Colour flashColour;
    int flashTicks = 0;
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

    // The knob parts: values, the LCD windows' steps, gestures, the wheel and the MIDI controllers.
    KnobValues knobValues { processor.getKnobWriter(), processor.getPatterns(), processor.getParameterTree(),
                            pressState, windowState, *this };
    WindowSteps windowSteps { processor.getSongEditing(), windowState, *this };
    KnobGestures knobGestures { { processor.getKnobs(), processor.getKnobWriter(), processor.getPanel(),
                                  processor.getPatterns(), processor.getLive() },
                                pressState, windowState, *this, knobValues, windowSteps };
    KnobWheel knobWheel { processor.getMachines(), processor.getLive(), windowState, *this, windowSteps };
    MidiKnobs midiKnobs { { processor.getMidiLearn(), processor.getKnobWriter(), processor.getPanel(),
                            processor.getParameterTree() },
                          pressState, windowState, *this, knobValues, windowSteps };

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
    KeyRoad keyRoadPart { { processor.getMidiLearn(), processor.getMidiInput(), processor.getPresetLoading(),
                            processor.getSongEditing(), processor.getSong(), processor.getTransport(),
                            processor.getSequencer(), processor.getLive(), processor.getPatternEditing(),
                            processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone },
                          pressState, windowState, *this, projectWindow };
    MidiCommands midiCommandsPart;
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

    // --- KnobParts (forwarders until the parts are wired) ---
    void wireKnobs();
    float knobValue (int knob) const { return knobValues.knobValue (knob); }
    float levelKnobValue() const { return knobValues.levelKnobValue(); }
    int selectedPadCount() const { return knobValues.selectedPadCount(); }
    void pushPattern() { knobValues.pushPattern(); }
    int lcdKnobAt (juce::Point<float> panelPoint) const { return knobValues.lcdKnobAt (panelPoint); }
    void pressKnob (const juce::MouseEvent& e) { knobGestures.press (e); }
    void releaseKnobGestures() { knobGestures.release(); }
    int draggedKnob() const noexcept { return knobGestures.draggedKnob(); }
    void startTempoDrag (int pressY) { knobGestures.startTempoDrag (pressY); }
    void startWindowDrag (float pressY) { windowSteps.startWindowDrag (pressY); }
    void setSongDrag (bool on, int pressY) { windowSteps.setSongDrag (on, pressY); }
    const juce::String& hoveredId() const noexcept { return knobWheel.hoveredId(); }
    bool midiContinuous (const juce::String& command, tarvo::MidiGesture gesture, int value)
    {
        return midiKnobs.continuous (command, gesture, value);
    }

    // --- KeyRoad (forwarders until the parts are wired) ---
    juce::Array<ProjectWindow::Command> commandList() { return keyRoadPart.commandList(); }
    // The computer piano's held keys and last note, shaped as the fields the presses read (and clear with 0).
    struct PianoKeysHeldField
    {
        ComputerPiano& piano;
        operator std::uint32_t() const { return piano.keysHeld(); }
        void operator= (std::uint32_t none) { jassertquiet (none == 0); piano.releaseKeys(); }
    };
    struct LastPianoNoteField
    {
        const ComputerPiano& piano;
        operator int() const { return piano.lastNote(); }
    };
    PianoKeysHeldField pianoKeysHeld { keyRoadPart.piano() };
    LastPianoNoteField lastPianoNote { keyRoadPart.piano() };
    // Installs the key road's and the MIDI commands' links to the editor.
    void wireKeys();

    friend struct EditorTestAccess;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinEditor)
};
} // namespace tarvo::ui::panel
