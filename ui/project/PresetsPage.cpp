/*
 * Ties the preset list, the patch browser, the name field and the pattern exporter to the window's
 * buttons and the processor's state. Buttons run through one table of ids and functions, while
 * each tick polls the export, rescans the folders and then brings the selection and the name field
 * in line with the current preset. The row and the file last followed are remembered, so a tick
 * that finds neither changed leaves text typed into the name field alone. A flag tells which of
 * the two lists a selection step moves in.
 */
#include "ui/project/PresetsPage.h"

#include "ui/project/ChildLooks.h"
#include "ui/project/PresetsExport.h"
#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
namespace
{
constexpr const char* kNamePlaceholder = "UNTITLED";
} // namespace

PresetsPage::PresetsPage (ProjectWindow& w)
    : window (w),
      processor (w.getProcessor()),
      presets ([&p = w.getProcessor()] { return p.getPresets().currentPreset(); }),
      patches (w),
      exporter (w.getProcessor(), OfflineRenderer::Kind::pattern, OfflineRenderer::patternSettings())
{
    setUpField (name);
    name.onReturnKey = [this] {
        rename();
        window.repaint();
    };
    // A single click loads nothing: it makes this list the one the arrows move in, and a later
    // tick copies the row's name into the name field.
    presets.setRowActions (
        [this] (int) {
            presetsFirst = true;
            window.repaint();
        },
        [this] (int row) {
            presets.selectRow (row);
            load (PresetPart::whole);
            window.repaint();
        });
    patches.setListUsed ([this] { presetsFirst = false; });
    patches.setSoundWritten ([this] { rescanAfterWrite(); });
    window.addChildComponent (presets.box());
    window.addChildComponent (name);
    wireButtons();
}

PresetsPage::~PresetsPage()
{
    // A button may hold another page's action by now, so only an Action that names this page is
    // cleared. One left behind would call into a destroyed page.
    for (const auto& a : buttonActions())
        if (auto* b = window.button (a.id))
            if (const auto* mine = b->action.target<Action>(); mine != nullptr && mine->page == this)
                b->action = nullptr;
    window.removeChildComponent (&name);
    window.removeChildComponent (&presets.box());
}

const std::vector<PresetsPage::ButtonAction>& PresetsPage::buttonActions()
{
    // Captureless lambdas convert to plain function pointers, so one static table serves any
    // instance of the page. The ids must match the window's buttons: wireButtons silently skips an
    // id the window has no button for.
    static const std::vector<ButtonAction> actions {
        { "loadAll", [] (PresetsPage& p) { p.load (PresetPart::whole); } },
        { "loadKit", [] (PresetsPage& p) { p.load (PresetPart::kit); } },
        { "loadPat", [] (PresetsPage& p) { p.load (PresetPart::patterns); } },
        { "save", [] (PresetsPage& p) { p.save(); } },
        { "saveAs", [] (PresetsPage& p) { p.saveAs(); } },
        { "rename", [] (PresetsPage& p) { p.rename(); } },
        { "export", [] (PresetsPage& p) { p.startExport(); } },
        { "presUp", [] (PresetsPage& p) { p.stepPresets (-1); } },
        { "presDown", [] (PresetsPage& p) { p.stepPresets (1); } },
    };
    return actions;
}

void PresetsPage::wireButtons()
{
    for (const auto& a : buttonActions())
        if (auto* b = window.button (a.id))
            b->action = Action { this, a.run };
}

void PresetsPage::stepPresets (int direction)
{
    // Set before the move, because this page's moveSelection reads the flag to choose the list.
    presetsFirst = true;
    window.moveSelection (direction);
}

void PresetsPage::say (const juce::String& text) { window.say (text); }

void PresetsPage::layout (const Layout& zones, bool shown)
{
    presets.box().setBounds (zones.presetList);
    presets.box().setVisible (shown);
    name.setBounds (zones.nameField);
    name.setVisible (shown);
    patches.layout (zones, shown);
}

void PresetsPage::themeChanged (const Theme& theme)
{
    presets.recolour (theme);
    colourField (name, theme, kNamePlaceholder);
    patches.themeChanged (theme);
}

void PresetsPage::opened()
{
    // The list is filled first, because showCurrentPreset looks its file up in these rows. This
    // calls relist and not rescan, since the patch browser gathers its own patches in opened().
    relist();
    patches.opened(); // gathers the patches once, says the presets source's message when it opens on it
    showCurrentPreset (processor.getPresets().currentPreset());
}

