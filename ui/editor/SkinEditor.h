#pragma once

#include "editing/MidiCommandExecutor.h"
#include "project/PluginProcessor.h"
#include "ui/bar/TarvoLook.h"
#include "ui/bar/TopBar.h"
#include "ui/editor/EditorParts.h"
#include "ui/editor/PanelLayout.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/TickPacer.h"
#include "ui/project/ProjectWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>


namespace tarvo::ui::panel
{
// The editor window: the top bar above a picture of the instrument's panel,
// scaled to fit and centred, with the LCD and the lit parts painted over it.
// It owns its parts and hands them the framework's calls; a 30 Hz tick polls
// the processor and repaints what changed. While it exists the editor executes
// the processor's learned MIDI commands. Message thread.
class SkinEditor : public juce::AudioProcessorEditor,
                   public juce::FileDragAndDropTarget,
                   public tarvo::MidiCommandExecutor,
                   public PanelView
{
public:
    static constexpr int kTickHz = 30;

    explicit SkinEditor (TarvoAudioProcessor& processor);
    ~SkinEditor() override;

    // The framework's calls, handed to the parts.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void focusLost (FocusChangeType cause) override;
    void midiCommand (const juce::String& command, tarvo::MidiGesture gesture, int value) override;
    void midiKnob (int knob, float value) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // One 30 Hz tick at a time in milliseconds (the millisecond counter), under
    // the patterns' lock (it reads the pattern that plays); then the display's
    // events already read and not yet handled go to the event loop.
    void tick (juce::uint32 nowMs);

    // Geometry and what the window shows.
    juce::Point<float> toPanel (juce::Point<float> componentPoint) const override;
    juce::Point<float> fromPanel (juce::Point<float> panelPoint) const override;
    juce::Rectangle<int> displayZone() const;
    juce::Rectangle<int> panelBounds() const noexcept { return panelZone; }
    float panelScale() const noexcept { return scale; }
    bool isDark() const noexcept { return dark; }
    int fullRepaintCount() const noexcept { return fullRepaints; }
    // How many times the editor's own drawing ran (the panel behind its children).
    int paintCount() const noexcept { return paints; }
    const juce::String& messageText() const noexcept { return editorParts.message().text(); }
    int messageTicksLeft() const noexcept { return editorParts.message().ticksLeft(); }

    TopBar& getTopBar() noexcept { return topBar; }
    ProjectWindow& getProjectWindow() noexcept { return projectWindow; }
    TarvoLook& menuLook() noexcept { return look; }
    EditorParts& parts() noexcept { return editorParts; }

private:
    void installHooks();
    void sayOnProjectWindow (const juce::String& text);
    // The display's refresh: the tick when one is due.
    void displayRefreshed();
    // The panel picture of the theme shown, at w x h pixels.
    const juce::Image& panelScaled (int w, int h);

    // Repaints an area of the editor but where an opaque window laid over the
    // panel (the project window) covers it: such a window repaints its own drawing,
    // and shows the panel beneath again when it hides.
    void repaintUncovered (juce::Rectangle<int> area);
    // The window's repaints and message line, as the parts see them.
    void repaintAll() override { repaintUncovered (getLocalBounds()); }
    void repaintPanel() override;
    void repaintPanelZone (juce::Rectangle<float> units) override;
    void repaintControl (const juce::String& id, bool enlarged) override;
    void repaintTrackCells (int track) override;
    void repaintStepPad (int step) override;
    void showMessage (const juce::String& text, int ticks) override { editorParts.message().show (text, ticks); }
    const PanelMessage& message() const override { return editorParts.message(); }

    // Members in declaration order: the parts come last, when what they are given exists.
    TarvoAudioProcessor& processor;
    TopBar topBar { processor };
    TarvoLook look;
    ProjectWindow projectWindow;
    juce::Rectangle<int> panelZone;
    float scale = PanelLayout::kOpeningScale;
    bool dark = false;
    juce::Image panelCache;
    bool panelCacheDark = false;
    int fullRepaints = 0;
    int paints = 0;
    EditorParts editorParts;
    // The ticks of the panel and the bar ride the display's refresh, so that they add no wake-up of their own.
    TickPacer tickPacer, barPacer;
    juce::VBlankAttachment displayRefresh { this, [this] { displayRefreshed(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinEditor)
};
} // namespace tarvo::ui::panel
