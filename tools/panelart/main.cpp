// tarvo-panelart: draws the light and dark panel pictures at build time.
// Usage: tarvo-panelart <font folder> <output folder>
#include "PanelArt.h"

#include <iostream>

namespace
{
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::TemporaryFile temp (file);
    {
        auto out = temp.getFile().createOutputStream();
        if (out == nullptr || ! juce::PNGImageFormat().writeImageToStream (image, *out))
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: tarvo-panelart <font folder> <output folder>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File fonts (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    panelart::Fonts f { loadTypeface (fonts.getChildFile ("JetBrainsMono-Bold.ttf")),
                        loadTypeface (fonts.getChildFile ("JetBrainsMono-ExtraBold.ttf")) };
    if (f.bold == nullptr)
    {
        std::cerr << "tarvo-panelart: no JetBrainsMono-Bold.ttf in " << fonts.getFullPathName() << "\n";
        return 1;
    }
    if (f.heavy == nullptr)
        f.heavy = f.bold;
    out.createDirectory();
    for (const auto* theme : { &panelart::kLight, &panelart::kDark })
        if (! writePng (panelart::drawPanel (*theme, f), out.getChildFile (theme->fileName)))
        {
            std::cerr << "tarvo-panelart: cannot write " << theme->fileName << "\n";
            return 1;
        }
    return 0;
}
