/*
 * Tells regular files from everything else, through JUCE's own file test on Windows and through
 * stat, which follows symbolic links, elsewhere.
 */
#include "project/RegularFile.h"

#if JUCE_WINDOWS
namespace tarvo
{
bool isRegularFile (const juce::File& file)
{
    return file.existsAsFile();
}
} // namespace tarvo
#else
#include <sys/stat.h>

namespace tarvo
{
bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    return file.getFullPathName().isNotEmpty() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0
           && S_ISREG (info.st_mode);
}
} // namespace tarvo
#endif
