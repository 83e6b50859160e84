// The standalone app: the framework's standalone window without its title bar,
// whose OPTIONS, minimise and close controls the top bar draws. The app fills
// the three window slots of the standalone host before the window (and so the
// editor and its bar) is built, and checks its settings file before the framework
// reads it.
#include "engine/StandaloneHost.h"
#include "project/SettingsFile.h"
#include "standalone/TarvoWindow.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace
{
using tarvo::standalone::TarvoWindow;

class TarvoApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    // The framework reads the settings file only once it is known to read it safely; a
    // file that cannot be made so leaves the app without settings.
    void initialise (const juce::String&) override
    {
        const auto start = tarvo::SettingsFile::prepare (options.getDefaultFile());
        if (start.readable)
            settings = std::make_unique<juce::PropertiesFile> (options);
        fillWindowSlots();
        window = std::make_unique<TarvoWindow> (getApplicationName(), settings.get());
        window->setVisible (true);
        if (start.message.isNotEmpty())
        {
            juce::Logger::writeToLog (start.message);
            window->say (start.message);
        }
    }

    void shutdown() override
    {
        auto& host = korvel::standaloneHost();
        host.options = nullptr;
        host.minimise = nullptr;
        host.close = nullptr;
        window = nullptr;
        if (settings != nullptr)
            settings->saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
            return;
        }
        quit();
    }

private:
    // OPTIONS opens the framework's audio and MIDI settings; close saves and quits.
    void fillWindowSlots()
    {
        auto& host = korvel::standaloneHost();
        host.options = [this] (juce::Component*) {
            if (window != nullptr)
                window->pluginHolder->showAudioSettingsDialog();
        };
        host.minimise = [this] {
            if (window != nullptr)
                window->setMinimised (true);
        };
        host.close = [this] { systemRequestedQuit(); };
    }

    // The user's file only: no settings shared by all users stand behind it.
    const juce::PropertiesFile::Options options = tarvo::SettingsFile::appOptions();
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<TarvoWindow> window;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new TarvoApp(); }
