// The links of the menus and the context clicks to the editor.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr int kFlashTicks = 10;
} // namespace

void SkinEditor::wireMenus()
{
    menuPart.setLinks ({ [this] { backToSteps(); }, [this] (int page) { openMasterFx (page); },
                         [this] (int track) { return trackMuted (track); },
                         [this] (int track, const juce::File& file) { return loadTrackSample (track, file); } });
    clickPart.setLinks ({ [this] (juce::Point<float> p) { return lcdKnobAt (p); },
                          [this] (const juce::MouseEvent& e) { pressKnob (e); },
                          [this] (float y) { startWindowDrag (y); },
                          [this] (int y) { startTempoDrag (y); },
                          [this] { return ContextClicks::LcdZones { lcdTempoZone, lcdMachineZone, lcdFxPageZones }; },
                          [this] {
                              float position = 0.0f;
                              return waveformViewPossible (position);
                          },
                          [this] (const juce::String& id, juce::Colour colour) {
                              flashId = id;
                              flashColour = colour;
                              flashTicks = kFlashTicks;
                          } });
}
} // namespace tarvo::ui::panel
