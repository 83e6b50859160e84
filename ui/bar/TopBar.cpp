/*
 * Joins the bar's parts to the processor and to each other, and keeps them up to date by polling.
 * A tick lets the parts follow lights, learning, imports and reloads, then refresh shows the new
 * state and picks the next tick's period. Commands arrive through button clicks or press. Status
 * texts go through say or update to the bar's message and, when the DARK hook is set, on to the
 * editor.
 */
#include "ui/bar/TopBar.h"

#include "engine/StandaloneHost.h"

namespace tarvo::ui
{
namespace
{
// The order must follow the fields of PresetTools. They are references, so the processor has to
// outlive the bar.
PresetTools presetTools (TarvoAudioProcessor& p)
{
    return { p.getPresets(), p.getPresetLoading(), p.getPresetSaving(), p.getImports() };
}
} // namespace

// Members are built in the order the header declares them, so table, list and files exist before
// the parts that take them. The callbacks given to keys reach undoButtons, which is built later,
// so they may run only after construction.
TopBar::TopBar (TarvoAudioProcessor& p)
    : withWindow (korvel::standaloneHost().close != nullptr),
      list (p.getPresets()),
      files (presetTools (p), list, table, *this),
      browsing (presetTools (p), list, table, fields.presetField(), *this, [this] (int kind) { files.importChosen (kind); }),
      keys (p.getMidiLearn().shortcutKeys(), *this,
            { [this] (const juce::String& id, const Hand& hand, bool down) { press (id, hand, down); },
              [this] (const juce::String& id, const Hand& hand, bool down) {
                  if (hooks.onCommand != nullptr)
                      hooks.onCommand (id, hand, down);
              },
              [this] (PresetPart part, int delta) { browsing.browsePresets (part, delta); },
              [this] (bool redo) { undoButtons.undoOrRedo (redo); }, [this] { files.doSave(); } }),
      learn (p.getMidiLearn(), table, *this),
      patternGroup (p.getPatterns(), p.getSong(), p.getLinks(), table, fields.patternField(), *this),
      modeButtons ({ p.getPanel(), p.getRandomiser(), p.getLive().selectedTrack, p.getSequencer().fill,
                     p.getParameterTree().getParameter (ParamIds::masterLimit) },
                   hands, table, hooks, *this),
      undoButtons (p.getUndo(), table, *this)
{
    setLookAndFeel (look.get());
    setOpaque (true);

    title.setText ("TARVO", juce::dontSendNotification);
    title.setFont (juce::Font (19.0f, juce::Font::bold));
    title.setColour (juce::Label::textColourId, TarvoLook::kInk);
    // Clicks pass through the title to the bar, so the window can be dragged by it too.
    title.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (title);
    if (withWindow)
    {
        controls.setColours (TarvoLook::kInk, TarvoLook::kAccent);
        addAndMakeVisible (controls);
    }
    fields.addTo (*this);
    addButtons();
    browsing.setImportEntry ([this] { return files.importEntry(); });

    // Comes after all the children are added, as it reaches only those present now; one added
    // later needs the same call.
    for (auto* c : getChildren())
        c->setWantsKeyboardFocus (false);
    list.rebuild();
    refresh();
}

TopBar::~TopBar()
{
    table.button (BarSlot::dark).setLookAndFeel (nullptr);
    // The members go before the Component base, which would otherwise still refer to the look when
    // it is destroyed.
    setLookAndFeel (nullptr);
}

// The command buttons in bar order, DARK in its own look; PROJECT and DARK call the editor.
void TopBar::addButtons()
{
    for (const auto& c : table.commands())
        addAndMakeVisible (*c.button);
    optionLook.setInk (TarvoLook::kInk);
    auto& dark = table.button (BarSlot::dark);
    dark.setLookAndFeel (&optionLook);
    // The hook is read at the click, so hooks set after construction work.
    dark.onClick = [this] { callHook (hooks.onDark); };
    table.button (BarSlot::project).onClick = [this] { callHook (hooks.onProject); };
}

void TopBar::setMenuShow (const MenuShow& show)
{
    learn.setMenuShow (show);
    browsing.setMenuShow (show);
}

void TopBar::press (const juce::String& id, const Hand& hand, bool down)
{
    // Both down and up are offered to hold first, since a held command needs its release. What it
    // does not take presses the button on down only, so a release never presses again.
    if (! modeButtons.hold (id, hand, down) && down)
        table.pressButton (id);
}

// Refresh -----------------------------------------------------------------------

void TopBar::say (const juce::String& m) { sayThrough (m, hooks.onMessage); }

void TopBar::update (const juce::String& m)
{
    sayThrough (m, hooks.onMessageUpdate != nullptr ? hooks.onMessageUpdate : hooks.onMessage);
}

void TopBar::sayThrough (const juce::String& m, const std::function<void (const juce::String&)>& panelHook)
{
    sayOnBar (m);
    // The bar's own message is set in any case, but an empty text is not passed on to the panel.
    if (hooks.onDark != nullptr && panelHook != nullptr && m.isNotEmpty())
        panelHook (m);
}

void TopBar::sayOnBar (const juce::String& m)
{
    message.set (m);
    refresh();
}

void TopBar::refresh()
{
    modeButtons.show();
    patternGroup.show();
    // The owner reads this through tickIntervalMs; the faster period follows a queued pattern
    // change closely.
    tickMs = patternGroup.changeQueued() ? kFastMs : kSlowMs;
    list.rebuild();
    undoButtons.show();
    showFields();
    message.count (tickMs);
    message.show (list.current(), undoButtons.modified());
}

void TopBar::showFields()
{
    // While a preset name is being typed neither field is rewritten, so a tick cannot overwrite
    // the input.
    if (fields.presetField().isBeingEdited())
        return;
    browsing.showField();
    patternGroup.showField();
}

void TopBar::tick()
{
    table.endDueLights();
    learn.sayNewMessages();
    files.followImport();
    files.followReloads();
    // Last, so that what the steps above changed shows in the same tick.
    refresh();
}

// Painting, the preset field's click and window dragging ----------------------------

void TopBar::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The bar is declared opaque, so paint must cover its whole area before the lines are drawn.
    g.fillAll (TarvoLook::kBackground);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillRect (0, 0, w, 1);
    g.setColour (TarvoLook::kFrame);
    g.fillRect (0, h - 1, w, 1);
    g.setColour (TarvoLook::kInk.withAlpha (0.14f));
    for (const int x : separators)
        g.fillRect (x, 9, 1, h - 18);
}

void TopBar::mouseUp (const juce::MouseEvent& e) { browsing.fieldMouseUp (e); }

void TopBar::mouseDown (const juce::MouseEvent& e)
{
    // Only the standalone window is moved from here. The drag moves the top-level window, not the
    // bar, and mouseDrag relies on the start recorded here.
    if (withWindow)
        if (auto* window = getTopLevelComponent())
            dragger.startDraggingComponent (window, e);
}

void TopBar::mouseDrag (const juce::MouseEvent& e)
{
    if (withWindow)
        if (auto* window = getTopLevelComponent())
            dragger.dragComponent (window, e, nullptr);
}
} // namespace tarvo::ui
