// tarvo-probe shot: the editor of a processor drawn offscreen into a PNG,
// optionally after a state restore, presses of named controls and ticks.
#include "Commands.h"
#include "ui/editor/SkinEditor.h"
#include "ui/project/ProjectPage.h"

#include <iostream>

namespace
{
constexpr double kAspect = 790.0 / 1350.0;
constexpr juce::uint32 kTickMs = 1000 / tarvo::ui::panel::SkinEditor::kTickHz;

struct ShotOptions
{
    juce::String theme = "dark", out, state;
    juce::String page; // the project window's page to show open, none when empty
    int width = 1350;
    int ticks = 0;
    juce::StringArray presses;
};

// The options, or an error.
juce::String parse (const probe::Args& args, ShotOptions& o)
{
    if (args.size() % 2 != 0)
        return "option without a value: " + args[args.size() - 1];
    for (int i = 0; i + 1 < args.size(); i += 2)
    {
        const auto& value = args[i + 1];
        if (args[i] == "--theme")
            o.theme = value;
        else if (args[i] == "--width")
            o.width = value.getIntValue();
        else if (args[i] == "--out")
            o.out = value;
        else if (args[i] == "--state")
            o.state = value;
        else if (args[i] == "--page")
            o.page = value;
        else if (args[i] == "--press")
            o.presses.add (value);
        else if (args[i] == "--ticks")
        {
            if (! value.containsOnly ("0123456789") || value.isEmpty() || value.length() > 6)
                return "--ticks takes a count from 0 to 999999";
            o.ticks = value.getIntValue();
        }
        else
            return "unknown option " + args[i];
    }
    if (o.theme != "dark" && o.theme != "light")
        return "--theme is dark or light";
    if (o.out.isEmpty())
        return "--out FILE.png is required";
    if (o.page.isNotEmpty() && ! tarvo::ui::project::pageNamed (o.page).has_value())
        return "--page " + o.page + ": no such page (project, song, samples, shortcuts or midi)";
    for (const auto& id : o.presses)
        if (tarvo::ui::p2::find (id) == nullptr)
            return "--press " + id + ": no control has that id";
    return {};
}

// Opens the project window as the bar's PROJECT button does, on a page and in a theme.
void showProjectWindow (tarvo::ui::panel::SkinEditor& editor, tarvo::ui::project::Page page, bool light)
{
    auto& window = editor.getProjectWindow();
    if (! window.isVisible())
        editor.getTopBar().onProject();
    window.showPage (page);
    if (window.theme().dark == light)
        window.toggleTheme();
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::TemporaryFile temp (file);
    {
        auto stream = temp.getFile().createOutputStream();
        if (stream == nullptr || ! juce::PNGImageFormat().writeImageToStream (image, *stream))
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}
} // namespace

int probe::runShot (const Args& args)
{
    ShotOptions o;
    if (const auto error = parse (args, o); error.isNotEmpty())
        return fail (error);

    using Layout = tarvo::ui::PanelLayout;
    const int width = juce::jlimit (Layout::kMinWidth, Layout::kMaxWidth, o.width);
    const int height = juce::jlimit (juce::roundToInt (Layout::kMinWidth * kAspect), Layout::kMaxHeight,
                                     juce::roundToInt (width * kAspect));
    auto processor = std::make_unique<TarvoAudioProcessor>();
    juce::String error;
    if (o.state.isNotEmpty()
        && ! restoreState (*processor, juce::File::getCurrentWorkingDirectory().getChildFile (o.state), error))
        return fail (error);
    std::unique_ptr<tarvo::ui::panel::SkinEditor> editor (
        static_cast<tarvo::ui::panel::SkinEditor*> (processor->createEditor()));
    if (editor->isDark() != (o.theme == "dark"))
        editor->getTopBar().onDark();
    editor->setSize (width, height);

    juce::uint32 now = juce::Time::getMillisecondCounter();
    const auto tick = [&] { editor->tick (now += kTickMs); };
    for (const auto& id : o.presses)
    {
        editor->pressCommand (id, true);
        tick();
        editor->pressCommand (id, false);
        tick();
    }
    if (const auto page = tarvo::ui::project::pageNamed (o.page))
        showProjectWindow (*editor, *page, o.theme == "light");
    for (int i = 0; i < o.ticks; ++i)
        tick();
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (o.out);
    if (! writePng (image, file))
        return fail ("cannot write " + file.getFullPathName());
    std::cout << file.getFullPathName() << " " << image.getWidth() << " x " << image.getHeight() << " " << o.theme
              << "\n";
    return 0;
}
