// tarvo-probe shot: the editor of a processor drawn offscreen into a PNG,
// optionally after a state restore, an LCD window opened by its presses,
// presses of named controls and ticks.
#include "Commands.h"
#include "engine/StandaloneHost.h"
#include "ui/editor/LcdWindowPresses.h"
#include "ui/editor/SkinEditor.h"
#include "ui/project/ProjectPage.h"

#include <array>
#include <iostream>

namespace
{
constexpr double kAspect = 790.0 / 1350.0;
constexpr juce::uint32 kTickMs = 1000 / tarvo::ui::panel::SkinEditor::kTickHz;

using tarvo::ui::panel::kLcdWindowPresses;
using WindowPresses = tarvo::ui::panel::LcdWindowPresses;

const WindowPresses* windowNamed (const juce::String& name) { return tarvo::ui::panel::lcdWindowNamed (name.toRawUTF8()); }

juce::String windowNames()
{
    juce::StringArray names;
    for (const auto& w : kLcdWindowPresses)
        names.add (w.name);
    return names.joinIntoString (", ");
}

struct ShotOptions
{
    juce::String theme = "dark", out, state, window, barLayout = "panel";
    juce::String page; // the project window's page to show open, none when empty
    juce::String say;  // a message the bar says once the window is open
    bool standalone = false;
    int width = 1350;
    int ticks = 0;
    juce::StringArray presses;
};

// The options, or an error.
juce::String parse (const probe::Args& args, ShotOptions& o)
{
    auto rest = args;
    // --standalone is the one flag without a value, so it is taken out first and the rest can be
    // read as pairs. With --out a.png --ticks, three words remain and --ticks is named.
    o.standalone = rest.contains ("--standalone");
    rest.removeString ("--standalone");
    if (rest.size() % 2 != 0)
        return "option without a value: " + rest[rest.size() - 1];
    for (int i = 0; i + 1 < rest.size(); i += 2)
    {
        const auto& value = rest[i + 1];
        if (rest[i] == "--theme")
            o.theme = value;
        else if (rest[i] == "--bar-layout")
            o.barLayout = value;
        else if (rest[i] == "--width")
            o.width = value.getIntValue();
        else if (rest[i] == "--out")
            o.out = value;
        else if (rest[i] == "--state")
            o.state = value;
        else if (rest[i] == "--page")
            o.page = value;
        else if (rest[i] == "--say")
            o.say = value;
        else if (rest[i] == "--press")
            o.presses.add (value);
        else if (rest[i] == "--window")
        {
            if (o.window.isNotEmpty())
                return "--window is given once";
            if (windowNamed (value) == nullptr)
                return "--window " + value + ": no such window (" + windowNames() + ")";
            o.window = value;
        }
        else if (rest[i] == "--ticks")
        {
            // Digits alone rule out a sign, and six of them at most keep the value well inside an
            // int.
            if (! value.containsOnly ("0123456789") || value.isEmpty() || value.length() > 6)
                return "--ticks takes a count from 0 to 999999";
            o.ticks = value.getIntValue();
        }
        else
            return "unknown option " + rest[i];
    }
    if (o.theme != "dark" && o.theme != "light")
        return "--theme is dark or light";
    if (o.barLayout != "panel" && o.barLayout != "bare")
        return "--bar-layout is panel or bare";
    if (o.out.isEmpty())
        return "--out FILE.png is required";
    if (o.page.isNotEmpty() && ! tarvo::ui::project::pageNamed (o.page).has_value())
        return "--page " + o.page + ": no such page (project, song, samples, shortcuts or midi)";
    // These ids are checked before a processor is built. The presses that a named window brings
    // along are not checked here.
    for (const auto& id : o.presses)
        if (tarvo::ui::p2::find (id) == nullptr)
            return "--press " + id + ": no control has that id";
    // An empty text means success; runShot tests for that.
    return {};
}

// Opens the project window as the bar's PROJECT button does, on a page and in a theme.
void showProjectWindow (tarvo::ui::panel::SkinEditor& editor, tarvo::ui::project::Page page, bool light)
{
    auto& window = editor.getProjectWindow();
    if (! window.isVisible())
        editor.getTopBar().getHooks().onProject();
    window.showPage (page);
    // The two are equal when the window has the wrong theme: a dark window with light asked for
    // gives true == true and is toggled, while with dark asked for it gives true == false and
    // stays.
    if (window.theme().dark == light)
        window.toggleTheme();
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::TemporaryFile temp (file);
    {
        // The inner block closes the stream before the temporary file replaces the target. Until
        // that replacement an older image stays in place, even if writing fails.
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
    // The height follows the limited width: 1350 gives 790. Its lower limit comes from the
    // smallest width by the same ratio.
    const int height = juce::jlimit (juce::roundToInt (Layout::kMinWidth * kAspect), Layout::kMaxHeight,
                                     juce::roundToInt (width * kAspect));
    // As the standalone app: its wrapper type, and the window slots it fills (here doing nothing).
    auto& host = korvel::standaloneHost();
    if (o.standalone)
    {
        // JUCE reads this type while the processor is constructed, so it is set before that and
        // put back to undefined right after, or later processors made on this thread would take it
        // too.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        host.options = [] (juce::Component*) {};
        host.minimise = [] {};
        host.close = [] {};
    }
    // The host object outlives this function, so its slots must be emptied on the failure path as
    // well as once the editor is built.
    const auto emptySlots = [&host] {
        host.options = nullptr;
        host.minimise = nullptr;
        host.close = nullptr;
    };
    auto processor = std::make_unique<TarvoAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    juce::String error;
    if (o.state.isNotEmpty()
        && ! restoreState (*processor, juce::File::getCurrentWorkingDirectory().getChildFile (o.state), error))
    {
        emptySlots();
        return fail (error);
    }
    // The cast relies on createEditor making a SkinEditor. The editor is declared after the
    // processor and so is destroyed first, as JUCE requires.
    std::unique_ptr<tarvo::ui::panel::SkinEditor> editor (
        static_cast<tarvo::ui::panel::SkinEditor*> (processor->createEditor()));
    emptySlots(); // the bar saw them when it was built
    // The hook is called only when the theme differs. This must come before the bare layout, which
    // takes the hook away.
    if (editor->isDark() != (o.theme == "dark"))
        editor->getTopBar().getHooks().onDark();
    if (o.barLayout == "bare")
    {
        auto hooks = editor->getTopBar().getHooks();
        hooks.onDark = nullptr; // the bar's layout without the editor's DARK hook
        editor->getTopBar().setHooks (hooks);
    }
    editor->setSize (width, height);
    // JUCE calls resized by itself only when a size changes, so this call lays the bar out even if
    // its bounds stayed the same.
    editor->getTopBar().resized();

    // The clock is read once and then moved on by kTickMs per tick, so the ticks run without
    // waiting for real time.
    juce::uint32 now = juce::Time::getMillisecondCounter();
    // The processor's tick too, as its timer runs in the app: the history takes the restored state.
    const auto tick = [&] {
        processor->tick();
        editor->tick (now += kTickMs);
    };
    juce::StringArray presses;
    if (const auto* window = windowNamed (o.window))
        for (const auto* id : window->presses)
            if (id != nullptr)
                presses.add (id);
    // The window's own presses come first, so those from --press act after it has been opened.
    presses.addArray (o.presses);
    for (const auto& id : presses)
    {
        // Each press is held for one tick and released for one, so three presses take six ticks
        // before --ticks begins to count.
        editor->parts().inputs().pressRoad().pressCommand (id, true);
        tick();
        editor->parts().inputs().pressRoad().pressCommand (id, false);
        tick();
    }
    if (const auto page = tarvo::ui::project::pageNamed (o.page))
        showProjectWindow (*editor, *page, o.theme == "light");
    if (o.say.isNotEmpty())
        editor->getTopBar().say (o.say);
    for (int i = 0; i < o.ticks; ++i)
        tick();
    // At scale 1.0 the image has one pixel per unit of the editor, so its size is the limited
    // width and height, which can differ from --width.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (o.out);
    if (! writePng (image, file))
        return fail ("cannot write " + file.getFullPathName());
    std::cout << file.getFullPathName() << " " << image.getWidth() << " x " << image.getHeight() << " " << o.theme
              << "\n";
    return 0;
}
