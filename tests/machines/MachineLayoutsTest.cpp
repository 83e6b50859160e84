// Every field of every machine layout, checked against the parameter table written out
// as text (a heading line per machine, then one line per parameter), and the layouts'
// relations to the FM presets and the sample-player variants.
#include "machines/MachineRegistry.h"
#include "machines/ParamLaw.h"

#include <gtest/gtest.h>
#include <cstdlib>

using namespace tarvo;

namespace
{
// "index id code family count", then per parameter: "id | label | short | default | unit | min .. max | law".
const char* const kTable[] = {
    "0 an_kick AN-BD AN 7",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 28 .. 110 | log",
    "bend | Bend | BEND | 0.5 | Semitones | 0 .. 48 | linear",
    "bendtime | Bend Time | BTIME | 0.4 | Milliseconds | 5 .. 120 | log",
    "decay | Decay | DECAY | 0.5 | Milliseconds | 80 .. 2000 | log",
    "hold | Hold | HOLD | 0 | Milliseconds | 0 .. 200 | linear",
    "click | Click | CLICK | 0.25 | Percent | 0 .. 100 | linear",
    "morph | Morph | MORPH | 0 | Percent | 0 .. 100 | linear",
    "1 an_snare AN-SD AN 7",
    "pitch | Pitch | PITCH | 0.4 | Hertz | 150 .. 300 | log",
    "detune | Detune | DTUNE | 0.3 | Plain | 1.5 .. 1.8 | linear",
    "bodydecay | Body Decay | BODY | 0.45 | Milliseconds | 30 .. 600 | log",
    "noisedecay | Noise Decay | NDEC | 0.5 | Milliseconds | 30 .. 800 | log",
    "noisetone | Noise Tone | NTONE | 0.5 | Hertz | 1000 .. 8000 | log",
    "snap | Snap | SNAP | 0.4 | Semitones | 0 .. 24 | linear",
    "balance | Balance | BAL | 0.5 | Percent | 0 .. 100 | linear",
    "2 an_tom AN-XT AN 5",
    "pitch | Pitch | PITCH | 0.4 | Hertz | 60 .. 400 | log",
    "bend | Bend | BEND | 0.35 | Semitones | 0 .. 24 | linear",
    "decay | Decay | DECAY | 0.45 | Milliseconds | 100 .. 1500 | log",
    "feedback | Feedback | FDBK | 0.2 | Percent | 0 .. 100 | linear",
    "tone | Tone | TONE | 0.3 | Percent | 0 .. 100 | linear",
    "3 an_hat AN-CH AN 7",
    "pitch | Pitch | PITCH | 0.5 | Hertz | 300 .. 500 | log",
    "spread | Spread | SPRD | 0.5 | Percent | 50 .. 150 | linear",
    "decay | Decay | DECAY | 0.3 | Milliseconds | 20 .. 900 | log",
    "hpf | HPF | HPF | 0.5 | Hertz | 4000 .. 9000 | log",
    "bpf | BPF | BPF | 0.5 | Hertz | 4000 .. 18000 | log",
    "noisemix | Noise Mix | NMIX | 0.3 | Percent | 0 .. 100 | linear",
    "sizzle | Sizzle | SIZZL | 0.3 | Percent | 0 .. 100 | linear",
    "4 an_clap AN-CP AN 5",
    "bursts | Bursts | BURST | 0.5 | Integer | 3 .. 5 | linear",
    "spacing | Spacing | SPACE | 0.4 | Milliseconds | 8 .. 15 | linear",
    "tail | Tail Decay | TAIL | 0.5 | Milliseconds | 20 .. 1250 | log",
    "tone | Tone | TONE | 0.5 | Hertz | 800 .. 2500 | log",
    "q | Q | Q | 0.3 | Plain | 0.7 .. 6 | linear",
    "5 an_metal AN-CY AN 4",
    "pitch | Pitch | PITCH | 0.4 | Hertz | 300 .. 1200 | log",
    "ratio | Ratio | RATIO | 0.35 | Plain | 1.2 .. 2 | linear",
    "decay | Decay | DECAY | 0.4 | Milliseconds | 10 .. 300 | log",
    "q | Q | Q | 0.4 | Plain | 2 .. 20 | linear",
    "6 fm_kick FM-BD FM 8",
    "pitch | Pitch | PITCH | 0.57 | Hertz | 26 .. 110 | log",
    "ratio | Ratio | RATIO | 0.7 | FmRatio | 0.5 .. 2 | linear",
    "index | Index | INDEX | 0.66 | Plain | 0 .. 1.5 | linear",
    "idxdec | Idx Dec | IDEC | 0.67 | Milliseconds | 3 .. 60 | log",
    "fb | Feedback | FDBK | 0.44 | Percent | 0 .. 100 | linear",
    "bend | Bend | BEND | 0.14 | Semitones | 0 .. 36 | linear",
    "decay | Decay | DECAY | 0.47 | Milliseconds | 60 .. 1200 | log",
    "cutoff | Cutoff | CUTOF | 0.41 | Hertz | 200 .. 12000 | log",
    "7 fm_snare FM-SD FM 8",
    "pitch | Pitch | PITCH | 0.16 | Hertz | 120 .. 400 | log",
    "ratio | Ratio | RATIO | 0.16 | FmRatio | 3.5 .. 7.3 | linear",
    "index | Index | INDEX | 0.86 | Plain | 0 .. 1.5 | linear",
    "idxdec | Idx Dec | IDEC | 0.9 | Milliseconds | 5 .. 120 | log",
    "fb | Feedback | FDBK | 0.39 | Percent | 0 .. 100 | linear",
    "bend | Bend | BEND | 0.61 | Semitones | 0 .. 24 | linear",
    "decay | Decay | DECAY | 0.77 | Milliseconds | 40 .. 600 | log",
    "cutoff | Cutoff | CUTOF | 0.67 | Hertz | 300 .. 16000 | log",
    "8 fm_hat FM-HH FM 8",
    "pitch | Pitch | PITCH | 0.5 | Hertz | 200 .. 1200 | log",
    "ratio | Ratio | RATIO | 0.6 | FmRatio | 5 .. 11.7 | linear",
    "index | Index | INDEX | 0.55 | Plain | 0 .. 2.5 | linear",
    "idxdec | Idx Dec | IDEC | 0.2 | Milliseconds | 2 .. 60 | log",
    "fb | Feedback | FDBK | 0.6 | Percent | 0 .. 100 | linear",
    "bend | Bend | BEND | 0.1 | Semitones | 0 .. 12 | linear",
    "decay | Decay | DECAY | 0.3 | Milliseconds | 6 .. 1000 | log",
    "cutoff | Cutoff | CUTOF | 0.3 | Hertz | 1000 .. 16000 | log",
    "9 fm_tom FM-XT FM 8",
    "pitch | Pitch | PITCH | 0.4 | Hertz | 60 .. 300 | log",
    "ratio | Ratio | RATIO | 0.5 | FmRatio | 1.25 .. 2 | linear",
    "index | Index | INDEX | 0.4 | Plain | 0 .. 0.8 | linear",
    "idxdec | Idx Dec | IDEC | 0.4 | Milliseconds | 5 .. 200 | log",
    "fb | Feedback | FDBK | 0.1 | Percent | 0 .. 100 | linear",
    "bend | Bend | BEND | 0.3 | Semitones | 0 .. 24 | linear",
    "decay | Decay | DECAY | 0.45 | Milliseconds | 60 .. 900 | log",
    "cutoff | Cutoff | CUTOF | 0.6 | Hertz | 200 .. 10000 | log",
    "10 fm_cym FM-CY FM 8",
    "pitch | Pitch | PITCH | 0.45 | Hertz | 200 .. 900 | log",
    "ratio | Ratio | RATIO | 0.55 | FmRatio | 4 .. 13 | linear",
    "index | Index | INDEX | 0.6 | Plain | 0 .. 2.5 | linear",
    "idxdec | Idx Dec | IDEC | 0.5 | Milliseconds | 20 .. 800 | log",
    "fb | Feedback | FDBK | 0.7 | Percent | 0 .. 100 | linear",
    "bend | Bend | BEND | 0.05 | Semitones | 0 .. 12 | linear",
    "decay | Decay | DECAY | 0.5 | Milliseconds | 200 .. 4000 | log",
    "cutoff | Cutoff | CUTOF | 0.65 | Hertz | 800 .. 18000 | log",
    "11 fm_perc FM-PC FM 8",
    "pitch | Pitch | PITCH | 0.45 | Hertz | 50 .. 2000 | log",
    "ratio | Ratio | RATIO | 0.4 | FmRatio | 0.5 .. 13 | linear",
    "index | Index | INDEX | 0.5 | Plain | 0 .. 2 | linear",
    "idxdec | Idx Dec | IDEC | 0.35 | Milliseconds | 2 .. 400 | log",
    "fb | Feedback | FDBK | 0.3 | Percent | 0 .. 100 | linear",
    "bend | Bend | BEND | 0.2 | Semitones | 0 .. 48 | linear",
    "decay | Decay | DECAY | 0.35 | Milliseconds | 20 .. 2000 | log",
    "cutoff | Cutoff | CUTOF | 0.7 | Hertz | 100 .. 18000 | log",
    "12 ut_sine UT-SN UT 5",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 20 .. 2000 | log",
    "bend | Bend | BEND | 0 | Semitones | 0 .. 48 | linear",
    "bendtime | Bend Time | BTIME | 0.3 | Milliseconds | 2 .. 500 | log",
    "decay | Decay | DECAY | 0.4 | Milliseconds | 5 .. 4000 | log",
    "hold | Hold | HOLD | 0 | Milliseconds | 0 .. 200 | linear",
    "13 ut_noise UT-NS UT 3",
    "decay | Decay | DECAY | 0.35 | Milliseconds | 2 .. 3000 | log",
    "hold | Hold | HOLD | 0 | Milliseconds | 0 .. 200 | linear",
    "tone | Tone | TONE | 0.7 | Hertz | 200 .. 18000 | log",
    "14 ut_imp UT-IM UT 4",
    "up | Up | UP | 0.2 | Milliseconds | 0.02 .. 20 | log",
    "uplevel | Up Level | ULEV | 1 | Percent | 0 .. 100 | linear",
    "down | Down | DOWN | 0.2 | Milliseconds | 0 .. 20 | linear",
    "downlevel | Down Level | DLEV | 0.5 | Percent | 0 .. 100 | linear",
    "15 pm_bell PM-BL PM 6",
    "pitch | Pitch | PITCH | 0.55 | Hertz | 100 .. 1200 | log",
    "ratio | Ratio | RATIO | 0.42 | Plain | 1.01 .. 2.5 | linear",
    "tone | Tone | TONE | 0.6 | Hertz | 300 .. 9000 | log",
    "reso | Reso | RESO | 0.45 | Plain | 1 .. 24 | log",
    "decay | Decay | DECAY | 0.45 | Milliseconds | 30 .. 3000 | log",
    "snap | Snap | SNAP | 0.25 | Percent | 0 .. 1 | linear",
    "16 pm_clave PM-CL PM 4",
    "pitch | Pitch | PITCH | 0.55 | Hertz | 300 .. 4000 | log",
    "reso | Reso | RESO | 0.5 | Plain | 6 .. 48 | log",
    "decay | Decay | DECAY | 0.3 | Milliseconds | 5 .. 400 | log",
    "click | Click | CLICK | 0.2 | Milliseconds | 0.05 .. 6 | log",
    "17 pm_conga PM-CO PM 6",
    "pitch | Pitch | PITCH | 0.45 | Hertz | 60 .. 700 | log",
    "bend | Bend | BEND | 0.3 | Semitones | 0 .. 18 | linear",
    "bendt | Bend Time | BNDT | 0.3 | Milliseconds | 2 .. 250 | log",
    "decay | Decay | DECAY | 0.4 | Milliseconds | 40 .. 2500 | log",
    "slap | Slap | SLAP | 0.3 | Percent | 0 .. 1 | linear",
    "tone | Tone | TONE | 0.55 | Hertz | 400 .. 9000 | log",
    "18 pm_shaker PM-MA PM 5",
    "tone | Tone | TONE | 0.6 | Hertz | 800 .. 15000 | log",
    "reso | Reso | RESO | 0.35 | Plain | 0.7 .. 8 | log",
    "attack | Attack | ATK | 0.35 | Milliseconds | 1 .. 120 | log",
    "decay | Decay | DECAY | 0.35 | Milliseconds | 30 .. 700 | log",
    "body | Body | BODY | 0.3 | Percent | 0 .. 1 | linear",
    "19 pm_rim PM-RS PM 5",
    "pitch | Pitch | PITCH | 0.45 | Hertz | 200 .. 1800 | log",
    "snap | Snap | SNAP | 0.6 | Percent | 0 .. 1 | linear",
    "snapt | Snap Time | SNPT | 0.3 | Milliseconds | 0.5 .. 20 | log",
    "decay | Decay | DECAY | 0.35 | Milliseconds | 8 .. 300 | log",
    "reso | Reso | RESO | 0.45 | Plain | 2 .. 24 | log",
    "20 pm_tom PM-XT PM 7",
    "pitch | Pitch | PITCH | 0.4 | Hertz | 50 .. 500 | log",
    "bend | Bend | BEND | 0.35 | Semitones | 0 .. 24 | linear",
    "bendt | Bend Time | BNDT | 0.35 | Milliseconds | 2 .. 400 | log",
    "hold | Hold | HOLD | 0 | Milliseconds | 0 .. 200 | linear",
    "decay | Decay | DECAY | 0.45 | Milliseconds | 50 .. 2000 | log",
    "stick | Stick | STICK | 0.35 | Percent | 0 .. 1 | linear",
    "stickt | Stick Time | STKT | 0.25 | Milliseconds | 0.5 .. 40 | log",
    "21 dx_kick DX-BD DX 7",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 30 .. 120 | log",
    "bend | Bend | BEND | 0.4 | Semitones | 0 .. 48 | linear",
    "bendt | Bend Time | BNDT | 0.35 | Milliseconds | 2 .. 200 | log",
    "decay | Decay | DECAY | 0.45 | Milliseconds | 40 .. 1600 | log",
    "dist | Dist | DIST | 0.45 | Percent | 0 .. 1 | linear",
    "hard | Hard | HARD | 0.3 | Percent | 0 .. 1 | linear",
    "click | Click | CLICK | 0.45 | Percent | 0 .. 1 | linear",
    "22 dx_snare DX-SD DX 8",
    "pitch | Pitch | PITCH | 0.61 | Hertz | 120 .. 400 | log",
    "detune | Detune | DTUNE | 0.15 | Plain | 1.2 .. 2 | linear",
    "body | Body Decay | BODY | 0.23 | Milliseconds | 20 .. 500 | log",
    "ndec | Noise Decay | NDEC | 0.76 | Milliseconds | 20 .. 700 | log",
    "tone | Noise Tone | NTONE | 0.22 | Hertz | 600 .. 9000 | log",
    "dist | Dist | DIST | 0.17 | Percent | 0 .. 1 | linear",
    "hard | Hard | HARD | 0.53 | Percent | 0 .. 1 | linear",
    "bal | Balance | BAL | 0.81 | Percent | 0 .. 1 | linear",
    "23 dx_tom DX-XT DX 6",
    "pitch | Pitch | PITCH | 0.4 | Hertz | 50 .. 400 | log",
    "bend | Bend | BEND | 0.3 | Semitones | 0 .. 24 | linear",
    "bendt | Bend Time | BNDT | 0.3 | Milliseconds | 2 .. 300 | log",
    "decay | Decay | DECAY | 0.4 | Milliseconds | 50 .. 1800 | log",
    "dist | Dist | DIST | 0.4 | Percent | 0 .. 1 | linear",
    "hard | Hard | HARD | 0.35 | Percent | 0 .. 1 | linear",
    "24 mo_drum MO-DR MO 7",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 40 .. 400 | log",
    "tune | Tune | TUNE | 0.7 | Percent | 0 .. 1 | linear",
    "decay | Decay | DECAY | 0.4 | Milliseconds | 60 .. 3000 | log",
    "damp | Damp | DAMP | 0.45 | Percent | 0 .. 1 | linear",
    "hard | Hard | HARD | 0.4 | Percent | 0 .. 1 | linear",
    "pos | Pos | POS | 0.55 | Percent | 0 .. 1 | linear",
    "tone | Tone | TONE | 0.5 | Hertz | 200 .. 12000 | log",
    "25 mo_plate MO-PL MO 6",
    "pitch | Pitch | PITCH | 0.4 | Hertz | 80 .. 1200 | log",
    "tune | Tune | TUNE | 0.8 | Percent | 0 .. 1 | linear",
    "decay | Decay | DECAY | 0.4 | Milliseconds | 200 .. 6000 | log",
    "damp | Damp | DAMP | 0.3 | Percent | 0 .. 1 | linear",
    "hard | Hard | HARD | 0.6 | Percent | 0 .. 1 | linear",
    "tone | Tone | TONE | 0.65 | Hertz | 400 .. 16000 | log",
    "26 mt_hat MT-CH MT 6",
    "size | Size | SIZE | 0.45 | Hertz | 300 .. 2000 | log",
    "gap | Gap | GAP | 0.18 | Percent | 0 .. 1 | linear",
    "decay | Decay | DECAY | 0.35 | Milliseconds | 20 .. 400 | log",
    "mtal | Metal | METAL | 0.8 | Percent | 0 .. 1 | linear",
    "hpf | HP | HP | 0.55 | Hertz | 200 .. 12000 | log",
    "lpf | LP | LP | 0.85 | Hertz | 2000 .. 20000 | log",
    "27 mt_open MT-OH MT 6",
    "size | Size | SIZE | 0.45 | Hertz | 300 .. 2000 | log",
    "gap | Gap | GAP | 0.85 | Percent | 0 .. 1 | linear",
    "decay | Decay | DECAY | 0.45 | Milliseconds | 80 .. 2500 | log",
    "mtal | Metal | METAL | 0.8 | Percent | 0 .. 1 | linear",
    "hpf | HP | HP | 0.55 | Hertz | 200 .. 12000 | log",
    "lpf | LP | LP | 0.85 | Hertz | 2000 .. 20000 | log",
    "28 mt_cym MT-CY MT 7",
    "size | Size | SIZE | 0.4 | Hertz | 150 .. 1200 | log",
    "decay | Decay | DECAY | 0.45 | Milliseconds | 200 .. 6000 | log",
    "rich | Rich | RICH | 0.35 | Percent | 0 .. 1 | linear",
    "top | Top | TOP | 0.7 | Percent | 0 .. 1 | linear",
    "ttun | Ttun | TTUNE | 0.5 | Percent | 0 .. 1 | linear",
    "peak | Peak | PEAK | 0.4 | Percent | 0 .. 1 | linear",
    "hpf | HP | HP | 0.35 | Hertz | 100 .. 8000 | log",
    "29 hy_kick HY-BD HY 7",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 26 .. 110 | log",
    "bend | Bend | BEND | 0.45 | Semitones | 0 .. 48 | linear",
    "decay | Decay | DECAY | 0.45 | Milliseconds | 60 .. 1200 | log",
    "nois | Noise | NOIS | 0.3 | Percent | 0 .. 100 | linear",
    "ndecay | N Decay | NDEC | 0.35 | Milliseconds | 1 .. 80 | log",
    "harm | Harm | HARM | 0.25 | Percent | 0 .. 100 | linear",
    "click | Click | CLICK | 0.2 | Percent | 0 .. 100 | linear",
    "30 hy_wood HY-WD HY 6",
    "pitch | Pitch | PITCH | 0.45 | Hertz | 200 .. 2500 | log",
    "decay | Decay | DECAY | 0.3 | Milliseconds | 8 .. 300 | log",
    "harm | Harm | HARM | 0.4 | Percent | 0 .. 100 | linear",
    "nois | Noise | NOIS | 0.25 | Percent | 0 .. 100 | linear",
    "dual | Dual | DUAL | 0 | Percent | 0 .. 100 | linear",
    "dtime | D Time | DTIME | 0.4 | Milliseconds | 8 .. 160 | log",
    "31 wg_stick WG-ST WG 7",
    "pitch | Pitch | PITCH | 0.4 | Hertz | 200 .. 3000 | log",
    "decay | Decay | DECAY | 0.35 | Milliseconds | 20 .. 900 | log",
    "damp | Damp | DAMP | 0.45 | Percent | 0 .. 1 | linear",
    "pos | Pos | POS | 0.28 | Percent | 0 .. 1 | linear",
    "hard | Hard | HARD | 0.55 | Percent | 0 .. 1 | linear",
    "stiff | Stiff | STIFF | 0.1 | Percent | 0 .. 1 | linear",
    "tone | Tone | TONE | 0.55 | Hertz | 300 .. 14000 | log",
    "32 wg_tube WG-TU WG 7",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 40 .. 700 | log",
    "decay | Decay | DECAY | 0.4 | Milliseconds | 120 .. 5000 | log",
    "damp | Damp | DAMP | 0.45 | Percent | 0 .. 1 | linear",
    "pos | Pos | POS | 0.28 | Percent | 0 .. 1 | linear",
    "hard | Hard | HARD | 0.55 | Percent | 0 .. 1 | linear",
    "stiff | Stiff | STIFF | 0 | Percent | 0 .. 1 | linear",
    "tone | Tone | TONE | 0.55 | Hertz | 300 .. 14000 | log",
    "33 gr_shake GR-SH GR 7",
    "grains | Grains | GRAIN | 0.48 | Hertz | 20 .. 2500 | log",
    "decay | Decay | DECAY | 0.35 | Milliseconds | 30 .. 1200 | log",
    "glen | Grain | GLEN | 0.27 | Milliseconds | 0.4 .. 25 | log",
    "size | Size | SIZE | 0.7 | Hertz | 700 .. 12000 | log",
    "spread | Spread | SPRD | 0.45 | Percent | 0 .. 1 | linear",
    "jitter | Jitter | JITT | 0.8 | Percent | 0 .. 1 | linear",
    "rev | Rev | REV | 0 | Percent | 0 .. 1 | linear",
    "34 gr_tamb GR-TA GR 8",
    "grains | Grains | GRAIN | 0.28 | Hertz | 50 .. 1200 | log",
    "decay | Decay | DECAY | 0.3 | Milliseconds | 40 .. 2000 | log",
    "glen | Grain | GLEN | 0.35 | Milliseconds | 40 .. 400 | log",
    "pitch | Pitch | PITCH | 0.5 | Hertz | 1200 .. 9000 | log",
    "spread | Spread | SPRD | 0.55 | Percent | 0 .. 1 | linear",
    "rattl | Rattle | RATTL | 0.4 | Percent | 0 .. 1 | linear",
    "jitter | Jitter | JITT | 0.85 | Percent | 0 .. 1 | linear",
    "rev | Rev | REV | 0 | Percent | 0 .. 1 | linear",
    "35 co_snare CO-SD CO 8",
    "pitch | Pitch | PITCH | 0.6 | Hertz | 60 .. 400 | log",
    "decay | Decay | DECAY | 0.88 | Milliseconds | 80 .. 1500 | log",
    "damp | Damp | DAMP | 0.32 | Percent | 0 .. 1 | linear",
    "hard | Hard | HARD | 0.84 | Percent | 0 .. 1 | linear",
    "tens | Tens | TENS | 0.1 | Percent | 0 .. 1 | linear",
    "sprd | Spread | SPRD | 0.37 | Percent | 0 .. 1 | linear",
    "brite | Bright | BRITE | 0.12 | Hertz | 1500 .. 12000 | log",
    "buzz | Buzz | BUZZ | 0.89 | Percent | 0 .. 1 | linear",
    "36 co_buzz CO-BZ CO 8",
    "pitch | Pitch | PITCH | 0.38 | Hertz | 200 .. 1600 | log",
    "decay | Decay | DECAY | 0.4 | Milliseconds | 200 .. 3000 | log",
    "damp | Damp | DAMP | 0.45 | Percent | 0 .. 1 | linear",
    "hard | Hard | HARD | 0.45 | Percent | 0 .. 1 | linear",
    "tens | Tens | TENS | 0.3 | Percent | 0 .. 1 | linear",
    "sprd | Spread | SPRD | 0.5 | Percent | 0 .. 1 | linear",
    "brite | Bright | BRITE | 0.72 | Hertz | 1500 .. 12000 | log",
    "buzz | Buzz | BUZZ | 0.55 | Percent | 0 .. 1 | linear",
    "37 fr_cuica FR-CU FR 8",
    "pitch | Pitch | PITCH | 0.4 | Hertz | 60 .. 500 | log",
    "decay | Decay | DECAY | 0.35 | Milliseconds | 80 .. 1200 | log",
    "press | Press | PRESS | 0.7 | Percent | 0 .. 1 | linear",
    "speed | Speed | SPEED | 0.45 | Percent | 0 .. 1 | linear",
    "rough | Rough | ROUGH | 0.25 | Percent | 0 .. 1 | linear",
    "damp | Damp | DAMP | 0.4 | Percent | 0 .. 1 | linear",
    "strok | Stroke | STRK | 0.4 | Milliseconds | 60 .. 900 | log",
    "bend | Bend | BEND | 0.72 | Semitones | -24 .. 24 | linear",
    "38 fr_bowl FR-BW FR 8",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 150 .. 1600 | log",
    "decay | Decay | DECAY | 0.3 | Milliseconds | 400 .. 6000 | log",
    "press | Press | PRESS | 0.7 | Percent | 0 .. 1 | linear",
    "speed | Speed | SPEED | 0.4 | Percent | 0 .. 1 | linear",
    "rough | Rough | ROUGH | 0.25 | Percent | 0 .. 1 | linear",
    "damp | Damp | DAMP | 0.4 | Percent | 0 .. 1 | linear",
    "strok | Stroke | STRK | 0.45 | Milliseconds | 200 .. 3000 | log",
    "tune | Tune | TUNE | 0.75 | Percent | 0 .. 1 | linear",
    "39 ec_room EC-RM EC 7",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 40 .. 600 | log",
    "decay | Decay | DECAY | 0.4 | Milliseconds | 20 .. 900 | log",
    "size | Size | SIZE | 0.45 | Milliseconds | 2 .. 40 | log",
    "tail | Tail | TAIL | 0.45 | Milliseconds | 60 .. 3000 | log",
    "damp | Damp | DAMP | 0.35 | Percent | 0 .. 1 | linear",
    "room | Room | ROOM | 0.5 | Percent | 0 .. 1 | linear",
    "hard | Hard | HARD | 0.45 | Percent | 0 .. 1 | linear",
    "40 ec_rattle EC-RT EC 7",
    "pitch | Pitch | PITCH | 0.45 | Hertz | 200 .. 6000 | log",
    "decay | Decay | DECAY | 0.4 | Milliseconds | 40 .. 1200 | log",
    "count | Count | COUNT | 0.92 | Hertz | 100 .. 8000 | log",
    "type | Type | TYPE | 0.6 | Percent | 0 .. 1 | linear",
    "size | Size | SIZE | 0.35 | Milliseconds | 2 .. 30 | log",
    "room | Room | ROOM | 0.3 | Percent | 0 .. 1 | linear",
    "spread | Spread | SPRD | 0.5 | Percent | 0 .. 1 | linear",
    "41 rm_play SP-PLAY SP 8",
    "pitch | Pitch | PITCH | 0.5 | Semitones | -24 .. 24 | linear",
    "decay | Decay | DECAY | 0.65 | Milliseconds | 5 .. 4000 | log, INF",
    "hold | Hold | HOLD | 0 | Steps | 0 .. 16 | 128 steps",
    "bits | Bit Reduction | BITS | 0 | Integer | 16 .. 2 | linear",
    "start | Start | STRT | 0 | Percent | 0 .. 100 | cubic",
    "end | End | END | 1 | Percent | 0 .. 100 | cubic",
    "retrig | Retrigs | RTRG | 0 | Integer | 0 .. 17 | 17 steps, INF",
    "rtime | Retrig Time | RTIM | 0.3125 | RetrigTime | 0 .. 16 | linear",
    "42 rm_loop SP-LOOP SP 8",
    "pitch | Pitch | PITCH | 0.5 | Semitones | -24 .. 24 | linear",
    "decay | Decay | DECAY | 0.8 | Milliseconds | 5 .. 8000 | log, INF",
    "hold | Hold | HOLD | 0 | Steps | 0 .. 32 | 128 steps",
    "bits | Bit Reduction | BITS | 0 | Integer | 16 .. 2 | linear",
    "start | Start | STRT | 0 | Percent | 0 .. 100 | 128 steps",
    "end | End | END | 1 | Percent | 0 .. 100 | 128 steps",
    "retrig | Retrigs | RTRG | 0 | Integer | 0 .. 17 | 17 steps, INF",
    "rtime | Retrig Time | RTIM | 0.3125 | RetrigTime | 0 .. 16 | linear",
    "43 rm_rec SP-REC SP 8",
    "mlev | Main Level | MAIN | 0.5 | Decibels | -24 .. 24 | linear",
    "mbal | Main Balance | MPAN | 0.5 | Percent | -100 .. 100 | linear",
    "ilev | Input Level | IN | 0 | Decibels | -24 .. 24 | linear",
    "ibal | Input Balance | IPAN | 0.5 | Percent | -100 .. 100 | linear",
    "src | Source | SRC | 0 | Source | 0 .. 16 | 16 steps",
    "dest | Destination | DEST | 0 | Destination | 0 .. 16 | 16 steps",
    "len | Length | LEN | 0.5 | Steps | 0 .. 32 | 128 steps",
    "rate | Rate | RATE | 1 | Rate | 8 .. 1 | 7 steps",
    "44 rm_bank SP-BANK SP 8",
    "pitch | Pitch | PITCH | 0.5 | Semitones | -24 .. 24 | linear",
    "decay | Decay | DECAY | 0.65 | Milliseconds | 5 .. 4000 | log, INF",
    "hold | Hold | HOLD | 0 | Steps | 0 .. 16 | 128 steps",
    "slot | Slot | SLOT | 0 | Integer | 1 .. 48 | 47 steps",
    "start | Start | STRT | 0 | Percent | 0 .. 100 | cubic",
    "end | End | END | 1 | Percent | 0 .. 100 | cubic",
    "retrig | Retrigs | RTRG | 0 | Integer | 0 .. 17 | 17 steps, INF",
    "rtime | Retrig Time | RTIM | 0.3125 | RetrigTime | 0 .. 16 | linear",
    "45 rm_wave SP-WAVE SP 7",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 20 .. 2000 | log",
    "bend | Bend | BEND | 0 | Semitones | 0 .. 48 | linear",
    "bendtime | Bend Time | BTIME | 0.3 | Milliseconds | 2 .. 500 | log",
    "decay | Decay | DECAY | 0.45 | Milliseconds | 5 .. 4000 | log",
    "wave | Wave | WAVE | 0 | Percent | 0 .. 100 | linear",
    "sweep | Sweep | SWP | 0.5 | Percent | -100 .. 100 | linear",
    "click | Click | CLICK | 0 | Percent | 0 .. 100 | linear",
    "46 nb_comb NB-CB NB 7",
    "pitch | Pitch | PITCH | 0.5 | Hertz | 20 .. 2000 | log",
    "fdbk | Feedback | FDBK | 0.85 | Percent | -95 .. 95 | linear",
    "ffwd | Feedfwd | FFWD | 0.5 | Percent | -100 .. 100 | linear",
    "blnd | Blend | BLND | 1 | Percent | -100 .. 100 | linear",
    "damp | Damping | DAMP | 0.3 | Percent | 0 .. 100 | linear",
    "glide | Glide | GLIDE | 0 | Milliseconds | 1 .. 1000 | log",
    "mix | Mix | MIX | 1 | Percent | 0 .. 100 | linear",
    "47 nb_ring NB-RM NB 8",
    "attk | Attack | ATTK | 0.1 | Milliseconds | 0.1 .. 2000 | log",
    "hold | Hold | HOLD | 0 | Milliseconds | 0 .. 2000 | linear",
    "dec | Decay | DEC | 0.55 | Milliseconds | 2 .. 8000 | log",
    "depth | Depth | DEPTH | 1 | Percent | 0 .. 100 | linear",
    "pitch | Ring Freq | FREQ | 0.55 | Hertz | 1 .. 5000 | log",
    "ring | Ring | RING | 0 | Percent | 0 .. 100 | linear",
    "bend | Bend | BEND | 0.5 | Semitones | -24 .. 24 | linear",
    "mix | Mix | MIX | 1 | Percent | 0 .. 100 | linear",
    "48 nb_comp NB-CP NB 7",
    "thrs | Threshold | THRS | 0.6 | Plain | -60 .. 0 | linear",
    "ratio | Ratio | RATIO | 0.46 | Plain | 1 .. 20 | log",
    "attk | Attack | ATTK | 0.5 | Milliseconds | 0.1 .. 100 | log",
    "rel | Release | REL | 0.45 | Milliseconds | 10 .. 2000 | log",
    "gain | Makeup | GAIN | 0.25 | Plain | 0 .. 24 | linear",
    "duck | Duck | DUCK | 0 | Plain | 0 .. 48 | linear",
    "mix | Mix | MIX | 1 | Percent | 0 .. 100 | linear",
    "49 sy_chord SY-CD SY 8",
    "pitch | Pitch | PITCH | 0.45 | Hertz | 20 .. 2000 | log",
    "chord | Chord | CHRD | 0 | Integer | 1 .. 11 | 10 steps",
    "voices | Voices | VOIC | 1 | Integer | 1 .. 4 | 3 steps",
    "inv | Inversion | INV | 0 | Integer | 0 .. 3 | 3 steps",
    "wave | Wave | WAVE | 0 | Percent | 0 .. 100 | linear",
    "detune | Detune | DETN | 0.2 | Plain | 0 .. 50 | linear",
    "attk | Attack | ATTK | 0.05 | Milliseconds | 0.1 .. 500 | log",
    "dec | Decay | DEC | 0.55 | Milliseconds | 5 .. 8000 | log",
    "50 sy_chip SY-8B SY 7",
    "pitch | Pitch | PITCH | 0.4 | Hertz | 30 .. 4000 | log",
    "duty | Duty | DUTY | 0.5 | Percent | 5 .. 50 | linear",
    "arp | Arp | ARP | 0 | Integer | 0 .. 6 | 6 steps",
    "rate | Rate | RATE | 0.6 | Hertz | 5 .. 60 | log",
    "noise | Noise | NOISE | 0 | Percent | 0 .. 100 | linear",
    "sweep | Sweep | SWEEP | 0.5 | Semitones | -24 .. 24 | linear",
    "dec | Decay | DEC | 0.45 | Milliseconds | 5 .. 4000 | log",
    "51 sy_mono SY-MO SY 8",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 20 .. 2000 | log",
    "saw | Saw | SAW | 1 | Percent | 0 .. 100 | linear",
    "pulse | Pulse | PULS | 0 | Percent | 0 .. 100 | linear",
    "pw | Width | PW | 1 | Percent | 5 .. 50 | linear",
    "sub | Sub | SUB | 0.5 | Percent | 0 .. 100 | linear",
    "subm | Sub Mode | SUBM | 0 | Integer | 0 .. 2 | 2 steps",
    "noise | Noise | NOISE | 0 | Percent | 0 .. 100 | linear",
    "dec | Decay | DEC | 0.6 | Milliseconds | 5 .. 8000 | log",
    "52 sy_duo SY-DU SY 8",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 20 .. 2000 | log",
    "wav1 | Wave 1 | WAV1 | 0 | Integer | 0 .. 3 | 3 steps",
    "wav2 | Wave 2 | WAV2 | 0 | Integer | 0 .. 3 | 3 steps",
    "intv | Interval | INTV | 0.33333334 | Integer | -12 .. 24 | 36 steps",
    "detune | Detune | DETN | 0.2 | Plain | 0 .. 50 | linear",
    "mix | Mix | MIX | 0.5 | Percent | 0 .. 100 | linear",
    "attk | Attack | ATTK | 0 | Milliseconds | 0.1 .. 2000 | log",
    "dec | Decay | DEC | 0.6 | Milliseconds | 5 .. 8000 | log",
    "53 nb_ladder NB-LD NB 8",
    "pitch | Cutoff | FREQ | 0.35 | Hertz | 20 .. 18000 | log",
    "reso | Reso | RESO | 0.4 | Percent | 0 .. 100 | linear",
    "env | Env | ENV | 0.5 | Plain | 0 .. 6 | linear",
    "attk | Attack | ATTK | 0 | Milliseconds | 0.1 .. 2000 | log",
    "dec | Decay | DEC | 0.4 | Milliseconds | 2 .. 8000 | log",
    "drive | Drive | DRIV | 0.2 | Percent | 0 .. 100 | linear",
    "vca | VCA | VCA | 0 | Percent | 0 .. 100 | linear",
    "folw | Follow | FOLW | 1 | Integer | 0 .. 1 | 1 steps",
    "54 nb_svf NB-SV NB 8",
    "pitch | Low Pass | LPF | 0.4 | Hertz | 20 .. 18000 | log",
    "lpq | LP Reso | LPQ | 0.3 | Percent | 0 .. 100 | linear",
    "hpf | High Pass | HPF | 0 | Hertz | 20 .. 5000 | log",
    "env | Env | ENV | 0.5 | Plain | 0 .. 6 | linear",
    "attk | Attack | ATTK | 0 | Milliseconds | 0.1 .. 2000 | log",
    "dec | Decay | DEC | 0.45 | Milliseconds | 2 .. 8000 | log",
    "vca | VCA | VCA | 0 | Percent | 0 .. 100 | linear",
    "folw | Follow | FOLW | 1 | Integer | 0 .. 1 | 1 steps",
    "55 nb_dist NB-DS NB 6",
    "mode | Mode | MODE | 0 | Integer | 0 .. 3 | 3 steps",
    "drive | Drive | DRIV | 0.4 | Percent | 0 .. 100 | linear",
    "tone | Tone | TONE | 0.5 | Percent | -100 .. 100 | linear",
    "crush | Crush | CRSH | 0 | Percent | 0 .. 100 | linear",
    "level | Level | LEVL | 0.8 | Plain | -24 .. 6 | linear",
    "mix | Mix | MIX | 1 | Percent | 0 .. 100 | linear",
    "56 nb_chorus NB-CH NB 6",
    "mode | Mode | MODE | 0 | Integer | 0 .. 2 | 2 steps",
    "rate | Rate | RATE | 0.45 | Hertz | 0.05 .. 8 | log",
    "depth | Depth | DPTH | 0.5 | Percent | 0 .. 100 | linear",
    "tone | Tone | TONE | 0.3 | Percent | 0 .. 100 | linear",
    "fdbk | Feedback | FDBK | 0 | Percent | 0 .. 90 | linear",
    "mix | Mix | MIX | 0.5 | Percent | 0 .. 100 | linear",
    "57 in_tine IN-TINE IN 7",
    "pitch | Pitch | PITCH | 0.5 | Hertz | 20 .. 2000 | log",
    "hard | Hammer | HARD | 0.4 | Percent | 0 .. 100 | linear",
    "dec | Decay | DEC | 0.45 | Milliseconds | 100 .. 10000 | log",
    "bell | Bell | BELL | 0.4 | Percent | 0 .. 100 | linear",
    "bark | Bark | BARK | 0.3 | Percent | 0 .. 100 | linear",
    "trem | Tremolo | TREM | 0 | Percent | 0 .. 100 | linear",
    "rate | Rate | RATE | 0.55 | Hertz | 1 .. 12 | log",
    "58 in_pan IN-PAN IN 6",
    "pitch | Pitch | PITCH | 0.5 | Hertz | 20 .. 2000 | log",
    "dec | Decay | DEC | 0.38 | Milliseconds | 200 .. 12000 | log",
    "hard | Hardness | HARD | 0.45 | Percent | 0 .. 100 | linear",
    "tune | Tune | TUNE | 1 | Percent | 0 .. 100 | linear",
    "pos | Position | POS | 0.4 | Percent | 0 .. 100 | linear",
    "damp | Damping | DAMP | 0.35 | Percent | 0 .. 100 | linear",
    "59 in_cord IN-CORD IN 6",
    "pitch | Pitch | PITCH | 0.5 | Hertz | 20 .. 2000 | log",
    "dec | Decay | DEC | 0.45 | Milliseconds | 100 .. 15000 | log",
    "damp | Damping | DAMP | 0.4 | Percent | 0 .. 100 | linear",
    "pos | Position | POS | 0.3 | Percent | 5 .. 50 | linear",
    "hard | Hardness | HARD | 0.55 | Percent | 0 .. 100 | linear",
    "stif | Stiffness | STIF | 0.1 | Percent | 0 .. 100 | linear",
    "60 va_kick VA-BD VA 7",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 30 .. 120 | log",
    "dec | Decay | DEC | 0.55 | Milliseconds | 50 .. 3000 | log",
    "sweep | Sweep | SWEP | 0.45 | Semitones | 0 .. 36 | linear",
    "styl | Style | STYL | 0 | Percent | 0 .. 100 | linear",
    "atk | Attack | ATK | 0.4 | Percent | 0 .. 100 | linear",
    "tone | Tone | TONE | 0.5 | Percent | 0 .. 100 | linear",
    "drive | Drive | DRIV | 0 | Percent | 0 .. 100 | linear",
    "61 va_snare VA-SD VA 7",
    "pitch | Pitch | PITCH | 0.35 | Hertz | 120 .. 400 | log",
    "dec | Decay | DEC | 0.35 | Milliseconds | 40 .. 1500 | log",
    "snap | Snappy | SNAP | 0.55 | Percent | 0 .. 100 | linear",
    "ndec | Noise Decay | NDEC | 0.4 | Milliseconds | 40 .. 800 | log",
    "tone | Tone | TONE | 0.5 | Percent | 0 .. 100 | linear",
    "styl | Style | STYL | 0 | Percent | 0 .. 100 | linear",
    "bend | Bend | BEND | 0 | Semitones | 0 .. 12 | linear",
    "62 va_hat VA-HH VA 4",
    "pitch | Pitch | PTCH | 0.5 | Percent | 50 .. 200 | log",
    "dec | Decay | DEC | 0.3 | Milliseconds | 10 .. 2000 | log",
    "tone | Tone | TONE | 0.5 | Percent | 0 .. 100 | linear",
    "noise | Noise | NOIS | 0.1 | Percent | 0 .. 100 | linear",
    "63 va_clap VA-CP VA 5",
    "dec | Decay | DEC | 0.45 | Milliseconds | 50 .. 1500 | log",
    "clps | Claps | CLPS | 0.5 | Integer | 1 .. 5 | 4 steps",
    "spac | Space | SPAC | 0.3 | Milliseconds | 5 .. 25 | linear",
    "tone | Tone | TONE | 0.45 | Percent | 0 .. 100 | linear",
    "verb | Reverb | VERB | 0.6 | Percent | 0 .. 100 | linear",
    "64 va_bell VA-CB VA 4",
    "pitch | Pitch | PTCH | 0.5 | Percent | 50 .. 200 | log",
    "dec | Decay | DEC | 0.4 | Milliseconds | 50 .. 2000 | log",
    "tone | Tone | TONE | 0.5 | Percent | 0 .. 100 | linear",
    "dtun | Detune | DTUN | 0.5 | Percent | -100 .. 100 | linear",
    "65 sy_fm SY-FM SY 8",
    "pitch | Pitch | PITCH | 0.45 | Hertz | 20 .. 2000 | log",
    "algo | Algorithm | ALGO | 0 | Integer | 0 .. 2 | 2 steps",
    "ratio | Ratio | RATIO | 0.125 | Integer | 0 .. 8 | 8 steps",
    "brt | Bright | BRT | 0.4 | Percent | 0 .. 100 | linear",
    "mdec | Mod Decay | MDEC | 0.45 | Milliseconds | 10 .. 8000 | log",
    "fdbk | Feedback | FDBK | 0 | Percent | 0 .. 100 | linear",
    "attk | Attack | ATK | 0 | Milliseconds | 0.1 .. 3000 | log",
    "dec | Decay | DEC | 0.4 | Milliseconds | 20 .. 12000 | log",
};

// The five words of a machine line, e.g. "6 fm_kick FM-BD FM 8" gives index 6, id fm_kick, code
// FM-BD, family FM and count 8. The member order matters, because parseHeading fills the struct by
// position.
struct Heading
{
    // The slot the line claims to describe. EveryFieldOfEveryLayout checks it against its own
    // running count before using it to look anything up.
    int index = -1;
    juce::String id, code, family;
    // Number of parameter lines that follow the heading. The reading loop relies on it to know
    // where the next machine starts, so it must change whenever a parameter line is added or
    // removed.
    int count = 0;
};

// Splits at each single space, so the words must be separated by exactly one blank: a second blank
// would yield an empty word and shift the later ones. No word may contain a space itself.
Heading parseHeading (const juce::String& line)
{
    // Indexing a StringArray past its end gives an empty string, and getIntValue reads that as 0.
    // A heading that lacks its last word therefore gets count 0 and fails the count comparison in
    // the test rather than reading out of bounds.
    const auto words = juce::StringArray::fromTokens (line, " ", "");
    return { words[0].getIntValue(), words[1], words[2], words[3], words[4].getIntValue() };
}

// Turns a unit's name in the table into its ParamUnit code by trying each code's unitName until
// one matches. The table must spell the names exactly as unitName does, including case: "Hertz"
// matches, "hertz" would not.
int unitCode (const juce::String& name)
{
    // The codes are taken to run from 0 up to, but not including, ParamUnit::count, so a unit
    // added below that limit becomes usable in the table with no change here.
    for (int u = 0; u < ParamUnit::count; ++u)
        if (name == unitName (u))
            return u;
    // Reports without ending the test, so the other fields of the same line are still compared.
    // The -1 returned next lies outside the searched codes and can't pass for one of them.
    ADD_FAILURE() << "unknown unit " << name;
    return -1;
}

// Converts a table number for the exact comparisons in expectSpec. A decimal such as 0.35 has no
// exact float, so both sides must have been rounded in the same way for EXPECT_EQ to hold.
float decimal (const juce::String& text)
{
    // strtof rounds once, straight to float, as the compiler is expected to do for a literal like
    // 0.35f; going through double could round twice. It also explains entries such as 0.33333334,
    // which is enough digits to reach the float nearest one third. Text that is no number reads as
    // 0.
    return std::strtof (text.toRawUTF8(), nullptr); // the float nearest the decimal
}

// The expected spec of one table line; texts point into the kept strings.
struct ExpectedSpec
{
    // The three texts are held here as owned strings and compared on their own in expectSpec, so
    // they outlive the table line they were cut from.
    juce::String id, label, shortLabel;
    // Carries the default, unit, range and law flags. Its own text fields are left at their
    // ParamSpec defaults, so this member can't be compared whole with a catalogue spec.
    ParamSpec spec;
};

// Cuts one parameter line into seven cells and fills the expected spec from them. For "decay |
// Decay | DECAY | 0.65 | Milliseconds | 5 .. 4000 | log, INF" the result has default 0.65, range 5
// to 4000, logarithmic and infAtMax set, and steps untouched.
ExpectedSpec parseSpec (const juce::String& line)
{
    // The split is at the bar alone, so each cell still has the blanks around it, and " Hertz "
    // would match no unit name. Trimming the whole array at once also keeps blanks inside a cell,
    // as in "Bend Time".
    auto cells = juce::StringArray::fromTokens (line, "|", "");
    cells.trim();
    // An ASSERT can't be used here, since it returns void and this function returns a value. With
    // too few cells the parse goes on with empty strings, and the line itself is printed as the
    // message.
    EXPECT_EQ (cells.size(), 7) << line;

    // The empty braces start the spec from ParamSpec's defaults. The law loop below sets only what
    // a term names, so a flag that isn't mentioned is expected to have its default value.
    ExpectedSpec e { cells[0], cells[1], cells[2], {} };
    auto& s = e.spec;
    // The default is a knob position, not a reading in the unit. For instance 0.5 on a linear -24
    // .. 24 range stands for 0 semitones.
    s.defaultValue = decimal (cells[3]);
    // An unknown name has already been reported by unitCode; the -1 stored then makes the unit
    // comparison in expectSpec fail as well, unless the layout held -1 too.
    s.unit = unitCode (cells[4]);
    // The separator is searched with its blanks, so the decimal points in "0.02 .. 20" and the
    // minus sign in "-24 .. 24" can't be mistaken for it. The two false arguments leave the
    // separator out of the result and make the search case-sensitive.
    s.minimum = decimal (cells[5].upToFirstOccurrenceOf (" .. ", false, false));
    // Nothing sorts the two ends: "16 .. 2" for the bit reduction gives minimum 16 and maximum 2,
    // which is how a range that falls as the knob rises is written. Without a separator this side
    // would be empty and read as 0.
    s.maximum = decimal (cells[5].fromFirstOccurrenceOf (" .. ", false, false));
    // The law cell is a comma list whose terms add up. "17 steps, INF" sets steps to 17 and
    // infAtMax, while "log, INF" sets logarithmic and infAtMax.
    for (auto term : juce::StringArray::fromTokens (cells[6], ",", ""))
    {
        // Splitting "log, INF" at the comma leaves " INF" with a leading blank, which would match
        // none of the words below. The loop variable is a copy, so trimming it doesn't touch the
        // token array.
        term = term.trim();
        // "linear" sets nothing, because linear is the state with no flag raised. The last branch
        // accepts that one word and fails on anything else, so a misspelt law can't slip through
        // as linear. The steps term is always written in the plural, even as "1 steps", since the
        // ending is what identifies it.
        if (term == "log")
            s.logarithmic = true;
        else if (term == "cubic")
            s.cubic = true;
        else if (term == "INF")
            s.infAtMax = true;
        else if (term.endsWith (" steps"))
            s.steps = term.upToFirstOccurrenceOf (" ", false, false).getIntValue();
        else
            EXPECT_EQ (term, "linear") << line;
    }
    // The strings and the numbers leave together by value, so the caller can pass the result
    // directly to expectSpec as a temporary.
    return e;
}

// Tells the two kinds of table line apart by their first character: a heading begins with its
// index, a parameter line with its id. This holds only while no parameter id starts with a digit.
bool isHeading (const char* line) { return juce::CharacterFunctions::isDigit (line[0]); }

// Uses EXPECT throughout, so one run lists every wrong field of a spec instead of stopping at the
// first. The messages don't name the machine or parameter; that comes from the SCOPED_TRACE lines
// active in the caller.
void expectSpec (const ParamSpec& actual, const ExpectedSpec& e)
{
    // Building a juce::String makes this a comparison of characters, and a failure prints both
    // texts.
    EXPECT_EQ (juce::String (actual.id), e.id);
    EXPECT_EQ (juce::String (actual.label), e.label);
    EXPECT_EQ (juce::String (actual.shortLabel), e.shortLabel);
    // Exact equality is intended for the floats. Any tolerance would let a small edit to a default
    // or range pass unnoticed.
    EXPECT_EQ (actual.defaultValue, e.spec.defaultValue);
    EXPECT_EQ (actual.unit, e.spec.unit);
    EXPECT_EQ (actual.minimum, e.spec.minimum);
    EXPECT_EQ (actual.maximum, e.spec.maximum);
    // The law is checked as separate fields, so a spec that is both logarithmic and infinite at
    // the top, like the sample players' decay, is described completely, and a flag the table
    // doesn't mention must be at its default.
    EXPECT_EQ (actual.logarithmic, e.spec.logarithmic);
    EXPECT_EQ (actual.cubic, e.spec.cubic);
    EXPECT_EQ (actual.steps, e.spec.steps);
    EXPECT_EQ (actual.infAtMax, e.spec.infAtMax);
    // The table has no word for a blank parameter, so each one it lists is required to be a real
    // one. The expected value is therefore fixed here and not taken from the line.
    EXPECT_FALSE (actual.blank);
}

// Finds a parameter by id and returns its zero-based position, or -1 if the layout has none.
// Because the first match wins, the same search serves to test for presence and to expose
// duplicates.
int indexOfParam (const ParamLayout& l, const char* id)
{
    // Stops at count, so the unused specs behind it are never read and their ids need not hold any
    // text.
    for (int p = 0; p < l.count; ++p)
        if (juce::String (l.specs[p].id) == id)
            return p;
    return -1;
}
} // namespace

