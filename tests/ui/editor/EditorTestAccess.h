#pragma once

#include "editing/ComputerKeys.h"
#include "ui/bar/TopBar.h"
#include "ui/editor/ScreenPaints.h"
#include "ui/editor/SkinEditor.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvo::ui::panel
{
// Sets the editor state that the press dispatcher and the windows will set,
// through the editor's parts.
struct EditorTestAccess
{
    static void holdPad (SkinEditor& e, int pad) { e.parts().presses().setHeldPad (pad); }
    static void setFunction (SkinEditor& e, bool on) { e.parts().presses().setFunctionLatch (on); }
    static void setSwing (SkinEditor& e, bool on) { e.parts().presses().setSwingArmed (on); }
    static void setLfoPage (SkinEditor& e, bool on) { e.parts().windows().setLfoOpen (on); }
    static void setMuteWindow (SkinEditor& e, bool on) { e.parts().windows().setMuteOpen (on); }
    static void showMessage (SkinEditor& e, const juce::String& text, int ticks) { static_cast<PanelView&> (e).showMessage (text, ticks); }
    static bool fxPageOpen (SkinEditor& e) { return e.parts().windows().fxOpen(); }

    // The press state by reference, for tests that drive gestures.
    SkinEditor& e;
    PressState& press() { return e.parts().presses(); }
    WindowState& windows() { return e.parts().windows(); }

    // The editor state the context clicks read and write.
    struct ContextState
    {
        SkinEditor& e;
        PressState& press() { return e.parts().presses(); }
        WindowState& windows() { return e.parts().windows(); }
        juce::String flashId() { return e.parts().flash().controlId(); }
        juce::Colour flashColour() { return e.parts().flash().shownColour(); }
        int flashTicks() { return e.parts().flash().ticksLeft(); }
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
        e.parts().inputs().menus().road().setShow (
            [&shown] (const MenuTarget& t, juce::PopupMenu m, juce::PopupMenu::Options, std::function<void (int)> done) {
                shown.push_back ({ t, std::move (m), std::move (done) });
            });
    }
    // end of context clicks

    // LCD windows.
    // The LCD's window rectangle in panel units, as the LCD hands it to a window.
    static juce::Rectangle<float> windowZone()
    {
        return p2::find ("display")->bounds().toFloat().withTrimmedLeft (10).withTrimmedRight (10).withTrimmedTop (8).withTrimmedBottom (8);
    }
    // end of LCD windows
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

// Replaces the editor's key reads with a set of held key codes and the modifier keys held (both
// read when asked) and a fixed pointer.
inline void fakeKeys (ui::panel::SkinEditor& editor, const juce::Array<int>& held, const juce::ModifierKeys& modifiers,
                      juce::Point<float> pointer = {})
{
    // A held ASCII letter's key lists both cases, as X keymaps do.
    const auto asciiLetter = [] (int code) { return (code | 0x20) >= 'a' && (code | 0x20) <= 'z'; };
    editor.parts().inputs().keyRoad().setKeyReads ({ [&held, asciiLetter] (int code) {
                                                        return held.contains (code) || (asciiLetter (code) && held.contains (code ^ 0x20));
                                                    },
                                                     [pointer] { return pointer; },
                                                     [&modifiers] { return modifiers; } });
}

// The same with no modifier key held.
inline void fakeKeys (ui::panel::SkinEditor& editor, const juce::Array<int>& held, juce::Point<float> pointer = {})
{
    static const juce::ModifierKeys none;
    fakeKeys (editor, held, none, pointer);
}

// A keyboard map: what one key types without and with shift, and the X11 key symbols it
// lists them under where they are not the codes themselves (an X keymap lists Latin-1 and
// the special keys under their own numbers, Cyrillic and Greek letters under legacy symbols
// of other numbers). Every map has the ASCII letters in both cases; a code that no key of
// the map types is a key of its own.
struct MapKey
{
    int plain, shifted;
    int plainSymbol = 0, shiftedSymbol = 0;

    // Whether X11 names this key by the symbol.
    bool hasSymbol (int symbol) const
    {
        return symbol == symbolOf (plain, plainSymbol) || symbol == symbolOf (shifted, shiftedSymbol);
    }

private:
    static int symbolOf (int code, int listed)
    {
        constexpr int kSpecialKeys = 0x10000000; // the framework's mark on the arrows, F keys and the like under X11
        if (listed != 0)
            return listed;
        return code < 0x100 || code >= kSpecialKeys ? code : -1;
    }
};
using KeyMap = std::vector<MapKey>;

// Keys of the French AZERTY map (top row), the Russian and the Greek ones, with the symbols
// of X11's keysymdef.h (Cyrillic_shorti 0x6ca, Greek_alpha 0x7e1...).
inline const KeyMap kFrenchMap { { 0xe9, '2' } /* é */, { '&', '1' }, { 0xe8, '7' } /* è */, { 0xe0, '0' } /* à */ };
inline const KeyMap kRussianMap { { 0x439, 0x419, 0x6ca, 0x6ea } /* й Й */, { 0x444, 0x424, 0x6c6, 0x6e6 } /* ф Ф */ };
inline const KeyMap kGreekMap { { 0x3b1, 0x391, 0x7e1, 0x7c1 } /* α Α */,
                                { 0x3c3, 0x3a3, 0x7f2, 0x7d2 } /* σ Σ */,
                                { 0x3c2, 0x3a3, 0x7f3, 0x7d2 } /* ς Σ */ };
// Turkish Q: dotted i with İ, and dotless ı with I as its capital.
inline const KeyMap kTurkishMap { { 'i', 0x130, 0, 0x2a9 } /* i İ */, { 0x131, 'I', 0x2b9, 0 } /* ı I */ };

// Keys as the framework delivers them on Linux: the change of the keys down comes first,
// then the press with the key code (the character the key types, the shifted one with
// shift), the modifiers and the text character (a control code with Ctrl held: Ctrl+C gives
// 3). Whether a code is down the framework asks the window system's map with the code as a
// key symbol: a held key answers only for the symbols its map lists it under (é as 0xe9, й
// as 0x6ca and never 0x439). These reads serve the key road and the bar alike.
struct LinuxKeys
{
    ui::panel::SkinEditor& editor;
    KeyMap map;
    std::vector<MapKey> held;
    juce::ModifierKeys modifiers;
    juce::Point<float> pointer;

    LinuxKeys (ui::panel::SkinEditor& e, ui::TopBar& bar, KeyMap keyMap = {}) : editor (e), map (std::move (keyMap))
    {
        const auto down = [this] (int code) { return isDown (code); };
        editor.parts().inputs().keyRoad().setKeyReads ({ down, [this] { return pointer; }, [this] { return modifiers; } });
        bar.shortcuts().setKeyIsDown (down);
    }
    // The key that types a code.
    MapKey keyOf (int code) const
    {
        for (const auto& k : map)
            if (k.plain == code || k.shifted == code)
                return k;
        if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))
            return { code | 0x20, code & ~0x20 };
        return { code, code };
    }
    bool isDown (int symbol) const
    {
        return std::any_of (held.begin(), held.end(), [symbol] (const MapKey& k) { return k.hasSymbol (symbol); });
    }
    bool press (int code, juce::ModifierKeys mods = {}, juce::juce_wchar character = 0)
    {
        return pressKey (keyOf (code), code, mods, character);
    }
    // A key of the map going down and delivering this code (keys may share a shifted code: Σ).
    bool pressKey (const MapKey& key, int code, juce::ModifierKeys mods, juce::juce_wchar character)
    {
        modifiers = mods;
        if (! isHeld (key))
            held.push_back (key);
        editor.keyStateChanged (true);
        return editor.keyPressed (juce::KeyPress (code, mods, character));
    }
    void release (int code) { releaseKey (keyOf (code)); }
    void releaseKey (const MapKey& key)
    {
        held.erase (std::remove_if (held.begin(), held.end(), [&key] (const MapKey& k) { return k.plain == key.plain; }),
                    held.end());
        modifiers = {};
        editor.keyStateChanged (false);
    }
    bool tap (int code, juce::ModifierKeys mods = {}, juce::juce_wchar character = 0)
    {
        const bool used = press (code, mods, character);
        release (code);
        return used;
    }
    // A plain printable key: its code and its character, both as typed.
    bool type (juce::juce_wchar c) { return tap ((int) c, {}, c); }
    // The key that types `plain`, tapped with these modifiers: with shift it delivers its shifted character.
    bool typeOn (int plain, juce::ModifierKeys mods = {})
    {
        const auto key = keyOf (plain);
        const int code = mods.isShiftDown() ? key.shifted : key.plain;
        const bool used = pressKey (key, code, mods, (juce::juce_wchar) code);
        releaseKey (key);
        return used;
    }

private:
    bool isHeld (const MapKey& key) const
    {
        return std::any_of (held.begin(), held.end(), [&key] (const MapKey& k) { return k.plain == key.plain; });
    }

    JUCE_DECLARE_NON_COPYABLE (LinuxKeys)
};

