// The framework's X11 declarations are only seen where asked for, before its header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/KeyRepeats.h"

#include "ui/editor/X11Functions.h"

namespace tarvo::ui::panel
{
#if JUCE_LINUX || JUCE_BSD
// The client library's keyboard extension is not among the framework's bindings.
void keepKeyRepeatsAsPresses()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    using SetDetectable = int (*) (::Display*, int, int*);
    const auto set = reinterpret_cast<SetDetectable> (loadedX11Function ("XkbSetDetectableAutoRepeat"));
    if (display == nullptr || set == nullptr)
        return;
    int supported = 0;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    set (display, 1, &supported);
}
#else
void keepKeyRepeatsAsPresses() {}
#endif
} // namespace tarvo::ui::panel
