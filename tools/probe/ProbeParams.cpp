// params: lists the instrument's host parameters, one tab-separated line each:
// index, id, name, default (in the parameter's own units) and the default's text.
#include "Commands.h"
#include "project/PluginProcessor.h"
#include <iostream>
#include <memory>

int probe::runParams (const Args& args)
{
    if (! args.isEmpty())
        return fail ("usage: params");

    auto processor = std::make_unique<TarvoAudioProcessor>(); // too large for the stack
    const auto& params = processor->getParameters();
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        if (p == nullptr)
            return fail ("parameter " + juce::String (i) + " has no id");
        const float normalised = p->getDefaultValue();
        std::cout << i << "\t" << p->paramID << "\t" << p->getName (64) << "\t"
                  << juce::String (p->convertFrom0to1 (normalised)) << "\t" << p->getText (normalised, 64) << "\n";
    }
    return 0;
}
