/*
 * Builds the command list from two sources, the panel's control table filtered by offered and then
 * the bar commands passed in. Panel commands get their label from commandLabel and their group
 * from groupOf, while bar commands bring their own label and share one group.
 */
#include "ui/editor/CommandList.h"

#include "ui/editor/CommandLabels.h"
#include "ui/editor/PanelControls.h"

namespace tarvo::ui
{
namespace
{
// A group takes the ids that begin with a prefix, or the ids of a list (space separated).
struct GroupRule
{
    const char* group;
    bool prefix;
    const char* ids;
};

// The first rule that fits wins, so order matters when an id fits two. A group that needs both a
// prefix and a list has two rules.
constexpr GroupRule kGroupRules[] = {
    { "Steps", true, "step" },
    { "Transport", false, "rec play stop fillBtn tempoBtn" },
    { "Navigation", false, "enterBtn exitBtn upBtn leftBtn downBtn rightBtn functionBtn pageBtn" },
    { "Patterns & pages", true, "pat" },
    { "Patterns & pages", false, "bankBtn barBtn" },
    { "Random", true, "rnd" },
    { "Kit & song", false, "globalBtn songBtn reloadBtn familyBtn sampleBtn" },
};
constexpr const char* kOtherGroup = "Modes";
constexpr const char* kBarGroup = "Top bar";

bool matches (const GroupRule& rule, const juce::String& id)
{
    if (rule.prefix)
        return id.startsWith (rule.ids);
    // Whole ids are compared here, so "play" in a list does not take a longer id that begins with
    // it.
    return juce::StringArray::fromTokens (rule.ids, " ", "").contains (id);
}

juce::String groupOf (const juce::String& id)
{
    for (const auto& rule : kGroupRules)
        if (matches (rule, id))
            return rule.group;
    return kOtherGroup;
}

bool offered (const p2::Control& c)
{
    const juce::String id (c.id);
    // The suffix test looks only at the very end: "barLed1" would pass it and is judged by its
    // kind alone.
    return (c.kind == p2::Kind::button || c.kind == p2::Kind::stepPad) && id != "wheel" && ! id.endsWith ("Led");
}
} // namespace

juce::Array<KeyLearnCommand> keyLearnCommands (const std::vector<BarEntry>& visibleBarCommands)
{
    juce::Array<KeyLearnCommand> list;
    for (const auto& c : p2::kControls)
        if (offered (c))
            list.add ({ c.id, commandLabel (c.id), groupOf (c.id) });
    // The prefix tells a bar command from a panel control with the same id.
    for (const auto& b : visibleBarCommands)
        list.add ({ "bar:" + b.id, b.label, kBarGroup });
    return list;
}
} // namespace tarvo::ui