// Walks the table once with a single cursor: a heading is read, then as many parameter lines as it
// announces, then the next heading. The structural checks are ASSERTs, since a cursor out of step
// would make all later comparisons meaningless; the field checks are EXPECTs, so that one run
// shows all differences.
TEST (MachineLayouts, EveryFieldOfEveryLayout)
{
    // Counts the headings seen so far and doubles as the index expected in the next one.
    int machines = 0;
    const int lines = static_cast<int> (std::size (kTable));
    // The loop header has no increment on purpose: the body moves the cursor on by one for the
    // heading and one for each parameter.
    for (int at = 0; at < lines;)
    {
        // Fails when the previous machine has more parameter lines in the table than its heading
        // counted, because the cursor then stands on a left-over parameter line.
        ASSERT_TRUE (isHeading (kTable[at])) << kTable[at];
        const auto h = parseHeading (kTable[at++]);
        // Stays active to the end of this pass, so failures inside expectSpec are reported with
        // the machine's id.
        SCOPED_TRACE (h.id);
        // The indices must run 0, 1, 2 and so on with no gap, repeat or swap. Checking this before
        // the lookup below matters, because catalogueLayout clamps its index and would answer a
        // wrong one with some other machine's layout.
        ASSERT_EQ (h.index, machines++);

        const auto& row = MachineRegistry::get (h.index);
        EXPECT_EQ (juce::String (row.id), h.id);
        EXPECT_EQ (juce::String (row.code), h.code);
        // The family is compared by its displayed name and can't be derived from the id: rm_play,
        // for example, belongs to family SP.
        EXPECT_EQ (juce::String (MachineRegistry::familyName (row.family)), h.family);

        // The layout can be reached by index through this function or through the registry row.
        // The next check demands that both give equal contents, so the fields only need comparing
        // once.
        const auto& layout = catalogueLayout (h.index);
        EXPECT_EQ (layout, row.layout);
        // Must come before the loops that index specs with the heading's count. If the numbers
        // differ, pairing table lines with specs no longer makes sense, so the test ends here.
        ASSERT_EQ (layout.count, h.count);
        // Lines and specs are paired by position, so the order of parameters within a machine is
        // checked along with their values. Swapping two parameters in a layout fails even if both
        // are otherwise right.
        for (int p = 0; p < h.count; ++p)
        {
            // Shown counting from 1, so the first parameter line under a heading is reported as 1.
            SCOPED_TRACE (p + 1);
            // Guards the two reads of kTable that follow. If the last machine had fewer lines than
            // its heading says, the cursor would otherwise run past the end of the array.
            ASSERT_LT (at, lines);
            // Fires when a machine in the middle of the table lacks a parameter line, since the
            // cursor then reaches the next heading early. Without it the heading would be parsed
            // as a parameter and produce a string of misleading failures.
            ASSERT_FALSE (isHeading (kTable[at]));
            expectSpec (layout.specs[p], parseSpec (kTable[at++]));
        }
        // Specs beyond the count must equal a default-built ParamSpec. For ut_noise, with three
        // parameters, this begins at the fourth spec and catches a parameter that was filled in
        // but left out of the count.
        for (int p = h.count; p < kMaxParams; ++p)
            EXPECT_EQ (layout.specs[p], ParamSpec {}) << "unused spec " << p + 1;
    }
    // The loop ends quietly wherever the table ends, so a table cut short at a machine boundary
    // would pass without this total. A machine added at the end changes it, and also the indices
    // in CatalogueLayoutClampsItsIndex and, depending on its parameters, the pitch list or pitch
    // total.
    EXPECT_EQ (machines, 66);
}

