// The editor's key road: shortcuts, the computer-keyboard piano and modifiers.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
} // namespace tarvo::ui::panel
