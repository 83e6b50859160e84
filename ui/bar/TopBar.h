#pragma once

#include "project/PluginProcessor.h"
#include "ui/bar/BarButtons.h"
#include "ui/bar/BarLook.h"
#include "ui/bar/OptionLook.h"
#include "ui/bar/PresetMenu.h"
#include "ui/bar/WindowControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace tarvo::ui
{
// The strip of command buttons above the panel: title, preset and pattern
// fields, preset and pattern buttons, play modes, random and clear, undo and
// redo, the project window and the limiter, and, in the layout without the
// DARK hook, a message line. It reads and writes the processor directly and
// polls it on its timer (8 Hz, 30 Hz while a pattern change is queued).
// Message thread.
class TopBar : public juce::Component, private juce::Timer
{
public:
    static constexpr int kHeight = 44;
    static constexpr int kMessageMs = 3000;
    static constexpr int kLightMs = 170;
    static constexpr int kSlowMs = 125;
    static constexpr int kFastMs = 33;

    explicit TopBar (TarvoAudioProcessor& p);
    ~TopBar() override;

    // Hooks the editor installs; one left empty is not called.
    std::function<void (const juce::String& command, bool down)> onCommand;
    std::function<void()> onProject;
    // Installed: the DARK, ALL and FX buttons show; else SONG, FILL, RELOAD,
    // STEPS, PARAMS, SYNTH and the message line.
    std::function<void()> onDark;
    // Whether the panel's FUNCTION latch is on; clears it.
    std::function<bool()> takeFunction;
    std::function<void()> repaintEditor;
    std::function<void()> onFx;
    std::function<bool()> fxPageOpen;
    // Hides FILL in the layout with DARK.
    bool hideFill = false;
    // What SAVE does when no preset file is current.
    std::function<void()> onSaveAs;
    // The clock of the brief lights of pressed commands, in milliseconds.
    std::function<juce::uint32()> clock;

    // A command in the bar: its button, its id and its label.
    struct BarCommand
    {
        BarButton* button;
        const char* id;
        const char* label;
    };
    // The 23 commands in bar order.
    std::vector<BarCommand> commands();
    // The commands whose buttons show now, in bar order.
    std::vector<BarCommand> visibleCommands();
    // The button of an id with or without "bar:", or null.
    BarButton* commandButton (const juce::String& id);
    // Clicks a visible, enabled command's button and lights it for 170 ms; false when refused.
    bool pressButton (const juce::String& id);
    // Holds or releases FILL; false for any other command.
    bool hold (const juce::String& id, bool down);
    // The editor's road for a "bar:" command: hold, else press on down.
    void press (const juce::String& id, bool down);
    // Ends the lights of pressed commands whose 170 ms have passed at `now`.
    void endLights (juce::uint32 now);
    static void light (BarButton& b, bool on);

    // Keys and learn menus ----------------------------------------------------
    // The first stage of every key press in the editor: key learning, learned
    // shortcuts, arrow browsing, Ctrl+Z / Shift+Ctrl+Z / Ctrl+S; true when used.
    bool handleShortcut (const juce::KeyPress& key);
    // On every key-state change: ends the command of the held learned key once it is up.
    void releaseKeys();
    // Loads the part of the preset `delta` places away, favourites first.
    void browsePresets (PresetPart part, int delta);
    // Whether a key code is down now; tests replace it.
    std::function<bool (int keyCode)> keyIsDown = [] (int code) { return juce::KeyPress::isKeyCurrentlyDown (code); };
    // Shows the bar's menus (learn menus, the preset menu) asynchronously; tests replace it.
    std::function<void (juce::PopupMenu, juce::PopupMenu::Options, std::function<void (int)>)> menuShow =
        [] (juce::PopupMenu menu, juce::PopupMenu::Options options, std::function<void (int)> done) {
            menu.showMenuAsync (options, std::move (done));
        };
    // A press on a command's button: opens its learn menu on a context click, arms
    // MIDI learning in MIDI learn mode; true when the press was taken.
    bool learnPress (const BarCommand& command, const juce::ModifierKeys& mods);
    // Carries out a learn-menu item for a command and shows its message.
    void applyLearnMenu (int result, const juce::String& id, const juce::String& label);
    // The key code of the learned shortcut held now, 0 for none.
    int heldShortcut() const noexcept { return heldKey; }

private:
    void installLearnMenus();
    bool learnKey (const juce::KeyPress& key);
    bool learnedShortcut (const juce::KeyPress& key);
    bool commandShortcut (const juce::KeyPress& key);
    int heldKey = 0;

public:
    // end of keys and learn menus

    // Whether the standalone window controls show (then the bar is 1544 units wide).
    bool showsWindowControls() const noexcept { return withWindow; }

    void refresh();
    void say (const juce::String& m);
    const juce::String& messageText() const noexcept { return message; }
    int messageMsLeft() const noexcept { return messageMs; }
    static juce::String buildId();

    void showMode();
    void showPatternChange();
    void showFields();
    void stepPattern (int delta);

    // Presets.
    void rebuildPresetList();
    void stepPreset (int direction);
    void doSave();
    void doSaveAs();
    bool saveUnderName (const juce::String& name);
    void doReload();
    bool renameCurrentPreset (const juce::String& name);

    // The preset menu, its star rows, new preset, deleting, tidying and importing. The
    // rows address their preset by file, so a folder changing meanwhile moves nothing else.
    std::vector<PresetMenuEntry> presetMenuEntries();
    juce::PopupMenu presetMenu (const std::vector<PresetMenuEntry>& entries);
    void openPresetMenu();
    void applyPresetMenuResult (const std::vector<PresetMenuEntry>& entries, int result);
    bool loadListedPreset (const juce::File& preset, const juce::String& suffix = {});
    bool toggleListedFavourite (const juce::File& preset);
    void newPreset();
    void askDelete (const juce::File& preset);
    bool deletePreset (const juce::File& preset);
    void askTidy();
    int tidyPresets();
    void askImport();
    void importFiles (const juce::Array<juce::File>& chosen);
    // UNDO and REDO: restores a snapshot and says whether there was one.
    void undoOrRedo (bool redo);
    void mouseUp (const juce::MouseEvent&) override;

    // Parts, for the editor's tests and probes.
    juce::Label& presetFieldLabel() noexcept { return presetField; }
    juce::Label& patternFieldLabel() noexcept { return patternField; }
    juce::Label& messageLineLabel() noexcept { return messageLine; }
    korvel::WindowControls& windowControls() noexcept { return controls; }
    const std::vector<int>& separatorPositions() const noexcept { return separators; }
    int timerInterval() const noexcept { return getTimerInterval(); }
    void timerTick() { timerCallback(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    void timerCallback() override;
    void buildLabels();
    void buildButtons();
    void installActions();
    void fillChanged();
    void randomOrClear (ShiftButton& b, int which);
    void toggleFlag (std::atomic<bool>& flag, const char* on, const char* off);
    void toggleLimit();
    void showMessageLine();
    void countMessageTime();
    void presetEditorShown();
    juce::RangedAudioParameter* limitParameter() const;
    juce::File currentPreset() const;

    TarvoAudioProcessor& processor;
    int learnsSeen = 0, pickupsSeen = 0;
    juce::Label title;
    bool withWindow = false;
    korvel::WindowControls controls;
    juce::ComponentDragger dragger;
    juce::Label presetCaption, patternCaption, presetField, patternField;
    BarButton presetPrevButton, presetNextButton, saveButton, saveAsButton, patPrevButton, patNextButton, seqButton,
        songButton, linkButton, fillButton, allButton, fxButton, reloadButton, rndButton, pageButton;
    ShiftButton stepsButton, paramsButton, synthButton;
    BarButton undoButton, redoButton, projectButton, darkButton;
    OptionLook optionLook;
    BarButton limitButton;
    juce::Label messageLine;
    std::unique_ptr<BarLook> look;
    std::vector<int> separators;
    juce::Array<juce::File> presets;
    juce::Time folderTimeSeen;
    bool listRead = false;
    std::unique_ptr<juce::FileChooser> chooser;
    juce::String message;
    int messageMs = 0;

    // A pressed command's light and when it ends.
    struct Light
    {
        BarButton* button;
        juce::uint32 until;
    };
    std::vector<Light> lights;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBar)
};
} // namespace tarvo::ui
