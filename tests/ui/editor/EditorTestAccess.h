#pragma once

#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
// Sets the editor state that the press dispatcher and the windows will set.
struct EditorTestAccess
{
    static void holdPad (SkinEditor& e, int pad) { e.heldPad = pad; }
    static void setFunction (SkinEditor& e, bool on) { e.functionLatch = on; }
    static void setSwing (SkinEditor& e, bool on) { e.swingArmed = on; }
    static void setLfoPage (SkinEditor& e, bool on) { e.lfoPage = on; }
    static void setMuteWindow (SkinEditor& e, bool on) { e.muteWindow = on; }
    static void showMessage (SkinEditor& e, const juce::String& text, int ticks) { e.showMessage (text, ticks); }
    static bool fxPageOpen (const SkinEditor& e) { return e.fxPage; }

    // The press state by reference, for tests that drive gestures.
    SkinEditor& e;
    int& heldPad() { return e.heldPad; }
    bool& selectionActive() { return e.selectionActive; }
    std::uint16_t& selectedSteps() { return e.selectedSteps; }
    bool& paintOn() { return e.paintOn; }
    bool& kitWindow() { return e.kitWindow; }
    bool& songWindow() { return e.songWindow; }
    bool& scaleWindow() { return e.scaleWindow; }
    bool& songDrag() { return e.songDrag; }
    int& songPressY() { return e.songPressY; }
    int& songStepsSent() { return e.songStepsSent; }
    int& songRow() { return e.songRow; }
    int& songCol() { return e.songCol; }
    float& windowWheel() { return e.windowWheel; }
    float& songWheel() { return e.songWheel; }
    bool& heldStepLocked() { return e.heldStepLocked; }

    // Presses.
    std::uint32_t& pianoKeysHeld() { return e.pianoKeysHeld; }
    int& lastPianoNote() { return e.lastPianoNote; }
    std::function<double()>& tapClock() { return e.tapClock; }
    bool& functionLatch() { return e.functionLatch; }
    bool& accentArmed() { return e.accentArmed; }
    bool& slideArmed() { return e.slideArmed; }
    bool& fillHeld() { return e.fillHeld; }
    std::uint16_t& preparedMutes() { return e.preparedMutes; }
    bool& waveformOff() { return e.waveformOff; }
    bool& tempoWindow() { return e.tempoWindow; }
    bool& muteWindow() { return e.muteWindow; }
    void releaseHeldInputs() { e.releaseHeldInputs(); }
    // end of presses

    // Context clicks and menus.
    // end of context clicks

    // Keys.
    // Replaces the key reads with a set of held key codes and a fixed pointer.
    static void fakeKeys (SkinEditor& e, const juce::Array<int>& held, juce::Point<float> pointer = {})
    {
        e.keyDown = [&held] (int code) { return held.contains (code); };
        e.pointerPosition = [pointer] { return pointer; };
    }
    static bool functionOn (const SkinEditor& e) { return e.functionLatch; }
    static bool commandHeld (const SkinEditor& e) { return e.commandHeld; }
    static std::uint16_t preparedMutes (const SkinEditor& e) { return e.preparedMutes; }
    static void prepareMutes (SkinEditor& e, std::uint16_t mask) { e.preparedMutes = mask; }
    static int lastPianoNote (const SkinEditor& e) { return e.lastPianoNote; }
    static std::uint32_t pianoKeysHeld (const SkinEditor& e) { return e.pianoKeysHeld; }
    static void armAccent (SkinEditor& e) { e.accentArmed = e.swingArmed = e.slideArmed = true; }
    static bool anyStepModeArmed (const SkinEditor& e) { return e.accentArmed || e.swingArmed || e.slideArmed; }
    // end of keys

    // LCD windows.
    int lastFxPage() const { return e.lastFxPage; }
    void tempoWindowKey (const juce::String& key) { e.tempoWindowKey (key); }
    void fxWindowKey (const juce::String& key) { e.fxWindowKey (key); }
    void applyPreparedMutes() { e.applyPreparedMutes(); }
    lcdwindow::Layout tempoWindowLayout (juce::Rectangle<float> zone) const { return e.tempoWindowLayout (zone); }
    lcdwindow::Layout muteWindowLayout (juce::Rectangle<float> zone) const { return e.muteWindowLayout (zone); }
    lcdwindow::Layout scaleWindowLayout (juce::Rectangle<float> zone) const { return e.scaleWindowLayout (zone); }
    bool drawOpenWindow (juce::Graphics& g, juce::Rectangle<float> zone) { return e.drawOpenWindow (g, zone); }
    // end of LCD windows

    // Song and kit windows.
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
