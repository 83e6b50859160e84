#pragma once

namespace tarvo::ui::panel
{
// A held key repeats. X sends each repeat as a release and a press, and the
// framework takes the release for the key's own when the press is not yet read
// or carries another time: a held learned key would end its command and press
// it again. This asks the display to send repeats as presses alone, as other
// window systems do, for this process's connection. Message thread; nothing
// happens without a display.
void keepKeyRepeatsAsPresses();
} // namespace tarvo::ui::panel
