#pragma once

// The VST3 wrapper appends its own section to the plug-in's state:
//   [plug-in bytes] [int64 0] [section tree] [int64 tree size] "JUCEPrivateData"
// The tree is the framework's binary ValueTree; its root's "Bypass" property is the
// wrapper's bypass. Called on the thread the host loads the state on; no allocation.
#include <cstddef>
#include <optional>

namespace tarvo
{
struct Vst3StateParts
{
    std::size_t pluginBytes = 0;  // the leading bytes that are the plug-in's own state
    std::optional<bool> bypassed; // set when a section with a tree came with the state
};

// Splits a host's state. A tail that names the section but whose size does not fit in
// the bytes received is no section: all the bytes are the plug-in's. Only the root of
// the tree is read; its children are skipped.
Vst3StateParts splitVst3State (const void* data, std::size_t size) noexcept;
} // namespace tarvo
