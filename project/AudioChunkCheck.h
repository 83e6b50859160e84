#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// Whether the chunk table of a RIFF, RF64 or AIFF file fits inside the file: every
// chunk the framework's readers would load before the audio (all but the sound data,
// which a cut file may leave short) must end within the file's bytes. The framework
// allocates and walks each chunk by its declared size, so a tiny file declaring a huge
// chunk would cost hundreds of MB; this keeps that cost within the file's size. The
// entries that a reader would walk past a chunk's end must fit in it (AudioChunkContents.h).
// Files of any other kind pass (their decoders bound their own work). Reads only the
// chunk and entry headers, in time linear in their number.
bool chunkTableFits (juce::InputStream& in);
} // namespace tarvo
