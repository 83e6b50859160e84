/*
 * Keeps named copies of the MIDI set-up as XML files and puts one back, on request or when a
 * device appears. service() compares the devices present with those already handled,
 * serviceDevice() picks a profile from list(), and load() takes its XML from element() and hands
 * it to apply(). Loading, saving and removing the current profile make their changes inside
 * runSetupChange(), so the owner's hook wraps them. The current profile's name lives in MidiLearn;
 * what is remembered here from one tick to the next is the set of handled devices.
 */
#include "editing/MidiProfiles.h"

#include "editing/FileWrites.h"
#include "editing/MidiFileWrite.h"
#include "engine/PathsInside.h"

#include <algorithm>

namespace tarvo
{
namespace
{
constexpr bool kAutomaticProfiles = true;

struct BuiltInProfile
{
    const char* name;
    const char* device;
    int firstCc;
};
constexpr BuiltInProfile kBuiltInProfiles[] = { { "LPD8 (knobs CC 1-8)", "LPD8", 1 },
                                                { "MPK218 (knobs CC 70-77)", "MPK218", 70 } };
// Device names of virtual ports, never recorded as a profile's device.
constexpr const char* kVirtualPorts[] = { "IAC", "Bus ", "Session", "Network", "Reseau" };

// The match is exact and minds case, unlike isBuiltInName(): "lpd8 (knobs cc 1-8)" finds nothing
// here, yet save() still refuses it.
const BuiltInProfile* builtIn (const juce::String& name)
{
    for (const auto& p : kBuiltInProfiles)
        if (name == p.name)
            return &p;
    return nullptr;
}

// Different names can share one file: "A:B" loses its colon and becomes "AB".
juce::String legalName (const juce::String& name)
{
    return juce::File::createLegalFileName (name.trim());
}

// Compares the legal forms without case, because names that become the same file name would be
// confused with the built-in profile.
bool isBuiltInName (const juce::String& name)
{
    return std::any_of (std::begin (kBuiltInProfiles), std::end (kBuiltInProfiles), [&] (const BuiltInProfile& p) {
        return legalName (name).equalsIgnoreCase (legalName (p.name)) || name.trim().equalsIgnoreCase (p.name);
    });
}

std::unique_ptr<juce::XmlElement> builtInElement (const BuiltInProfile& p)
{
    // Pads, pad base, reload note and links stay empty, so the XML holds just the knob controllers
    // and the device, and loading it goes the same way as a profile read from disk.
    MidiSetup setup;
    // Controllers are consecutive: a firstCc of 70 gives knobs 0 to 7 the controllers 70 to 77.
    for (int k = 0; k < MidiSetup::kKnobs; ++k)
        setup.knobCcs[(size_t) k] = p.firstCc + k;
    setup.device = p.device;
    return midiSetupToXml (setup, MidiSetupForm::profile);
}

// A substring test without case; the space in "Bus " lets "Bus 1" match but not "Busker".
bool isVirtualPort (const juce::String& device)
{
    return std::any_of (std::begin (kVirtualPorts), std::end (kVirtualPorts), [&] (const char* v) { return device.containsIgnoreCase (v); });
}

// Null stands for a missing, oversized, unparsable or wrongly rooted file alike. A "MIDILEARN"
// root is refused here because midiSetupFromXml() does not check the tag.
std::unique_ptr<juce::XmlElement> readProfile (const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;
    auto xml = parseXmlFile (file);
    return xml != nullptr && xml->hasTagName (rootTag (MidiSetupForm::profile)) ? std::move (xml) : nullptr;
}

// Controller 0 is a real link; a negative number means none.
bool hasOwnControllerLinks (const MidiLearn& learn)
{
    const auto ccs = learn.ccLinks();
    return std::any_of (learn.input.knobCc.begin(), learn.input.knobCc.end(), [] (const std::atomic<int>& c) { return c.load() >= 0; })
           || std::any_of (ccs.begin(), ccs.end(), [] (int c) { return c >= 0; });
}
} // namespace

MidiProfiles::MidiProfiles (MidiLearn& l, std::function<juce::File()> f, DeviceList d)
    : learn (l), presetFolder (std::move (f)), devices (std::move (d))
{
}

juce::File MidiProfiles::folder() const
{
    return presetFolder().getChildFile ("MidiProfiles");
}

juce::File MidiProfiles::fileFor (const juce::String& name) const
{
    const auto legal = legalName (name);
    if (legal.isEmpty())
        return {};
    const auto dir = folder();
    const auto file = childInside (dir, legal + ".xml");
    // A file deeper in the folder is refused as well, since list() looks at the top level alone.
    return file != juce::File() && file.getParentDirectory() == dir ? file : juce::File();
}

std::vector<MidiProfiles::Profile> MidiProfiles::list() const
{
    std::vector<Profile> profiles;
    for (const auto& p : kBuiltInProfiles)
        profiles.push_back ({ p.name, p.device, true });
    auto files = folder().findChildFiles (juce::File::findFiles, false, "*.xml");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        // Natural order puts "Pad 2" before "Pad 10".
        return a.getFileNameWithoutExtension().compareNatural (b.getFileNameWithoutExtension()) < 0;
    });
    for (const auto& file : files)
    {
        const auto xml = readProfile (file);
        // An unreadable file is still listed, so that it can be seen and removed; its empty device
        // keeps serviceDevice() from choosing it.
        profiles.push_back ({ file.getFileNameWithoutExtension(), xml != nullptr ? xml->getStringAttribute ("appareil") : juce::String(), false });
    }
    return profiles;
}

