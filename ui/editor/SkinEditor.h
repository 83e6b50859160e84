#pragma once

#include "editing/MidiCommandExecutor.h"
#include "project/PluginProcessor.h"
#include "ui/bar/TarvoLook.h"
#include "ui/bar/TopBar.h"
#include "ui/editor/KeyRoad.h"
#include "ui/editor/LcdDrawings.h"
#include "ui/editor/LcdRenderer.h"
#include "ui/editor/LcdWindowLayout.h"
#include "ui/editor/MidiCommands.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/PanelLayout.h"
#include "ui/editor/PanelPalette.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"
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
    // The song field under the song window's cursor.
    tarvo::seq::SongField songColumn() const;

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
    // The control that shows a press at a panel point: a button, track cell or step pad; null for none.
    static const p2::Control* pressShownAt (juce::Point<float> panelPoint);
    // The presses that the LCD windows take before anything else; true when taken.
    bool pressLcdWindow (const juce::MouseEvent& e, juce::Point<float> p);
    // The step-page and knob-page LEDs; true when one took the press.
    bool pressPageLeds (juce::Point<float> p);
    // The presses that depend on the pointer's place on the LCD; true when taken.
    bool pressLcd (const juce::MouseEvent& e, juce::Point<float> p, bool context);
    // The press on a control by its id.
    void dispatchPress (const juce::String& id, const juce::MouseEvent& e);
    // The song window's FUNCTION + REC, PLAY, STOP and its mutes column; true when taken.
    bool pressInSongWindow (const juce::String& id);
    // The release of a held step pad: toggle, pitch or nothing.
    void releaseHeldStep();

    // Step pads, track cells and mutes (StepPads.cpp).
    // The track-cell press; false when the id is no track cell.
    bool handleTrackCell (const juce::String& id, const juce::MouseEvent& e);
    void pressStepPad (int pad, bool command);
    void pickPattern (int pad, bool command);
    void playPad (int pad);
    void editStepPad (int pad, bool command);
    void resetStepSettings (int step);
    void selectStepPad (int pad, int step);
    void holdStepPad (int pad, int step);
    // The shift-click mute preparation; false when the id names no track.
    bool prepareMute (const juce::String& id);
    // A press in the mute window; false when the id names no track.
    bool muteWindowPress (const juce::String& id);
    // The track a step pad (with the mute window) or a track cell names, -1 none.
    int trackOfPress (const juce::String& id) const;

    // The button table (PanelButtons.cpp).
    void pressButton (const juce::String& id, const juce::MouseEvent& e);
    void armBankPattern (int k);
    void armBank (int bank, int ticks);
    // The clipboard target of FUNCTION + REC, PLAY and STOP.
    tarvo::ClipKind clipKind() const;
    int clipTarget() const;
    void choosePageByLed (int k);
    void tapTempo();
    void closeLcdPages();
    void patternKey (const juce::String& id);
    void pageButton (const juce::String& id);
    void familyButton (const juce::String& id);
    void barButton (const juce::String& id);
    void tempoButton (const juce::String& id);
    void playButton (const juce::String& id);
    void stopButton (const juce::String& id);
    void recButton (const juce::String& id);
    void randomButton (const juce::String& id);
    void reloadButton (const juce::String& id);
    void sampleButton (const juce::String& id);
    void soloButton (const juce::String& id);
    void keyButton (const juce::String& id);
    void fillButton (const juce::String& id);
    void enterButton (const juce::String& id);
    void arrowButton (const juce::String& id);
    void functionButton (const juce::String& id);
    void muteButton (const juce::String& id);
    void stepModeButton (const juce::String& id);
    void songButton (const juce::String& id);
    void globalButton (const juce::String& id);
    void lfoButton (const juce::String& id);
    void altButton (const juce::String& id);
    void bankButton (const juce::String& id);

    // ENTER and the arrows outside the LCD windows (PanelArrows.cpp).
    bool arrowInWindow (const juce::String& id);
    bool nudgeMicroTiming (bool right);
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
    // The command id under p for learning and MIDI menus, empty for none; label gets its label.
    juce::String commandUnder (juce::Point<float> p, juce::String& label) const;
    // The clipboard target under p; track, when given, gets the track of a track cell (else -1).
    bool targetUnder (juce::Point<float> p, tarvo::ClipKind& kind, int& n, int* track) const;
    // p lies on a knob learned as a MIDI controller rather than as a command.
    bool learnsAsController (juce::Point<float> p) const;
    // The sample chooser's answer: loads the file onto the track while the editor exists.
    static void sampleChosen (juce::Component::SafePointer<SkinEditor> editor, int track, const juce::File& file);

    // What an opening menu is for: "press", "midi", "knob", "reload", "machine", "key", "song" (index: the row); its target.
    struct MenuTarget
    {
        juce::String menu;
        juce::String id;
        tarvo::ClipKind kind = tarvo::ClipKind::none;
        int index = -1;
    };
    // Shows a menu through menuShow; the callback runs only for a result while the editor exists.
    void showMenu (const MenuTarget& target, juce::PopupMenu menu, juce::PopupMenu::Options options,
                   std::function<void (SkinEditor&, int)> chosen);
    juce::PopupMenu::Options menuAt (juce::Point<int> screenPoint);

    // The press menu of a clipboard target (PressMenu.cpp).
    struct PressEntry
    {
        juce::String text;
        bool enabled = true;
        tarvo::ClipKind kind = tarvo::ClipKind::none;
        int index = 0;
        int verb = -1; // -1 header, 0 copy, 1 paste, 2 clear, 3 duplicate, 4 clear locks
    };
    using PressEntries = std::vector<PressEntry>;
    // Ids of the items that share ids with no other menu, and of the page menu.
    static constexpr int kMuteTrackId = 440, kLoadSampleId = 441, kLearnPadNoteId = 450, kMachineBase = 200;
    void openPressMenu (tarvo::ClipKind kind, int index, juce::Point<int> screenPoint);
    PressEntries pressMenuEntries (tarvo::ClipKind kind, int index) const;
    juce::PopupMenu buildPressMenu (tarvo::ClipKind kind, int index, const PressEntries& entries);
    void applyMenuChoice (int result, tarvo::ClipKind kind, int index, const PressEntries& entries);
    static juce::String verbShortcut (int verb);
    void addTrackSection (juce::PopupMenu& menu, int track);
    juce::String applyTrackItem (int result, int track);
    juce::String applyStepItem (int result, int step);

    // The page-of-16 menu (PageMenu.cpp): ids 401..404, 411..414, 421..424, 430, 442.
    void addPageSection (juce::PopupMenu& menu);
    static bool isPageItem (int result);
    // Applies a page item unless the pads pick patterns.
    void applyPageItem (int result);

    // The MIDI and key sections of a control (ControlMenus.cpp).
    void openMidiMenu (const juce::String& id, juce::Point<int> screenPoint);
    juce::PopupMenu buildMidiMenu (const juce::String& id);
    juce::String applyMidiMenu (int result, const juce::String& id);
    void addKeySection (juce::PopupMenu& menu, const juce::String& id);
    bool applyKeySection (int result, const juce::String& id);
    // The key (key true) or scale menu of the selected track.
    void openKeyScaleMenu (bool key);
    juce::PopupMenu buildKeyScaleMenu (bool key, int track);
    juce::String applyKeyScale (int result, int track);

    // The knob menu (KnobMenu.cpp).
    struct KnobEntry
    {
        juce::String text;
        int action = 0; // item id - 1
        bool enabled = true;
        juce::String shortcut;
    };
    void openKnobMenu (int knob);
    std::vector<KnobEntry> knobMenuEntries (int knob) const;
    juce::PopupMenu buildKnobMenu (int knob);
    juce::String applyKnobMenu (int knob, int action);

    // The RELOAD button's menu (ReloadMenu.cpp).
    struct ReloadEntry
    {
        juce::String text;
        bool enabled = true;
        int action = -1; // -1 header, 0..5
        bool ticked = false;
    };
    void openReloadMenu (juce::Point<int> screenPoint);
    std::vector<ReloadEntry> reloadMenuEntries() const;
    juce::PopupMenu buildReloadMenu();
    void applyReloadMenu (int result);

    // The machine and sample menus of a track (MachineMenu.cpp).
    juce::PopupMenu machineMenu (int track);
    juce::PopupMenu sampleMenu (int track);
    // end of context clicks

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

    // LCD windows: tempo, master effects, mutes, scale (LcdWindows.cpp) -------
    void tempoWindowKey (const juce::String& key);
    void fxWindowKey (const juce::String& key);
    void serveMutesByNotes();
    void applyPreparedMutes();
    void drawTempoWindow (juce::Graphics& g, juce::Rectangle<float> zone);
    void drawMuteWindow (juce::Graphics& g, juce::Rectangle<float> zone);
    void drawScaleWindow (juce::Graphics& g, juce::Rectangle<float> zone);
    // The windows' drawings as marks, before they are painted.
    lcdwindow::Layout tempoWindowLayout (juce::Rectangle<float> zone) const;
    lcdwindow::Layout muteWindowLayout (juce::Rectangle<float> zone) const;
    lcdwindow::Layout scaleWindowLayout (juce::Rectangle<float> zone) const;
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
    // FUNCTION + DOWN / UP on the song window: a row inserted or removed at the cursor.
    void songInsertRemove (bool insert);
    // ENTER on the song window: the song plays from the cursor's row.
    void playSongRow();
    // The song cell under a panel point while the song window is open; row -1 when none.
    SongCell songCellAt (juce::Point<float> p) const;
    // The zone of the first song cell drawn with that row and column; empty when none.
    juce::Rectangle<float> songCellZone (int row, int column) const;
    // The row menu of a song row, and a choice of it carried out.
    juce::PopupMenu songRowMenu (int row);
    void applySongMenu (int choice, int row);
    void showSongRowMenu (int row);
    void paintSongWindow (lcdwindow::Layout& layout);
    // The kit window has just opened: the cursor on the track's machine, the MACHINE section shown.
    void kitWindowOpened();
    // The machines of the kit window's MACHINE section; -1 a separator.
    std::vector<int> kitList() const;
    void stepKitRouting (int delta);
    void openKitFxPage();
    void paintKitWindow (lcdwindow::Layout& layout);
    void paintKitMachines (lcdwindow::Layout& layout, juce::Rectangle<float> body, int track);
    void paintKitRouting (lcdwindow::Layout& layout, juce::Rectangle<float> body, int track);
    void paintKitFxPages (lcdwindow::Layout& layout, juce::Rectangle<float> body);
    // One clickable zone of the kit window: 0 the section label, 100 + i list row i,
    // 1000 + l routing line l, 2000 + p master-effects page p.
    struct KitZone
    {
        juce::Rectangle<float> zone;
        int code = 0;
    };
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
    int waveColumnSeen = -2;
    bool muteBlinkSeen = false;
    bool recBlinkSeen = false;
    int reloadsSeen = 0;
    bool pageBlinkSeen = false;
    int playedPageSeen = -1;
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
    int quietTicks = 0;
    std::uint64_t lastSignature = 0;
    std::uint64_t lastHash = 0;
    std::array<int, 16> triggersSeen {};
    std::array<int, 16> trackFlash {};
    bool triggersInit = false;
    int transportSeen = 0, patternSeen = 0;
    int learnsSeen = 0, pickupsSeen = 0;
    bool blinkSeen = false;
    juce::uint32 tickMs = 0; // the last tick's time: blinking parts paint by it
    int playedStepSeen = -1;
    bool tempoLedSeen = false;
    PanelMessage panelMessage;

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
    float windowWheel = 0.0f, songWheel = 0.0f, machineWheel = 0.0f;

    // Members of the presses.
    std::array<double, 4> tapTimes {};                // the last tempo taps, a ring
    int tapCount = 0;                                 // taps in the current series
    std::function<double()> tapClock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    // end of press members

    // Members of the context clicks and menus.
    juce::String contextId; // the command id under the pointer at the last context click
    std::unique_ptr<juce::FileChooser> sampleChooser;
    // Shows a menu asynchronously; tests put their own here to see which menu would open.
    std::function<void (const MenuTarget&, juce::PopupMenu, juce::PopupMenu::Options, std::function<void (int)>)> menuShow =
        [] (const MenuTarget&, juce::PopupMenu menu, juce::PopupMenu::Options options, std::function<void (int)> done) {
            menu.showMenuAsync (options, std::move (done));
        };
    // end of context members

    // Members of the key road.
    KeyRoad keyRoadPart { { processor.getMidiLearn(), processor.getMidiInput(), processor.getPresetLoading(),
                            processor.getSongEditing(), processor.getSong(), processor.getTransport(),
                            processor.getSequencer(), processor.getLive(), processor.getPatternEditing(),
                            processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone },
                          pressState, windowState, *this, projectWindow };
    MidiCommands midiCommandsPart;
    // end of key members

    // Members of the LCD windows.
    // end of window members

    // Members of the song and kit windows.
    int songTop = 0;        // the first song row shown
    int kitSection = 0;     // 0 MACHINE, 1 ROUTING, 2 MASTER FX
    int kitRoutingLine = 0; // 0 MUTE GROUP, 1 OUTPUT
    int kitCursor = 0;      // index into kitList()
    int kitChoice = 0;      // the machine under the kit cursor
    std::vector<KitZone> kitZones;
    // end of song and kit members

    palette::LcdColours lcdColours;
    LcdRenderer lcd;
    int fullRepaints = 0;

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
