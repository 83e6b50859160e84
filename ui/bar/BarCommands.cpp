// The bar's command table: its buttons, presses by id and the lights of pressed commands.
#include "ui/bar/BarCommands.h"

#include "ui/bar/BarLook.h"

#include <algorithm>

namespace tarvo::ui
{
namespace
{
// The commands whose buttons remember shift at their click.
constexpr BarSlot kShifted[] = { BarSlot::steps, BarSlot::params, BarSlot::synth };

// Decides both which class the constructor makes for a slot and which slots shiftButton may cast,
// so the two agree as long as both ask here.
bool isShifted (int i)
{
    return std::find (std::begin (kShifted), std::end (kShifted), (BarSlot) i) != std::end (kShifted);
}
} // namespace

BarCommands::BarCommands()
{
    // The index is at once a row of kBarCommands, a place in `buttons` and a BarSlot value. The
    // static_assert beside BarSlot compares only the counts, so reordering the table or the enum
    // alone would give buttons the wrong caption and id.
    for (int i = 0; i < kBarCommandCount; ++i)
    {
        buttons[(size_t) i] = isShifted (i) ? std::make_unique<ShiftButton>() : std::make_unique<BarButton>();
        auto& b = *buttons[(size_t) i];
        const auto& info = kBarCommands[i];
        b.setButtonText (info.caption);
        b.setBarWidth (info.width);
        b.getProperties().set (BarLook::kLamp, info.lamp);
        b.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        b.setColour (juce::TextButton::textColourOffId, TarvoLook::kInk.withAlpha (0.92f));
    }
}

ShiftButton& BarCommands::shiftButton (BarSlot slot) noexcept
{
    // The static_cast does no check of its own, and jassert acts only in debug builds: a slot
    // outside kShifted would be undefined behaviour in a release build.
    jassert (isShifted ((int) slot));
    return static_cast<ShiftButton&> (button (slot));
}

std::vector<BarCommand> BarCommands::commands()
{
    std::vector<BarCommand> list;
    list.reserve (kBarCommandCount);
    for (int i = 0; i < kBarCommandCount; ++i)
        list.push_back ({ buttons[(size_t) i].get(), kBarCommands[i].id, kBarCommands[i].label });
    return list;
}

std::vector<BarCommand> BarCommands::visibleCommands()
{
    auto all = commands();
    all.erase (std::remove_if (all.begin(), all.end(), [] (const BarCommand& c) { return ! c.button->isVisible(); }),
               all.end());
    return all;
}

BarButton* BarCommands::commandButton (const juce::String& id)
{
    const auto bare = id.startsWith ("bar:") ? id.substring (4) : id;
    for (const auto& c : commands())
        if (bare == c.id)
            return c.button;
    return nullptr;
}

bool BarCommands::pressButton (const juce::String& id)
{
    auto* b = commandButton (id);
    // enabledNow runs the hook, so a press by id goes by the present state and not by that of the
    // last refresh. A button the layout has hidden is refused too.
    if (b == nullptr || ! b->enabledNow() || ! b->isVisible())
        return false;
    b->clickNow();
    light (*b, true);
    keepLit (*b, clock() + (juce::uint32) kLightMs);
    startLightTimer (kLightMs);
    return true;
}

void BarCommands::keepLit (BarButton& b, juce::uint32 until)
{
    // A second press during the light moves its end. With a second entry, the older one would put
    // the light out too early.
    const auto same = std::find_if (lights.begin(), lights.end(), [&b] (const Light& l) { return l.button == &b; });
    if (same != lights.end())
        same->until = until;
    else
        lights.push_back ({ &b, until });
}

void BarCommands::startLightTimer (int ms)
{
    if (oneShotWaiting)
        return;
    // Set before the call, so that a one-shot which runs its function at once leaves the flag
    // cleared by lightTimerRan and not stuck at true.
    oneShotWaiting = true;
    // The function may run after this object is gone; the weak reference then makes it do nothing.
    oneShot (ms, [safe = juce::WeakReference<BarCommands> (this)] {
        if (safe != nullptr)
            safe->lightTimerRan();
    });
}

void BarCommands::lightTimerRan()
{
    oneShotWaiting = false;
    const auto now = clock();
    endLights (now);
    if (lights.empty())
        return;
    // Compares the time left and not the raw end times, because the millisecond counter wraps: at
    // now 0xFFFFFFF0 an end of 0x0000000A is 26 ms away, though its number is smaller. endLights
    // has just removed the due lights, so no difference here is negative.
    const auto first = std::min_element (lights.begin(), lights.end(), [now] (const Light& a, const Light& b) {
        return a.until - now < b.until - now;
    });
    // A timer that ran early ends nothing and waits for the rest: run at 168 of 170 ms, it starts
    // again for 2 ms.
    startLightTimer (juce::jmax (1, (int) (first->until - now)));
}

void BarCommands::endLights (juce::uint32 now)
{
    for (auto it = lights.begin(); it != lights.end();)
    {
        // The signed difference stays right across a wrap of the counter; a light ends exactly at
        // `until`, where the difference is 0.
        if ((juce::int32) (now - it->until) < 0)
        {
            ++it;
            continue;
        }
        light (*it->button, false);
        it = lights.erase (it);
    }
}

void BarCommands::light (BarButton& b, bool on)
{
    // The held property is separate from the toggle state, so the end of a press light leaves a
    // mode button that is toggled on lit.
    b.getProperties().set (BarLook::kHeld, on);
    b.repaint();
}
} // namespace tarvo::ui
