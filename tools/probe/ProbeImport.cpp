// import: presets and preset packs into the preset folder of the current HOME.
#include "Commands.h"

#include "project/PresetLibrary.h"

#include <iostream>

namespace
{
// Prints the counts even when there is an error, then lists the files the import reports as
// written.
void print (const juce::File& chosen, const korvel::ImportResult& r)
{
    std::cout << chosen.getFullPathName() << ": presets " << r.presets << ", samples " << r.samples << ", ignored "
              << r.ignored;
    if (r.error.isNotEmpty())
        std::cout << ", error: " << r.error;
    std::cout << "\n";
    for (const auto& f : r.written)
        std::cout << "  wrote " << f.getFullPathName() << "\n";
}
} // namespace

int probe::runImport (const Args& args)
{
    if (args.isEmpty())
        return fail ("import needs at least one file");
    tarvo::PresetLibrary library;
    int failures = 0;
    for (const auto& path : args)
    {
        // Lets the user give relative paths, taken from the working directory, as well as absolute
        // ones.
        const auto chosen = juce::File::getCurrentWorkingDirectory().getChildFile (path);
        const auto result = library.importPresets (chosen);
        print (chosen, result);
        // One failed file does not stop the others; the loop goes on and the exit status becomes 1
        // if at least one import reported an error.
        failures += result.error.isNotEmpty() ? 1 : 0;
    }
    std::cout << "preset folder: " << tarvo::PresetLibrary::folder().getFullPathName() << std::endl;
    return failures == 0 ? 0 : 1;
}
