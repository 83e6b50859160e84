// The MIDI set-up as a whole: "MidiLearn.xml", profiles applied, the link tables.
#include "editing/MidiLearn.h"

#include "editing/MidiFileWrite.h"

#include <algorithm>

namespace tarvo
{
namespace
{
// The build-time switch for "MidiLearn.xml": when false, loadFile() and saveFileIfChanged() return
// without touching the file, and globalFileGoverns() is false even if one exists.
constexpr bool kGlobalFiles = true;

// An index of -1 marks a note or controller without a command. The explicit fill matters because 0
// is a valid index: a zeroed array would link every entry to command 0.
MidiLearn::Links noLinks()
{
    MidiLearn::Links links;
    links.fill (-1);
    return links;
}

// Reads entry by entry, so the copy is not a single instant of the table: the audio thread may
// change an entry meanwhile. That is why store() also takes the copy a change was worked out from.
MidiLearn::Links load (const std::array<std::atomic<int>, MidiLearn::kNotes>& table)
{
    MidiLearn::Links links;
    for (size_t i = 0; i < links.size(); ++i)
        links[i] = table[i].load();
    return links;
}

// Entries the audio thread changed since `before` keep its value.
void store (std::array<std::atomic<int>, MidiLearn::kNotes>& table, const MidiLearn::Links& before, const MidiLearn::Links& after)
{
    // With before 5 and after -1, an entry that now holds 7 stays 7, because the exchange succeeds
    // only while the entry still holds 5. Entries with equal before and after are not written at
    // all.
    for (size_t i = 0; i < after.size(); ++i)
        if (int expected = before[i]; after[i] != expected)
            table[i].compare_exchange_strong (expected, after[i]);
}

// Each link carries either a note or a controller, so a command bound to both yields two links;
// midiMap() relies on this when it stores one number per link.
void appendLinks (std::vector<MidiLink>& out, const MidiLearn::Links& links, bool controllers, const MidiLearn& learn)
{
    for (int n = 0; n < MidiLearn::kNotes; ++n)
        if (const auto name = learn.commandName (links[(size_t) n]); name.isNotEmpty())
            out.push_back ({ name, controllers ? std::nullopt : std::optional<int> (n), controllers ? std::optional<int> (n) : std::nullopt });
}
} // namespace

void MidiLearn::start()
{
    textDefault = fileText();
    loadFile();
    // Still empty when loadFile() applied nothing. The default text then becomes the baseline, so
    // only a later change counts as one.
    if (textLast.isEmpty())
        textLast = textDefault;
}

MidiLearn::Links MidiLearn::noteLinks() const { return load (input.noteCommand); }
MidiLearn::Links MidiLearn::ccLinks() const { return load (input.ccCommand); }

void MidiLearn::storeLinks (const Links& notesBefore, const Links& notes, const Links& ccsBefore, const Links& ccs)
{
    store (input.noteCommand, notesBefore, notes);
    store (input.ccCommand, ccsBefore, ccs);
}

void MidiLearn::addLinks (const std::vector<MidiLink>& links, Links& notes, Links& ccs)
{
    // A later link for the same note or controller replaces an earlier one, and a link whose
    // command gets no index is dropped. Numbers index the 128 entries unchecked, so callers must
    // pass 0 to 127.
    for (const auto& link : links)
    {
        const int index = commandIndex (link.command);
        if (index < 0)
            continue;
        if (link.note)
            notes[(size_t) *link.note] = index;
        if (link.cc)
            ccs[(size_t) *link.cc] = index;
    }
}

// Fills every pad, knob, base and reload value, which lets writeMidiMapping() dereference these
// optionals without testing them.
MidiSetup MidiLearn::setup() const
{
    MidiSetup s;
    for (int t = 0; t < kTracks; ++t)
    {
        s.padNotes[(size_t) t] = kit.noteOfSlot (t);
        s.padKeys[(size_t) t] = padKey (t);
    }
    for (int k = 0; k < kKnobs; ++k)
        s.knobCcs[(size_t) k] = input.knobCc[(size_t) k].load();
    s.padBase = input.padBase.load();
    s.reloadNote = input.reloadNote.load();
    s.reloadKey = reloadKey.load();
    appendLinks (s.links, noteLinks(), false, *this);
    appendLinks (s.links, ccLinks(), true, *this);
    s.profile = profileName();
    s.pickup = pickup.isOn();
    return s;
}

juce::String MidiLearn::fileText() const
{
    return xmlFileText (*midiSetupToXml (setup(), MidiSetupForm::learnFile));
}

juce::File MidiLearn::file() const
{
    return folder().getChildFile ("MidiLearn.xml");
}

bool MidiLearn::loadFile()
{
    const auto f = file();
    if (! kGlobalFiles || ! f.existsAsFile())
        return false;
    const auto xml = parseXmlFile (f);
    // A file that does not parse or has another root tag leaves the set-up and textLast untouched;
    // a status text appears only when tooLargeText() supplies one.
    if (xml == nullptr || ! xml->hasTagName (rootTag (MidiSetupForm::learnFile)))
    {
        if (const auto refused = tooLargeText (f); refused.isNotEmpty())
            reportStatus (refused);
        return false;
    }
    applyLearnFile (midiSetupFromXml (*xml));
    return true;
}

void MidiLearn::applyPads (const MidiSetup& s, bool withKeys)
{
    for (int t = 0; t < kTracks; ++t)
    {
        if (const auto note = s.padNotes[(size_t) t])
            kit.setNote (t, *note);
        // Pad keys come only from the learn file; applyProfile() passes false, so a profile leaves
        // the keyboard layout alone.
        if (const auto key = s.padKeys[(size_t) t]; key && withKeys)
            setPadKey (t, *key);
    }
    if (s.padBase)
        input.padBase.store (*s.padBase);
    if (s.reloadNote)
        input.reloadNote.store (*s.reloadNote);
}

// What "MidiLearn.xml" holds replaces the set-up; absent attributes leave values as they were.
void MidiLearn::applyLearnFile (const MidiSetup& s)
{
    applyPads (s, true);
    for (int k = 0; k < kKnobs; ++k)
        if (const auto cc = s.knobCcs[(size_t) k])
            input.knobCc[(size_t) k].store (*cc);
    if (s.reloadKey)
        reloadKey.store (*s.reloadKey);
    // Unlike the attributes, links start from empty tables: a link the file does not list is
    // removed.
    auto notes = noLinks(), ccs = noLinks();
    addLinks (s.links, notes, ccs);
    storeLinks (noteLinks(), notes, ccLinks(), ccs);
    setProfileName (s.profile);
    // Only the switch is set, not setOn(), because this may run on the host's state thread while
    // the pickup records belong to the message thread.
    pickup.setSwitch (s.pickup);
    input.mappingDirty.store (true);
    // Must come after every value is applied: it makes the loaded set-up the baseline, so loading
    // alone does not cause a write.
    textLast = fileText();
}

void MidiLearn::saveFileIfChanged()
{
    if (! kGlobalFiles || ! fileWrites)
        return;
    const auto text = fileText();
    if (text == textLast)
        return;
    const auto f = file();
    if (! f.existsAsFile() && text == textDefault)
        return;
    // The file already holds this text, so only the baseline moves and no write is needed.
    if (f.existsAsFile() && fileHoldsText (f, text))
    {
        textLast = text;
        return;
    }
    const juce::String root = rootTag (MidiSetupForm::learnFile);
    const auto write = writeMidiFile (f, text, &root);
    if (write.written)
        textLast = text; // else the next change of the set-up tries again
    if (write.message.isNotEmpty())
        reportStatus (write.message);
}

void MidiLearn::reportStatus (const juce::String& message) const
{
    if (report)
        report (message);
}

// A profile sets the knob controllers (absent ones cleared), replaces the
// controller links, and the note links only when it brings one.
void MidiLearn::applyProfile (const MidiSetup& s)
{
    disarmAll();
    for (int k = 0; k < kKnobs; ++k)
        input.knobCc[(size_t) k].store (s.knobCcs[(size_t) k].value_or (-1));
    const auto notesBefore = noteLinks(), ccsBefore = ccLinks();
    // Without a note link in the profile the current notes are carried over; before and after are
    // then equal and storeLinks() leaves them alone.
    auto notes = s.hasNoteLink() ? noLinks() : notesBefore;
    auto ccs = noLinks();
    addLinks (s.links, notes, ccs);
    applyPads (s, false);
    // A knob's controller wins over a command link on the same number. If a knob uses controller
    // 20, ccs[20] becomes -1, even when the profile itself linked it; hence this runs after
    // addLinks().
    for (const auto& knob : input.knobCc)
        if (const int cc = knob.load(); cc >= 0)
            ccs[(size_t) cc] = -1;
    storeLinks (notesBefore, notes, ccsBefore, ccs);
    // The knobs may now have other controllers, so each target has to be caught afresh.
    pickup.resetAll();
}

juce::String MidiLearn::profileName() const
{
    const std::lock_guard<std::mutex> guard (profileLock);
    return profile;
}

void MidiLearn::setProfileName (const juce::String& name)
{
    const std::lock_guard<std::mutex> guard (profileLock);
    profile = name;
}

MidiLearn::Table MidiLearn::table() const
{
    Table t { noteLinks(), ccLinks(), keys.all(), {} };
    for (const auto* links : { &t.notes, &t.ccs })
        for (const int index : *links)
            if (index >= 0)
                t.commands[index] = commands.name (index);
    return t;
}

void MidiLearn::readOrWriteShortcuts()
{
    if (keys.file().existsAsFile())
        keys.load();
    else if (! keys.all().empty())
        keys.save();
}

// A state brings its own links: the texts no link uses any more are freed, so that
// states naming many commands never fill the list for good.
void MidiLearn::clearLinks()
{
    putTable ({ noLinks(), noLinks(), {}, {} });
    // learnedEvent packs the command index above the low 8 bits: 773 / 256 gives index 3. The test
    // for caught >= 0 is needed because -1 / 256 is 0, which would keep index 0 in use. Armed and
    // caught commands stay because learning may still bind them.
    const int armed = input.learnArmed.load(), caught = input.learnedEvent.load();
    commands.freeUnused ([&] (int index) {
        const auto linked = [index] (const std::atomic<int>& entry) { return entry.load() == index; };
        return index == armed || (caught >= 0 && index == caught / 256)
               || std::any_of (input.noteCommand.begin(), input.noteCommand.end(), linked)
               || std::any_of (input.ccCommand.begin(), input.ccCommand.end(), linked);
    });
}

bool MidiLearn::globalFilesOn()
{
    return kGlobalFiles;
}

bool MidiLearn::globalFileGoverns() const
{
    return kGlobalFiles && file().existsAsFile();
}

// The table's indexes are looked up again by their texts: a state read since it
// was taken may have freed them.
void MidiLearn::putTable (const Table& t)
{
    // An index without a text, including -1, gives -1. Otherwise the text decides: a command saved
    // as 4 may come back as 9.
    const auto current = [&] (int index) {
        const auto it = t.commands.find (index);
        return it == t.commands.end() ? -1 : commandIndex (it->second);
    };
    for (size_t i = 0; i < t.notes.size(); ++i)
    {
        // Overwrites whatever is there, unlike store(): restoring a table also discards a link
        // learned since it was taken.
        input.noteCommand[i].exchange (current (t.notes[i]));
        input.ccCommand[i].exchange (current (t.ccs[i]));
    }
    keys.replaceAll (t.keys);
}
} // namespace tarvo
