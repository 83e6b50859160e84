// tarvo-panelart: draws the light and dark panel pictures at build time, as the
// runs the plug-in embeds and as PNG files to look at.
// Usage: tarvo-panelart <font folder> <output folder>
#include "PanelArt.h"
#include "ui/editor/PanelRuns.h"

#include <iostream>

namespace
{
// Returns null when the file cannot be read, so the caller decides whether that font is required.
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

// Writes a file whole beside the old one, then renames it over it.
template <typename Write>
bool writeWhole (const juce::File& file, Write&& write)
{
    // The temporary file removes itself when it goes out of scope, so each early return below
    // leaves the old target as it was.
    juce::TemporaryFile temp (file);
    {
        // The inner scope closes the stream before the rename; Windows refuses to replace a file
        // with one that is still open.
        auto out = temp.getFile().createOutputStream();
        if (out == nullptr || ! write (*out))
            return false;
        // Pushes out buffered bytes first, so that a late error such as a full disk shows in the
        // status checked next.
        out->flush();
        if (out->getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

// Writes the PNG first and the runs only if that worked. Each file is replaced whole, but the pair
// is not: a failure in the second leaves a new PNG beside the old runs.
bool writePictures (const juce::Image& image, const juce::File& png)
{
    return writeWhole (png, [&] (juce::OutputStream& out) { return juce::PNGImageFormat().writeImageToStream (image, out); })
           && writeWhole (png.withFileExtension ("runs"), [&] (juce::OutputStream& out) {
                  const auto runs = tarvo::ui::runs::encode (image);
                  return out.write (runs.getData(), runs.getSize());
              });
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: tarvo-panelart <font folder> <output folder>\n";
        return 2;
    }
    // JUCE has to be initialised before fonts and images are used, and stays so until main
    // returns.
    juce::ScopedJuceInitialiser_GUI juce;
    // Relative arguments are resolved against the working directory; an absolute path is taken as
    // it is.
    const juce::File fonts (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    panelart::Fonts f { loadTypeface (fonts.getChildFile ("JetBrainsMono-Bold.ttf")),
                        loadTypeface (fonts.getChildFile ("JetBrainsMono-ExtraBold.ttf")) };
    if (f.bold == nullptr)
    {
        std::cerr << "tarvo-panelart: no JetBrainsMono-Bold.ttf in " << fonts.getFullPathName() << "\n";
        return 1;
    }
    // Only the bold font is required; without the heavier one its texts are drawn in bold.
    if (f.heavy == nullptr)
        f.heavy = f.bold;
    out.createDirectory();
    for (const auto* theme : { &panelart::kLight, &panelart::kDark })
        if (! writePictures (panelart::drawPanel (*theme, f), out.getChildFile (theme->fileName)))
        {
            std::cerr << "tarvo-panelart: cannot write " << theme->fileName << "\n";
            return 1;
        }
    return 0;
}