void PresetsPage::closing() { patches.closing(); }

void PresetsPage::tick()
{
    // The order of the steps matters: rescan lists a new file before followCurrentPreset looks for
    // it, and that in turn records the row it selects, so followSelection does not take it for a
    // move by the user.
    if (const auto result = exporter.poll())
        window.sayOutcome (patternExportMessage (*result));
    rescan();
    patches.poll();
    followCurrentPreset();
    followSelection();
}

FolderWatch::Verdict PresetsPage::relist()
{
    // One check covers both folders; the verdict is returned so that rescan can also tell the
    // patch browser whether the presets moved.
    const auto verdict = folders.check (PresetLibrary::folder().getLastModificationTime(),
                                        processor.getSounds().directory().getLastModificationTime(), clock());
    if (verdict.relist)
        presets.setFiles (processor.getPresets().presetFiles());
    return verdict;
}

void PresetsPage::rescan()
{
    if (const auto verdict = relist(); verdict.relist)
        patches.foldersRescanned (verdict.presetsMoved);
}

void PresetsPage::rescanAfterWrite()
{
    folders.forget();
    rescan();
}

void PresetsPage::followSelection()
{
    const int row = presets.selectedRow();
    // selectedRow never gives -2, so the starting value counts as a move unless showCurrentPreset
    // or showFileName has recorded a row before.
    if (row == followedRow)
        return;
    followedRow = row;
    name.setText (presets.selectedFile().existsAsFile() ? presets.selectedFile().getFileNameWithoutExtension()
                                                        : juce::String(),
                  false);
}

void PresetsPage::followCurrentPreset()
{
    const auto current = processor.getPresets().currentPreset();
    if (current == followedPreset)
        return;
    // followedPreset is left unchanged here, so the next tick tries again. Recording it now would
    // leave the row unselected after the file is listed.
    if (current.existsAsFile() && ! presets.files().contains (current))
        return; // not listed yet: the next rescan lists it
    showCurrentPreset (current);
}

void PresetsPage::showCurrentPreset (const juce::File& current)
{
    followedPreset = current;
    if (! presets.selectFile (current))
        presets.clearSelection();
    // Recorded so that the next followSelection sees no change. For a file that exists but is not
    // listed the row is -1, and following it as a move would empty the name field set below.
    followedRow = presets.selectedRow();
    name.setText (current.existsAsFile() ? current.getFileNameWithoutExtension() : juce::String(), false);
}

void PresetsPage::showFileName (const juce::File& file)
{
    presets.selectFile (file);
    followedRow = presets.selectedRow();
    name.setText (file.getFileNameWithoutExtension(), false);
}

void PresetsPage::moveSelection (int direction)
{
    if (presetsFirst)
        presets.moveSelection (direction);
    else
        patches.moveSelection (direction);
}

void PresetsPage::sideArrow (int direction) { patches.stepSource (direction); }

void PresetsPage::trackChanging (int track) { patches.trackChanging (track); }

void PresetsPage::click (juce::Point<int> point)
{
    const auto& zones = window.layout();
    // The exporter is offered the click first, and one it takes reaches neither the pattern nor
    // the track cells.
    if (exporter.click (point, exportBarArea (zones)))
        return window.repaint();
    // Runs over the patterns of all banks: a cell without a size contains no point, so patterns
    // that are not laid out cannot be hit.
    for (int p = 0; p < PatternBank::kPatterns; ++p)
        if (zones.patternCells[(size_t) p].contains (point))
        {
            processor.getPatterns().select (p);
            return window.repaint();
        }
    for (int t = 0; t < TarvoAudioProcessor::kTracks; ++t)
        if (zones.trackCells[(size_t) t].contains (point))
            return window.chooseTrack (t);
}

bool PresetsPage::paintButton (juce::Graphics& g, const Theme& theme, const juce::String& id, juce::Rectangle<int> zone,
                               const juce::String& label)
{
    return patches.paintButton (g, theme, id, zone, label);
}

bool PresetsPage::startExport()
{
    if (! exporter.start (OfflineRenderer::defaultFolder()))
    {
        say ("EXPORT ALREADY RUNNING");
        return false;
    }
    window.repaint();
    return true;
}
} // namespace tarvo::ui::project
