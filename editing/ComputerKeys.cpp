#include "editing/ComputerKeys.h"

namespace tarvo
{
int keyIdentity (int keyCode) noexcept
{
    const bool ascii = keyCode >= 'a' && keyCode <= 'z';
    const bool latin = keyCode >= 0xe0 && keyCode <= 0xfe && keyCode != 0xf7;
    return ascii || latin ? keyCode - 0x20 : keyCode;
}

bool sameKey (int a, int b) noexcept { return keyIdentity (a) == keyIdentity (b); }
} // namespace tarvo
