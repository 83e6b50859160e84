// What reading outside XML costs when its elements carry many attributes.
#include "XmlFigure.h"

#include "KitRun.h"
#include "editing/XmlReader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench
{
namespace
{
constexpr std::size_t kDocumentBytes = 8u << 20;
constexpr int kRuns = 5;

// Elements of kMaxAttributes attributes until the text holds kDocumentBytes; with
// `oneName`, every attribute of an element has the same name.
std::string document (bool oneName)
{
    std::string text = "<r>";
    for (int e = 0; text.size() < kDocumentBytes; ++e)
    {
        text += "<e";
        for (int a = 0; a < tarvo::XmlReader::kMaxAttributes; ++a)
            text += " n" + std::to_string (oneName ? 0 : a) + "=\"" + std::to_string (e + a) + "\"";
        text += "/>\n";
    }
    return text + "</r>";
}

template <typename Read>
double medianMs (Read&& read)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i)
    {
        const double start = threadCpuSeconds();
        read();
        runs.push_back (1000.0 * (threadCpuSeconds() - start));
    }
    std::sort (runs.begin(), runs.end());
    return runs[runs.size() / 2];
}
} // namespace

void printXmlFigure()
{
    std::printf ("xml: 8 MB of elements with %d attributes (CPU ms, medians of %d)\n", tarvo::XmlReader::kMaxAttributes, kRuns);
    for (const bool oneName : { false, true })
    {
        const auto text = document (oneName);
        const auto ours = medianMs ([&] { tarvo::XmlReader::parseElement (text.data(), text.size()); });
        const auto framework = medianMs ([&] { juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size())); });
        std::printf ("  %-16s reader %8.1f ms   framework's parser %8.1f ms\n", oneName ? "one name" : "distinct names",
                     ours, framework);
    }
    std::printf ("\n");
}
} // namespace bench
