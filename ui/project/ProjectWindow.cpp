#include "ui/project/ProjectWindow.h"

#include "ui/project/MidiPage.h"
#include "ui/project/PresetsPage.h"
#include "ui/project/SamplesPage.h"
#include "ui/project/ShortcutsPage.h"
#include "ui/project/SongPage.h"

namespace tarvo::ui
{
ProjectWindow::ProjectWindow (TarvoAudioProcessor& p) : processor (p)
{
    for (const auto& b : project::kButtons)
        keys.push_back ({ b.id, b.label, {}, nullptr, b.page });
    button ("inverser")->action = [this] { toggleTheme(); };
    button ("close")->action = [this] { close(); };
    pages[(size_t) Page::project] = std::make_unique<project::PresetsPage> (*this);
    pages[(size_t) Page::song] = std::make_unique<project::SongPage> (*this);
    pages[(size_t) Page::samples] = std::make_unique<project::SamplesPage> (*this);
    pages[(size_t) Page::shortcuts] = std::make_unique<project::ShortcutsPage> (*this);
    pages[(size_t) Page::midi] = std::make_unique<project::MidiPage> (*this);
    for (auto& p : pages)
        p->themeChanged (colours);
    pickupsSeen = processor.getMidiLearn().messages().pickupCount;
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setVisible (false);
}

ProjectWindow::~ProjectWindow()
{
    stopTimer();
    for (auto& p : pages) // pages may remove children from the window
        p.reset();
}

void ProjectWindow::installPage (Page p, std::unique_ptr<project::ProjectPage> c)
{
    pages[(size_t) p] = c != nullptr ? std::move (c) : std::make_unique<project::ProjectPage>();
    content (p).themeChanged (colours);
    resized();
}

ProjectWindow::Button* ProjectWindow::button (const juce::String& id)
{
    const int i = project::buttonIndex (id);
    return i < 0 ? nullptr : &keys[(size_t) i];
}

bool ProjectWindow::takesPart (const Button& b) const
{
    if (b.action == nullptr)
        return false;
    return b.page == page || b.id == "close" || (b.id == "inverser" && page == Page::shortcuts);
}

void ProjectWindow::open()
{
    forEachPage ([] (project::ProjectPage& p) { p.opened(); });
    setVisible (true);
    toFront (false);
    startTimerHz (kSlowHz);
    repaint();
}

void ProjectWindow::close()
{
    forEachPage ([] (project::ProjectPage& p) { p.closing(); });
    stopTimer();
    setVisible (false);
}

void ProjectWindow::showPage (Page p)
{
    page = p;
    content (p).shown();
    resized();
    repaint();
}

void ProjectWindow::resized()
{
    sheetScale = project::sheetScale (getWidth(), getHeight());
    sheet = { juce::roundToInt ((float) getWidth() / sheetScale), juce::roundToInt ((float) getHeight() / sheetScale) };
    zones = project::layOut (sheet.getWidth(), sheet.getHeight(), page, processor.getPatterns().bankShown.load());
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i].zone = zones.buttons[i];
    for (int p = 0; p < project::kPages; ++p)
        content ((Page) p).layout (zones, (Page) p == page);
    for (auto* child : getChildren()) // the pages' lists and fields, placed in layout pixels
        child->setTransform (sheetTransform());
}

juce::Rectangle<int> ProjectWindow::sheetToWindow (juce::Rectangle<int> r) const
{
    return r.toFloat().transformedBy (sheetTransform()).getSmallestIntegerContainer();
}

juce::Point<int> ProjectWindow::windowToSheet (juce::Point<int> p) const
{
    return p.toFloat().transformedBy (sheetTransform().inverted()).roundToInt();
}

void ProjectWindow::toggleTheme()
{
    colours = project::Theme::of (! colours.dark);
    forEachPage ([this] (project::ProjectPage& p) { p.themeChanged (colours); });
    repaint();
}

void ProjectWindow::mouseDown (const juce::MouseEvent& e) { clickAt (windowToSheet (e.getPosition())); }

void ProjectWindow::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    content (page).wheel (windowToSheet (e.getPosition()), wheel);
}

bool ProjectWindow::isInterestedInFileDrag (const juce::StringArray& files)
{
    return isVisible() && content (page).wantsFiles (files);
}

void ProjectWindow::filesDropped (const juce::StringArray& files, int x, int y)
{
    if (isInterestedInFileDrag (files))
        content (page).filesDropped (files, windowToSheet ({ x, y }));
}

void ProjectWindow::clickAt (juce::Point<int> point)
{
    for (int p = 0; p < project::kPages; ++p)
        if (zones.tabs[(size_t) p].contains (point))
            return showPage ((Page) p);
    for (auto& b : keys)
        if (takesPart (b) && b.zone.contains (point))
        {
            b.action();
            repaint();
            return;
        }
    content (page).click (point);
}

void ProjectWindow::moveSelection (int direction)
{
    content (page == Page::midi ? Page::midi : Page::project).moveSelection (direction);
}

bool ProjectWindow::sideArrow (int direction)
{
    if (! isVisible())
        return false;
    content (page).sideArrow (direction);
    return true;
}

bool ProjectWindow::arrowKey (const juce::KeyPress& key)
{
    if (! isVisible())
        return false;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        moveSelection (code == juce::KeyPress::upKey ? -1 : 1);
        return true;
    }
    if ((code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey) && ! key.getModifiers().isCommandDown())
        return sideArrow (code == juce::KeyPress::leftKey ? -1 : 1);
    return false;
}

void ProjectWindow::chooseTrack (int track)
{
    forEachPage ([track] (project::ProjectPage& p) { p.trackChanging (track); });
    processor.getLive().selectedTrack.exchange (juce::jlimit (0, 15, track));
    repaint();
}
} // namespace tarvo::ui
