#pragma once

#include "project/PresetImports.h"
#include "project/PresetLibrary.h"
#include "project/PresetLoading.h"
#include "project/PresetSaving.h"

namespace tarvo::ui
{
// The processor's preset parts that the bar's preset parts work with.
struct PresetTools
{
    PresetLibrary& library;
    PresetLoading& loading;
    PresetSaving& saving;
    PresetImports& imports;
};
} // namespace tarvo::ui
