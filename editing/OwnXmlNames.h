#pragma once

#include <string_view>

// The names (tags and attribute names) that the instrument's own writers put in its
// documents: the state document, presets, sound files and the MIDI files. A save writes
// these and the names it loaded, so the limit on different names counts only the others:
// what a load accepts, its save never takes past the limit. Any thread.
namespace tarvo::XmlNames
{
// Whether the name is one the instrument writes, letters in their case.
bool isOwn (std::string_view name);
} // namespace tarvo::XmlNames
