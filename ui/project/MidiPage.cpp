/*
 * Runs the MIDI page: a list of profiles and a name field placed in the project window, plus four
 * of the window's buttons wired to load, save, delete and pickup. The actions go through the
 * processor's MidiProfiles or MidiLearn and report by window.say. refresh() copies the profiles
 * into listed, and rows of the list are indexes into that copy, so it has to be renewed after the
 * stored profiles change and before a row is looked up.
 */
#include "ui/project/MidiPage.h"

#include "editing/MidiDevices.h"
#include "ui/project/ChildLooks.h"
#include "ui/project/MidiGuide.h"
#include "ui/project/PageText.h"
#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
namespace
{
constexpr const char* kPlaceholder = "MY CONTROLLER";
constexpr const char* kNoSelection = "NO PROFILE SELECTED";

// A caption 26 pixels above a child, as wide, 22 high.
void paintCaption (juce::Graphics& g, const Theme& t, juce::Rectangle<int> child, const juce::String& text)
{
    drawBoxedText (g, text, { child.getX(), child.getY() - 26, child.getWidth(), 22 }, projectFont (16.0f, true), t.ink,
                   juce::Justification::centredLeft);
}
} // namespace

MidiPage::MidiPage (ProjectWindow& w) : window (w)
{
    setUpList (list);
    setUpField (name);
    window.addChildComponent (list);
    window.addChildComponent (name);
    // The actions are stored in the window's buttons and capture this, so the guard turns them
    // into no-ops once the page is destroyed. The four ids must be in the button table, because
    // the result of button() is dereferenced directly.
    window.button ("midiLoad")->action = life.guard ([this] { loadSelected(); });
    window.button ("midiSave")->action = life.guard ([this] { saveAsProfile(); });
    window.button ("midiDelete")->action = life.guard ([this] { deleteSelected(); });
    window.button ("midiPickup")->action = life.guard ([this] { togglePickup(); });
}

MidiPage::~MidiPage()
{
    window.removeChildComponent (&list);
    window.removeChildComponent (&name);
}

const Theme& MidiPage::theme() const { return window.theme(); }

juce::String MidiPage::currentProfile() const { return window.getProcessor().getMidiLearn().profileName(); }

void MidiPage::layout (const Layout& zones, bool shown)
{
    showPickupState();
    list.setBounds (zones.profileList);
    name.setBounds (zones.profileName);
    list.setVisible (shown);
    name.setVisible (shown);
}

void MidiPage::themeChanged (const Theme& t)
{
    colourList (list, t);
    colourField (name, t, kPlaceholder);
}

void MidiPage::shown()
{
    refresh();
    // An empty field alone is filled, so text already typed survives a change of page. The name
    // offered is the current profile's if it is one of the user's own, not a supplied one's.
    if (name.isEmpty())
        for (const auto& p : listed)
            if (! p.builtIn && p.name == currentProfile())
            {
                name.setText (p.name, juce::dontSendNotification);
                break;
            }
}

void MidiPage::tick() { showPickupState(); }

void MidiPage::showPickupState()
{
    const bool on = window.getProcessor().getMidiLearn().pickupEnabled();
    window.button ("midiPickup")->label = on ? "PICKUP: ON" : "PICKUP: OFF";
}

void MidiPage::refresh()
{
    listed = window.getProcessor().getMidiProfiles().list();
    // The list box caches its row count, so it must be told after listed changes; the window is
    // repainted because the caption shows the count.
    list.updateContent();
    list.repaint();
    window.repaint();
}

juce::String MidiPage::selectedName() const
{
    const int row = list.getSelectedRow();
    // The selected row can be -1 or lie past the end of a shortened list; both give an empty name,
    // which the callers treat as no selection.
    return row >= 0 && row < (int) listed.size() ? listed[(size_t) row].name : juce::String();
}

