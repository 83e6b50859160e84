#pragma once

#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
// Sets the editor state that the press dispatcher and the windows will set.
struct EditorTestAccess
{
    static void holdPad (SkinEditor& e, int pad) { e.pressState.setHeldPad (pad); }
    static void setFunction (SkinEditor& e, bool on) { e.pressState.setFunctionLatch (on); }
    static void setSwing (SkinEditor& e, bool on) { e.pressState.setSwingArmed (on); }
    static void setLfoPage (SkinEditor& e, bool on) { e.windowState.setLfoOpen (on); }
    static void setMuteWindow (SkinEditor& e, bool on) { e.windowState.setMuteOpen (on); }
    static void showMessage (SkinEditor& e, const juce::String& text, int ticks) { e.showMessage (text, ticks); }
    static bool fxPageOpen (const SkinEditor& e) { return e.windowState.fxOpen(); }

    // The press state by reference, for tests that drive gestures.
    SkinEditor& e;
    PressState& press() { return e.pressState; }
    WindowState& windows() { return e.windowState; }
    bool& songDrag() { return e.songDrag; }
    int& songPressY() { return e.songPressY; }
    int& songStepsSent() { return e.songStepsSent; }
    int& songRow() { return e.songRow; }
    int& songCol() { return e.songCol; }
    float& windowWheel() { return e.windowWheel; }
    float& songWheel() { return e.songWheel; }

    // Presses.
    std::function<double()>& tapClock() { return e.tapClock; }
    void releaseHeldInputs() { e.releaseHeldInputs(); }
    // end of presses

    // Context clicks and menus.
    using MenuTarget = SkinEditor::MenuTarget;
    static constexpr int kMachineBase = SkinEditor::kMachineBase;
    static constexpr int kMuteTrackId = SkinEditor::kMuteTrackId;
    static constexpr int kLearnPadNoteId = SkinEditor::kLearnPadNoteId;
    static void sampleChosen (juce::Component::SafePointer<SkinEditor> editor, int track, const juce::File& file)
    {
        SkinEditor::sampleChosen (editor, track, file);
    }
    using PressEntries = SkinEditor::PressEntries;
    // The editor state the context clicks read and write.
    struct ContextState
    {
        SkinEditor& e;
        PressState& press() { return e.pressState; }
        WindowState& windows() { return e.windowState; }
        juce::String& contextId() { return e.contextId; }
        bool& windowDrag() { return e.windowDrag; }
        bool& tempoDragged() { return e.tempoDragged; }
        juce::String& flashId() { return e.flashId; }
        juce::Colour& flashColour() { return e.flashColour; }
        int& flashTicks() { return e.flashTicks; }
    };
    ContextState contextState() { return { e }; }
    // Replaces the showing of menus: each opening menu lands in `shown` with its callback.
    struct ShownMenu
    {
        MenuTarget target;
        juce::PopupMenu menu;
        std::function<void (int)> choose;
    };
    void catchMenus (std::vector<ShownMenu>& shown)
    {
        e.menuShow = [&shown] (const MenuTarget& t, juce::PopupMenu m, juce::PopupMenu::Options, std::function<void (int)> done) {
            shown.push_back ({ t, std::move (m), std::move (done) });
        };
    }
    bool contextStep (const juce::MouseEvent& ev, juce::Point<float> p) { return e.contextStep (ev, p); }
    void learnClick (juce::Point<float> p) { e.learnClick (p); }
    bool windowZonePress (const juce::MouseEvent& ev, juce::Point<float> p) { return e.windowZonePress (ev, p); }
    bool lcdZonePress (const juce::MouseEvent& ev, juce::Point<float> p, bool context) { return e.lcdZonePress (ev, p, context); }
    void pressKnob (const juce::MouseEvent& ev) { e.pressKnob (ev); }
    juce::String commandUnder (juce::Point<float> p, juce::String& label) { return e.commandUnder (p, label); }
    bool targetUnder (juce::Point<float> p, tarvo::ClipKind& kind, int& n, int* track) { return e.targetUnder (p, kind, n, track); }
    PressEntries pressMenuEntries (tarvo::ClipKind kind, int index) { return e.pressMenuEntries (kind, index); }
    juce::PopupMenu buildPressMenu (tarvo::ClipKind kind, int index) { return e.buildPressMenu (kind, index, e.pressMenuEntries (kind, index)); }
    void applyMenuChoice (int result, tarvo::ClipKind kind, int index)
    {
        e.applyMenuChoice (result, kind, index, e.pressMenuEntries (kind, index));
    }
    void openPressMenu (tarvo::ClipKind kind, int index) { e.openPressMenu (kind, index, {}); }
    juce::PopupMenu buildMidiMenu (const juce::String& id) { return e.buildMidiMenu (id); }
    juce::PopupMenu buildKnobMenu (int knob) { return e.buildKnobMenu (knob); }
    juce::String applyKnobMenu (int knob, int action) { return e.applyKnobMenu (knob, action); }
    juce::PopupMenu buildReloadMenu() { return e.buildReloadMenu(); }
    void applyReloadMenu (int result) { e.applyReloadMenu (result); }
    juce::PopupMenu machineMenu (int track) { return e.machineMenu (track); }
    juce::PopupMenu buildKeyScaleMenu (bool key, int track) { return e.buildKeyScaleMenu (key, track); }
    void openKeyScaleMenu (bool key) { e.openKeyScaleMenu (key); }
    void stepMachine (int d) { e.stepMachine (d); }
    // end of context clicks

