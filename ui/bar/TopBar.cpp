#include "ui/bar/TopBar.h"

#include "engine/StandaloneHost.h"

namespace tarvo::ui
{
namespace
{
constexpr int kSlowHz = 8;

// Lit: toggled on in the accent colour; unlit: off and transparent.
void setLit (juce::Button& b, bool on)
{
    b.setToggleState (on, juce::dontSendNotification);
    b.setColour (juce::TextButton::buttonColourId, on ? TarvoLook::kAccent : juce::Colours::transparentBlack);
}

void setTextIfChanged (juce::Label& label, const juce::String& text)
{
    if (label.getText() != text)
        label.setText (text, juce::dontSendNotification); // the preset field renames its file on a notified change
}
} // namespace

TopBar::TopBar (TarvoAudioProcessor& p) : processor (p)
{
    clock = [] { return juce::Time::getMillisecondCounter(); };
    withWindow = korvel::standaloneHost().close != nullptr;
    look = std::make_unique<BarLook>();
    setLookAndFeel (look.get());
    setOpaque (true);

    title.setText ("TARVO", juce::dontSendNotification);
    title.setFont (juce::Font (19.0f, juce::Font::bold));
    title.setColour (juce::Label::textColourId, TarvoLook::kInk);
    title.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (title);
    if (withWindow)
    {
        controls.ink = TarvoLook::kInk;
        controls.accent = TarvoLook::kAccent;
        addAndMakeVisible (controls);
    }
    buildLabels();
    onSaveAs = [this] { doSaveAs(); };
    buildButtons();
    installActions();
    installLearnMenus();

    for (auto* c : getChildren())
        c->setWantsKeyboardFocus (false);
    learnsSeen = processor.getMidiLearn().messages().learnCount;
    pickupsSeen = processor.getMidiLearn().messages().pickupCount;
    rebuildPresetList();
    refresh();
    startTimerHz (kSlowHz);
}

TopBar::~TopBar()
{
    darkButton.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void TopBar::buildLabels()
{
    for (auto [caption, text] : { std::pair { &presetCaption, "PRESET" }, { &patternCaption, "PATTERN" } })
    {
        caption->setText (text, juce::dontSendNotification);
        caption->setJustificationType (juce::Justification::centred);
        caption->setFont (juce::Font (14.0f, juce::Font::bold));
        caption->setColour (juce::Label::textColourId, TarvoLook::kBackground);
        caption->setColour (juce::Label::backgroundColourId, TarvoLook::kInk);
        caption->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*caption);
    }
    for (auto [field, ink] : { std::pair { &presetField, TarvoLook::kInk }, { &patternField, TarvoLook::kAccent } })
    {
        field->setColour (juce::Label::textColourId, ink);
        field->setJustificationType (juce::Justification::centred);
        field->setFont (juce::Font (14.5f, juce::Font::bold));
        field->setColour (juce::Label::backgroundColourId, juce::Colours::black);
        field->setMinimumHorizontalScale (0.6f);
        addAndMakeVisible (*field);
    }
    patternField.setInterceptsMouseClicks (false, false);
    presetField.setInterceptsMouseClicks (true, false);
    presetField.setEditable (false, false);
    presetField.addMouseListener (this, false);
    presetField.onEditorShow = [this] { presetEditorShown(); };
    presetField.onTextChange = [this] { renameCurrentPreset (presetField.getText()); };

    messageLine.setColour (juce::Label::textColourId, TarvoLook::kInk.withAlpha (0.45f));
    messageLine.setJustificationType (juce::Justification::centredRight);
    messageLine.setMinimumHorizontalScale (0.75f);
    messageLine.setFont (juce::Font (13.5f));
    messageLine.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (messageLine);
}

void TopBar::buildButtons()
{
    for (int i = 0; i < kBarCommandCount; ++i)
    {
        auto& b = *commands()[(size_t) i].button;
        const auto& info = kBarCommands[i];
        b.setButtonText (info.caption);
        b.barWidth = info.width;
        b.getProperties().set (BarLook::kLamp, info.lamp);
        b.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        b.setColour (juce::TextButton::textColourOffId, TarvoLook::kInk.withAlpha (0.92f));
        addAndMakeVisible (b);
    }
    optionLook.setInk (TarvoLook::kInk);
    darkButton.setLookAndFeel (&optionLook);
}

void TopBar::presetEditorShown()
{
    auto* editor = presetField.getCurrentTextEditor();
    if (editor == nullptr)
        return;
    const auto preset = currentPreset();
    if (! preset.existsAsFile())
    {
        presetField.hideEditor (true);
        say ("NO PRESET LOADED -- SAVE AS FIRST");
        return;
    }
    editor->setText (preset.getFileNameWithoutExtension(), false);
    editor->setJustification (juce::Justification::centred);
    editor->selectAll();
}

juce::String TopBar::buildId() { return "a135ccc+"; }

juce::File TopBar::currentPreset() const { return processor.getPresets().currentPreset(); }

// Commands ----------------------------------------------------------------------

std::vector<TopBar::BarCommand> TopBar::commands()
{
    BarButton* const buttons[kBarCommandCount] = {
        &presetPrevButton, &presetNextButton, &saveButton, &saveAsButton, &patPrevButton, &patNextButton,
        &seqButton,        &songButton,       &linkButton, &fillButton,   &allButton,     &fxButton,
        &reloadButton,     &rndButton,        &pageButton, &stepsButton,  &paramsButton,  &synthButton,
        &undoButton,       &redoButton,       &projectButton, &darkButton, &limitButton,
    };
    std::vector<BarCommand> list;
    list.reserve (kBarCommandCount);
    for (int i = 0; i < kBarCommandCount; ++i)
        list.push_back ({ buttons[i], kBarCommands[i].id, kBarCommands[i].label });
    return list;
}

std::vector<TopBar::BarCommand> TopBar::visibleCommands()
{
    auto all = commands();
    all.erase (std::remove_if (all.begin(), all.end(), [] (const BarCommand& c) { return ! c.button->isVisible(); }),
               all.end());
    return all;
}

BarButton* TopBar::commandButton (const juce::String& id)
{
    const auto bare = id.startsWith ("bar:") ? id.substring (4) : id;
    for (const auto& c : commands())
        if (bare == c.id)
            return c.button;
    return nullptr;
}

bool TopBar::pressButton (const juce::String& id)
{
    auto* b = commandButton (id);
    if (b == nullptr || ! b->isEnabled() || ! b->isVisible())
        return false;
    b->clickNow();
    light (*b, true);
    lights.push_back ({ b, clock() + (juce::uint32) kLightMs });
    juce::Timer::callAfterDelay (kLightMs, [safe = juce::Component::SafePointer<TopBar> (this)] {
        if (safe != nullptr)
            safe->endLights (safe->clock());
    });
    return true;
}

void TopBar::endLights (juce::uint32 now)
{
    for (auto it = lights.begin(); it != lights.end();)
    {
        if ((juce::int32) (now - it->until) < 0)
        {
            ++it;
            continue;
        }
        light (*it->button, false);
        it = lights.erase (it);
    }
}

bool TopBar::hold (const juce::String& id, bool down)
{
    if (commandButton (id) != &fillButton)
        return false;
    processor.getSequencer().fill.exchange (down);
    light (fillButton, down);
    if (down)
        say ("FILL");
    return true;
}

void TopBar::press (const juce::String& id, bool down)
{
    if (! hold (id, down) && down)
        pressButton (id);
}

void TopBar::light (BarButton& b, bool on)
{
    b.getProperties().set (BarLook::kHeld, on);
    b.repaint();
}

// Refresh -----------------------------------------------------------------------

void TopBar::say (const juce::String& m)
{
    message = m;
    messageMs = kMessageMs;
    refresh();
}

void TopBar::refresh()
{
    showMode();
    showPatternChange();
    const int interval = processor.getPatterns().pendingIndex() >= 0 ? kFastMs : kSlowMs;
    if (getTimerInterval() != interval)
        startTimer (interval);
    if (auto* limit = limitParameter())
        setLit (limitButton, limit->getValue() > 0.5f);
    rebuildPresetList();
    const auto& undo = processor.getUndo();
    undoButton.setEnabled (undo.position() > 0);
    redoButton.setEnabled (undo.position() + 1 < (int) undo.snapshots().size());
    showFields();
    countMessageTime();
    showMessageLine();
}

void TopBar::showMode()
{
    const auto& panel = processor.getPanel();
    const bool clear = panel.clearMode.load();
    rndButton.setButtonText (clear ? "CLEAR" : "RANDOM");
    setLit (rndButton, clear);
    const bool whole = panel.stepsWholeTrack.load();
    pageButton.setButtonText (whole ? "TRACK" : "PAGE");
    pageButton.setToggleState (whole, juce::dontSendNotification);
}

void TopBar::showPatternChange()
{
    const bool seq = processor.getPatterns().mode() == PatternBank::SEQ;
    const bool song = processor.getSong().songMode();
    seqButton.setButtonText (seq ? "SEQ" : "JUMP");
    setLit (seqButton, seq);
    seqButton.setEnabled (! song);
    setLit (songButton, song);
    setLit (linkButton, processor.getLinks().instanceLinkOn());
    setLit (allButton, processor.getPanel().allTracks.load());
    setLit (fxButton, fxPageOpen != nullptr && fxPageOpen());
}

void TopBar::showFields()
{
    if (presetField.isBeingEdited())
        return;
    const int i = presets.indexOf (currentPreset());
    setTextIfChanged (presetField, i < 0 ? juce::String ("--  NONE")
                                         : juce::String (i + 1).paddedLeft ('0', 2) + "  "
                                               + presets[i].getFileNameWithoutExtension().toUpperCase());
    auto& bank = processor.getPatterns();
    const int pending = bank.pendingIndex();
    const bool showPending = pending >= 0 && bank.blinkOn();
    setTextIfChanged (patternField, PatternBank::patternName (showPending ? pending : bank.currentIndex()));
    patternField.setColour (juce::Label::textColourId, showPending ? TarvoLook::kInk : TarvoLook::kAccent);
}

void TopBar::countMessageTime()
{
    if (messageMs <= 0)
        return;
    const int interval = getTimerInterval();
    if (interval >= messageMs)
        message.clear();
    messageMs -= interval;
}

void TopBar::showMessageLine()
{
    if (message.isNotEmpty())
    {
        setTextIfChanged (messageLine, message);
        return;
    }
    const auto preset = currentPreset();
    auto text = preset.existsAsFile() ? preset.getFileNameWithoutExtension() : juce::String ("UNTITLED");
    if (processor.getUndo().modified())
        text << " *";
    setTextIfChanged (messageLine, text + "    v" + JucePlugin_VersionString);
    messageLine.setTooltip (buildId());
}

juce::RangedAudioParameter* TopBar::limitParameter() const
{
    return processor.getParameterTree().getParameter (ParamIds::masterLimit);
}

void TopBar::timerCallback()
{
    const auto& texts = processor.getMidiLearn().messages();
    if (texts.learnCount != learnsSeen)
    {
        learnsSeen = texts.learnCount;
        say (texts.texts[2]);
    }
    if (texts.pickupCount != pickupsSeen)
    {
        pickupsSeen = texts.pickupCount;
        say (texts.texts[0]);
    }
    refresh();
}

// Painting and window dragging ----------------------------------------------------

void TopBar::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (TarvoLook::kBackground);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillRect (0, 0, w, 1);
    g.setColour (TarvoLook::kFrame);
    g.fillRect (0, h - 1, w, 1);
    g.setColour (TarvoLook::kInk.withAlpha (0.14f));
    for (const int x : separators)
        g.fillRect (x, 9, 1, h - 18);
}

void TopBar::mouseDown (const juce::MouseEvent& e)
{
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
