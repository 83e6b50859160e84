#pragma once

#include "project/PluginProcessor.h"

#include <cstdint>
#include <memory>

namespace tarvo::fuzz
{
// The processor of a whole fuzz run: a private instance (no timer, no machine worker,
// no global MIDI files, no network link), so an input costs only the work of its
// reader, and nothing but the processor's own state outlives it. prepare() puts that
// state back as it was made before each input.
class RunProcessor
{
public:
    RunProcessor()
    {
        // The framework is left to the process's end: its shutdown list is itself a
        // static, destroyed before a static initialiser here would run its shutdown.
        static const auto* framework = new juce::ScopedJuceInitialiser_GUI();
        juce::ignoreUnused (framework);
        make();
    }

    // The processor for the next input, with the state it was made with.
    TarvoAudioProcessor& prepare()
    {
        renewIfCommandsFilling();
        if (changed())
            restore();
        return *processor;
    }

    // The processor for the next input as the last one left it, for a reader that
    // changes one track only: putting the whole state back would cost several times
    // the reader's own work.
    TarvoAudioProcessor& carriedOver()
    {
        renewIfCommandsFilling();
        return *processor;
    }

private:
    static constexpr int kSpareCommands = 64;

    void renewIfCommandsFilling()
    {
        // Command names are never forgotten: rebuilt before they could fill the list,
        // so every input registers its own as on a new instance.
        if (processor->getMidiLearn().commandCount() > madeCommands + kSpareCommands)
            make();
    }

    void make()
    {
        processor.reset(); // one instance at a time
        processor = std::make_unique<TarvoAudioProcessor> (TarvoAudioProcessor::Instance::offline);
        initial = processor->getState().asXml();
        // Reading "patterns" resets every pattern first: the default ones need not be read back.
        if (auto* patterns = initial->getChildByName ("patterns"))
            patterns->deleteAllChildElementsWithTagName ("pat");
        madeCommands = processor->getMidiLearn().commandCount();
        remember();
    }

    // A load replaces the state tree; a sound or an edit changes what the edit hash sees;
    // a load or an undo step leaves steps in the history.
    bool changed() const
    {
        return processor->getParameterTree().state != madeTree || processor->getUndo().editHash() != madeHash
               || processor->getPresets().currentPreset() != juce::File() || processor->getUndo().modified()
               || processor->getUndo().snapshots().size() > 1;
    }

    void restore()
    {
        processor->getState().apply (*initial);
        processor->getPresets().setCurrentPreset ({});
        processor->getClipboard().content = *std::make_unique<ClipboardContent>(); // too large for the stack
        processor->getUndo().markSaved();
        processor->getUndo().restart(); // undo and redo find only the input's own steps
        remember();
    }

    void remember()
    {
        madeTree = processor->getParameterTree().state;
        madeHash = processor->getUndo().editHash();
    }

    std::unique_ptr<TarvoAudioProcessor> processor;
    std::unique_ptr<juce::XmlElement> initial;
    juce::ValueTree madeTree;
    std::uint64_t madeHash = 0;
    int madeCommands = 0;
};

// The run's processor, made on first use and left to the process's end.
inline RunProcessor& runProcessor()
{
    static auto* run = new RunProcessor();
    return *run;
}
} // namespace tarvo::fuzz
