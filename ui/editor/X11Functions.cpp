#include "ui/editor/X11Functions.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
#endif

namespace tarvo::ui::panel
{
void* loadedX11Function (const char* name)
{
#if JUCE_LINUX || JUCE_BSD
    for (const char* library : { "libX11.so.6", "libX11.so" })
        if (void* handle = dlopen (library, RTLD_LAZY | RTLD_NOLOAD))
        {
            // The framework keeps the library loaded: the function outlives this handle.
            void* function = dlsym (handle, name);
            dlclose (handle);
            return function;
        }
#else
    juce::ignoreUnused (name);
#endif
    return nullptr;
}
} // namespace tarvo::ui::panel
