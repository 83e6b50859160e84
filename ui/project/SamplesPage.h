#pragma once

#include "ui/project/FileReveal.h"
#include "ui/project/ProjectPage.h"
#include "ui/project/SampleFacts.h"

#include <functional>
#include <memory>

namespace tarvo::ui
{
class ProjectWindow;
}

namespace tarvo::ui::project
{
// The SAMPLES page: the 16 tracks' samples or the 48 slots of the bank, with a
// detail panel, loading by chooser or drop, clearing, revealing and the takes.
// It keeps no copy of samples or files: every drawing reads them again.
// Message thread.
class SamplesPage : public ProjectPage
{
public:
    explicit SamplesPage (ProjectWindow& window);
    ~SamplesPage() override;

    // Opens a chooser of one sample file with a title in a start folder; `done`
    // gets the chosen file, or the empty file when cancelled. The desktop's
    // chooser unless replaced (tests record instead).
    using ChooserOpener = std::function<void (const juce::String& title, const juce::File& startFolder,
                                              std::function<void (const juce::File&)> done)>;
    void setChooserOpener (ChooserOpener opener) { openChooser = std::move (opener); }
    // Starts showing a folder in the desktop's file manager at a time of the clock;
    // what became of it is asked at each tick (showFolderInFileManager unless replaced).
    using FolderRevealer = std::function<RevealPoll (const juce::File& folder, juce::uint32 now)>;
    void setFolderRevealer (FolderRevealer revealer) { revealFolder = std::move (revealer); }
    // The clock of the reveals, in milliseconds; tests replace it.
    void setClock (std::function<juce::uint32()> c) { clock = std::move (c); }

    // LOAD...: the chooser for the current target; its file goes to that target.
    void chooseSample();
    // Loads a file onto a target and says the outcome; whether it was read.
    static bool loadInto (ProjectWindow& window, const SampleTarget& target, const juce::File& file);
    // CLEAR, REVEAL. REVEAL says what became of it once that is known: at once, or at a tick.
    void clearSample();
    void reveal();
    // < TAKE (-1) and TAKE > (+1): whether the track's file changed.
    bool stepTake (int direction);
    // BANK / TRACKS.
    void showBank (bool bank);
    void chooseSlot (int slot);

    bool bankShown() const noexcept { return bankView; }
    int chosenSlot() const noexcept { return slot; }
    // The slot in the bank view, else the selected track.
    SampleTarget target() const;
    // The target's file.
    juce::File targetFile() const;

    void paint (juce::Graphics& g, const Theme& theme) override;
    void click (juce::Point<int> point) override;
    void tick() override { followReveal(); }
    void closing() override { revealing = {}; }
    bool wantsFiles (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, juce::Point<int> point) override;

private:
    // A reveal whose outcome is not known yet, and its file.
    struct Revealing
    {
        RevealPoll poll;
        juce::File file;
    };

    ChooserOpener openChooser;
    FolderRevealer revealFolder;
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };
    Revealing revealing;
    void setActions (bool on);
    // Says what became of the reveal once it is known.
    void followReveal();

    ProjectWindow& window;
    bool bankView = false;
    int slot = 0;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (SamplesPage)
};
} // namespace tarvo::ui::project
