#pragma once

#include <juce_core/juce_core.h>

// The standalone app's settings files as the real-window test and the bench write them:
// the values a user set, and the large values the framework reads slowly. Any thread.
namespace tarvo::test::settings
{
// A value the app never writes itself: it must outlive a reset of the others.
constexpr const char* kLastStateFile = "/home/user/Kits/last.tarvo";

inline juce::String repeated (const char* text, int times)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < times; ++i)
        out << text;
    return out.toString();
}

// A VALUE element holding its value in "val".
inline juce::String value (const char* name, const juce::String& val)
{
    return "  <VALUE name=\"" + juce::String (name) + "\" val=\"" + val + "\"/>\r\n";
}

// The window's place and the last state file, as the framework writes them.
inline juce::String userValues()
{
    return value ("windowX", "40") + value ("windowY", "30") + value ("lastStateFile", kLastStateFile);
}

inline juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

// A settings file in the framework's XML form: the user's values, then these.
inline juce::MemoryBlock settingsOf (const juce::String& values)
{
    return bytesOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n" + userValues() + values
                    + "</PROPERTIES>\r\n");
}

// An audio setup whose input channel mask has this many binary digits (all channels on).
inline juce::String audioSetupWithMask (int digits)
{
    return "  <VALUE name=\"audioSetup\">\r\n    <DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"none\""
           " audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"512\" audioDeviceInChans=\""
           + repeated ("1", digits) + "\" audioDeviceOutChans=\"11\"/>\r\n  </VALUE>\r\n";
}

// A value of plain text (not XML) holding this many escaped '<'.
inline juce::String manyEscapedLessThans (int count)
{
    return value ("notes", "kit " + repeated ("&lt;", count));
}
} // namespace tarvo::test::settings
