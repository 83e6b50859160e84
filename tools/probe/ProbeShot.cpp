// tarvo-probe shot: the editor of a fresh processor drawn offscreen into a PNG.
#include "Commands.h"
#include "ui/editor/SkinEditor.h"

#include <iostream>

namespace
{
constexpr double kAspect = 790.0 / 1350.0;
} // namespace

int probe::runShot (const Args& args)
{
    juce::String theme = "dark", out;
    int width = 1350;
    for (int i = 0; i + 1 < args.size(); i += 2)
    {
        if (args[i] == "--theme")
            theme = args[i + 1];
        else if (args[i] == "--width")
            width = args[i + 1].getIntValue();
        else if (args[i] == "--out")
            out = args[i + 1];
        else
            return fail ("unknown option " + args[i]);
    }
    if (args.size() % 2 != 0)
        return fail ("option without a value: " + args[args.size() - 1]);
    if (theme != "dark" && theme != "light")
        return fail ("--theme is dark or light");
    if (out.isEmpty())
        return fail ("--out FILE.png is required");

    using Layout = tarvo::ui::PanelLayout;
    width = juce::jlimit (Layout::kMinWidth, Layout::kMaxWidth, width);
    const int height = juce::jlimit (juce::roundToInt (Layout::kMinWidth * kAspect), Layout::kMaxHeight,
                                     juce::roundToInt (width * kAspect));
    auto processor = std::make_unique<TarvoAudioProcessor>();
    std::unique_ptr<tarvo::ui::panel::SkinEditor> editor (
        static_cast<tarvo::ui::panel::SkinEditor*> (processor->createEditor()));
    if (editor->isDark() != (theme == "dark"))
        editor->getTopBar().onDark();
    editor->setSize (width, height);
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (out);
    juce::TemporaryFile temp (file);
    {
        auto stream = temp.getFile().createOutputStream();
        if (stream == nullptr || ! juce::PNGImageFormat().writeImageToStream (image, *stream))
            return fail ("cannot write " + file.getFullPathName());
    }
    if (! temp.overwriteTargetFileWithTemporary())
        return fail ("cannot write " + file.getFullPathName());
    std::cout << file.getFullPathName() << " " << image.getWidth() << " x " << image.getHeight() << " " << theme << "\n";
    return 0;
}
