/*
 * Runs the editor window: it places the bar, panel and project window, paints the panel picture
 * with the LCD and lit parts over it, and turns the bar's hooks into calls on the parts. A resize
 * sets the scale and panel zone that painting, coordinate conversion and partial repaints share.
 * Each tick lets the parts poll under the patterns' edit lock, which painting takes as well.
 * Repaint requests, whether in panel units or by control id, end in one routine that leaves out
 * covered areas.
 */
#include "ui/editor/SkinEditor.h"

#include "machines/ParamIds.h"
#include "ui/editor/KeyRepeats.h"
#include "ui/editor/PanelImages.h"
#include "ui/editor/QueuedWindowEvents.h"
#include "ui/project/SampleChooser.h"

#include <cmath>
#include <mutex>

namespace tarvo::ui::panel
{
SkinEditor::SkinEditor (TarvoAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      projectWindow (p),
      editorParts (p, { *this, *this, topBar, projectWindow, look })
{
    // The theme starts dark in a plugin host or the standalone app, and light where the processor
    // was made without a wrapper.
    dark = p.wrapperType != juce::AudioProcessor::wrapperType_Undefined;
    topBar.setHideFill (true);
    processor.getPatterns().push();

    setWantsKeyboardFocus (true);
    addAndMakeVisible (topBar);
    addChildComponent (projectWindow);
    installHooks();

    const auto opening = PanelLayout::openingSize();
    setSize (opening.x, opening.y);
    setResizable (true, true);
    // The least height keeps the opening proportions: an opening of 1600 by 1000 with a least
    // width of 800 would give 500.
    const int minHeight = juce::roundToInt (PanelLayout::kMinWidth * (double) opening.y / opening.x);
    setResizeLimits (PanelLayout::kMinWidth, minHeight, PanelLayout::kMaxWidth, PanelLayout::kMaxHeight);
    if (auto* c = getConstrainer())
        c->setFixedAspectRatio ((double) opening.x / opening.y);

    // Registered only now, when the parts that carry out a command are built and linked.
    processor.getMidiLearn().setExecutor (this);
    resized();
}

// Held inputs are released while the parts still exist; members are destroyed after this body. The
// executor is cleared only if it is still this editor, so that another one registered since keeps
// its place.
SkinEditor::~SkinEditor()
{
    editorParts.inputs().pressRoad().releaseHeldInputs();
    processor.getNoteMutes().setWindowOpen (false);
    if (processor.getMidiLearn().currentExecutor() == this)
        processor.getMidiLearn().setExecutor (nullptr);
}

void SkinEditor::installHooks()
{
    auto& presses = editorParts.presses();
    auto& windows = editorParts.windows();
    BarHooks barHooks;
    barHooks.onCommand = [this] (const juce::String& id, const Hand& hand, bool down) {
        editorParts.inputs().pressRoad().pressCommand (id, hand, down);
    };
    projectWindow.setCommandList ([this] { return editorParts.inputs().keyRoad().commandList(); });
    barHooks.onProject = [this] {
        if (projectWindow.isVisible())
            projectWindow.close();
        else
            projectWindow.open();
        repaintAll();
    };
    projectWindow.setMenuLook (&look);
    barHooks.onDark = [this] {
        dark = ! dark;
        repaintAll();
    };
    // Reads the latch and clears it: after one true answer the next is false until the latch is
    // set again.
    barHooks.takeFunction = [this, &presses] {
        const bool was = presses.functionLatch();
        if (was)
        {
            presses.setFunctionLatch (false);
            repaintAll();
        }
        return was;
    };
    barHooks.repaintEditor = [this] { repaintAll(); };
    // Opens the effects at the page last shown, or closes them. On closing, the page is remembered
    // before it is set to -1, or the next opening could not return to it.
    barHooks.onFx = [this, &windows] {
        if (! windows.fxOpen())
            return editorParts.lcd().windowSwitch().openMasterFx (windows.lastFxPage());
        auto& page = processor.getPanel().masterFxPage;
        if (page.load() >= 0)
            windows.setLastFxPage (page.load());
        windows.setFxOpen (false);
        page.exchange (-1);
        topBar.refresh();
        repaintAll();
    };
    barHooks.fxPageOpen = [&windows] { return windows.fxOpen(); };
    // The LCD shows the bar's messages; the project window covers it, so while it shows its status line does too.
    barHooks.onMessage = [this] (const juce::String& text) {
        // Milliseconds become ticks: 2000 ms would be 2000 * 30 / 1000 = 60.
        showMessage (text, BarMessage::kMessageMs * kTickHz / 1000);
        sayOnProjectWindow (text);
    };
    barHooks.onMessageUpdate = [this] (const juce::String& text) {
        editorParts.message().update (text, BarMessage::kMessageMs * kTickHz / 1000);
        sayOnProjectWindow (text);
    };
    topBar.setHooks (std::move (barHooks));
}

void SkinEditor::sayOnProjectWindow (const juce::String& text)
{
    if (projectWindow.isVisible())
        projectWindow.say (text);
}

// The bar keeps bounds in its own units and is fitted by a transform, while the project window
// gets plain editor pixels. The panel is no child component: its zone and scale are just stored
// for painting and conversion.
void SkinEditor::resized()
{
    const auto l = PanelLayout::forSize (getWidth(), getHeight(), topBar.showsWindowControls());
    topBar.setTransform (juce::AffineTransform::scale (l.barScale));
    topBar.setBounds (l.barBounds);
    scale = l.scale;
    panelZone = l.panel;
    projectWindow.setBounds (l.projectWindow);
}

void SkinEditor::parentHierarchyChanged()
{
    keepKeyRepeatsAsPresses(); // once the editor is in a window, whoever made it
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;
    // The default colour serves windows made later; the window already there is coloured directly
    // below.
    juce::LookAndFeel::getDefaultLookAndFeel().setColour (juce::ResizableWindow::backgroundColourId,
                                                          juce::Colours::black);
    if (auto* window = dynamic_cast<juce::ResizableWindow*> (getTopLevelComponent()))
    {
        window->setBackgroundColour (juce::Colours::black);
        window->repaint();
    }
}

// The inverse of fromPanel: with the panel at (100, 50) and a scale of 2, the point (300, 250)
// becomes (100, 100) and back.
juce::Point<float> SkinEditor::toPanel (juce::Point<float> c) const
{
    return { (c.x - (float) panelZone.getX()) / scale, (c.y - (float) panelZone.getY()) / scale };
}

juce::Point<float> SkinEditor::fromPanel (juce::Point<float> p) const
{
    return p * scale + panelZone.getPosition().toFloat();
}

juce::Rectangle<int> SkinEditor::displayZone() const
{
    const auto& d = *p2::find ("display");
    return { juce::roundToInt ((float) panelZone.getX() + (float) d.x * scale),
             juce::roundToInt ((float) panelZone.getY() + (float) d.y * scale), juce::roundToInt ((float) d.w * scale),
             juce::roundToInt ((float) d.h * scale) };
}

void SkinEditor::paint (juce::Graphics& g)
{
    ++paints;
    editorParts.lcd().refreshColours();
    g.fillAll (juce::Colours::black);
    // Physical pixels per unit: at 2, a zone 800 wide asks for a picture of 1600 pixels, drawn at
    // half size so that it stays sharp. The floor of 0.25 keeps 1 / f finite.
    const float f = std::max (0.25f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const int w = std::max (1, (int) std::nearbyint ((float) panelZone.getWidth() * f));
    const int h = std::max (1, (int) std::nearbyint ((float) panelZone.getHeight() * f));
    const auto& picture = panelScaled (w, h);
    if (picture.isValid())
        g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / f).translated (panelZone.getPosition()));

    // From here on drawing is in panel units.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (scale).translated (panelZone.getPosition()));
    // The frame is drawn from the patterns and song as a whole: a host's load on its thread waits, or is whole.
    const std::lock_guard<std::recursive_mutex> hold (processor.getPatterns().editLock());
    editorParts.lcd().mainPage().drawScreen (g);
    editorParts.lit().draw (g, dark, picture);
}

// Keeps one picture, made again when the theme or pixel size changes. The reference returned shows
// the new picture after such a call, so it is for use within one paint.
const juce::Image& SkinEditor::panelScaled (int w, int h)
{
    if (panelCache.isValid() && panelCacheDark == dark && panelCache.getWidth() == w && panelCache.getHeight() == h)
        return panelCache;
    panelCacheDark = dark;
    panelCache = panelImageAt (dark, w, h);
    return panelCache;
}

bool SkinEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    return project::firstSampleFile (files).isNotEmpty();
}

