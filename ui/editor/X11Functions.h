#pragma once

namespace tarvo::ui::panel
{
// A function of the X client library the framework has loaded, by name; null without
// one (another window system, or the library not loaded). For the few calls the
// framework's own bindings lack. Message thread.
void* loadedX11Function (const char* name);
} // namespace tarvo::ui::panel