bool MidiPage::loadSelected()
{
    const auto chosen = selectedName();
    if (chosen.isEmpty())
    {
        window.say (kNoSelection);
        return false;
    }
    const bool loaded = window.getProcessor().getMidiProfiles().load (chosen);
    window.say (loaded ? "MIDI PROFILE: " + chosen : juce::String ("LOAD FAILED"));
    list.repaint();
    return loaded;
}

void MidiPage::loadRow (int row)
{
    // jlimit needs an upper bound that is not below the lower one, and an empty list would give
    // -1. With four profiles, row 9 becomes 3.
    if (listed.empty())
        return;
    list.selectRow (juce::jlimit (0, (int) listed.size() - 1, row));
    loadSelected();
}

bool MidiPage::saveAsProfile()
{
    const auto typed = name.getText().trim();
    if (typed.isEmpty())
    {
        window.say ("TYPE A NAME FOR THE PROFILE");
        return false;
    }
    const bool saved = window.getProcessor().getMidiProfiles().save (typed, {});
    window.say (saved ? "PROFILE SAVED: " + typed : juce::String ("SAVE FAILED (NAME OF A SUPPLIED PROFILE?)"));
    // The list is read again first, since a new profile has no row to select until then.
    refresh();
    if (saved)
        selectCurrent();
    return saved;
}

void MidiPage::selectCurrent()
{
    const auto current = currentProfile();
    for (size_t i = 0; i < listed.size(); ++i)
        if (listed[i].name == current)
            return list.selectRow ((int) i);
}

// A supplied profile is refused; a file of the user's that cannot go to the trash is reported as such.
// A deleted one goes to the profiles' own hidden trash folder, not the desktop's: the message names it.
bool MidiPage::deleteSelected()
{
    const int row = list.getSelectedRow();
    const auto chosen = selectedName();
    if (chosen.isEmpty())
    {
        window.say (kNoSelection);
        return false;
    }
    // Read before refresh() replaces listed, which may shift the rows; row is in range here
    // because selectedName() gave a name.
    const bool builtIn = listed[(size_t) row].builtIn;
    auto& profiles = window.getProcessor().getMidiProfiles();
    juce::File movedTo;
    const bool deleted = profiles.remove (chosen, &movedTo);
    if (deleted)
        window.say ("MOVED TO " + movedTo.getRelativePathFrom (profiles.folder().getParentDirectory()));
    else
        window.say (builtIn ? juce::String ("SUPPLIED PROFILES CANNOT BE DELETED") : "PROFILE " + chosen + " NOT DELETED");
    refresh();
    return deleted;
}

void MidiPage::togglePickup()
{
    auto& learn = window.getProcessor().getMidiLearn();
    learn.setPickupActive (! learn.pickupEnabled());
    // The state is read back from MidiLearn after the change, so the message tells what is in
    // force.
    window.say (learn.pickupEnabled() ? "PICKUP ON -- A KNOB WAITS UNTIL IT REACHES THE VALUE"
                                      : "PICKUP OFF -- A KNOB JUMPS TO ITS POSITION");
    showPickupState();
}

void MidiPage::moveSelection (int direction)
{
    const int n = (int) listed.size();
    // With nothing selected the row is -1, so a step of 1 either way lands on 0; the max keeps the
    // upper bound at 0 for an empty list.
    const int row = juce::jlimit (0, std::max (n, 1) - 1, list.getSelectedRow() + direction);
    list.selectRow (row);
}

juce::StringArray MidiPage::guideLines() const
{
    auto& learn = window.getProcessor().getMidiLearn();
    return midiGuideLines (learn.profileName(), korvel::midiDevicesSeen(), learn.messages().texts[0]);
}

void MidiPage::paint (juce::Graphics& g, const Theme& t)
{
    const auto& zones = window.layout();
    paintCaption (g, t, zones.profileList, "MIDI PROFILES (" + juce::String ((int) listed.size()) + ")   double-click = load");
    paintCaption (g, t, zones.profileName, "NAME");
    paintMidiGuide (g, t, zones.midiInfo, guideLines());
}
} // namespace tarvo::ui::project
