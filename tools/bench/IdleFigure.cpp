// An open, silent instance with its editor closed: what it costs to sit there.
#include "IdleFigure.h"

#include "project/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

namespace bench
{
namespace
{
constexpr int kSettleMs = 5000;

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + 1.0e-6 * (double) t.tv_usec; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}
} // namespace

void printIdleFigure (int seconds)
{
    // The instance writes its user files (learned MIDI, shortcuts, factory presets) into a home of its own.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tarvo-idle", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    {
        auto processor = std::make_unique<TarvoAudioProcessor>();
        double before = 0.0, cpu = 0.0;
        juce::Timer::callAfterDelay (kSettleMs, [&] { before = processCpuSeconds(); });
        juce::Timer::callAfterDelay (kSettleMs + seconds * 1000, [&] {
            cpu = processCpuSeconds() - before;
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
        juce::MessageManager::getInstance()->runDispatchLoop();
        std::printf ("idle instance, no editor, no audio: %.2f %% of a core over %d s (all threads)\n",
                     100.0 * cpu / seconds, seconds);
    }
    home.deleteRecursively();
}
} // namespace bench