// An index outside the catalogue gives the nearest existing layout. The checks compare addresses,
// so the very same object must come back, not merely one with equal contents.
TEST (MachineLayouts, CatalogueLayoutClampsItsIndex)
{
    EXPECT_EQ (&catalogueLayout (-1), &catalogueLayout (0));
    // 66 is the first index past the end, as the slots run from 0 to 65. This line has to move
    // along when the catalogue grows.
    EXPECT_EQ (&catalogueLayout (66), &catalogueLayout (65));
}

// Rules that hold for any layout, whatever its values: bounds on text lengths, letter case, and
// ids that are unique within their machine. The same id may appear in many machines, as "pitch"
// and "decay" do.
TEST (MachineLayouts, TextFieldLimitsAndUniqueIds)
{
    for (int i = 0; i < kCatalogueSize; ++i)
    {
        const auto& l = catalogueLayout (i);
        SCOPED_TRACE (MachineRegistry::get (i).id);
        // Both ends are in use: ut_noise has 3 parameters and fm_kick has 8.
        EXPECT_GE (l.count, 3);
        EXPECT_LE (l.count, 8);
        for (int p = 0; p < l.count; ++p)
        {
            const juce::String id (l.specs[p].id), shortLabel (l.specs[p].shortLabel);
            // The limit is reached by "noisedecay", which has exactly 10 characters.
            EXPECT_LE (id.length(), 10);
            // Comparing the id with its own lower-case form rejects capitals but lets digits
            // through, so ids like "wav1" are fine. The short label is tested the same way against
            // upper case.
            EXPECT_EQ (id, id.toLowerCase());
            // "Bit Reduction" and "Input Balance" fill all 13 characters, blank included, so a
            // longer label needs this limit raised first.
            EXPECT_LE (juce::String (l.specs[p].label).length(), 13);
            // Five characters is the full width of labels such as "PITCH" and "DECAY".
            EXPECT_LE (shortLabel.length(), 5);
            EXPECT_EQ (shortLabel, shortLabel.toUpperCase());
            // The search returns the first spec with this id. If positions 2 and 5 shared one, the
            // check at 5 would get 2 back and fail, while the one at 2 would still pass.
            EXPECT_EQ (indexOfParam (l, l.specs[p].id), p) << "duplicate id " << id;
        }
    }
}

