// The built VST3 bundle loaded through the framework's VST3 hosting, its editor in a
// host's window on a private display with a window manager and key repeat on: step 5
// held by its learned key or its learned MIDI note for two seconds before the pointer
// drags knob 2. What the instance did is read from the state it gives its host.
#include "support/EditorInWindow.h"
#include "support/Vst3Bundle.h"
#include "support/XDisplaySession.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>

namespace
{
using tarvo::test::componentOf;
using tarvo::test::EditorWindow;
using tarvo::test::hostForm;
using tarvo::test::loadBundle;
using tarvo::test::runUntilIdle;
using tarvo::test::XDisplaySession;

constexpr int kPad = 4;   // "step5"
constexpr int kKnob = 1;  // knob 2
constexpr int kTrack = 0; // the selected track
constexpr int kNote = 40, kMarkNote = 41; // STEP 5 and STEP 6
constexpr float kKnobStart = 0.2f;
constexpr int kStroke = 90, kMove = 15; // a drag of 90 pixels turns a knob by half its range
constexpr int kPressesInTwoSeconds = 1 + 34; // the first press, the 660 ms delay, 25 repeats a second
constexpr int kHoldMs = 2000;
constexpr char kMark[] = "JUCEPrivateData";
constexpr std::size_t kMarkBytes = sizeof (kMark) - 1;

// The instrument's own bytes in a host's state, without the wrapper's private tail.
juce::MemoryBlock instrumentBytes (juce::AudioPluginInstance& plugin)
{
    const auto component = componentOf (plugin);
    const auto size = component.getSize();
    const auto* bytes = static_cast<const char*> (component.getData());
    if (size < kMarkBytes + 16 || std::memcmp (bytes + size - kMarkBytes, kMark, kMarkBytes) != 0)
        return component;
    juce::uint64 tree = 0;
    std::memcpy (&tree, bytes + size - kMarkBytes - 8, 8);
    tree = juce::ByteOrder::swapIfBigEndian (tree);
    return { bytes, size - kMarkBytes - 16 - (std::size_t) tree };
}

// What holds step 5 before the drag.
enum class Hold { key, note };

// The bundle's instance with V and note 40 learned as STEP 5, step 5 on and knob 2 at 0.2,
// its editor in a host's window; a processor of this process reads what its state says.
struct HostWindow
{
    XDisplaySession x;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<EditorWindow> window;
    TarvoAudioProcessor seen;
    juce::Point<int> knob;
    juce::MemoryBlock preparedState;

    ~HostWindow()
    {
        window.reset();
        editor.reset();
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin.reset();
    }

    // Empty when the window is up with the keyboard focus and the pointer on knob 2, else why not.
    juce::String open()
    {
        if (! x.startForThisProcess() || ! x.startWindowManager() || ! x.setKeyRepeat (true))
            return x.failure();
        plugin = loadBundle();
        if (plugin == nullptr)
            return "the bundle did not load";
        plugin->setStateInformation (prepared().getData(), (int) prepared().getSize());
        plugin->prepareToPlay (48000.0, 512);
        editor.reset (plugin->createEditorIfNeeded());
        if (editor == nullptr)
            return "the instance gave no editor";
        window = std::make_unique<EditorWindow> (*editor);
        if (! waitFor ([this] { return window->isShowing() && editor->getWidth() > 0; }, "the host's window is not shown"))
            return x.failure();
        // The same editor in this process, at the size of the instance's, says where its knob and foot are.
        std::unique_ptr<tarvo::ui::panel::SkinEditor> layout (static_cast<tarvo::ui::panel::SkinEditor*> (seen.createEditor()));
        layout->setSize (editor->getWidth(), editor->getHeight());
        const auto centre = tarvo::ui::p2::find ("data2")->bounds().toFloat().getCentre() * layout->panelScale()
                            + layout->panelBounds().getPosition().toFloat();
        const auto panel = layout->panelBounds();
        const auto foot = juce::Point<int> (panel.getCentreX(), panel.getBottom() - 4);
        layout.reset();
        knob = editor->localPointToGlobal (centre.toInt());
        if (! x.click (editor->localPointToGlobal (foot)) || ! x.moveTo (knob))
            return x.failure();
        return {};
    }

    // V and note 40 learned as STEP 5, step 5 of the selected track on, knob 2 at its start.
    juce::MemoryBlock prepared()
    {
        if (preparedState.getSize() > 0)
            return preparedState;
        const auto owner = std::make_unique<TarvoAudioProcessor>();
        auto& p = *owner;
        auto& learn = p.getMidiLearn();
        learn.shortcutKeys().armLearning ("step5", "STEP 5");
        learn.shortcutKeys().learn ('v');
        learn.shortcutKeys().armLearning ("step6", "STEP 6");
        learn.shortcutKeys().learn ('w');
        for (const auto& [command, number] : { std::pair ("step5", kNote), std::pair ("step6", kMarkNote) })
        {
            learn.input.learnedEvent.store (learn.commandIndex (command) * 256 + number);
            learn.serviceLearned();
        }
        p.getLive().selectedTrack.store (kTrack);
        p.getPatterns().current().tracks[kTrack].steps[kPad].trig = 1;
        p.getPatterns().push();
        p.getParameterTree().getParameter (p.getKnobs().paramIdFor (kKnob, kTrack))->setValueNotifyingHost (kKnobStart);
        juce::MemoryBlock state;
        p.getStateInformation (state);
        return preparedState = hostForm (state);
    }