// The window system under an editor, painting what it asked.
using ScreenPaints = ui::panel::ScreenPaints;

// A processor with its editor, ticked by hand.
struct EditorRig
{
    std::unique_ptr<TarvoAudioProcessor> owner = std::make_unique<TarvoAudioProcessor>();
    TarvoAudioProcessor& processor = *owner;
    std::unique_ptr<ui::panel::SkinEditor> editor { static_cast<ui::panel::SkinEditor*> (processor.createEditor()) };
    juce::uint32 now = 1000;

    // The processor's tick counts on the rig's clock (the undo history's quiet time
    // too, not the system's), and its machine swaps are made by the ticks, never by
    // the worker thread a preparation would start.
    EditorRig()
    {
        processor.getClock().setSource ([this] { return now; });
        processor.getWorker().setAutoService (false);
    }
    EditorRig (const EditorRig&) = delete;
    EditorRig& operator= (const EditorRig&) = delete;

    // Runs n ticks and returns how many full repaints they made.
    int ticks (int n)
    {
        const int before = editor->fullRepaintCount();
        for (int i = 0; i < n; ++i)
            editor->tick (now += 33);
        return editor->fullRepaintCount() - before;
    }

    // Runs the editor for some milliseconds of the injected clock as its window
    // runs it: the processor's tick every 25 ms, the panel's every 33 ms, the
    // bar's and the open project window's at their periods, the screen's paints
    // after each panel tick; once a pattern plays, its audio as the clock runs.
    void runFor (ScreenPaints& screen, int ms)
    {
        auto& project = editor->getProjectWindow();
        for (const juce::uint32 end = now + (juce::uint32) ms; now < end;)
        {
            now += 1;
            renderAudio();
            if (now % 25 == 0)
                processor.tick();
            if (now % 33 == 0)
            {
                editor->tick (now);
                screen.paint();
            }
            if (now % (juce::uint32) editor->getTopBar().tickIntervalMs() == 0)
                editor->getTopBar().tick();
            if (project.isVisible() && project.tickPeriodMs() > 0 && now % (juce::uint32) project.tickPeriodMs() == 0)
                project.tick();
        }
    }

