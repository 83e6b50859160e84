/*
 * Turns the page's buttons, clicks and file drops into calls on the processor's samples, and
 * leaves the drawing to the two view painters. Button actions work on target(), which is worked
 * out anew at each call from the view, the slot and the selected track; a drop builds its target
 * from the row it hits. The chooser and a drop both end in loadInto(), which loads and then
 * reports. A reveal is started once and then polled, first at once and later from tick(), until
 * its outcome can be said.
 */
#include "ui/project/SamplesPage.h"

#include "ui/project/FileReveal.h"
#include "ui/project/ProjectWindow.h"
#include "ui/project/SampleChooser.h"
#include "ui/project/SampleTexts.h"
#include "ui/project/SampleViews.h"

namespace tarvo::ui::project
{
namespace
{
// The first row that holds the point, -1 for none.
template <size_t N>
int rowAt (const std::array<juce::Rectangle<int>, N>& rows, juce::Point<int> point)
{
    // Rectangle::contains leaves out the right and bottom edges, so of two rows that touch, only
    // the lower one holds a point on their shared edge.
    for (size_t i = 0; i < N; ++i)
        if (rows[i].contains (point))
            return (int) i;
    return -1;
}
} // namespace

SamplesPage::SamplesPage (ProjectWindow& w) : window (w)
{
    // The chooser is kept in a member because an asynchronous dialog has to outlive the call that
    // opens it.
    openChooser = [this] (const juce::String& title, const juce::File& folder, std::function<void (const juce::File&)> done) {
        launchSampleChooser (chooser, title, folder, std::move (done));
    };
    revealFolder = [] (const juce::File& folder, juce::uint32 now) { return showFolderInFileManager (folder, now); };
    setActions (true);
}

SamplesPage::~SamplesPage()
{
    // The buttons belong to the window and their actions capture this page, so they are emptied
    // before the page goes; a later press would otherwise call into a destroyed object.
    setActions (false);
    // A page closed in the bank view would leave "TRACKS" on the button, while a new page starts
    // in the track view.
    window.button ("smpBank")->label = "BANK";
}

void SamplesPage::setActions (bool on)
{
    const std::pair<const char*, std::function<void()>> actions[] = {
        { "loadSample", [this] { chooseSample(); } },      { "clearSample", [this] { clearSample(); } },
        { "smpReveal", [this] { reveal(); } },             { "smpBank", [this] { showBank (! bankView); } },
        { "smpPrev", [this] { stepTake (-1); } },          { "smpNext", [this] { stepTake (1); } },
    };
    for (const auto& [id, action] : actions)
        window.button (id)->action = on ? action : nullptr;
}

SampleTarget SamplesPage::target() const
{
    if (bankView)
        return { true, slot };
    // The selected track is an atomic that can change between two calls, so code that needs one
    // track throughout takes the target once and keeps it.
    return { false, window.getProcessor().getLive().selectedTrack.load() };
}

juce::File SamplesPage::targetFile() const
{
    const auto t = target();
    auto& samples = window.getProcessor().getSamples();
    return t.bank ? samples.bankFile (t.index) : samples.file (t.index);
}

void SamplesPage::chooseSample()
{
    // The file goes to the target the chooser was opened for, whatever is chosen meanwhile.
    const auto opened = target();
    // The dialog can answer after this page or the whole window has gone. The callback therefore
    // holds only a safe pointer to the window and a copy of the target, never the page, and calls
    // the static loadInto().
    juce::Component::SafePointer<ProjectWindow> safe (&window);
    openChooser (sampletexts::chooserTitle (opened), sampleChooserFolder(), [safe, opened] (const juce::File& file) {
        // A cancelled dialog hands over an empty file, which fails this test and leaves the target
        // as it was.
        if (safe != nullptr && file.existsAsFile())
            loadInto (*safe, opened, file);
    });
}

bool SamplesPage::loadInto (ProjectWindow& window, const SampleTarget& t, const juce::File& file)
{
    auto& samples = window.getProcessor().getSamples();
    const bool read = t.bank ? samples.loadBankSlot (t.index, file) : samples.loadSample (t.index, file, true);
    // Read after the load, so that the text tells the outcome of this call, whether it succeeded
    // or failed.
    window.say (samples.message());
    return read;
}

void SamplesPage::clearSample()
{
    const auto t = target();
    auto& samples = window.getProcessor().getSamples();
    if (t.bank)
        samples.clearBankSlot (t.index);
    else
        samples.clearSample (t.index);
    window.say (samples.message());
}

void SamplesPage::reveal()
{
    const auto file = targetFile();
    if (! file.existsAsFile())
        return window.say (sampletexts::nothingToShow (target()));
    // The file is stored with the poll because the user may choose another target before the
    // outcome is known. A second reveal replaces a pending one, whose outcome is then not
    // reported.
    revealing = { revealFolder (file.getParentDirectory(), clock()), file };
    followReveal();
}

void SamplesPage::followReveal()
{
    // No poll means no reveal is under way, the usual case at a tick and the state that closing()
    // restores.
    if (revealing.poll == nullptr)
        return;
    const auto state = revealing.poll (clock());
    if (state == RevealState::pending)
        return;
    // The message needs the stored file, so it is said before the reveal is cleared. Any outcome
    // other than shown counts as a failure.
    window.say (state == RevealState::shown ? sampletexts::revealed (revealing.file)
                                            : juce::String (sampletexts::kNoFileManager));
    revealing = {};
}

bool SamplesPage::stepTake (int direction)
{
    if (bankView)
    {
        window.say (sampletexts::kTakesBelongToTracks);
        return false;
    }
    auto& processor = window.getProcessor();
    // Taken once, so that the file before and the file after belong to the same track. Comparing
    // them tells whether the step did anything, for instance at a track without another take.
    const int track = target().index;
    const auto before = processor.getSamples().file (track);
    window.say (processor.stepTake (track, direction));
    return processor.getSamples().file (track) != before;
}

void SamplesPage::showBank (bool bank)
{
    bankView = bank;
    window.button ("smpBank")->label = bank ? "TRACKS" : "BANK";
    window.repaint();
}

void SamplesPage::chooseSlot (int s)
{
    // Out of range numbers go to the nearest slot: with 48 slots, -3 becomes 0 and 60 becomes 47.
    slot = juce::jlimit (0, TrackSamples::kBankSlots - 1, s);
    window.repaint();
}

void SamplesPage::paint (juce::Graphics& g, const Theme& theme)
{
    if (bankView)
        paintBankView (g, theme, window.layout(), window.getProcessor(), slot);
    else
        paintTrackView (g, theme, window.layout(), window.getProcessor());
}

void SamplesPage::click (juce::Point<int> point)
{
    if (bankView)
    {
        if (const int row = rowAt (window.layout().bankRows, point); row >= 0)
            chooseSlot (row);
    }
    else if (const int row = rowAt (window.layout().sampleRows, point); row >= 0)
        window.chooseTrack (row);
}

bool SamplesPage::wantsFiles (const juce::StringArray& files) { return firstSampleFile (files).isNotEmpty(); }

void SamplesPage::filesDropped (const juce::StringArray& files, juce::Point<int> point)
{
    const auto& zones = window.layout();
    const int row = bankView ? rowAt (zones.bankRows, point) : rowAt (zones.sampleRows, point);
    // The row is checked before the files, so a drop beside the rows gets a hint for the view in
    // use.
    if (row < 0)
        return window.say (bankView ? sampletexts::kDropOnBankRow : sampletexts::kDropOnTrackRow);
    // One row takes one sample: of several dropped files only the first sample file is loaded.
    const auto file = firstSampleFile (files);
    if (file.isEmpty())
        return;
    if (bankView)
        chooseSlot (row);
    else
        window.chooseTrack (row); // puts back a pending audition of another track first
    // The target is built from the row that was hit, not asked from target(), so the load goes
    // there whatever the selection has become.
    loadInto (window, { bankView, row }, juce::File (file));
}
} // namespace tarvo::ui::project
