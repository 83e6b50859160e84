#include "ui/editor/SkinEditor.h"

#include "machines/ParamIds.h"
#include "ui/editor/LcdScreen.h"
#include "ui/editor/PanelImages.h"
#include "ui/editor/TrackMute.h"
#include "ui/editor/ViewSignature.h"
#include "ui/project/SampleChooser.h"

#include <cmath>

namespace tarvo::ui::panel
{
SkinEditor::SkinEditor (TarvoAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      projectWindow (p),
      ticker ({ p.getSequencer(), p.getPatterns(), p.getLive(), p.getPanel(), p.getKit(), p.getMidiLearn(),
                p.getPresetLoading(), p.getUndo(), p.getParameterTree() },
              pressState, windowState, *this, panelMessage),
      litParts ({ p.getSequencer(), p.getPatterns(), p.getLive(), p.getPanel(), p.getSong(), p.getKnobs(),
                  p.getMidiLearn(), p.getMidiInput(), p.getParameterTree() },
                pressState, windowState, ticker)
{
    lightPanel = panelImage (false);
    darkPanel = panelImage (true);
    dark = p.wrapperType != juce::AudioProcessor::wrapperType_Undefined;
    topBar.setHideFill (true);
    processor.getPatterns().push();

    setWantsKeyboardFocus (true);
    addAndMakeVisible (topBar);
    addChildComponent (projectWindow);
    installHooks();
    wireTick();
    wireLitParts();
    wireLcdParts();
    wireLcdWindows();
    wirePresses();
    wireMenus();
    wireKnobs();
    wireKeys();

    const auto opening = PanelLayout::openingSize();
    setSize (opening.x, opening.y);
    setResizable (true, true);
    const int minHeight = juce::roundToInt (PanelLayout::kMinWidth * (double) opening.y / opening.x);
    setResizeLimits (PanelLayout::kMinWidth, minHeight, PanelLayout::kMaxWidth, PanelLayout::kMaxHeight);
    if (auto* c = getConstrainer())
        c->setFixedAspectRatio ((double) opening.x / opening.y);

    startTimerHz (kTickHz);
    processor.getMidiLearn().setExecutor (this);
    resized();
}

SkinEditor::~SkinEditor()
{
    releaseHeldInputs();
    processor.getMidiInput().muteWindowOpen.exchange (false);
    if (processor.getMidiLearn().currentExecutor() == this)
        processor.getMidiLearn().setExecutor (nullptr);
}

void SkinEditor::installHooks()
{
    BarHooks barHooks;
    barHooks.onCommand = [this] (const juce::String& id, bool down) { pressCommand (id, down); };
    projectWindow.listCommands = [this] { return commandList(); };
    barHooks.onProject = [this] {
        if (projectWindow.isVisible())
            projectWindow.close();
        else
            projectWindow.open();
        repaint();
    };
    projectWindow.menuLook = &look;
    barHooks.onDark = [this] {
        dark = ! dark;
        repaint();
    };
    barHooks.takeFunction = [this] {
        const bool was = pressState.functionLatch();
        if (was)
        {
            pressState.setFunctionLatch (false);
            repaint();
        }
        return was;
    };
    barHooks.repaintEditor = [this] { repaint(); };
    barHooks.onFx = [this] {
        if (! windowState.fxOpen())
            return openMasterFx (windowState.lastFxPage());
        auto& page = processor.getPanel().masterFxPage;
        if (page.load() >= 0)
            windowState.setLastFxPage (page.load());
        windowState.setFxOpen (false);
        page.exchange (-1);
        topBar.refresh();
        repaint();
    };
    barHooks.fxPageOpen = [this] { return windowState.fxOpen(); };
    topBar.setHooks (std::move (barHooks));
}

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
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;
    juce::LookAndFeel::getDefaultLookAndFeel().setColour (juce::ResizableWindow::backgroundColourId,
                                                          juce::Colours::black);
    if (auto* window = dynamic_cast<juce::ResizableWindow*> (getTopLevelComponent()))
    {
        window->setBackgroundColour (juce::Colours::black);
        window->repaint();
    }
}

juce::Point<float> SkinEditor::toPanel (juce::Point<float> c) const
{
    return { (c.x - (float) panelZone.getX()) / scale, (c.y - (float) panelZone.getY()) / scale };
}

juce::Rectangle<int> SkinEditor::displayZone() const
{
    const auto& d = *p2::find ("display");
    return { juce::roundToInt ((float) panelZone.getX() + (float) d.x * scale),
             juce::roundToInt ((float) panelZone.getY() + (float) d.y * scale), juce::roundToInt ((float) d.w * scale),
             juce::roundToInt ((float) d.h * scale) };
}

void SkinEditor::paint (juce::Graphics& g) { paintPanel (g); }

void SkinEditor::paintPanel (juce::Graphics& g)
{
    lcdColours = palette::LcdColours();
    g.fillAll (juce::Colours::black);
    const float f = std::max (0.25f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto background = panelScaled (f);
    if (background.isValid())
        g.drawImageTransformed (background, juce::AffineTransform::scale (1.0f / f).translated (panelZone.getPosition()));

    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (scale).translated (panelZone.getPosition()));
    drawScreen (g);
    litParts.draw (g, dark, dark ? darkPanel : lightPanel);
}

juce::Image SkinEditor::panelScaled (float f)
{
    const int w = std::max (1, (int) std::nearbyint ((float) panelZone.getWidth() * f));
    const int h = std::max (1, (int) std::nearbyint ((float) panelZone.getHeight() * f));
    if (panelCache.isValid() && panelCacheZone == panelZone && panelCacheDark == dark && panelCache.getWidth() == w
        && panelCache.getHeight() == h)
        return panelCache;
    panelCacheZone = panelZone;
    panelCacheDark = dark;
    const auto& source = dark ? darkPanel : lightPanel;
    panelCache = source.isValid() ? source.rescaled (w, h, juce::Graphics::highResamplingQuality) : juce::Image();
    return panelCache;
}

void SkinEditor::showMessage (const juce::String& text, int ticks)
{
    panelMessage.show (text, ticks);
}

bool SkinEditor::loadTrackSample (int track, const juce::File& file)
{
    auto& samples = processor.getSamples();
    const bool read = samples.loadSample (track, file, true);
    showMessage (samples.message(), 60);
    repaint();
    return read;
}

bool SkinEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    return project::firstSampleFile (files).isNotEmpty();
}

