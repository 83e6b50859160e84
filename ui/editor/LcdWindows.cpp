// The editor's links to its LCD windows: menus, drags, mutes and outputs that stay with the editor.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
void SkinEditor::wireLcdWindows()
{
    muteWindow.setTrackMuted ([this] (int track) { return trackMuted (track); });
    songWindow.setLinks ({
        [this] (int row, juce::PopupMenu menu, std::function<void (int)> chosen) {
            showMenu ({ "song", {}, tarvo::ClipKind::none, row }, std::move (menu), juce::PopupMenu::Options().withMousePosition(),
                      [chosen] (SkinEditor&, int result) { chosen (result); });
        },
        [this] (bool drags, int y) { setSongDrag (drags, y); },
    });
    kitWindow.setLinks ({
        [this] (int page) { openMasterFx (page); },
        [this] (float y) { startWindowDrag (y); },
        [this] (int output) {
            const auto* bus = processor.getBus (false, output);
            return bus != nullptr && bus->getNumberOfChannels() > 0;
        },
    });
}
} // namespace tarvo::ui::panel
