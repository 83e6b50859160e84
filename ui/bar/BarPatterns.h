#pragma once

#include "editing/SongPlayback.h"
#include "engine/InstanceLinks.h"
#include "engine/PatternBank.h"
#include "ui/bar/BarCommands.h"
#include "ui/bar/BarHost.h"

namespace tarvo::ui
{
// The bar's pattern group: PATTERN < and >, JUMP/SEQ, SONG, LINK and the pattern
// field, which blinks the queued pattern. Message thread.
class BarPatterns
{
public:
    BarPatterns (PatternBank& bank, SongPlayback& song, InstanceLinks& links, BarCommands& commands,
                 juce::Label& field, BarHost& bar);

    void stepPattern (int delta);
    // The lamps and captions of JUMP/SEQ, SONG and LINK.
    void show();
    void showField();
    // Whether a pattern change is queued (the bar then refreshes faster).
    bool changeQueued() const noexcept { return bank.pendingIndex() >= 0; }

private:
    void toggleSeq();
    void toggleSong();
    void toggleLink();

    PatternBank& bank;
    SongPlayback& song;
    InstanceLinks& links;
    BarButton &seqButton, &songButton, &linkButton;
    juce::Label& field;
    BarHost& bar;

    JUCE_DECLARE_NON_COPYABLE (BarPatterns)
};
} // namespace tarvo::ui