void SkinEditor::filesDropped (const juce::StringArray& files, int, int)
{
    if (const auto first = project::firstSampleFile (files); first.isNotEmpty())
        loadTrackSample (processor.getLive().selectedTrack.load(), juce::File (first));
    repaint();
}

void SkinEditor::repaintPanel()
{
    ticker.panelRepainted();
    ++fullRepaints;
    repaint (panelZone);
}

void SkinEditor::repaintPanelZone (juce::Rectangle<float> units)
{
    const auto r = units * scale + panelZone.getPosition().toFloat();
    const int x0 = (int) std::floor (r.getX()), y0 = (int) std::floor (r.getY());
    const int x1 = (int) std::ceil (r.getRight()), y1 = (int) std::ceil (r.getBottom());
    repaint (juce::Rectangle<int> (x0, y0, x1 - x0, y1 - y0).expanded (2));
}

void SkinEditor::repaintControl (const juce::String& id, bool enlarged)
{
    if (const auto* c = p2::find (id))
    {
        auto r = c->bounds().toFloat();
        repaintPanelZone (enlarged ? r.expanded (4) : r);
    }
}

void SkinEditor::repaintTrackCells (int track)
{
    for (int cell = 0; cell < kCells; ++cell)
        if (trackForCell (cell) == track)
            repaintControl (trackCellId (cell), false);
}

void SkinEditor::repaintStepPad (int step)
{
    if (step < 0)
        return;
    const int page = processor.getPanel().stepPage.load();
    for (int k = 0; k < 16; ++k)
        if (juce::jlimit (0, 63, k + 16 * page) == step)
            repaintControl ("step" + juce::String (k + 1), false);
}

bool SkinEditor::trackMuted (int track) const { return panel::trackMuted (processor.getParameterTree(), track); }

void SkinEditor::timerCallback() { tick (juce::Time::getMillisecondCounter()); }

void SkinEditor::wireTick()
{
    EditorTick::Links l;
    l.serveMutesByNotes = [this] { serveMutesByNotes(); };
    l.applyPreparedMutes = [this] { applyPreparedMutes(); };
    l.countFlash = [this] {
        if (flashTicks > 0 && --flashTicks == 0 && flashId.isNotEmpty())
            repaintControl (flashId, true);
    };
    l.keepFocus = [this] {
        if (isShowing() && getPeer() != nullptr && getPeer()->isFocused()
            && juce::Component::getCurrentlyFocusedComponent() == nullptr
            && juce::Component::getCurrentlyModalComponent() == nullptr)
            grabKeyboardFocus();
    };
    l.followKitTrack = [this] {
        if (processor.getLive().selectedTrack.load() == kitTrack())
            return false;
        syncKitCursor();
        return true;
    };
    l.waveformPosition = [this] (float& position) { return waveformViewPossible (position); };
    l.knobDragged = [this] { return draggedKnob() >= 0; };
    l.projectWindowShown = [this] { return projectWindow.isVisible(); };
    l.viewSignature = [this] { return viewSignature (processor, pressState.commandHeld()); };
    ticker.setLinks (std::move (l));
}

void SkinEditor::wireLitParts()
{
    LitParts::Links l;
    l.knobValue = [this] (int knob) { return knobValue (knob); };
    l.levelKnobValue = [this] { return levelKnobValue(); };
    l.heldStep = [this] { return static_cast<const SkinEditor&> (*this).heldStep(); };
    l.songMutesShown = [this] { return songColumn() == seq::SongField::mutes; };
    l.songRow = [this] { return songRow(); };
    l.pressedId = [this] { return pressId; };
    l.hoveredId = [this] { return hoveredId(); };
    l.flash = [this] { return flashTicks > 0 ? LitParts::Flash { flashId, flashColour } : LitParts::Flash {}; };
    litParts.setLinks (std::move (l));
}
} // namespace tarvo::ui::panel

// The processor's editor is made here, with the editor.
juce::AudioProcessorEditor* TarvoAudioProcessor::createEditor()
{
    if (wrapperType == wrapperType_Standalone)
        getPresetLoading().loadLastOnce();
    return new tarvo::ui::panel::SkinEditor (*this);
}
