// tarvo-probe catalogue / layout: lists the machine catalogue and a machine's parameter specs.
#include "Commands.h"

#include "machines/MachineRegistry.h"
#include "machines/ParamLaw.h"

#include <iostream>

namespace
{
// Indexed by role number, so the order must follow the registry's roles 0 to 15.
const char* const kTrackNames[16] = { "BD", "SD", "HT", "MT", "LT", "CP", "RS", "CB",
                                      "CH", "OH", "RD", "CR", "P1", "P2", "P3", "P4" };

// Searches the machine list of each role, since the lookup goes from role to machines. A machine
// listed under the first two roles gives "BD SD", one listed under no role gives "none".
juce::String rolesOf (int machine)
{
    juce::StringArray roles;
    for (int r = 0; r < 16; ++r)
        for (int i : tarvo::MachineRegistry::machinesForRole (r))
            if (i == machine)
                roles.add (kTrackNames[r]);
    return roles.isEmpty() ? juce::String ("none") : roles.joinIntoString (" ");
}

// The shortest decimal that reads back as the same float.
juce::String shortest (float v)
{
    // Tries one decimal, then two, up to eight, and stops at the first text that parses back to v:
    // 0.25 fails with one decimal and passes with two.
    for (int digits = 1; digits < 9; ++digits)
    {
        const juce::String text (v, digits);
        // Trailing zeros go first and then the bare point, so "2.0" becomes "2". The test for a
        // point protects whole numbers: without it "100" would shrink to "1".
        if (text.getFloatValue() == v)
            return text.contains (".") ? text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".") : text;
    }
    return juce::String (v, 9);
}

// The flags can combine, as in "log, INF". The word "linear" appears only when no flag is set and
// there are no steps, so a plain stepped parameter shows just its step count.
juce::String lawOf (const tarvo::ParamSpec& s)
{
    juce::StringArray law;
    if (s.logarithmic)
        law.add ("log");
    if (s.cubic)
        law.add ("cubic");
    if (s.steps > 0)
        law.add (juce::String (s.steps) + " steps");
    if (s.infAtMax)
        law.add ("INF");
    return law.isEmpty() ? juce::String ("linear") : law.joinIntoString (", ");
}
} // namespace

int probe::runCatalogue (const Args&)
{
    using tarvo::MachineRegistry;
    for (int i = 0; i < MachineRegistry::count(); ++i)
    {
        const auto& d = MachineRegistry::get (i);
        std::cout << juce::String (i).paddedLeft (' ', 2) << "  " << juce::String (d.id).paddedRight (' ', 10) << " "
                  << juce::String (d.code).paddedRight (' ', 8) << MachineRegistry::familyName (d.family) << "  "
                  << d.layout.count << "  " << rolesOf (i) << "\n";
    }
    return 0;
}

int probe::runLayout (const Args& args)
{
    // A wrong number of arguments and an unknown id both end as -1 and share one message.
    const int index = args.size() == 1 ? tarvo::MachineRegistry::indexOfId (args[0]) : -1;
    if (index < 0)
        return fail ("layout needs one machine id from the catalogue, e.g. an_kick");

    const auto& layout = tarvo::MachineRegistry::get (index).layout;
    for (int p = 0; p < layout.count; ++p)
    {
        const auto& s = layout.specs[p];
        // Parameters are printed from p1, so p1 is specs[0].
        std::cout << "p" << (p + 1) << "  " << juce::String (s.id).paddedRight (' ', 10) << " \"" << s.label << "\" "
                  << s.shortLabel << "  default " << shortest (s.defaultValue) << "  " << tarvo::unitName (s.unit)
                  << "  " << shortest (s.minimum) << " .. " << shortest (s.maximum) << "  " << lawOf (s) << "\n";
    }
    return 0;
}
