#include "editing/ComputerKeys.h"

#include "editing/KeySymbols.h"
#include "editing/LetterCase.h"

namespace tarvo
{
int keyIdentity (int keyCode) noexcept { return pairedCapital (keyCode); }

int smallLetter (int keyCode) noexcept { return pairedSmall (keyCode); }

bool sameKey (int a, int b) noexcept { return keyIdentity (a) == keyIdentity (b); }

// Asked by what the key types without Shift, its small letter, whatever case
// the code is stored in. Never by its capital: every key that types the capital
// with Shift lists it (Σ on σ and on ς, I on Turkish ı), and the window system
// answers for the first of them.
bool keyDownInAnyCase (int keyCode, const std::function<bool (int)>& isDown)
{
    return symbolDown (smallLetter (keyCode), isDown);
}
} // namespace tarvo