// Fixes which machines have a parameter with the id "pitch", then checks that transposing such a
// parameter moves it by the right amount under two different laws.
TEST (MachineLayouts, PitchParameters)
{
    // The machines expected to have no "pitch" parameter. The list goes by id, not by label:
    // nb_ladder isn't in it, because its "Cutoff" parameter has the id "pitch", whereas mt_hat is,
    // because its Hertz parameter is called "size".
    const juce::StringArray kWithout { "an_clap", "ut_noise", "ut_imp", "pm_shaker", "mt_hat", "mt_open", "mt_cym",
                                       "gr_shake", "rm_rec", "nb_comp", "nb_dist", "nb_chorus", "va_clap" };
    int withPitch = 0;
    for (int i = 0; i < kCatalogueSize; ++i)
    {
        // Any position would do here, since only presence counts; -1 is the sole result that means
        // absent.
        const bool has = indexOfParam (catalogueLayout (i), "pitch") >= 0;
        withPitch += has ? 1 : 0;
        // The two values must be opposites. The check fails for a listed machine that has a pitch
        // and equally for an unlisted one that has none, so a new machine without a pitch must be
        // added to the list.
        EXPECT_NE (has, kWithout.contains (MachineRegistry::get (i).id)) << MachineRegistry::get (i).id;
    }
    // 66 machines less the 13 listed. Unlike the loop, which adapts to kCatalogueSize, this number
    // also notices a catalogue that has grown or shrunk.
    EXPECT_EQ (withPitch, 53);

    // Transposition follows the pitch: a Percent factor on a log law, semitones for the sample players.
    const auto& hat = catalogueLayout (62).specs[0];
    // The range is 50 .. 200 on a log law, so position 0.5 reads 50 * 4^0.5 = 100. Twelve
    // semitones double that to 200, which is the very top of the range. The tolerance allows for
    // rounding in the power functions.
    EXPECT_NEAR (physicalValue (hat, transposed (hat, 0.5f, 12.0f)), 2.0f * physicalValue (hat, 0.5f), 1e-3f);
    const auto& play = catalogueLayout (41).specs[0];
    // The range of -24 .. 24 spans 48 semitones, so 12 of them move the position by 12 / 48 =
    // 0.25, from 0.5 to 0.75. Here the result of transposed is compared directly, as a position
    // and not as a reading.
    EXPECT_FLOAT_EQ (transposed (play, 0.5f, 12.0f), 0.75f);
}