// The drop position is ignored: the first sample file goes to the selected track, wherever it
// lands.
void SkinEditor::filesDropped (const juce::StringArray& files, int, int)
{
    if (const auto first = project::firstSampleFile (files); first.isNotEmpty())
        editorParts.loadTrackSample (processor.getLive().selectedTrack.load(), juce::File (first));
    repaintAll();
}

void SkinEditor::tick (juce::uint32 nowMs)
{
    {
        // Held for the parts' tick alone and let go before the key and hand checks. The mutex is
        // recursive, so code called inside may lock it again on this thread.
        const std::lock_guard<std::recursive_mutex> hold (processor.getPatterns().editLock());
        editorParts.tick().tick (nowMs);
    }
    editorParts.inputs().keyRoad().tick();
    editorParts.inputs().handCheck().check();
    // The tick's focus check, and other callers between two ticks, may have read events the event loop waits for.
    handleQueuedWindowEvents();
}

void SkinEditor::repaintPanel()
{
    editorParts.tick().panelRepainted();
    ++fullRepaints;
    repaintUncovered (panelZone);
}

// Edges are rounded outwards, then widened by 2 pixels for soft edges: 10.3 to 20.6 becomes 10 to
// 21, then 8 to 23.
void SkinEditor::repaintPanelZone (juce::Rectangle<float> units)
{
    const auto r = units * scale + panelZone.getPosition().toFloat();
    const int x0 = (int) std::floor (r.getX()), y0 = (int) std::floor (r.getY());
    const int x1 = (int) std::ceil (r.getRight()), y1 = (int) std::ceil (r.getBottom());
    repaintUncovered (juce::Rectangle<int> (x0, y0, x1 - x0, y1 - y0).expanded (2));
}