std::unique_ptr<juce::XmlElement> MidiProfiles::element (const juce::String& name) const
{
    // Built-in names come first, so a file of the same name cannot hide one.
    if (const auto* p = builtIn (name))
        return builtInElement (*p);
    const auto file = fileFor (name);
    auto xml = file == juce::File() ? nullptr : readProfile (file);
    // A null result does not tell why, so the size is asked again here; a missing or broken file
    // gives no message.
    if (xml == nullptr && file != juce::File() && learn.report)
        if (const auto refused = tooLargeText (file); refused.isNotEmpty())
            learn.report (refused);
    return xml;
}

void MidiProfiles::runSetupChange (const std::function<void()>& change)
{
    // With a hook wired, running the change and writing the mapping are both its job. It has to
    // run the change before it returns: the changes capture locals by reference, and save() reads
    // its result straight after.
    if (setupChange)
        return setupChange (change);
    change();
    if (learn.mappingChanged)
        learn.mappingChanged();
}

bool MidiProfiles::load (const juce::String& name)
{
    // The XML is read before the change starts, so a failed read leaves the set-up and the current
    // name as they were.
    const auto xml = element (name);
    if (xml == nullptr)
        return false;
    runSetupChange ([&] {
        apply (*xml);
        learn.setProfileName (name);
    });
    return true;
}

// Does not report the mapping as changed; load() gets that from runSetupChange().
void MidiProfiles::apply (const juce::XmlElement& profile)
{
    const auto change = [&] { learn.applyProfile (midiSetupFromXml (profile)); };
    if (learn.underStateLock)
        learn.underStateLock (change);
    else
        change();
}

bool MidiProfiles::save (const juce::String& name, const juce::String& device)
{
    const auto file = fileFor (name);
    if (file == juce::File() || isBuiltInName (name))
        return false;
    auto setup = learn.setup();
    setup.device = device.trim();
    // Without a given device the first real port seen is taken: "IAC Driver", "LPD8" gives "LPD8".
    // If there is none the device stays empty, and the profile can then be loaded by hand but not
    // chosen by service().
    if (setup.device.isEmpty())
        for (const auto& seen : devices())
            if (! isVirtualPort (seen))
            {
                setup.device = seen;
                break;
            }
    bool written = false;
    runSetupChange ([&] {
        const auto write = writeMidiFile (file, xmlFileText (*midiSetupToXml (setup, MidiSetupForm::profile)), nullptr);
        written = write.written;
        // The name changes only once the file is written, so a failed save keeps the former one.
        // It comes from the file because the legal form may differ from what was typed, and list()
        // shows the file's.
        if (written)
            learn.setProfileName (file.getFileNameWithoutExtension());
        else if (learn.report)
            learn.report (write.message);
    });
    return written;
}

juce::File MidiProfiles::trashFolder() const { return folder().getChildFile (".corbeille"); }

bool MidiProfiles::remove (const juce::String& name, juce::File* movedTo)
{
    // A built-in name yields an empty file here, so the next test refuses it.
    const auto file = builtIn (name) != nullptr ? juce::File() : fileFor (name);
    if (! file.existsAsFile())
        return false;
    // Never over a file already in the trash: its own name, else a time-stamped free one.
    const auto trash = trashFolder();
    auto target = childInside (trash, file.getFileName());
    if (target.exists())
        target = freeFileIn (trash, file.getFileNameWithoutExtension() + " - " + juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S"), ".xml");
    // The folder has to exist before the move; if either step fails, the current name and movedTo
    // are left alone.
    if (trash.createDirectory().failed() || ! moveToFreeName (file, target))
    {
        if (learn.report)
            learn.report ("PROFILE " + name + " NOT DELETED: COULD NOT MOVE IT TO THE TRASH");
        return false;
    }
    if (movedTo != nullptr)
        *movedTo = target;
    // Removing the current profile clears its name alone; the links it brought stay in use.
    if (name == learn.profileName())
        runSetupChange ([&] { learn.setProfileName ({}); });
    return true;
}

void MidiProfiles::service()
{
    if (! kAutomaticProfiles)
        return;
    const auto seen = devices();
    // Devices that have gone are forgotten first, so one plugged in again is served again. erase()
    // returns the next iterator, as the erased one is no longer valid.
    for (auto it = devicesHandled.begin(); it != devicesHandled.end();)
        it = seen.contains (*it) ? std::next (it) : devicesHandled.erase (it);
    // A device counts as handled before it is served, so a duplicate name or a failed load is not
    // tried again at each tick.
    for (const auto& device : seen)
        if (devicesHandled.insert (device).second)
            serviceDevice (device);
}

// The profile whose device the name contains, the longest one; a file beats a built-in one.
void MidiProfiles::serviceDevice (const juce::String& device)
{
    // `best` points into this vector, which must stay unchanged until the end. For "MPK218 Port
    // A", a profile for "MPK218" beats one for "MPK"; between two files of equal length the
    // earlier in the list stays.
    const auto profiles = list();
    const Profile* best = nullptr;
    for (const auto& p : profiles)
        if (p.device.isNotEmpty() && device.containsIgnoreCase (p.device))
            if (best == nullptr || p.device.length() > best->device.length()
                || (p.device.length() == best->device.length() && best->builtIn && ! p.builtIn))
                best = &p;
    // A profile that is already current is not loaded again, which would overwrite links changed
    // since.
    if (best == nullptr || best->name == learn.profileName())
        return;
    auto& messages = learn.messages();
    // Links learned with no profile current are kept; when another profile is current, the better
    // match replaces it.
    if (learn.profileName().isEmpty() && hasOwnControllerLinks (learn))
        return messages.postPickup ("MIDI: " + device + " > YOUR OWN LINKS KEPT -- LOAD A PROFILE BY HAND", "MIDI LINKS");
    if (load (best->name))
        messages.postPickup ("MIDI: " + device + " > " + best->name, "MIDI " + best->device);
}
} // namespace tarvo
