/*
 * Walks a parsed tree and counts distinct element and attribute names, leaving out those isOwn()
 * recognises. The walk stops as soon as the limit is passed, so the set holds at most one name
 * more than the limit.
 */
#include "editing/XmlNames.h"

#include "editing/OwnXmlNames.h"

#include <string_view>
#include <unordered_set>

namespace tarvo::XmlNames
{
namespace
{
class NameCount : public pugi::xml_tree_walker
{
public:
    explicit NameCount (std::size_t max) : limit (max) {}

    bool for_each (pugi::xml_node& node) override
    {
        if (node.type() != pugi::node_element)
            return true;
        count (node.name());
        for (auto a = node.first_attribute(); a && ! over(); a = a.next_attribute())
            count (a.name());
        // Returning false ends the whole traversal.
        return ! over();
    }

    bool over() const { return names.size() > limit; }

private:
    void count (std::string_view name)
    {
        if (! isOwn (name))
            names.insert (name);
    }

    std::size_t limit;
    std::unordered_set<std::string_view> names; // into the parsed text, which outlives the walk
};
} // namespace

bool moreThan (const pugi::xml_node& node, std::size_t limit)
{
    NameCount count (limit);
    auto root = node;
    // The walk visits the descendants only, so the name of the starting node is not counted.
    root.traverse (count);
    return count.over();
}
} // namespace tarvo::XmlNames
