#include "engine/HoteStandalone.h"

namespace korvel
{
HoteStandalone& hoteStandalone()
{
    static HoteStandalone slots;
    return slots;
}
} // namespace korvel