// Reads selected specs through the functions of the parameter law, choosing the cases where the
// table's numbers alone don't show the result: reversed ranges, stepped ranges, infinite and off
// positions, and units with a reading of their own.
TEST (MachineLayouts, LawReadingsOfCatalogueSpecs)
{
    // The recorder's rate runs backwards, 8 .. 1 in 7 steps, so the reading falls as the position
    // rises.
    const auto& rate = catalogueLayout (43).specs[7];
    // The default position is 1, the end of the range, which reads 1; position 0 in the next check
    // reads 8.
    EXPECT_EQ (physicalValue (rate, rate.defaultValue), 1.0f);
    EXPECT_EQ (physicalValue (rate, 0.0f), 8.0f);

    // The duo's interval covers -12 .. 24 in 36 steps. Its default of one third is 12 steps up
    // from the bottom, and -12 + 12 = 0.
    const auto& interval = catalogueLayout (52).specs[3];
    // Compared exactly although one third has no exact float: the default has to read as precisely
    // 0, with no rounding residue.
    EXPECT_EQ (physicalValue (interval, interval.defaultValue), 0.0f);

    // The range is 0 .. 8 in 8 steps and the default 0.125, so the reading is 0.125 * 8 = 1.
    // Changing the range without the default would move this starting ratio.
    const auto& ratio = catalogueLayout (65).specs[2];
    EXPECT_EQ (physicalValue (ratio, ratio.defaultValue), 1.0f);

    // The table gives this spec 17 steps over 0 .. 17 with INF, so its top position must count as
    // infinite, while the default at 0 must not.
    const auto& retrigs = catalogueLayout (41).specs[6];
    EXPECT_TRUE (isInfinite (retrigs, 1.0f));
    EXPECT_FALSE (isInfinite (retrigs, retrigs.defaultValue));
    // The retrig time has a range of 0 .. 16 and a default of 0.3125, which a plain linear law
    // would read as 5. The expected reading is 0.5, so the RetrigTime unit takes part in the
    // result and minimum and maximum are not the values it reads.
    const auto& rtime = catalogueLayout (41).specs[7];
    EXPECT_EQ (physicalValue (rtime, rtime.defaultValue), 0.5f);

    // Main level and input level share the same unit and range, -24 .. 24 Decibels, and differ in
    // their defaults. At 0.5, the middle of the range, the main level isn't off.
    const auto& mainLevel = catalogueLayout (43).specs[0];
    EXPECT_FALSE (isOff (mainLevel, mainLevel.defaultValue));
    // The input level's default is position 0, the bottom of the range, and that must count as off
    // and not as a level of -24.
    EXPECT_TRUE (isOff (catalogueLayout (43).specs[2], catalogueLayout (43).specs[2].defaultValue));

    // The default kick's pitch and an FM ratio at its default.
    EXPECT_NEAR (physicalValue (catalogueLayout (0).specs[0], 0.35f), 28.0f * std::pow (110.0f / 28.0f, 0.35f), 1e-4f);
    // The linear law alone would give 0.5 + 0.7 * 1.5 = 1.55. The exact 1.5 expected here shows
    // that the FmRatio unit settles on a nearby ratio, so the spec can have no steps and still not
    // read continuously.
    EXPECT_EQ (physicalValue (catalogueLayout (6).specs[1], 0.7f), 1.5f);
}

