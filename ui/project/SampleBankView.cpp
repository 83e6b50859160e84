/*
 * Paints the bank half of the SAMPLES page: title, column heads, a row for each slot, then the
 * chosen slot's detail panel. The facts are read from the processor again at each paint, made into
 * words by sampletexts and placed by sampledrawing, so this code keeps no state of its own.
 */
#include "project/PluginProcessor.h"
#include "ui/project/SampleDrawing.h"
#include "ui/project/SampleViews.h"

namespace tarvo::ui::project
{
namespace
{
using namespace sampledrawing;

constexpr int kNumberWidth = 56, kLengthWidth = 80, kInset = 6, kHeadHeight = 22;

void paintRow (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> row, const sampletexts::BankRow& texts,
               bool chosen)
{
    if (chosen)
        fillChosenRow (g, theme, row);
    // The chosen row lies on an ink fill, so its text takes the background colour even when the
    // slot is empty.
    const auto colour = chosen ? theme.background : texts.empty ? theme.dim : theme.ink;
    const int x = row.getX(), y = row.getY(), w = row.getWidth(), h = row.getHeight();
    // A row 400 wide at x 0 puts the number at 6 to 50, the name at 62 to 314 and the length at
    // 326 to 394. On a narrow row the number takes its width first, then the length, and the name
    // may shrink to 0.
    const int numberWidth = std::min (kNumberWidth, w), lengthWidth = std::min (kLengthWidth, w - numberWidth);
    drawLeft (g, texts.number, box (x + kInset, y, numberWidth - 2 * kInset, h), 16.0f, colour);
    drawLeft (g, texts.length, box (x + w - lengthWidth + kInset, y, lengthWidth - 2 * kInset, h), 16.0f, colour);
    drawLeft (g, texts.name, box (x + kInset + numberWidth, y, w - numberWidth - lengthWidth - 2 * kInset, h), 16.0f,
              colour);
}
} // namespace

void paintBankView (juce::Graphics& g, const Theme& theme, const Layout& zones, TarvoAudioProcessor& processor,
                    int chosenSlot)
{
    const auto list = zones.sampleList;
    paintTitle (g, theme, list, zones.sampleDetail, sampletexts::kBankTitle);
    drawLeft (g, sampletexts::kBankHead, box (list.getX() + kInset, list.getY(), list.getWidth() - 2 * kInset, kHeadHeight),
              16.0f, theme.ink);
    for (int slot = 0; slot < TrackSamples::kBankSlots; ++slot)
        paintRow (g, theme, zones.bankRows[(size_t) slot], sampletexts::bankRow (readBankFacts (processor, slot)),
                  slot == chosenSlot);
    paintDetail (g, theme, zones.sampleDetail,
                 sampletexts::bankDetail (readBankFacts (processor, chosenSlot), tracksPlayingSlot (processor, chosenSlot)));
}
} // namespace tarvo::ui::project
