#pragma once

#include <functional>

namespace tarvo::ui::panel
{
// Which of the LCD's windows and pages is open: kit, song, scale, mute and
// tempo windows, the master-effects and LFO pages, the last master-effects page
// and the waveform's switch. Message thread.
class WindowState
{
public:
    bool kitOpen() const noexcept { return kit; }
    void setKitOpen (bool on) noexcept { kit = on; }
    bool songOpen() const noexcept { return song; }
    void setSongOpen (bool on) noexcept { song = on; }
    bool scaleOpen() const noexcept { return scale; }
    void setScaleOpen (bool on) noexcept { scale = on; }
    bool muteOpen() const noexcept { return mute; }
    void setMuteOpen (bool on)
    {
        mute = on;
        if (muteShown)
            muteShown (on);
    }
    bool tempoOpen() const noexcept { return tempo; }
    void setTempoOpen (bool on) noexcept { tempo = on; }
    bool fxOpen() const noexcept { return fx; }
    void setFxOpen (bool on) noexcept { fx = on; }
    bool lfoOpen() const noexcept { return lfo; }
    void setLfoOpen (bool on) noexcept { lfo = on; }

    // Told each time the mute window is opened or closed.
    std::function<void (bool open)> muteShown;

    // Whether a window or page takes the LCD's knob zones: kit, tempo, master effects or LFO.
    bool coversKnobs() const noexcept { return kit || tempo || fx || lfo; }

    // The master-effects page last opened (0..3) and the one shown now.
    int lastFxPage() const noexcept { return lastFx; }
    void setLastFxPage (int page) noexcept { lastFx = page; }
    int shownFxPage() const noexcept { return shownFx; }
    void setShownFxPage (int page) noexcept { shownFx = page; }

    // The waveform view is switched off.
    bool waveformOff() const noexcept { return noWave; }
    void setWaveformOff (bool off) noexcept { noWave = off; }

private:
    bool kit = false, song = false, scale = false, mute = false, tempo = false, fx = false, lfo = false;
    int lastFx = 1;
    int shownFx = 0;
    bool noWave = false;
};
} // namespace tarvo::ui::panel