// Checks the six FM machines, slots 6 to 11, against one shared shape: the same ids, units, laws
// and labels in the same order, with just the ranges and defaults differing by preset. Its numbers
// are written out separately from kTable, so a deliberate change to an FM range or default has to
// be made in both.
TEST (MachineLayouts, FmRowsFollowTheirPresets)
{
    // pitch, ratio, indexMax, idxdec, decay, bendMax, cutoff ranges and the eight defaults of each preset.
    struct Preset
    {
        // The machine's slot in the catalogue, used for the lookup and as the trace text.
        int row;
        // Only the limits that vary are stored. Index, feedback and bend start at 0 in each
        // preset, and feedback ends at 100, so those are filled in below.
        float pitchLo, pitchHi, ratioLo, ratioHi, indexMax, idxLo, idxHi, decayLo, decayHi, bendMax, cutLo, cutHi;
        // These follow the parameter order of the layout, in which bend comes before decay. The
        // ranges above have decay before bend, so the two parts of a row can't be read off side by
        // side.
        float defaults[8];
    };
    // Rows are filled by position. In the first, 26 and 110 are the pitch range, 0.5 and 2 the
    // ratio range, 1.5 the index limit, 3 and 60 the index decay, 60 and 1200 the decay, 36 the
    // bend limit, and 200 and 12000 the cutoff range.
    const Preset kPresets[] = {
        { 6, 26, 110, 0.5f, 2, 1.5f, 3, 60, 60, 1200, 36, 200, 12000, { 0.57f, 0.7f, 0.66f, 0.67f, 0.44f, 0.14f, 0.47f, 0.41f } },
        { 7, 120, 400, 3.5f, 7.3f, 1.5f, 5, 120, 40, 600, 24, 300, 16000, { 0.16f, 0.16f, 0.86f, 0.9f, 0.39f, 0.61f, 0.77f, 0.67f } },
        { 8, 200, 1200, 5, 11.7f, 2.5f, 2, 60, 6, 1000, 12, 1000, 16000, { 0.5f, 0.6f, 0.55f, 0.2f, 0.6f, 0.1f, 0.3f, 0.3f } },
        { 9, 60, 300, 1.25f, 2, 0.8f, 5, 200, 60, 900, 24, 200, 10000, { 0.4f, 0.5f, 0.4f, 0.4f, 0.1f, 0.3f, 0.45f, 0.6f } },
        { 10, 200, 900, 4, 13, 2.5f, 20, 800, 200, 4000, 12, 800, 18000, { 0.45f, 0.55f, 0.6f, 0.5f, 0.7f, 0.05f, 0.5f, 0.65f } },
        { 11, 50, 2000, 0.5f, 13, 2, 2, 400, 20, 2000, 48, 100, 18000, { 0.45f, 0.4f, 0.5f, 0.35f, 0.3f, 0.2f, 0.35f, 0.7f } },
    };
    // The common parameter order. The units, the log flags, both limit arrays and the defaults are
    // all indexed by the same position, so a reordering must be carried through every one of them.
    const char* const kIds[8] = { "pitch", "ratio", "index", "idxdec", "fb", "bend", "decay", "cutoff" };
    const int kUnits[8] = { ParamUnit::Hertz, ParamUnit::FmRatio, ParamUnit::Plain, ParamUnit::Milliseconds,
                            ParamUnit::Percent, ParamUnit::Semitones, ParamUnit::Milliseconds, ParamUnit::Hertz };
    // Pitch, both decay times and cutoff are logarithmic; ratio, index, feedback and bend are
    // linear and, apart from ratio, begin at 0, where a log law has no value.
    const bool kLog[8] = { true, false, false, true, false, false, true, true };
    for (const auto& f : kPresets)
    {
        SCOPED_TRACE (f.row);
        const auto& l = catalogueLayout (f.row);
        // Ends the test before eight specs are read from a layout that no longer has eight
        // parameters.
        ASSERT_EQ (l.count, 8);
        // Brings the preset's limits into parameter order, putting bend ahead of decay and
        // inserting the shared zeros. With hi below, it lets the loop treat all eight parameters
        // alike.
        const float lo[8] = { f.pitchLo, f.ratioLo, 0, f.idxLo, 0, 0, f.decayLo, f.cutLo };
        const float hi[8] = { f.pitchHi, f.ratioHi, f.indexMax, f.idxHi, 100, f.bendMax, f.decayHi, f.cutHi };
        for (int p = 0; p < 8; ++p)
        {
            const auto& s = l.specs[p];
            EXPECT_STREQ (s.id, kIds[p]);
            EXPECT_EQ (s.unit, kUnits[p]);
            EXPECT_EQ (s.logarithmic, kLog[p]);
            // One check covers both flags: either of them being set makes the expression true and
            // fails it.
            EXPECT_FALSE (s.cubic || s.infAtMax);
            // This applies to the ratio too. Its settling on particular values belongs to the
            // FmRatio unit and isn't expressed as steps in the spec.
            EXPECT_EQ (s.steps, 0);
            EXPECT_EQ (s.minimum, lo[p]);
            EXPECT_EQ (s.maximum, hi[p]);
            EXPECT_EQ (s.defaultValue, f.defaults[p]);
            // Labels are compared with those of slot 6, so the six machines must agree among
            // themselves. For slot 6 this compares the spec with itself; its actual wording is
            // pinned by the table test.
            EXPECT_STREQ (s.label, catalogueLayout (6).specs[p].label);
            EXPECT_STREQ (s.shortLabel, catalogueLayout (6).specs[p].shortLabel);
        }
    }
}