    // LCD windows.

    void tempoWindowKey (const juce::String& key) { e.tempoWindowKey (key); }
    void fxWindowKey (const juce::String& key) { e.fxWindowKey (key); }
    void applyPreparedMutes() { e.applyPreparedMutes(); }
    lcdwindow::Layout tempoWindowLayout (juce::Rectangle<float> zone) const { return e.tempoWindowLayout (zone); }
    lcdwindow::Layout muteWindowLayout (juce::Rectangle<float> zone) const { return e.muteWindowLayout (zone); }
    lcdwindow::Layout scaleWindowLayout (juce::Rectangle<float> zone) const { return e.scaleWindowLayout (zone); }
    bool drawOpenWindow (juce::Graphics& g, juce::Rectangle<float> zone) { return e.drawOpenWindow (g, zone); }
    // end of LCD windows

    // Song and kit windows.
    int& songTop() { return e.songTop; }
    int& kitSection() { return e.kitSection; }
    int& kitRoutingLine() { return e.kitRoutingLine; }
    int& kitCursor() { return e.kitCursor; }
    int& kitChoice() { return e.kitChoice; }
    bool& windowDrag() { return e.windowDrag; }

    void songKey (const juce::String& key) { e.songWindowKey (key); }
    void kitKey (const juce::String& key) { e.kitWindowKey (key); }
    void songMove (int rows) { e.songMove (rows); }
    tarvo::seq::SongField songColumn() const { return e.songColumn(); }
    void syncKitCursor() { e.syncKitCursor(); }
    void kitWindowOpened() { e.kitWindowOpened(); }
    void realignKitCursor() { e.realignKitCursor(); }
    std::vector<int> kitList() const { return e.kitList(); }
    juce::PopupMenu songRowMenu (int row) { return e.songRowMenu (row); }
    void applySongMenu (int choice, int row) { e.applySongMenu (choice, row); }
    bool songCellPress (const juce::MouseEvent& m, juce::Point<float> p) { return e.songCellPress (m, p); }
    juce::Rectangle<float> songCellZone (int row, int column) const { return e.songCellZone (row, column); }
    bool kitZonePress (const juce::MouseEvent& m, juce::Point<float> p) { return e.kitZonePress (m, p); }
    // The kit zones of the last drawing: (zone, code).
    std::vector<std::pair<juce::Rectangle<float>, int>> kitZones() const
    {
        std::vector<std::pair<juce::Rectangle<float>, int>> out;
        for (const auto& z : e.kitZones)
            out.emplace_back (z.zone, z.code);
        return out;
    }
    // The LCD's window rectangle in panel units, as the LCD hands it to a window.
    static juce::Rectangle<float> windowZone()
    {
        return p2::find ("display")->bounds().toFloat().withTrimmedLeft (10).withTrimmedRight (10).withTrimmedTop (8).withTrimmedBottom (8);
    }
    // What the song or kit window draws, recorded without a graphics context.
    std::vector<lcdwindow::Mark> paintSong()
    {
        lcdwindow::Layout layout (windowZone());
        e.paintSongWindow (layout);
        return layout.marks();
    }
    std::vector<lcdwindow::Mark> paintKit()
    {
        lcdwindow::Layout layout (windowZone());
        e.paintKitWindow (layout);
        return layout.marks();
    }
    // end of song and kit windows
};
} // namespace tarvo::ui::panel

namespace tarvo::test
{
// A 0.1 s mono sine at 48000 Hz, written to the file.
inline juce::File writeWav (const juce::File& file)
{
    juce::AudioBuffer<float> buffer (1, 4800);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 0.5f * std::sin (0.05f * (float) i));
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), 48000, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    return file;
}

// Replaces the editor's key reads with a set of held key codes (read when asked) and a fixed pointer.
inline void fakeKeys (ui::panel::SkinEditor& editor, const juce::Array<int>& held, juce::Point<float> pointer = {})
{
    editor.keyRoad().setKeyReads ({ [&held] (int code) { return held.contains (code); }, [pointer] { return pointer; } });
}

// A processor with its editor, ticked by hand.
struct EditorRig
{
    std::unique_ptr<TarvoAudioProcessor> owner = std::make_unique<TarvoAudioProcessor>();
    TarvoAudioProcessor& processor = *owner;
    std::unique_ptr<ui::panel::SkinEditor> editor { static_cast<ui::panel::SkinEditor*> (processor.createEditor()) };
    juce::uint32 now = 1000;

    // Runs n ticks and returns how many full repaints they made.
    int ticks (int n)
    {
        const int before = editor->fullRepaintCount();
        for (int i = 0; i < n; ++i)
            editor->tick (now += 33);
        return editor->fullRepaintCount() - before;
    }

    // Sets a parameter by id to a value in its own units.
    void set (const juce::String& id, float value)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameterTree().getParameter (id));
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    lcd::Screen mainPage()
    {
        lcd::Screen screen (true);
        editor->drawMainPage (screen);
        return screen;
    }
};
} // namespace tarvo::test
