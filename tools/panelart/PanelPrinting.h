/*
 * Holds the panel's fixed printing as two constant tables. A caption has only a control's id and a
 * text, so its place must come from the control with that id, while a print brings its own box,
 * style and alignment. Both tables are inline constants, so several sources can include the header
 * and share one copy.
 */
#pragma once

// What is printed on the panel besides the lit labels of the control table's
// label rows: captions under controls, LED captions and section names.
namespace panelart
{
enum class Style { caption, small, section, brand };

struct Print
{
    const char* text;
    int x, y, w, h; // the text's box in panel units
    Style style;
    bool centred;
};

// Captions placed under a control, centred on it.
struct Caption
{
    // Has to match a control's id character for character; the compiler cannot check this link, so
    // renaming a control means changing its entry here too.
    const char* id;
    const char* text;
};

inline constexpr Caption kCaptions[] = {
    { "familyBtn", "FAMILY" }, { "tempoBtn", "TEMPO" },   { "globalBtn", "GLOBAL" }, { "songBtn", "SONG" },
    { "rndStepBtn", "STEPS" }, { "rndFxBtn", "FX" },      { "rndSoundBtn", "SOUND" }, { "reloadBtn", "RELOAD" },
    { "pageBtn", "PAGE" },     { "enterBtn", "ENTER" },   { "exitBtn", "EXIT" },     { "rec", "REC" },
    { "play", "PLAY" },        { "stop", "STOP" },        { "sampleBtn", "SAMPLE" }, { "soloBtn", "SOLO" },
    { "fillBtn", "FILL" },     { "master", "MASTER" },    { "level", "LEVEL" },      { "data1", "1" },
    { "data2", "2" },          { "data3", "3" },          { "data4", "4" },          { "data5", "5" },
    { "data6", "6" },          { "data7", "7" },          { "data8", "8" },
};

// Coordinates are absolute, so moving a group of controls does not move its heading. For a centred
// entry the box decides the middle: RANDOM runs from x 1092 to 1421 (1092 + 329), which puts its
// centre near 1256.
inline constexpr Print kPrints[] = {
    { "TARVO", 170, 28, 300, 60, Style::brand, false },
    { "DRUM MACHINE  /  GROOVEBOX", 172, 92, 300, 12, Style::small, false },
    { "KORVEL AUDIO", 1440, 892, 220, 16, Style::section, true },
    { "16 TRACKS  /  66 MACHINES  /  128 PATTERNS", 44, 893, 600, 14, Style::small, false },
    { "CLASSIC", 72, 182, 70, 12, Style::caption, false },
    { "EXTENDED", 72, 207, 70, 12, Style::caption, false },
    { "PATTERN", 846, 193, 80, 12, Style::caption, false },
    { "SONG", 846, 219, 80, 12, Style::caption, false },
    { "SYNTH", 1110, 400, 80, 12, Style::caption, false },
    { "EFFECTS", 1240, 400, 80, 12, Style::caption, false },
    { "ROUTING", 1374, 400, 80, 12, Style::caption, false },
    { "RANDOM", 1092, 30, 329, 12, Style::section, true },
    { "TRACKS", 50, 452, 711, 12, Style::section, true },
    { "PATTERN BANK", 49, 610, 712, 12, Style::section, true },
    { "PERFORM", 1195, 462, 434, 12, Style::section, true },
    { "STEP SEQUENCER", 44, 713, 200, 12, Style::section, false },
    { "STEP PAGE", 1514, 713, 116, 12, Style::section, true },
    { "NAVIGATION", 916, 452, 215, 12, Style::section, true },
};
} // namespace panelart