// The looping and the bank player are described as differences from the one-shot player in slot
// 41, so a change to a shared parameter must be made in all three layouts or this test fails.
TEST (MachineLayouts, SamplePlayerVariants)
{
    const auto& play = catalogueLayout (41);
    const auto& loop = catalogueLayout (42);
    // Slot 43 between them is the recorder, whose parameters are of a different kind, so it is
    // left out here.
    const auto& bank = catalogueLayout (44);

    // The looping player: longer decay with a higher default, longer hold, stepped start and end.
    for (int p = 0; p < 8; ++p)
    {
        SCOPED_TRACE (p + 1);
        // A copy, so the edits below build the loop player's expected spec without touching the
        // catalogue's own, which is still needed unchanged for the bank comparison.
        auto expected = play.specs[p];
        const juce::String id (expected.id);
        // The differences are chosen by id and not by position, so they stay attached to the right
        // parameters if the common order changes.
        if (id == "decay")
        {
            // Default and maximum both rise, from 0.65 to 0.8 and from 4000 to 8000. The minimum,
            // the log law and the infinite top are still expected to match the one-shot player.
            expected.defaultValue = 0.8f;
            expected.maximum = 8000.0f;
        }
        else if (id == "hold")
            expected.maximum = 32.0f;
        else if (id == "start" || id == "end")
        {
            // Both fields have to change: clearing the cubic law without setting the steps would
            // describe a plain linear parameter, and the one-shot player has no steps here.
            expected.cubic = false;
            expected.steps = 128;
        }
        // Compares whole specs, so a parameter not named above must be equal in both players, and
        // a named one may differ only in the fields that were edited.
        EXPECT_EQ (loop.specs[p], expected);
        // Position 3, the fourth parameter, is where the bank player has its slot selector in
        // place of the bit reduction. Everywhere else it must match the one-shot player without
        // any adjustment.
        if (p != 3)
        {
            EXPECT_EQ (bank.specs[p], play.specs[p]);
        }
    }
    // Ties the skipped position to the two parameters it was meant for. If the order changed, the
    // loop would be excusing some other parameter, and these two lines would show it.
    EXPECT_STREQ (play.specs[3].id, "bits");
    EXPECT_STREQ (bank.specs[3].id, "slot");
}
