#pragma once

#include "machines/Machine.h"

// The parameter layouts of the catalogue's machines, shared by the catalogue and the machine classes.
namespace tarvo
{
constexpr int kCatalogueSize = 66;

// The layout of catalogue row index (clamped to 0..65): what that machine's params() returns.
const ParamLayout& catalogueLayout (int index);
} // namespace tarvo
