/*
 * Holds the parameter layout of each catalogue machine as one compile-time table and hands out
 * rows by index. A row is built from spec calls, each joining texts, a normalised default, a unit,
 * a range and a Law, and layout packs them with their count. Rows 6 to 11 come from the FM
 * configurations instead. CatalogueMachine takes its starting values from a row and later reads
 * the same row to turn stored values into physical ones, so the order of specs within a row fixes
 * the index that setParam and physical use.
 */
#include "machines/MachineLayouts.h"

#include "machines/fm/FmConfig.h"

#include <algorithm>

namespace tarvo
{
namespace
{
// Describes how a knob travels over its range, apart from the range and the unit. It groups four
// neighbouring ParamSpec fields under one name, so a row can say kLog instead of a run of flags
// and numbers. Left at its defaults it is a plain, continuous, linear travel. A Law exists only
// while a spec is built: its fields are copied into the ParamSpec, and nothing in the finished
// table refers back to it.
struct Law
{
    // Asks for a logarithmic curve between the ends of the range. Both ends then have to be above
    // zero, because a logarithm has no value at zero. No constant below sets this together with
    // cubic.
    bool logarithmic = false;
    // Asks for a cubic curve, which unlike the logarithmic one can start at zero. That is what a 0
    // to 100 percent range with a curve needs.
    bool cubic = false;
    // The number of equal intervals the travel is divided into; 0 leaves it continuous. It counts
    // the gaps and not the positions, so a parameter with 48 choices has 47 here.
    int steps = 0;
    // Marks the top of the travel as infinite instead of the number in maximum. It is independent
    // of the curve: kLogInf pairs it with a logarithmic travel, and stepsInf with a stepped one.
    bool infAtMax = false;
};

// The law for ranges that touch or cross zero without steps, and for narrow ones. The default can
// be checked by hand: an_clap's spacing runs from 8 to 15 ms with a default of 0.4, which is 8 +
// 0.4 * 7 = 10.8 ms. It does not make a value whole: an_clap's bursts uses it with an integer
// unit, so rounding is left to the reader of the value.
constexpr Law kLinear {};
// The braces fill Law in field order: logarithmic, cubic, steps, infAtMax. The rows written out
// below give it only ranges that start above zero, some as low as 0.02 ms. Keep to that when
// changing a range: ut_imp's up starts at 0.02 ms and is logarithmic, while its down starts at 0
// ms and therefore takes kLinear.
constexpr Law kLog { true, false, 0, false };
// Used by the decay of rm_play, rm_loop and rm_bank. Their maximum of 4000 or 8000 ms still shapes
// the curve below the top, so it cannot be dropped just because the top itself counts as infinite.
// The defaults, 0.65 and 0.8, lie below the top, so these machines start with a finite decay.
constexpr Law kLogInf { true, false, 0, true };
// Used by the start and end of rm_play and rm_bank, which run from 0 to 100 percent and so cannot
// be logarithmic. The same pair in rm_loop takes steps (128) instead, so between the ends a stored
// value means a different position there. Changing one law for the other would move the points
// that stored values stand for.
constexpr Law kCubic { false, true, 0, false };
// Makes a stepped linear law with n intervals, so n + 1 positions. For whole-number choices n has
// to equal the width of the range, or the positions fall between the numbers: rm_bank's slot runs
// from 1 to 48 and takes 47, and sy_duo's interval runs from -12 to 24 and takes 36. A larger n
// gives finer positions: 128 intervals over 16 put them 0.125 apart.
constexpr Law steps (int n) { return { false, false, n, false }; }
// Like steps, but with the last position marked infinite. The retrig rows use it with 17 over a
// range of 0 to 17, so each interval is one: positions 0 to 16 are counts and the 18th position is
// the infinite one. Its default of 0 is the other end of the travel.
constexpr Law stepsInf (int n) { return { false, false, n, true }; }

// These short names stand for the ParamUnit codes and are plain ints, as ParamSpec::unit is. The
// unit says nothing about scale here: some percent rows run from 0 to 100, as an_kick's click
// does, and others from 0 to 1, as pm_bell's snap does. CatalogueMachine::fraction multiplies by
// 0.01, so it gives 0 to 1 only for the first kind; for the second, physical already does. Check
// the row before choosing between them, and change the machine along with the range.
constexpr int kPct = ParamUnit::Percent;
// Plain hertz, in spite of how the name reads: 20000.0f is 20 kHz. It is not kept for pitches and
// filters; gr_shake's grains and ec_rattle's count are given in it as well.
constexpr int kHz = ParamUnit::Hertz;
// Milliseconds throughout, from 0.02 to 15000 in the rows below. CatalogueMachine::seconds
// multiplies by 0.001, so a range entered in seconds would come out a thousand times too short.
// Not each such row is an envelope time: the size of ec_room and ec_rattle is in milliseconds too.
constexpr int kMs = ParamUnit::Milliseconds;
// Semitones, either upward only, such as 0 to 48, or around zero, such as -24 to 24. In a range
// around zero the neutral setting is the middle, so rm_play's pitch has a default of 0.5, which is
// -24 + 0.5 * 48 = 0. A default of 0 there would mean two octaves down.
constexpr int kSemi = ParamUnit::Semitones;
// For numbers shown without one of the other units, such as ratios and filter Q. It is also the
// unit of a default-constructed ParamSpec, so the unused tail of a layout carries it; finding this
// code does not show that a parameter is in use.
constexpr int kPlain = ParamUnit::Plain;
// The unit alone does not quantise anything. Rows such as the chord of sy_chord pair it with
// steps, while the bits of rm_play and the bursts of an_clap travel continuously and rely on
// CatalogueMachine::whole or similar rounding. For bursts, 3 to 5 with a default of 0.5 gives 4.
constexpr int kInt = ParamUnit::Integer;
// A length in sequencer steps, not to be confused with the steps law, which sets how finely the
// knob moves. The two meet in the hold rows: rm_play's covers 16 with 128 intervals, so it moves
// by 0.125, and rm_loop's covers 32 with the same 128, so it moves by 0.25. The same normalised
// value is thus twice as long in rm_loop.
constexpr int kSteps = ParamUnit::Steps;
// The value is an index into the list of retrig times and not a time. The range of 0 to 16 gives
// 17 entries, the number HostValueReading.cpp loops over, so the two have to change together. The
// default of 0.3125 is 0.3125 * 16 = 5, an exact index.
constexpr int kRetrig = ParamUnit::RetrigTime;
// Used by the two level rows of rm_rec, both from -24 to 24. Their defaults differ: the main level
// starts at 0.5, which is 0 dB, and the input level at 0, which is the bottom of the range, -24
// dB.
constexpr int kDb = ParamUnit::Decibels;
// A choice from a list, not a quantity. The range of 0 to 16 with 16 intervals gives 17 choices,
// one per whole number, and the default of 0 picks the first.
constexpr int kSrc = ParamUnit::Source;
// Shaped just like the source row, 0 to 16 in 16 intervals, but with a code of its own, so code
// that looks at the unit can tell the two lists apart.
constexpr int kDest = ParamUnit::Destination;
// Only the rate of rm_rec has this unit; the rate rows of sy_chip, nb_chorus and in_tine are in
// hertz. Its range runs downward from 8 to 1 in 7 intervals, so a normalised 0 is 8, the next
// position is 7, and the default of 1.0 is 1.
constexpr int kRate = ParamUnit::Rate;

// Builds one parameter. The default is normalised, 0 to 1, and not in the unit: ParamValues copies
// it unchanged into the stored values and does not clamp it there, so a default of 440 for a pitch
// would be stored as 440. minimum and maximum are the values at the two ends of the travel and
// need not ascend: bits runs from 16 down to 2, and swapping the ends would reverse the knob.
constexpr ParamSpec spec (const char* id, const char* label, const char* shortLabel, float defaultValue, int unit,
                          float minimum, float maximum, Law law)
{
    // The braces fill ParamSpec by position, so this list has to follow the order of its fields.
    // logarithmic, cubic and infAtMax are all bool, and swapping them would still compile. The
    // closing false is blank, so each spec made here is a real parameter. The three texts are kept
    // as pointers and not copied, so they have to outlive the table; the string literals in the
    // rows do.
    return { id, label, shortLabel, defaultValue, unit, minimum, maximum, law.logarithmic, law.cubic, law.steps, law.infAtMax, false };
}

// Packs the specs of one machine in argument order, which becomes the parameter index. The first
// argument is index 0, so inserting a spec in front of others shifts those behind it for setParam
// and for the machine's own reads. An id does not have a fixed place: pitch is index 0 in an_kick
// but index 4 in nb_ring. Nor does it go with one label: the pitch of nb_ladder is labelled
// Cutoff.
template <typename... Specs>
constexpr ParamLayout layout (Specs... specs)
{
    // The count comes from the number of arguments, so it cannot drift from the list. an_metal
    // passes four specs: count is 4, and specs 4 to 7 are default-constructed, which keeps
    // whole-layout comparison meaningful. rm_play fills all eight; a ninth would not compile,
    // since the array holds kMaxParams.
    return { { specs... }, static_cast<int> (sizeof...(Specs)) };
}

// The layouts in catalogue order; constant-initialised, so safe to read during static initialisation.
constexpr ParamLayout kLayouts[kCatalogueSize] = {
    // 0 an_kick
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 28.0f, 110.0f, kLog),
        spec ("bend", "Bend", "BEND", 0.5f, kSemi, 0.0f, 48.0f, kLinear),
        spec ("bendtime", "Bend Time", "BTIME", 0.4f, kMs, 5.0f, 120.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.5f, kMs, 80.0f, 2000.0f, kLog),
        spec ("hold", "Hold", "HOLD", 0.0f, kMs, 0.0f, 200.0f, kLinear),
        spec ("click", "Click", "CLICK", 0.25f, kPct, 0.0f, 100.0f, kLinear),
        spec ("morph", "Morph", "MORPH", 0.0f, kPct, 0.0f, 100.0f, kLinear)),
    // 1 an_snare
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.4f, kHz, 150.0f, 300.0f, kLog),
        spec ("detune", "Detune", "DTUNE", 0.3f, kPlain, 1.5f, 1.8f, kLinear),
        spec ("bodydecay", "Body Decay", "BODY", 0.45f, kMs, 30.0f, 600.0f, kLog),
        spec ("noisedecay", "Noise Decay", "NDEC", 0.5f, kMs, 30.0f, 800.0f, kLog),
        spec ("noisetone", "Noise Tone", "NTONE", 0.5f, kHz, 1000.0f, 8000.0f, kLog),
        spec ("snap", "Snap", "SNAP", 0.4f, kSemi, 0.0f, 24.0f, kLinear),
        spec ("balance", "Balance", "BAL", 0.5f, kPct, 0.0f, 100.0f, kLinear)),
    // 2 an_tom
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.4f, kHz, 60.0f, 400.0f, kLog),
        spec ("bend", "Bend", "BEND", 0.35f, kSemi, 0.0f, 24.0f, kLinear),
        spec ("decay", "Decay", "DECAY", 0.45f, kMs, 100.0f, 1500.0f, kLog),
        spec ("feedback", "Feedback", "FDBK", 0.2f, kPct, 0.0f, 100.0f, kLinear),
        spec ("tone", "Tone", "TONE", 0.3f, kPct, 0.0f, 100.0f, kLinear)),
    // 3 an_hat
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.5f, kHz, 300.0f, 500.0f, kLog),
        spec ("spread", "Spread", "SPRD", 0.5f, kPct, 50.0f, 150.0f, kLinear),
        spec ("decay", "Decay", "DECAY", 0.3f, kMs, 20.0f, 900.0f, kLog),
        spec ("hpf", "HPF", "HPF", 0.5f, kHz, 4000.0f, 9000.0f, kLog),
        spec ("bpf", "BPF", "BPF", 0.5f, kHz, 4000.0f, 18000.0f, kLog),
        spec ("noisemix", "Noise Mix", "NMIX", 0.3f, kPct, 0.0f, 100.0f, kLinear),
        spec ("sizzle", "Sizzle", "SIZZL", 0.3f, kPct, 0.0f, 100.0f, kLinear)),
    // 4 an_clap
    layout (
        spec ("bursts", "Bursts", "BURST", 0.5f, kInt, 3.0f, 5.0f, kLinear),
        spec ("spacing", "Spacing", "SPACE", 0.4f, kMs, 8.0f, 15.0f, kLinear),
        spec ("tail", "Tail Decay", "TAIL", 0.5f, kMs, 20.0f, 1250.0f, kLog),
        spec ("tone", "Tone", "TONE", 0.5f, kHz, 800.0f, 2500.0f, kLog),
        spec ("q", "Q", "Q", 0.3f, kPlain, 0.7f, 6.0f, kLinear)),
    // 5 an_metal
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.4f, kHz, 300.0f, 1200.0f, kLog),
        spec ("ratio", "Ratio", "RATIO", 0.35f, kPlain, 1.2f, 2.0f, kLinear),
        spec ("decay", "Decay", "DECAY", 0.4f, kMs, 10.0f, 300.0f, kLog),
        spec ("q", "Q", "Q", 0.4f, kPlain, 2.0f, 20.0f, kLinear)),
    // 6 .. 11: the FM presets
    fmLayout (FmKickCfg::config),
    fmLayout (FmSnareCfg::config),
    fmLayout (FmHatCfg::config),
    fmLayout (FmTomCfg::config),
    fmLayout (FmCymCfg::config),
    fmLayout (FmPercCfg::config),
    // 12 ut_sine
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 20.0f, 2000.0f, kLog),
        spec ("bend", "Bend", "BEND", 0.0f, kSemi, 0.0f, 48.0f, kLinear),
        spec ("bendtime", "Bend Time", "BTIME", 0.3f, kMs, 2.0f, 500.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.4f, kMs, 5.0f, 4000.0f, kLog),
        spec ("hold", "Hold", "HOLD", 0.0f, kMs, 0.0f, 200.0f, kLinear)),
    // 13 ut_noise
    layout (
        spec ("decay", "Decay", "DECAY", 0.35f, kMs, 2.0f, 3000.0f, kLog),
        spec ("hold", "Hold", "HOLD", 0.0f, kMs, 0.0f, 200.0f, kLinear),
        spec ("tone", "Tone", "TONE", 0.7f, kHz, 200.0f, 18000.0f, kLog)),
    // 14 ut_imp
    layout (
        spec ("up", "Up", "UP", 0.2f, kMs, 0.02f, 20.0f, kLog),
        spec ("uplevel", "Up Level", "ULEV", 1.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("down", "Down", "DOWN", 0.2f, kMs, 0.0f, 20.0f, kLinear),
        spec ("downlevel", "Down Level", "DLEV", 0.5f, kPct, 0.0f, 100.0f, kLinear)),
    // 15 pm_bell
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.55f, kHz, 100.0f, 1200.0f, kLog),
        spec ("ratio", "Ratio", "RATIO", 0.42f, kPlain, 1.01f, 2.5f, kLinear),
        spec ("tone", "Tone", "TONE", 0.6f, kHz, 300.0f, 9000.0f, kLog),
        spec ("reso", "Reso", "RESO", 0.45f, kPlain, 1.0f, 24.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.45f, kMs, 30.0f, 3000.0f, kLog),
        spec ("snap", "Snap", "SNAP", 0.25f, kPct, 0.0f, 1.0f, kLinear)),
    // 16 pm_clave
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.55f, kHz, 300.0f, 4000.0f, kLog),
        spec ("reso", "Reso", "RESO", 0.5f, kPlain, 6.0f, 48.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.3f, kMs, 5.0f, 400.0f, kLog),
        spec ("click", "Click", "CLICK", 0.2f, kMs, 0.05f, 6.0f, kLog)),
    // 17 pm_conga
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.45f, kHz, 60.0f, 700.0f, kLog),
        spec ("bend", "Bend", "BEND", 0.3f, kSemi, 0.0f, 18.0f, kLinear),
        spec ("bendt", "Bend Time", "BNDT", 0.3f, kMs, 2.0f, 250.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.4f, kMs, 40.0f, 2500.0f, kLog),
        spec ("slap", "Slap", "SLAP", 0.3f, kPct, 0.0f, 1.0f, kLinear),
        spec ("tone", "Tone", "TONE", 0.55f, kHz, 400.0f, 9000.0f, kLog)),
    // 18 pm_shaker
    layout (
        spec ("tone", "Tone", "TONE", 0.6f, kHz, 800.0f, 15000.0f, kLog),
        spec ("reso", "Reso", "RESO", 0.35f, kPlain, 0.7f, 8.0f, kLog),
        spec ("attack", "Attack", "ATK", 0.35f, kMs, 1.0f, 120.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.35f, kMs, 30.0f, 700.0f, kLog),
        spec ("body", "Body", "BODY", 0.3f, kPct, 0.0f, 1.0f, kLinear)),
    // 19 pm_rim
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.45f, kHz, 200.0f, 1800.0f, kLog),
        spec ("snap", "Snap", "SNAP", 0.6f, kPct, 0.0f, 1.0f, kLinear),
        spec ("snapt", "Snap Time", "SNPT", 0.3f, kMs, 0.5f, 20.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.35f, kMs, 8.0f, 300.0f, kLog),
        spec ("reso", "Reso", "RESO", 0.45f, kPlain, 2.0f, 24.0f, kLog)),
    // 20 pm_tom
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.4f, kHz, 50.0f, 500.0f, kLog),
        spec ("bend", "Bend", "BEND", 0.35f, kSemi, 0.0f, 24.0f, kLinear),
        spec ("bendt", "Bend Time", "BNDT", 0.35f, kMs, 2.0f, 400.0f, kLog),
        spec ("hold", "Hold", "HOLD", 0.0f, kMs, 0.0f, 200.0f, kLinear),
        spec ("decay", "Decay", "DECAY", 0.45f, kMs, 50.0f, 2000.0f, kLog),
        spec ("stick", "Stick", "STICK", 0.35f, kPct, 0.0f, 1.0f, kLinear),
        spec ("stickt", "Stick Time", "STKT", 0.25f, kMs, 0.5f, 40.0f, kLog)),
    // 21 dx_kick
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 30.0f, 120.0f, kLog),
        spec ("bend", "Bend", "BEND", 0.4f, kSemi, 0.0f, 48.0f, kLinear),
        spec ("bendt", "Bend Time", "BNDT", 0.35f, kMs, 2.0f, 200.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.45f, kMs, 40.0f, 1600.0f, kLog),
        spec ("dist", "Dist", "DIST", 0.45f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hard", "Hard", "HARD", 0.3f, kPct, 0.0f, 1.0f, kLinear),
        spec ("click", "Click", "CLICK", 0.45f, kPct, 0.0f, 1.0f, kLinear)),
    // 22 dx_snare
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.61f, kHz, 120.0f, 400.0f, kLog),
        spec ("detune", "Detune", "DTUNE", 0.15f, kPlain, 1.2f, 2.0f, kLinear),
        spec ("body", "Body Decay", "BODY", 0.23f, kMs, 20.0f, 500.0f, kLog),
        spec ("ndec", "Noise Decay", "NDEC", 0.76f, kMs, 20.0f, 700.0f, kLog),
        spec ("tone", "Noise Tone", "NTONE", 0.22f, kHz, 600.0f, 9000.0f, kLog),
        spec ("dist", "Dist", "DIST", 0.17f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hard", "Hard", "HARD", 0.53f, kPct, 0.0f, 1.0f, kLinear),
        spec ("bal", "Balance", "BAL", 0.81f, kPct, 0.0f, 1.0f, kLinear)),
    // 23 dx_tom
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.4f, kHz, 50.0f, 400.0f, kLog),
        spec ("bend", "Bend", "BEND", 0.3f, kSemi, 0.0f, 24.0f, kLinear),
        spec ("bendt", "Bend Time", "BNDT", 0.3f, kMs, 2.0f, 300.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.4f, kMs, 50.0f, 1800.0f, kLog),
        spec ("dist", "Dist", "DIST", 0.4f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hard", "Hard", "HARD", 0.35f, kPct, 0.0f, 1.0f, kLinear)),
    // 24 mo_drum
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 40.0f, 400.0f, kLog),
        spec ("tune", "Tune", "TUNE", 0.7f, kPct, 0.0f, 1.0f, kLinear),
        spec ("decay", "Decay", "DECAY", 0.4f, kMs, 60.0f, 3000.0f, kLog),
        spec ("damp", "Damp", "DAMP", 0.45f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hard", "Hard", "HARD", 0.4f, kPct, 0.0f, 1.0f, kLinear),
        spec ("pos", "Pos", "POS", 0.55f, kPct, 0.0f, 1.0f, kLinear),
        spec ("tone", "Tone", "TONE", 0.5f, kHz, 200.0f, 12000.0f, kLog)),
    // 25 mo_plate
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.4f, kHz, 80.0f, 1200.0f, kLog),
        spec ("tune", "Tune", "TUNE", 0.8f, kPct, 0.0f, 1.0f, kLinear),
        spec ("decay", "Decay", "DECAY", 0.4f, kMs, 200.0f, 6000.0f, kLog),
        spec ("damp", "Damp", "DAMP", 0.3f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hard", "Hard", "HARD", 0.6f, kPct, 0.0f, 1.0f, kLinear),
        spec ("tone", "Tone", "TONE", 0.65f, kHz, 400.0f, 16000.0f, kLog)),
    // 26 mt_hat
    layout (
        spec ("size", "Size", "SIZE", 0.45f, kHz, 300.0f, 2000.0f, kLog),
        spec ("gap", "Gap", "GAP", 0.18f, kPct, 0.0f, 1.0f, kLinear),
        spec ("decay", "Decay", "DECAY", 0.35f, kMs, 20.0f, 400.0f, kLog),
        spec ("mtal", "Metal", "METAL", 0.8f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hpf", "HP", "HP", 0.55f, kHz, 200.0f, 12000.0f, kLog),
        spec ("lpf", "LP", "LP", 0.85f, kHz, 2000.0f, 20000.0f, kLog)),
    // 27 mt_open
    layout (
        spec ("size", "Size", "SIZE", 0.45f, kHz, 300.0f, 2000.0f, kLog),
        spec ("gap", "Gap", "GAP", 0.85f, kPct, 0.0f, 1.0f, kLinear),
        spec ("decay", "Decay", "DECAY", 0.45f, kMs, 80.0f, 2500.0f, kLog),
        spec ("mtal", "Metal", "METAL", 0.8f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hpf", "HP", "HP", 0.55f, kHz, 200.0f, 12000.0f, kLog),
        spec ("lpf", "LP", "LP", 0.85f, kHz, 2000.0f, 20000.0f, kLog)),
    // 28 mt_cym
    layout (
        spec ("size", "Size", "SIZE", 0.4f, kHz, 150.0f, 1200.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.45f, kMs, 200.0f, 6000.0f, kLog),
        spec ("rich", "Rich", "RICH", 0.35f, kPct, 0.0f, 1.0f, kLinear),
        spec ("top", "Top", "TOP", 0.7f, kPct, 0.0f, 1.0f, kLinear),
        spec ("ttun", "Ttun", "TTUNE", 0.5f, kPct, 0.0f, 1.0f, kLinear),
        spec ("peak", "Peak", "PEAK", 0.4f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hpf", "HP", "HP", 0.35f, kHz, 100.0f, 8000.0f, kLog)),
    // 29 hy_kick
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 26.0f, 110.0f, kLog),
        spec ("bend", "Bend", "BEND", 0.45f, kSemi, 0.0f, 48.0f, kLinear),
        spec ("decay", "Decay", "DECAY", 0.45f, kMs, 60.0f, 1200.0f, kLog),
        spec ("nois", "Noise", "NOIS", 0.3f, kPct, 0.0f, 100.0f, kLinear),
        spec ("ndecay", "N Decay", "NDEC", 0.35f, kMs, 1.0f, 80.0f, kLog),
        spec ("harm", "Harm", "HARM", 0.25f, kPct, 0.0f, 100.0f, kLinear),
        spec ("click", "Click", "CLICK", 0.2f, kPct, 0.0f, 100.0f, kLinear)),
    // 30 hy_wood
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.45f, kHz, 200.0f, 2500.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.3f, kMs, 8.0f, 300.0f, kLog),
        spec ("harm", "Harm", "HARM", 0.4f, kPct, 0.0f, 100.0f, kLinear),
        spec ("nois", "Noise", "NOIS", 0.25f, kPct, 0.0f, 100.0f, kLinear),
        spec ("dual", "Dual", "DUAL", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("dtime", "D Time", "DTIME", 0.4f, kMs, 8.0f, 160.0f, kLog)),
    // 31 wg_stick
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.4f, kHz, 200.0f, 3000.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.35f, kMs, 20.0f, 900.0f, kLog),
        spec ("damp", "Damp", "DAMP", 0.45f, kPct, 0.0f, 1.0f, kLinear),
        spec ("pos", "Pos", "POS", 0.28f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hard", "Hard", "HARD", 0.55f, kPct, 0.0f, 1.0f, kLinear),
        spec ("stiff", "Stiff", "STIFF", 0.1f, kPct, 0.0f, 1.0f, kLinear),
        spec ("tone", "Tone", "TONE", 0.55f, kHz, 300.0f, 14000.0f, kLog)),
    // 32 wg_tube
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 40.0f, 700.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.4f, kMs, 120.0f, 5000.0f, kLog),
        spec ("damp", "Damp", "DAMP", 0.45f, kPct, 0.0f, 1.0f, kLinear),
        spec ("pos", "Pos", "POS", 0.28f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hard", "Hard", "HARD", 0.55f, kPct, 0.0f, 1.0f, kLinear),
        spec ("stiff", "Stiff", "STIFF", 0.0f, kPct, 0.0f, 1.0f, kLinear),
        spec ("tone", "Tone", "TONE", 0.55f, kHz, 300.0f, 14000.0f, kLog)),
    // 33 gr_shake
    layout (
        spec ("grains", "Grains", "GRAIN", 0.48f, kHz, 20.0f, 2500.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.35f, kMs, 30.0f, 1200.0f, kLog),
        spec ("glen", "Grain", "GLEN", 0.27f, kMs, 0.4f, 25.0f, kLog),
        spec ("size", "Size", "SIZE", 0.7f, kHz, 700.0f, 12000.0f, kLog),
        spec ("spread", "Spread", "SPRD", 0.45f, kPct, 0.0f, 1.0f, kLinear),
        spec ("jitter", "Jitter", "JITT", 0.8f, kPct, 0.0f, 1.0f, kLinear),
        spec ("rev", "Rev", "REV", 0.0f, kPct, 0.0f, 1.0f, kLinear)),
    // 34 gr_tamb
    layout (
        spec ("grains", "Grains", "GRAIN", 0.28f, kHz, 50.0f, 1200.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.3f, kMs, 40.0f, 2000.0f, kLog),
        spec ("glen", "Grain", "GLEN", 0.35f, kMs, 40.0f, 400.0f, kLog),
        spec ("pitch", "Pitch", "PITCH", 0.5f, kHz, 1200.0f, 9000.0f, kLog),
        spec ("spread", "Spread", "SPRD", 0.55f, kPct, 0.0f, 1.0f, kLinear),
        spec ("rattl", "Rattle", "RATTL", 0.4f, kPct, 0.0f, 1.0f, kLinear),
        spec ("jitter", "Jitter", "JITT", 0.85f, kPct, 0.0f, 1.0f, kLinear),
        spec ("rev", "Rev", "REV", 0.0f, kPct, 0.0f, 1.0f, kLinear)),
    // 35 co_snare
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.6f, kHz, 60.0f, 400.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.88f, kMs, 80.0f, 1500.0f, kLog),
        spec ("damp", "Damp", "DAMP", 0.32f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hard", "Hard", "HARD", 0.84f, kPct, 0.0f, 1.0f, kLinear),
        spec ("tens", "Tens", "TENS", 0.1f, kPct, 0.0f, 1.0f, kLinear),
        spec ("sprd", "Spread", "SPRD", 0.37f, kPct, 0.0f, 1.0f, kLinear),
        spec ("brite", "Bright", "BRITE", 0.12f, kHz, 1500.0f, 12000.0f, kLog),
        spec ("buzz", "Buzz", "BUZZ", 0.89f, kPct, 0.0f, 1.0f, kLinear)),
    // 36 co_buzz
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.38f, kHz, 200.0f, 1600.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.4f, kMs, 200.0f, 3000.0f, kLog),
        spec ("damp", "Damp", "DAMP", 0.45f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hard", "Hard", "HARD", 0.45f, kPct, 0.0f, 1.0f, kLinear),
        spec ("tens", "Tens", "TENS", 0.3f, kPct, 0.0f, 1.0f, kLinear),
        spec ("sprd", "Spread", "SPRD", 0.5f, kPct, 0.0f, 1.0f, kLinear),
        spec ("brite", "Bright", "BRITE", 0.72f, kHz, 1500.0f, 12000.0f, kLog),
        spec ("buzz", "Buzz", "BUZZ", 0.55f, kPct, 0.0f, 1.0f, kLinear)),
    // 37 fr_cuica
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.4f, kHz, 60.0f, 500.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.35f, kMs, 80.0f, 1200.0f, kLog),
        spec ("press", "Press", "PRESS", 0.7f, kPct, 0.0f, 1.0f, kLinear),
        spec ("speed", "Speed", "SPEED", 0.45f, kPct, 0.0f, 1.0f, kLinear),
        spec ("rough", "Rough", "ROUGH", 0.25f, kPct, 0.0f, 1.0f, kLinear),
        spec ("damp", "Damp", "DAMP", 0.4f, kPct, 0.0f, 1.0f, kLinear),
        spec ("strok", "Stroke", "STRK", 0.4f, kMs, 60.0f, 900.0f, kLog),
        spec ("bend", "Bend", "BEND", 0.72f, kSemi, -24.0f, 24.0f, kLinear)),
    // 38 fr_bowl
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 150.0f, 1600.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.3f, kMs, 400.0f, 6000.0f, kLog),
        spec ("press", "Press", "PRESS", 0.7f, kPct, 0.0f, 1.0f, kLinear),
        spec ("speed", "Speed", "SPEED", 0.4f, kPct, 0.0f, 1.0f, kLinear),
        spec ("rough", "Rough", "ROUGH", 0.25f, kPct, 0.0f, 1.0f, kLinear),
        spec ("damp", "Damp", "DAMP", 0.4f, kPct, 0.0f, 1.0f, kLinear),
        spec ("strok", "Stroke", "STRK", 0.45f, kMs, 200.0f, 3000.0f, kLog),
        spec ("tune", "Tune", "TUNE", 0.75f, kPct, 0.0f, 1.0f, kLinear)),
    // 39 ec_room
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 40.0f, 600.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.4f, kMs, 20.0f, 900.0f, kLog),
        spec ("size", "Size", "SIZE", 0.45f, kMs, 2.0f, 40.0f, kLog),
        spec ("tail", "Tail", "TAIL", 0.45f, kMs, 60.0f, 3000.0f, kLog),
        spec ("damp", "Damp", "DAMP", 0.35f, kPct, 0.0f, 1.0f, kLinear),
        spec ("room", "Room", "ROOM", 0.5f, kPct, 0.0f, 1.0f, kLinear),
        spec ("hard", "Hard", "HARD", 0.45f, kPct, 0.0f, 1.0f, kLinear)),
    // 40 ec_rattle
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.45f, kHz, 200.0f, 6000.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.4f, kMs, 40.0f, 1200.0f, kLog),
        spec ("count", "Count", "COUNT", 0.92f, kHz, 100.0f, 8000.0f, kLog),
        spec ("type", "Type", "TYPE", 0.6f, kPct, 0.0f, 1.0f, kLinear),
        spec ("size", "Size", "SIZE", 0.35f, kMs, 2.0f, 30.0f, kLog),
        spec ("room", "Room", "ROOM", 0.3f, kPct, 0.0f, 1.0f, kLinear),
        spec ("spread", "Spread", "SPRD", 0.5f, kPct, 0.0f, 1.0f, kLinear)),
    // 41 rm_play
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.5f, kSemi, -24.0f, 24.0f, kLinear),
        spec ("decay", "Decay", "DECAY", 0.65f, kMs, 5.0f, 4000.0f, kLogInf),
        spec ("hold", "Hold", "HOLD", 0.0f, kSteps, 0.0f, 16.0f, steps (128)),
        spec ("bits", "Bit Reduction", "BITS", 0.0f, kInt, 16.0f, 2.0f, kLinear),
        spec ("start", "Start", "STRT", 0.0f, kPct, 0.0f, 100.0f, kCubic),
        spec ("end", "End", "END", 1.0f, kPct, 0.0f, 100.0f, kCubic),
        spec ("retrig", "Retrigs", "RTRG", 0.0f, kInt, 0.0f, 17.0f, stepsInf (17)),
        spec ("rtime", "Retrig Time", "RTIM", 0.3125f, kRetrig, 0.0f, 16.0f, kLinear)),
    // 42 rm_loop
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.5f, kSemi, -24.0f, 24.0f, kLinear),
        spec ("decay", "Decay", "DECAY", 0.8f, kMs, 5.0f, 8000.0f, kLogInf),
        spec ("hold", "Hold", "HOLD", 0.0f, kSteps, 0.0f, 32.0f, steps (128)),
        spec ("bits", "Bit Reduction", "BITS", 0.0f, kInt, 16.0f, 2.0f, kLinear),
        spec ("start", "Start", "STRT", 0.0f, kPct, 0.0f, 100.0f, steps (128)),
        spec ("end", "End", "END", 1.0f, kPct, 0.0f, 100.0f, steps (128)),
        spec ("retrig", "Retrigs", "RTRG", 0.0f, kInt, 0.0f, 17.0f, stepsInf (17)),
        spec ("rtime", "Retrig Time", "RTIM", 0.3125f, kRetrig, 0.0f, 16.0f, kLinear)),
    // 43 rm_rec
    layout (
        spec ("mlev", "Main Level", "MAIN", 0.5f, kDb, -24.0f, 24.0f, kLinear),
        spec ("mbal", "Main Balance", "MPAN", 0.5f, kPct, -100.0f, 100.0f, kLinear),
        spec ("ilev", "Input Level", "IN", 0.0f, kDb, -24.0f, 24.0f, kLinear),
        spec ("ibal", "Input Balance", "IPAN", 0.5f, kPct, -100.0f, 100.0f, kLinear),
        spec ("src", "Source", "SRC", 0.0f, kSrc, 0.0f, 16.0f, steps (16)),
        spec ("dest", "Destination", "DEST", 0.0f, kDest, 0.0f, 16.0f, steps (16)),
        spec ("len", "Length", "LEN", 0.5f, kSteps, 0.0f, 32.0f, steps (128)),
        spec ("rate", "Rate", "RATE", 1.0f, kRate, 8.0f, 1.0f, steps (7))),
    // 44 rm_bank
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.5f, kSemi, -24.0f, 24.0f, kLinear),
        spec ("decay", "Decay", "DECAY", 0.65f, kMs, 5.0f, 4000.0f, kLogInf),
        spec ("hold", "Hold", "HOLD", 0.0f, kSteps, 0.0f, 16.0f, steps (128)),
        spec ("slot", "Slot", "SLOT", 0.0f, kInt, 1.0f, 48.0f, steps (47)),
        spec ("start", "Start", "STRT", 0.0f, kPct, 0.0f, 100.0f, kCubic),
        spec ("end", "End", "END", 1.0f, kPct, 0.0f, 100.0f, kCubic),
        spec ("retrig", "Retrigs", "RTRG", 0.0f, kInt, 0.0f, 17.0f, stepsInf (17)),
        spec ("rtime", "Retrig Time", "RTIM", 0.3125f, kRetrig, 0.0f, 16.0f, kLinear)),
    // 45 rm_wave
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 20.0f, 2000.0f, kLog),
        spec ("bend", "Bend", "BEND", 0.0f, kSemi, 0.0f, 48.0f, kLinear),
        spec ("bendtime", "Bend Time", "BTIME", 0.3f, kMs, 2.0f, 500.0f, kLog),
        spec ("decay", "Decay", "DECAY", 0.45f, kMs, 5.0f, 4000.0f, kLog),
        spec ("wave", "Wave", "WAVE", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("sweep", "Sweep", "SWP", 0.5f, kPct, -100.0f, 100.0f, kLinear),
        spec ("click", "Click", "CLICK", 0.0f, kPct, 0.0f, 100.0f, kLinear)),
    // 46 nb_comb
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.5f, kHz, 20.0f, 2000.0f, kLog),
        spec ("fdbk", "Feedback", "FDBK", 0.85f, kPct, -95.0f, 95.0f, kLinear),
        spec ("ffwd", "Feedfwd", "FFWD", 0.5f, kPct, -100.0f, 100.0f, kLinear),
        spec ("blnd", "Blend", "BLND", 1.0f, kPct, -100.0f, 100.0f, kLinear),
        spec ("damp", "Damping", "DAMP", 0.3f, kPct, 0.0f, 100.0f, kLinear),
        spec ("glide", "Glide", "GLIDE", 0.0f, kMs, 1.0f, 1000.0f, kLog),
        spec ("mix", "Mix", "MIX", 1.0f, kPct, 0.0f, 100.0f, kLinear)),
    // 47 nb_ring
    layout (
        spec ("attk", "Attack", "ATTK", 0.1f, kMs, 0.1f, 2000.0f, kLog),
        spec ("hold", "Hold", "HOLD", 0.0f, kMs, 0.0f, 2000.0f, kLinear),
        spec ("dec", "Decay", "DEC", 0.55f, kMs, 2.0f, 8000.0f, kLog),
        spec ("depth", "Depth", "DEPTH", 1.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("pitch", "Ring Freq", "FREQ", 0.55f, kHz, 1.0f, 5000.0f, kLog),
        spec ("ring", "Ring", "RING", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("bend", "Bend", "BEND", 0.5f, kSemi, -24.0f, 24.0f, kLinear),
        spec ("mix", "Mix", "MIX", 1.0f, kPct, 0.0f, 100.0f, kLinear)),
    // 48 nb_comp
    layout (
        spec ("thrs", "Threshold", "THRS", 0.6f, kPlain, -60.0f, 0.0f, kLinear),
        spec ("ratio", "Ratio", "RATIO", 0.46f, kPlain, 1.0f, 20.0f, kLog),
        spec ("attk", "Attack", "ATTK", 0.5f, kMs, 0.1f, 100.0f, kLog),
        spec ("rel", "Release", "REL", 0.45f, kMs, 10.0f, 2000.0f, kLog),
        spec ("gain", "Makeup", "GAIN", 0.25f, kPlain, 0.0f, 24.0f, kLinear),
        spec ("duck", "Duck", "DUCK", 0.0f, kPlain, 0.0f, 48.0f, kLinear),
        spec ("mix", "Mix", "MIX", 1.0f, kPct, 0.0f, 100.0f, kLinear)),
    // 49 sy_chord
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.45f, kHz, 20.0f, 2000.0f, kLog),
        spec ("chord", "Chord", "CHRD", 0.0f, kInt, 1.0f, 11.0f, steps (10)),
        spec ("voices", "Voices", "VOIC", 1.0f, kInt, 1.0f, 4.0f, steps (3)),
        spec ("inv", "Inversion", "INV", 0.0f, kInt, 0.0f, 3.0f, steps (3)),
        spec ("wave", "Wave", "WAVE", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("detune", "Detune", "DETN", 0.2f, kPlain, 0.0f, 50.0f, kLinear),
        spec ("attk", "Attack", "ATTK", 0.05f, kMs, 0.1f, 500.0f, kLog),
        spec ("dec", "Decay", "DEC", 0.55f, kMs, 5.0f, 8000.0f, kLog)),
    // 50 sy_chip
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.4f, kHz, 30.0f, 4000.0f, kLog),
        spec ("duty", "Duty", "DUTY", 0.5f, kPct, 5.0f, 50.0f, kLinear),
        spec ("arp", "Arp", "ARP", 0.0f, kInt, 0.0f, 6.0f, steps (6)),
        spec ("rate", "Rate", "RATE", 0.6f, kHz, 5.0f, 60.0f, kLog),
        spec ("noise", "Noise", "NOISE", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("sweep", "Sweep", "SWEEP", 0.5f, kSemi, -24.0f, 24.0f, kLinear),
        spec ("dec", "Decay", "DEC", 0.45f, kMs, 5.0f, 4000.0f, kLog)),
    // 51 sy_mono
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 20.0f, 2000.0f, kLog),
        spec ("saw", "Saw", "SAW", 1.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("pulse", "Pulse", "PULS", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("pw", "Width", "PW", 1.0f, kPct, 5.0f, 50.0f, kLinear),
        spec ("sub", "Sub", "SUB", 0.5f, kPct, 0.0f, 100.0f, kLinear),
        spec ("subm", "Sub Mode", "SUBM", 0.0f, kInt, 0.0f, 2.0f, steps (2)),
        spec ("noise", "Noise", "NOISE", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("dec", "Decay", "DEC", 0.6f, kMs, 5.0f, 8000.0f, kLog)),
    // 52 sy_duo
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 20.0f, 2000.0f, kLog),
        spec ("wav1", "Wave 1", "WAV1", 0.0f, kInt, 0.0f, 3.0f, steps (3)),
        spec ("wav2", "Wave 2", "WAV2", 0.0f, kInt, 0.0f, 3.0f, steps (3)),
        spec ("intv", "Interval", "INTV", 0.33333334f, kInt, -12.0f, 24.0f, steps (36)),
        spec ("detune", "Detune", "DETN", 0.2f, kPlain, 0.0f, 50.0f, kLinear),
        spec ("mix", "Mix", "MIX", 0.5f, kPct, 0.0f, 100.0f, kLinear),
        spec ("attk", "Attack", "ATTK", 0.0f, kMs, 0.1f, 2000.0f, kLog),
        spec ("dec", "Decay", "DEC", 0.6f, kMs, 5.0f, 8000.0f, kLog)),
    // 53 nb_ladder
    layout (
        spec ("pitch", "Cutoff", "FREQ", 0.35f, kHz, 20.0f, 18000.0f, kLog),
        spec ("reso", "Reso", "RESO", 0.4f, kPct, 0.0f, 100.0f, kLinear),
        spec ("env", "Env", "ENV", 0.5f, kPlain, 0.0f, 6.0f, kLinear),
        spec ("attk", "Attack", "ATTK", 0.0f, kMs, 0.1f, 2000.0f, kLog),
        spec ("dec", "Decay", "DEC", 0.4f, kMs, 2.0f, 8000.0f, kLog),
        spec ("drive", "Drive", "DRIV", 0.2f, kPct, 0.0f, 100.0f, kLinear),
        spec ("vca", "VCA", "VCA", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("folw", "Follow", "FOLW", 1.0f, kInt, 0.0f, 1.0f, steps (1))),
    // 54 nb_svf
    layout (
        spec ("pitch", "Low Pass", "LPF", 0.4f, kHz, 20.0f, 18000.0f, kLog),
        spec ("lpq", "LP Reso", "LPQ", 0.3f, kPct, 0.0f, 100.0f, kLinear),
        spec ("hpf", "High Pass", "HPF", 0.0f, kHz, 20.0f, 5000.0f, kLog),
        spec ("env", "Env", "ENV", 0.5f, kPlain, 0.0f, 6.0f, kLinear),
        spec ("attk", "Attack", "ATTK", 0.0f, kMs, 0.1f, 2000.0f, kLog),
        spec ("dec", "Decay", "DEC", 0.45f, kMs, 2.0f, 8000.0f, kLog),
        spec ("vca", "VCA", "VCA", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("folw", "Follow", "FOLW", 1.0f, kInt, 0.0f, 1.0f, steps (1))),
    // 55 nb_dist
    layout (
        spec ("mode", "Mode", "MODE", 0.0f, kInt, 0.0f, 3.0f, steps (3)),
        spec ("drive", "Drive", "DRIV", 0.4f, kPct, 0.0f, 100.0f, kLinear),
        spec ("tone", "Tone", "TONE", 0.5f, kPct, -100.0f, 100.0f, kLinear),
        spec ("crush", "Crush", "CRSH", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("level", "Level", "LEVL", 0.8f, kPlain, -24.0f, 6.0f, kLinear),
        spec ("mix", "Mix", "MIX", 1.0f, kPct, 0.0f, 100.0f, kLinear)),
    // 56 nb_chorus
    layout (
        spec ("mode", "Mode", "MODE", 0.0f, kInt, 0.0f, 2.0f, steps (2)),
        spec ("rate", "Rate", "RATE", 0.45f, kHz, 0.05f, 8.0f, kLog),
        spec ("depth", "Depth", "DPTH", 0.5f, kPct, 0.0f, 100.0f, kLinear),
        spec ("tone", "Tone", "TONE", 0.3f, kPct, 0.0f, 100.0f, kLinear),
        spec ("fdbk", "Feedback", "FDBK", 0.0f, kPct, 0.0f, 90.0f, kLinear),
        spec ("mix", "Mix", "MIX", 0.5f, kPct, 0.0f, 100.0f, kLinear)),
    // 57 in_tine
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.5f, kHz, 20.0f, 2000.0f, kLog),
        spec ("hard", "Hammer", "HARD", 0.4f, kPct, 0.0f, 100.0f, kLinear),
        spec ("dec", "Decay", "DEC", 0.45f, kMs, 100.0f, 10000.0f, kLog),
        spec ("bell", "Bell", "BELL", 0.4f, kPct, 0.0f, 100.0f, kLinear),
        spec ("bark", "Bark", "BARK", 0.3f, kPct, 0.0f, 100.0f, kLinear),
        spec ("trem", "Tremolo", "TREM", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("rate", "Rate", "RATE", 0.55f, kHz, 1.0f, 12.0f, kLog)),
    // 58 in_pan
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.5f, kHz, 20.0f, 2000.0f, kLog),
        spec ("dec", "Decay", "DEC", 0.38f, kMs, 200.0f, 12000.0f, kLog),
        spec ("hard", "Hardness", "HARD", 0.45f, kPct, 0.0f, 100.0f, kLinear),
        spec ("tune", "Tune", "TUNE", 1.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("pos", "Position", "POS", 0.4f, kPct, 0.0f, 100.0f, kLinear),
        spec ("damp", "Damping", "DAMP", 0.35f, kPct, 0.0f, 100.0f, kLinear)),
    // 59 in_cord
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.5f, kHz, 20.0f, 2000.0f, kLog),
        spec ("dec", "Decay", "DEC", 0.45f, kMs, 100.0f, 15000.0f, kLog),
        spec ("damp", "Damping", "DAMP", 0.4f, kPct, 0.0f, 100.0f, kLinear),
        spec ("pos", "Position", "POS", 0.3f, kPct, 5.0f, 50.0f, kLinear),
        spec ("hard", "Hardness", "HARD", 0.55f, kPct, 0.0f, 100.0f, kLinear),
        spec ("stif", "Stiffness", "STIF", 0.1f, kPct, 0.0f, 100.0f, kLinear)),
    // 60 va_kick
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 30.0f, 120.0f, kLog),
        spec ("dec", "Decay", "DEC", 0.55f, kMs, 50.0f, 3000.0f, kLog),
        spec ("sweep", "Sweep", "SWEP", 0.45f, kSemi, 0.0f, 36.0f, kLinear),
        spec ("styl", "Style", "STYL", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("atk", "Attack", "ATK", 0.4f, kPct, 0.0f, 100.0f, kLinear),
        spec ("tone", "Tone", "TONE", 0.5f, kPct, 0.0f, 100.0f, kLinear),
        spec ("drive", "Drive", "DRIV", 0.0f, kPct, 0.0f, 100.0f, kLinear)),
    // 61 va_snare
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.35f, kHz, 120.0f, 400.0f, kLog),
        spec ("dec", "Decay", "DEC", 0.35f, kMs, 40.0f, 1500.0f, kLog),
        spec ("snap", "Snappy", "SNAP", 0.55f, kPct, 0.0f, 100.0f, kLinear),
        spec ("ndec", "Noise Decay", "NDEC", 0.4f, kMs, 40.0f, 800.0f, kLog),
        spec ("tone", "Tone", "TONE", 0.5f, kPct, 0.0f, 100.0f, kLinear),
        spec ("styl", "Style", "STYL", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("bend", "Bend", "BEND", 0.0f, kSemi, 0.0f, 12.0f, kLinear)),
    // 62 va_hat
    layout (
        spec ("pitch", "Pitch", "PTCH", 0.5f, kPct, 50.0f, 200.0f, kLog),
        spec ("dec", "Decay", "DEC", 0.3f, kMs, 10.0f, 2000.0f, kLog),
        spec ("tone", "Tone", "TONE", 0.5f, kPct, 0.0f, 100.0f, kLinear),
        spec ("noise", "Noise", "NOIS", 0.1f, kPct, 0.0f, 100.0f, kLinear)),
    // 63 va_clap
    layout (
        spec ("dec", "Decay", "DEC", 0.45f, kMs, 50.0f, 1500.0f, kLog),
        spec ("clps", "Claps", "CLPS", 0.5f, kInt, 1.0f, 5.0f, steps (4)),
        spec ("spac", "Space", "SPAC", 0.3f, kMs, 5.0f, 25.0f, kLinear),
        spec ("tone", "Tone", "TONE", 0.45f, kPct, 0.0f, 100.0f, kLinear),
        spec ("verb", "Reverb", "VERB", 0.6f, kPct, 0.0f, 100.0f, kLinear)),
    // 64 va_bell
    layout (
        spec ("pitch", "Pitch", "PTCH", 0.5f, kPct, 50.0f, 200.0f, kLog),
        spec ("dec", "Decay", "DEC", 0.4f, kMs, 50.0f, 2000.0f, kLog),
        spec ("tone", "Tone", "TONE", 0.5f, kPct, 0.0f, 100.0f, kLinear),
        spec ("dtun", "Detune", "DTUN", 0.5f, kPct, -100.0f, 100.0f, kLinear)),
    // 65 sy_fm
    layout (
        spec ("pitch", "Pitch", "PITCH", 0.45f, kHz, 20.0f, 2000.0f, kLog),
        spec ("algo", "Algorithm", "ALGO", 0.0f, kInt, 0.0f, 2.0f, steps (2)),
        spec ("ratio", "Ratio", "RATIO", 0.125f, kInt, 0.0f, 8.0f, steps (8)),
        spec ("brt", "Bright", "BRT", 0.4f, kPct, 0.0f, 100.0f, kLinear),
        spec ("mdec", "Mod Decay", "MDEC", 0.45f, kMs, 10.0f, 8000.0f, kLog),
        spec ("fdbk", "Feedback", "FDBK", 0.0f, kPct, 0.0f, 100.0f, kLinear),
        spec ("attk", "Attack", "ATK", 0.0f, kMs, 0.1f, 3000.0f, kLog),
        spec ("dec", "Decay", "DEC", 0.4f, kMs, 20.0f, 12000.0f, kLog))
};
} // namespace

// Gives the layout at a catalogue index as a reference into the constant table, so it stays valid
// for the life of the program, costs no copy and can be read from several threads at once.
// CatalogueMachine relies on this by calling it again for each physical value it works out, with
// the same slot it used to fill its stored values; that keeps the specs and the values in step.
const ParamLayout& catalogueLayout (int index)
{
    // An index outside the table is pulled to the nearest end instead of failing: -1 gives row 0,
    // an_kick, and one past the end gives the last row. The caller therefore gets a usable layout
    // but no sign that the index was wrong, so a caller that needs to know has to check the range
    // itself.
    return kLayouts[std::clamp (index, 0, kCatalogueSize - 1)];
}
} // namespace tarvo