    // Puts trigs on three tracks of the current pattern and presses PLAY; from
    // then on runFor renders the audio at 48000 Hz in blocks of 512.
    void playPattern()
    {
        processor.prepareToPlay (kRate, kBlock);
        {
            auto& bank = processor.getPatterns();
            const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
            auto& tracks = bank.pattern (bank.currentIndex()).tracks;
            for (int s = 0; s < 16; ++s)
            {
                tracks[0].steps[(size_t) s].trig = s % 4 == 0 ? 1 : 0;
                tracks[1].steps[(size_t) s].trig = s % 8 == 4 ? 1 : 0;
                tracks[8].steps[(size_t) s].trig = s % 2 == 0 ? 1 : 0;
            }
            bank.markEdited (bank.currentIndex());
            bank.push();
        }
        auto& road = editor->parts().inputs().pressRoad();
        road.pressCommand ("play", true);
        road.pressCommand ("play", false);
        audioFrom = now;
        renderedFrames = 0;
        audio = true;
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
        editor->parts().lcd().mainPage().drawMainPage (screen);
        return screen;
    }

private:
    static constexpr double kRate = 48000.0;
    static constexpr int kBlock = 512;

    // The blocks that the clock has reached since the pattern began to play.
    void renderAudio()
    {
        const auto due = [this] { return (double) renderedFrames < kRate * (double) (now - audioFrom) / 1000.0; };
        if (! audio || ! due())
            return;
        juce::AudioBuffer<float> buffer (std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), kBlock);
        for (; due(); renderedFrames += kBlock)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        }
    }

    bool audio = false;
    juce::uint32 audioFrom = 0;
    long long renderedFrames = 0;
};
} // namespace tarvo::test
