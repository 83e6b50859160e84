// The bar's pattern group: stepping, the pattern-change mode, song mode and the link.
#include "ui/bar/BarPatterns.h"

#include "ui/bar/BarLabels.h"
#include "ui/bar/TarvoLook.h"

namespace tarvo::ui
{
BarPatterns::BarPatterns (PatternBank& patternBank, SongPlayback& songPlayback, InstanceLinks& instanceLinks,
                          BarCommands& commands, juce::Label& patternField, BarHost& host)
    : bank (patternBank),
      song (songPlayback),
      links (instanceLinks),
      seqButton (commands.button (BarSlot::seq)),
      songButton (commands.button (BarSlot::song)),
      linkButton (commands.button (BarSlot::link)),
      field (patternField),
      bar (host)
{
    // Stepping back and forward share one path, so wrapping and the message are the same for both.
    commands.button (BarSlot::patPrev).onClick = [this] { stepPattern (-1); };
    commands.button (BarSlot::patNext).onClick = [this] { stepPattern (+1); };
    seqButton.onClick = [this] { toggleSeq(); };
    songButton.onClick = [this] { toggleSong(); };
    linkButton.onClick = [this] { toggleLink(); };
}

void BarPatterns::toggleSeq()
{
    // This is the mode being switched to, not the one found, and the message below reads it that
    // way.
    const bool seq = bank.mode() != PatternBank::SEQ;
    bank.setMode (seq ? PatternBank::SEQ : PatternBank::JUMP);
    show();
    bar.showFields();
    bar.say (seq ? "PATTERN CHANGE: SEQ -- THE NEXT ONE WAITS FOR THE END OF THE PATTERN"
                 : "PATTERN CHANGE: JUMP -- THE NEXT ONE PLAYS AT ONCE");
}

void BarPatterns::toggleSong()
{
    // Song mode is read back after the switch, so the message tells the state the playback is
    // really in.
    song.setSongMode (! song.songMode());
    show();
    bar.say (song.songMode() ? "SONG MODE -- PLAY RUNS THE SONG, EDIT IT IN PROJECT > SONG" : "PATTERN MODE");
}

void BarPatterns::toggleLink()
{
    // Read before the switch, because the message depends on where the link started. The result of
    // the switch matters only when turning the link on.
    const bool was = links.instanceLinkOn();
    const bool ok = links.setInstanceLink (! was);
    show();
    bar.say (was  ? juce::String ("LINK OFF")
             : ok ? "LINK ON -- " + juce::String (links.linkedInstances())
                        + " OTHER INSTANCE(S) LINKED; CHANGING PATTERN HERE CHANGES IT THERE"
                  : juce::String ("LINK: COULD NOT OPEN THE LOCAL PORT"));
}

void BarPatterns::stepPattern (int delta)
{
    // This comes before the pending index is read, so the step starts from the queue as this call
    // leaves it.
    bank.reconcilePending();
    // A queued pattern is the starting point if there is one, so repeated presses keep moving:
    // with 3 playing and 4 queued, +1 asks for 5.
    const int base = bank.pendingIndex() >= 0 ? bank.pendingIndex() : bank.currentIndex();
    // C++ keeps the sign of a remainder, so the count is added before the second one: from 0, -1
    // gives the last index, and from the last, +1 gives 0.
    const int m = ((base + delta) % PatternBank::kPatterns + PatternBank::kPatterns) % PatternBank::kPatterns;
    bank.select (m);
    bar.showFields();
    // After the select, a pending index equal to the target means the change was queued; otherwise
    // it is announced as the pattern now in use.
    bar.say (bank.pendingIndex() == m ? "NEXT " + PatternBank::patternName (m) + " -- AT THE END OF THE PATTERN"
                                      : "PATTERN " + PatternBank::patternName (m));
}

void BarPatterns::show()
{
    const bool seq = bank.mode() == PatternBank::SEQ;
    const bool songOn = song.songMode();
    seqButton.setButtonText (seq ? "SEQ" : "JUMP");
    setLit (seqButton, seq);
    // JUMP/SEQ cannot be clicked while song mode is on; toggleSong() calls show(), so this follows
    // at once.
    seqButton.setEnabled (! songOn);
    setLit (songButton, songOn);
    setLit (linkButton, links.instanceLinkOn());
}

void BarPatterns::showField()
{
    const int pending = bank.pendingIndex();
    // The queued name shows only in the lit half of the blink, the current one in the other half,
    // and the colour changes with it.
    const bool showPending = pending >= 0 && bank.blinkOn();
    setTextIfChanged (field, PatternBank::patternName (showPending ? pending : bank.currentIndex()));
    field.setColour (juce::Label::textColourId, showPending ? TarvoLook::kInk : TarvoLook::kAccent);
}
} // namespace tarvo::ui
