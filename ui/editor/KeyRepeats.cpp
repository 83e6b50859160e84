// The framework's X11 declarations are only seen where asked for, before its header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/KeyRepeats.h"

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

namespace tarvo::ui::panel
{
#if JUCE_LINUX || JUCE_BSD
// The client library the framework has loaded; its keyboard extension is not among the framework's bindings.
void keepKeyRepeatsAsPresses()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr)
        return;
    using SetDetectable = int (*) (::Display*, int, int*);
    for (const char* library : { "libX11.so.6", "libX11.so" })
        if (void* handle = dlopen (library, RTLD_LAZY | RTLD_NOLOAD))
        {
            const auto set = reinterpret_cast<SetDetectable> (dlsym (handle, "XkbSetDetectableAutoRepeat"));
            if (set != nullptr)
            {
                int supported = 0;
                juce::XWindowSystemUtilities::ScopedXLock lock;
                set (display, 1, &supported);
            }
            dlclose (handle);
            return;
        }
}
#else
void keepKeyRepeatsAsPresses() {}
#endif
} // namespace tarvo::ui::panel
