#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace korvel
{
// The bytes of each entry's name in a zip file's central directory, in the order of the
// framework's reader (juce::ZipFile), which finds the directory the same way but makes
// text of a name's bytes leniently: another name than the pack gives when they are not
// well-formed UTF-8. Stops where the framework's reader stops; empty when it finds no
// directory. Reads each name once. Any thread.
std::vector<std::string> zipEntryNameBytes (juce::InputStream& zip);
} // namespace korvel