    static std::function<bool()> pumped (std::function<bool()> c)
    {
        return [c] {
            runUntilIdle();
            return c();
        };
    }
    bool waitFor (std::function<bool()> c, const juce::String& failure) { return x.waitUntil (pumped (std::move (c)), failure); }

    // Reads the instance's state into `seen`.
    void read()
    {
        const auto bytes = instrumentBytes (*plugin);
        seen.setStateInformation (bytes.getData(), (int) bytes.getSize());
    }
    tarvo::seq::Step& step() { return seen.getPatterns().current().tracks[kTrack].steps[kPad]; }
    float knobValue() { return seen.getParameterTree().getParameter (seen.getKnobs().paramIdFor (kKnob, kTrack))->getValue(); }
    bool lockNear (float value)
    {
        read();
        const float* l = step().lockFor (seen.getKnobs().definition (kKnob).lockIndex);
        return l != nullptr && std::abs (*l - value) < 0.02f;
    }

    // Notes on or off reach the instance in an audio block.
    void notes (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::AudioBuffer<float> buffer (plugin->getTotalNumOutputChannels(), 512);
        buffer.clear();
        juce::MidiBuffer midi;
        int at = 0;
        for (const auto& m : messages)
            midi.addEvent (m, at++);
        plugin->processBlock (buffer, midi);
    }
    void note (bool on)
    {
        notes ({ on ? juce::MidiMessage::noteOn (1, kNote, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, kNote) });
    }
    // A tap of STEP 6 on the same road as the hold (W, or note 41), after what came before on it:
    // once step 6 is on, the instance has taken everything sent before the tap.
    bool markTap (Hold h)
    {
        if (h == Hold::note)
            notes ({ juce::MidiMessage::noteOn (1, kMarkNote, (juce::uint8) 100), juce::MidiMessage::noteOff (1, kMarkNote) });
        else if (! x.key ("w"))
            return false;
        return waitFor ([this] {
            read();
            return seen.getPatterns().current().tracks[kTrack].steps[kPad + 1].trig == 1;
        }, "the tap of step 6 did not reach the instance");
    }
    // Step 5 held for two seconds: V's repeats counted as the server sends them, or the note's time.
    bool hold (Hold h)
    {
        if (h == Hold::note)
        {
            note (true);
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) kHoldMs;
            return waitFor ([end] { return juce::Time::getMillisecondCounter() >= end; }, "the note's two seconds");
        }
        XDisplaySession::KeyWatch watch (x);
        return x.keyDown ("v") && waitFor ([&] { return watch.presses ("v") >= kPressesInTwoSeconds; }, "V did not repeat for two seconds");
    }
    bool letGo (Hold h)
    {
        if (h == Hold::note)
            note (false);
        return h == Hold::note || x.keyUp ("v");
    }
};
} // namespace

// Step 5 held two seconds by V or note 40 before the pointer drags knob 2 up half its range,
// then the mouse and the hold let go: a lock on step 5 at 0.7, the trig kept, knob 2 unmoved.
TEST (HeldStepHostWindow, AStepHeldBeforeTheDragTakesItAsALock)
{
    for (const auto h : { Hold::key, Hold::note })
    {
        SCOPED_TRACE (h == Hold::key ? "V held" : "note 40 held");
        const auto window = std::make_unique<HostWindow>(); // a processor is too large for the stack
        auto& w = *window;
        ASSERT_EQ (w.open(), juce::String());
        ASSERT_TRUE (w.hold (h)) << w.x.failure();
        ASSERT_TRUE (w.x.mouseDown()) << w.x.failure();
        for (int y = kMove; y <= kStroke; y += kMove)
            ASSERT_TRUE (w.x.moveTo (w.knob.translated (0, -y))) << w.x.failure();
        EXPECT_TRUE (w.waitFor ([&] { return w.lockNear (kKnobStart + 0.5f); }, "no lock on the held step"))
            << w.x.failure() << "; knob 2 at " << w.knobValue();
        ASSERT_TRUE (w.x.mouseUp()) << w.x.failure();
        ASSERT_TRUE (w.letGo (h)) << w.x.failure();
        ASSERT_TRUE (w.markTap (h)) << w.x.failure();
        EXPECT_EQ (w.step().trig, 1) << "the release toggled the step";
        EXPECT_TRUE (w.lockNear (kKnobStart + 0.5f)) << "the lock is gone";
        EXPECT_NEAR (w.knobValue(), kKnobStart, 0.01f) << "the knob moved its own value";
    }
}

// V held two seconds, another program's window takes the keyboard, V let go there: the hold
// ends as V's release (step 5 toggles off) though the host's window never sees the key go up.
TEST (HeldStepHostWindow, AKeyLetGoWhileAnotherProgramHasTheKeyboardEndsTheHold)
{
    const auto window = std::make_unique<HostWindow>();
    auto& w = *window;
    ASSERT_EQ (w.open(), juce::String());
    ASSERT_TRUE (w.hold (Hold::key)) << w.x.failure();
    const auto other = w.x.showOtherProgram();
    ASSERT_TRUE (other && w.x.activateWindow (*other)) << w.x.failure();
    ASSERT_TRUE (w.waitFor ([&] { return ! w.editor->hasKeyboardFocus (true); }, "the host's window kept the keyboard"))
        << w.x.failure();
    ASSERT_TRUE (w.letGo (Hold::key)) << w.x.failure();
    EXPECT_TRUE (w.waitFor ([&] {
        w.read();
        return w.step().trig == 0;
    }, "V is up and step 5 is still held")) << w.x.failure();
}
