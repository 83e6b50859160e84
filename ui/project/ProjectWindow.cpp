/*
 * Runs the project window: it owns the pages, buttons, status line and sheet, and passes input and
 * changes on to them. resized fits the sheet for the current page and bank, then places everything
 * from that one layout, so showPage sets the page before calling it. Mouse and drop positions are
 * turned into layout pixels before they are tested or passed on. Opening, closing, theme and track
 * changes go to all pages; the wheel, drops and side arrows go to the shown one.
 */
#include "ui/project/ProjectWindow.h"

#include "ui/project/MidiPage.h"
#include "ui/project/PageTabs.h"
#include "ui/project/PresetsPage.h"
#include "ui/project/SamplesPage.h"
#include "ui/project/ShortcutsPage.h"
#include "ui/project/SongPage.h"

namespace tarvo::ui
{
ProjectWindow::ProjectWindow (TarvoAudioProcessor& p) : processor (p)
{
    // button gives null for an unknown id, so both ids have to exist among the buttons.
    button ("inverser")->action = [this] { toggleTheme(); };
    button ("close")->action = [this] { close(); };
    pages[(size_t) Page::project] = std::make_unique<project::PresetsPage> (*this);
    pages[(size_t) Page::song] = std::make_unique<project::SongPage> (*this);
    pages[(size_t) Page::samples] = std::make_unique<project::SamplesPage> (*this);
    pages[(size_t) Page::shortcuts] = std::make_unique<project::ShortcutsPage> (*this);
    pages[(size_t) Page::midi] = std::make_unique<project::MidiPage> (*this);
    for (auto& content : pages)
        content->themeChanged (colours);
    pickupsSeen = processor.getMidiLearn().messages().pickupCount;
    setOpaque (true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    // The true also brings in presses on components nested deeper inside the children.
    addMouseListener (&childPresses, true);
    setVisible (false);
}

ProjectWindow::~ProjectWindow()
{
    removeMouseListener (&childPresses);
    stopTimer();
    // Not left to the members' own destruction: pages is declared ahead of keys, layoutSheet and
    // status, so those would already be gone when the pages are destroyed.
    for (auto& p : pages) // pages may remove children from the window
        p.reset();
}

void ProjectWindow::installPage (Page p, std::unique_ptr<project::ProjectPage> c)
{
    // Null becomes a plain ProjectPage, so pageContent can dereference the entry without a test.
    pages[(size_t) p] = c != nullptr ? std::move (c) : std::make_unique<project::ProjectPage>();
    pageContent (p).themeChanged (colours);
    resized();
}

void ProjectWindow::open()
{
    forEachPage ([] (project::ProjectPage& p) { p.opened(); });
    setVisible (true);
    toFront (false);
    startTimerHz (kSlowHz);
    repaintWhole();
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
    pageContent (p).shown();
    resized();
    repaintWhole();
}

void ProjectWindow::resized()
{
    // The bank is read only here, so the pads' rectangles follow a change of bank only after
    // another resized.
    layoutSheet.fit (getWidth(), getHeight(), page, processor.getPatterns().bankShown.load());
    keys.place (layout());
    status.setZone (layout().status);
    for (int p = 0; p < project::kPages; ++p)
        pageContent ((Page) p).layout (layout(), (Page) p == page);
    // Comes after the pages' layout, so children added there get the scale too.
    for (auto* child : getChildren()) // the pages' lists and fields, placed in layout pixels
        child->setTransform (layoutSheet.transform());
}

void ProjectWindow::toggleTheme()
{
    colours = project::Theme::of (! colours.dark);
    forEachPage ([this] (project::ProjectPage& p) { p.themeChanged (colours); });
    repaintWhole();
}

void ProjectWindow::mouseDown (const juce::MouseEvent& e) { clickAt (layoutSheet.toSheet (e.getPosition())); }

void ProjectWindow::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    pageContent (page).wheel (layoutSheet.toSheet (e.getPosition()), wheel);
}

bool ProjectWindow::isInterestedInFileDrag (const juce::StringArray& files)
{
    return isVisible() && pageContent (page).wantsFiles (files);
}

void ProjectWindow::filesDropped (const juce::StringArray& files, int x, int y)
{
    if (isInterestedInFileDrag (files))
        pageContent (page).filesDropped (files, layoutSheet.toSheet ({ x, y }));
}

void ProjectWindow::clickAt (juce::Point<int> point)
{
    endOutcome();
    if (const auto tab = project::tabAt (layout(), point))
        return showPage (*tab);
    if (auto* b = keys.at (point, page))
    {
        b->action();
        repaint();
        return;
    }
    pageContent (page).click (point);
}

void ProjectWindow::moveSelection (int direction)
{
    pageContent (page == Page::midi ? Page::midi : Page::project).moveSelection (direction);
}

bool ProjectWindow::sideArrow (int direction)
{
    if (! isVisible())
        return false;
    pageContent (page).sideArrow (direction);
    return true;
}

bool ProjectWindow::arrowKey (const juce::KeyPress& key)
{
    if (! isVisible())
        return false;
    // Comes before the key is tried, so even a key that nothing here takes ends a held outcome.
    endOutcome();
    if (pageContent (page).key (key))
        return true;
    const int code = key.getKeyCode();
    // Only the key code is compared, so Up and Down count with any modifier held.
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
    // The pages are told first, so they can still read the old selectedTrack.
    forEachPage ([track] (project::ProjectPage& p) { p.trackChanging (track); });
    processor.getLive().selectedTrack.exchange (juce::jlimit (0, 15, track));
    repaint();
}
} // namespace tarvo::ui
