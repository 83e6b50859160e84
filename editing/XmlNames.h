#pragma once

#include <pugixml.hpp>

#include <cstddef>

// The different names (tags and attribute names) of a parsed document. The framework
// keeps every name of an element tree in one sorted pool, where each new name moves all
// the names after it: a document of n different names costs n² before anything reads it
// (a 4 MB state of 400,000 names took 80 s). No stored document has near as many. The
// count leaves out the instrument's own names (OwnXmlNames.h): a save writes those beside
// the names it loaded, so what a load accepts, its save passes too, and the pool stays
// within kMaxNames and that table. Any thread.
namespace tarvo::XmlNames
{
constexpr std::size_t kMaxNames = 4096;

// Whether the elements below `node` carry more than `limit` different names that are not
// the instrument's own; one walk without recursion, which stops at the first name past
// the limit.
bool moreThan (const pugi::xml_node& node, std::size_t limit = kMaxNames);
} // namespace tarvo::XmlNames
