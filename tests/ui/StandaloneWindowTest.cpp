// The standalone app in a real X window: an Xvfb display, pointer clicks by
// xdotool at the step pads' screen positions, a screenshot by scrot, and the
// state the app keeps when its window is closed.
#include "project/PresetLibrary.h"
#include "support/XDisplaySession.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::XDisplaySession;
using tarvo::ui::panel::SkinEditor;

// The editor as the standalone app builds it, rendered offscreen: the picture
// that locates the editor inside the app's window.
struct StandaloneTwin
{
    std::unique_ptr<TarvoAudioProcessor> processor;
    std::unique_ptr<SkinEditor> editor;

    StandaloneTwin()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        processor = std::make_unique<TarvoAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        editor.reset (static_cast<SkinEditor*> (processor->createEditor()));
    }

    juce::Image picture() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    // The centre of a control in editor pixels.
    juce::Point<int> centreOf (const char* id) const
    {
        const auto* c = tarvo::ui::p2::find (id);
        const auto r = c->bounds().toFloat() * editor->panelScale() + editor->panelBounds().getPosition().toFloat();
        return r.getCentre().roundToInt();
    }

    // The centre of the top bar's preset field in editor pixels.
    juce::Point<int> presetFieldCentre() const
    {
        auto& bar = editor->getTopBar();
        return bar.getPosition() + bar.labels().presetField().getBounds().getCentre();
    }

    juce::Rectangle<int> zoneOf (const char* id) const
    {
        const auto* c = tarvo::ui::p2::find (id);
        return (c->bounds().toFloat() * editor->panelScale() + editor->panelBounds().getPosition().toFloat())
            .getSmallestIntegerContainer();
    }
};

// Mean absolute difference of two pictures' channels over a zone, the second
// taken at an offset.
double difference (const juce::Image& a, juce::Rectangle<int> zone, const juce::Image& b, juce::Point<int> offset,
                   int stride)
{
    double sum = 0.0;
    int n = 0;
    for (int y = zone.getY(); y < zone.getBottom(); y += stride)
        for (int x = zone.getX(); x < zone.getRight(); x += stride)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x + offset.x, y + offset.y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                   + std::abs (p.getBlue() - q.getBlue());
            ++n;
        }
    return n > 0 ? sum / (3.0 * n) : 1e9;
}

// Where the editor's picture lies in the window's screenshot: the offset with
// the least difference, or nothing when no offset looks like the editor.
std::optional<juce::Point<int>> locate (const juce::Image& editor, const juce::Image& shot, juce::Point<int> window)
{
    const auto span = juce::Point<int> (shot.getWidth(), shot.getHeight()) - window;
    const int dx = span.x - editor.getWidth(), dy = span.y - editor.getHeight();
    if (dx < 0 || dy < 0)
        return std::nullopt;
    double best = 1e9;
    juce::Point<int> at;
    for (int y = 0; y <= std::min (dy, 80); ++y)
        for (int x = 0; x <= std::min (dx, 40); ++x)
        {
            const double d = difference (editor, editor.getBounds(), shot, window + juce::Point<int> (x, y), 23);
            if (d < best)
                best = d, at = window + juce::Point<int> (x, y);
        }
    if (best > 12.0)
        return std::nullopt;
    return at;
}

// Finds the editor in the app's window: its top-left corner on the screen.
std::optional<juce::Point<int>> findEditor (XDisplaySession& x, const juce::Image& picture, juce::Rectangle<int> window)
{
    // The editor paints a moment after its window maps: retry the screenshot a bounded number of times.
    std::optional<juce::Point<int>> origin;
    for (int attempt = 0; attempt < 100 && ! origin; ++attempt)
        if (const auto shot = x.screenshot(); shot.isValid())
            origin = locate (picture, shot, window.getPosition());
    return origin;
}
} // namespace

