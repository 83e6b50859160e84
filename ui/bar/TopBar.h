#pragma once

#include "project/PluginProcessor.h"
#include "ui/HeldHands.h"
#include "ui/bar/BarCommands.h"
#include "ui/bar/BarHooks.h"
#include "ui/bar/BarHost.h"
#include "ui/bar/BarLabels.h"
#include "ui/bar/BarLearning.h"
#include "ui/bar/BarLook.h"
#include "ui/bar/BarMessage.h"
#include "ui/bar/BarModes.h"
#include "ui/bar/BarPatterns.h"
#include "ui/bar/BarPresetList.h"
#include "ui/bar/BarShortcuts.h"
#include "ui/bar/BarUndo.h"
#include "ui/bar/FileActions.h"
#include "ui/bar/OptionLook.h"
#include "ui/bar/PresetBrowsing.h"
#include "ui/bar/WindowControls.h"

namespace tarvo::ui
{
// The strip of command buttons above the panel: title, preset and pattern fields,
// preset and pattern buttons, play modes, random and clear, undo and redo, the
// project window and the limiter, and, in the layout without the DARK hook, a
// message line. It owns the title and the labels (BarLabels) and lays out the
// strip; its parts own the rest and work on the processor's parts. Its owner
// ticks it to poll them (8 Hz, 30 Hz while a pattern change is queued). Message thread.
class TopBar : public juce::Component, private BarHost
{
public:
    static constexpr int kHeight = 44;
    static constexpr int kSlowMs = 125;
    static constexpr int kFastMs = 33;

    explicit TopBar (TarvoAudioProcessor& p);
    ~TopBar() override;

    // The editor's hooks. The layout follows at the next resize.
    void setHooks (BarHooks editorHooks) { hooks = std::move (editorHooks); }
    const BarHooks& getHooks() const noexcept { return hooks; }
    // Hides FILL in the layout with DARK.
    void setHideFill (bool hide) noexcept { hideFill = hide; }
    bool hidesFill() const noexcept { return hideFill; }
    // How the learn menus and the preset menu show; tests replace it.
    void setMenuShow (const MenuShow& show);

    // The editor's roads into the bar.
    bool handleShortcut (const juce::KeyPress& key) { return keys.handleShortcut (key); }
    void releaseKeys() { keys.releaseKeys(); }
    void releaseKeysUp (const std::function<bool (int keyCode)>& isDown) { keys.releaseKeysUp (isDown); }
    bool holdsKeys() const noexcept { return keys.holdsKeys(); }
    // A "bar:" command by a hand: FILL's hold, else a press on down.
    void press (const juce::String& id, const Hand& hand, bool down);
    // The register of the hands that hold something, shared with the panel.
    HeldHands& heldHands() noexcept { return hands; }
    void doReload() { files.doReload(); }
    std::vector<BarCommand> visibleCommands() { return table.visibleCommands(); }
    void refresh();
    // Without the message line, the message goes to the editor's onMessage hook too.
    void say (const juce::String& m) override;
    // The same for an update in place, through onMessageUpdate.
    void update (const juce::String& m) override;
    const juce::String& messageText() const noexcept { return message.text(); }
    // Whether the standalone window controls show (then the bar is 1544 units wide).
    bool showsWindowControls() const noexcept { return withWindow; }

    // Parts and children, for the editor's tests and probes.
    BarCommands& commands() noexcept { return table; }
    BarPresetList& presetList() noexcept { return list; }
    PresetBrowsing& presetBrowsing() noexcept { return browsing; }
    FileActions& fileActions() noexcept { return files; }
    BarShortcuts& shortcuts() noexcept { return keys; }
    BarLearning& learning() noexcept { return learn; }
    BarPatterns& patterns() noexcept { return patternGroup; }
    BarModes& modes() noexcept { return modeButtons; }
    BarUndo& undo() noexcept { return undoButtons; }
    BarLabels& labels() noexcept { return fields; }
    korvel::WindowControls& windowControls() noexcept { return controls; }
    const std::vector<int>& separatorPositions() const noexcept { return separators; }
    // The period of the tick the bar wants now, in milliseconds.
    int tickIntervalMs() const noexcept { return tickMs; }
    void tick();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void sayOnBar (const juce::String& m) override;
    void sayThrough (const juce::String& m, const std::function<void (const juce::String&)>& panelHook);
    void showFields() override;
    juce::Component& dialogParent() override { return *this; }
    void addButtons();

    BarHooks hooks;
    bool hideFill = false;
    bool withWindow = false;
    int tickMs = kSlowMs;
    std::unique_ptr<BarLook> look = std::make_unique<BarLook>();
    juce::Label title;
    BarLabels fields;
    korvel::WindowControls controls;
    juce::ComponentDragger dragger;
    OptionLook optionLook;
    std::vector<int> separators;

    HeldHands hands;
    BarCommands table;
    BarMessage message { fields.messageLine() };
    BarPresetList list;
    FileActions files;
    PresetBrowsing browsing;
    BarShortcuts keys;
    BarLearning learn;
    BarPatterns patternGroup;
    BarModes modeButtons;
    BarUndo undoButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBar)
};
} // namespace tarvo::ui
