#include "ui/editor/CommandLabels.h"

#include "ui/editor/PanelControls.h"

namespace tarvo::ui
{
namespace
{
// The number at the end of an id ("stepLed12" 12), 0 when none.
int trailingNumber (const juce::String& id) { return id.getTrailingIntValue(); }

// The cell of a track-cell id ("slot1".."slot8", "mute1".."mute8"), -1 otherwise.
int cellOfId (const juce::String& id)
{
    for (int cell = 0; cell < kCells; ++cell)
        if (trackCellId (cell) == id)
            return cell;
    return -1;
}
} // namespace

juce::String commandLabel (const juce::String& id)
{
    if (id.startsWith ("pageLed"))
    {
        const int n = trailingNumber (id);
        return n == 1 ? "SYNTH" : n == 2 ? "EFFECTS" : "ROUTING";
    }
    if (id.startsWith ("barLed"))
        return "PAGE " + juce::String (trailingNumber (id));
    if (id.startsWith ("step"))
        return "STEP " + juce::String (trailingNumber (id));
    if (const int cell = cellOfId (id); cell >= 0)
        return trackNameOfCell (cell);
    if (const auto* c = p2::find (id); c != nullptr && juce::String (c->label).isNotEmpty())
        return c->label;
    return (id.endsWith ("Btn") ? id.dropLastCharacters (3) : id).toUpperCase();
}
} // namespace tarvo::ui