TEST (StandaloneWindow, ClickedStepPadsLightAndAreKept)
{
    const auto app = juce::File (TARVO_STANDALONE_APP);
    ASSERT_TRUE (app.existsAsFile()) << "the standalone app is not built: " << app.getFullPathName();
    StandaloneTwin twin;
    const auto before = twin.picture();
    twin.editor->parts().inputs().pressRoad().pressCommand ("step1", true);
    twin.editor->parts().inputs().pressRoad().pressCommand ("step1", false);
    twin.editor->parts().inputs().pressRoad().pressCommand ("step5", true);
    twin.editor->parts().inputs().pressRoad().pressCommand ("step5", false);
    const auto after = twin.picture();

    XDisplaySession x;
    ASSERT_TRUE (x.start()) << x.failure();

    ASSERT_TRUE (x.launch (app)) << x.failure();
    const auto window = x.waitForWindow ("TARVO");
    ASSERT_TRUE (window.has_value()) << x.failure();

    const auto origin = findEditor (x, before, *window);
    ASSERT_TRUE (origin.has_value()) << "the editor's picture was not found in the app's window " << window->toString();

    for (const char* pad : { "step1", "step5" })
        ASSERT_TRUE (x.click (*origin + twin.centreOf (pad))) << x.failure();
    ASSERT_TRUE (x.moveTo (window->getPosition() + juce::Point<int> (2, 2))) << x.failure(); // no hover on the pads

    // Each pad's zone must look like the lit pad, and an untouched pad like itself.
    bool lit = false;
    juce::String why;
    for (int attempt = 0; attempt < 40 && ! lit; ++attempt)
    {
        const auto shot = x.screenshot();
        if (! shot.isValid())
            continue;
        lit = true;
        why.clear();
        for (const char* pad : { "step1", "step5", "step2" })
        {
            const auto zone = twin.zoneOf (pad);
            const double toLit = difference (after, zone, shot, *origin, 2);
            const double toDark = difference (before, zone, shot, *origin, 2);
            const bool clicked = juce::String (pad) != "step2";
            if (clicked ? toLit >= toDark : toLit > 6.0)
            {
                lit = false;
                why << pad << ": difference to lit " << toLit << ", to unlit " << toDark << "; ";
            }
        }
    }
    ASSERT_TRUE (lit) << "the clicked pads' LEDs are not lit in the screenshot: " << why;

    ASSERT_TRUE (x.closeWindow()) << x.failure();
    ASSERT_TRUE (x.waitForExit()) << x.failure();

    // The app keeps its state in its settings file when its window closes.
    const auto settings = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/TARVO.settings");
    ASSERT_TRUE (settings.existsAsFile()) << "no settings file at " << settings.getFullPathName();
    const auto xml = juce::parseXML (settings);
    ASSERT_NE (xml, nullptr);
    juce::String base64;
    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == "filterState")
            base64 = value->getStringAttribute ("val");
    juce::MemoryBlock state;
    ASSERT_TRUE (state.fromBase64Encoding (base64)) << "no filterState in the settings file";

    auto kept = std::make_unique<TarvoAudioProcessor>();
    kept->setStateInformation (state.getData(), (int) state.getSize());
    const auto& pattern = kept->getPatterns().current();
    const int track = kept->getLive().selectedTrack.load();
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (pattern.tracks[(size_t) track].steps[(size_t) s].trig == 1, s == 0 || s == 4) << "step " << s + 1;
}

// The preset import chooser in the app's window, as the framework's own dialog
// shows it where the desktop has none: a file name typed into its field and
// Return import that file.
TEST (StandaloneWindow, TheImportChoosersFileNameFieldTakesTyping)
{
    const auto app = juce::File (TARVO_STANDALONE_APP);
    ASSERT_TRUE (app.existsAsFile()) << "the standalone app is not built: " << app.getFullPathName();
    const auto downloads = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads");
    ASSERT_TRUE (downloads.createDirectory());
    ASSERT_TRUE (juce::File (TARVO_STATE_CORPUS_DIR).getChildFile ("edited.xml").copyFileTo (downloads.getChildFile ("typed-in.xml")));
    StandaloneTwin twin;

    XDisplaySession x;
    ASSERT_TRUE (x.start()) << x.failure();
    ASSERT_TRUE (x.launch (app)) << x.failure();
    const auto window = x.waitForWindow ("TARVO");
    ASSERT_TRUE (window.has_value()) << x.failure();
    const auto origin = findEditor (x, twin.picture(), *window);
    ASSERT_TRUE (origin.has_value()) << "the editor's picture was not found in the app's window " << window->toString();

    // The preset menu, then its IMPORT PRESETS... entry by the keys (NEW PRESET, RENAME... greyed without a preset).
    ASSERT_TRUE (x.click (*origin + twin.presetFieldCentre())) << x.failure();
    ASSERT_TRUE (x.waitForWindow ("menu").has_value()) << x.failure();
    for (const char* k : { "Down", "Down", "Return" })
        ASSERT_TRUE (x.key (k)) << x.failure();
    const auto dialog = x.waitForWindow ("Import presets \\(\\.zip or \\.xml\\)"); // read as a pattern
    ASSERT_TRUE (dialog.has_value()) << x.failure();

    // The file name field lies above the dialog's buttons.
    ASSERT_TRUE (x.click ({ dialog->getCentreX(), dialog->getBottom() - 65 })) << x.failure();
    ASSERT_TRUE (x.type ("typed-in.xml")) << x.failure();
    ASSERT_TRUE (x.key ("Return")) << x.failure();

    const auto imported = tarvo::PresetLibrary::folder().getChildFile ("typed-in.xml");
    for (int attempt = 0; attempt < 100 && ! imported.existsAsFile(); ++attempt)
        juce::Thread::sleep (100); // the app imports on its own job
    EXPECT_TRUE (imported.existsAsFile()) << "the typed name chose no file: nothing was imported into "
                                          << imported.getParentDirectory().getFullPathName();
}