// Only visible, opaque children are cut out, since the panel shows through others. A transformed
// child is passed over because its bounds are not in editor pixels, which is so for the bar.
void SkinEditor::repaintUncovered (juce::Rectangle<int> area)
{
    juce::RectangleList<int> uncovered (area);
    for (const auto* child : getChildren())
        if (child->isVisible() && child->isOpaque() && ! child->isTransformed())
            uncovered.subtract (child->getBounds().getIntersection (panelZone));
    for (const auto& r : uncovered)
        repaint (r);
}

// An unknown id does nothing. The extra 4 are panel units, added before scaling.
void SkinEditor::repaintControl (const juce::String& id, bool enlarged)
{
    if (const auto* c = p2::find (id))
    {
        auto r = c->bounds().toFloat();
        repaintPanelZone (enlarged ? r.expanded (4) : r);
    }
}

// Goes through every cell, so a track shown in several is repainted in each.
void SkinEditor::repaintTrackCells (int track)
{
    for (int cell = 0; cell < kCells; ++cell)
        if (trackForCell (cell) == track)
            repaintControl (trackCellId (cell), false);
}

// Finds the pad that shows the step on the current page: step 37 on page 2 is k = 5, so "step6". A
// step on another page matches no pad.
void SkinEditor::repaintStepPad (int step)
{
    if (step < 0)
        return;
    const int page = processor.getPanel().stepPage.load();
    for (int k = 0; k < 16; ++k)
        if (juce::jlimit (0, 63, k + 16 * page) == step)
            repaintControl ("step" + juce::String (k + 1), false);
}

} // namespace tarvo::ui::panel

// The processor's editor is made here, with the editor. The standalone app's first
// window says which preset it loaded at start, and what of it could not be read.
juce::AudioProcessorEditor* TarvoAudioProcessor::createEditor()
{
    // Asked before the editor is built, and in the standalone app alone, as the && stops at any
    // other wrapper.
    const bool loadedAtStart = wrapperType == wrapperType_Standalone && getPresetLoading().opening (hasRestoredState());
    auto* editor = new tarvo::ui::panel::SkinEditor (*this);
    if (loadedAtStart)
        editor->getTopBar().presetBrowsing().sayLoaded (getPresets().currentPreset());
    return editor;
}
