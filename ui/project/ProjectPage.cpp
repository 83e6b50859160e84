/*
 * Turns text into a page by comparing it with each tab label; no match gives nullopt.
 */
#include "ui/project/ProjectPage.h"

namespace tarvo::ui::project
{
std::optional<Page> pageNamed (const juce::String& name)
{
    for (int p = 0; p < kPages; ++p)
        if (name.equalsIgnoreCase (kTabLabels[(size_t) p]))
            return (Page) p;
    return std::nullopt;
}
} // namespace tarvo::ui::project
