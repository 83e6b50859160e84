/*
 * Checks the drawn keyboard and the texts that go with its keys. buildPlate turns a rectangle and
 * a layout choice into a list of keys with zones, and the lookups by code or by point work on that
 * list. The text tests need no plate: they go from a key code or a command id straight to its
 * wording.
 */
#include "ui/project/KeyTexts.h"

#include <gtest/gtest.h>

using namespace tarvo::ui::project;
using K = juce::KeyPress;

namespace
{
// 40 pixels per key unit; function row 36 high, the other rows 52.8.
const juce::Rectangle<int> kPlate (100, 50, 580, 300);

const PlateKey* keyWithLabel (const std::vector<PlateKey>& keys, const juce::String& label)
{
    for (const auto& k : keys)
        if (k.label == label)
            return &k;
    return nullptr;
}
} // namespace

TEST (KeyboardPlate, KeysSitInTheirRowsAndUnits)
{
    struct Case
    {
        bool azerty;
        int code;
        juce::Rectangle<int> zone;
    };
    // Each zone is its cell less 2 pixels on every side, rounded. The '@' cell starts at x 100 and
    // y 50 + 36 = 86 and measures 40 by 52.8, which gives 102, 88, 36, 49. The next row starts at
    // 138.8, so its keys sit at y 141. Up and down share one cell, each taking half its height:
    // 26.4 - 4 rounds to 22.
    const Case cases[] = {
        { true, K::escapeKey, { 102, 52, 56, 32 } },
        { false, K::F1Key, { 162, 52, 39, 32 } },
        { true, K::F12Key, { 639, 52, 39, 32 } },
        { true, '@', { 102, 88, 36, 49 } },
        { true, 0xc9, { 182, 88, 36, 49 } }, // the é key, under its upper case
        { false, '1', { 142, 88, 36, 49 } },
        { true, K::backspaceKey, { 622, 88, 56, 49 } },
        { true, 'A', { 162, 141, 36, 49 } },
        { false, 'Q', { 162, 141, 36, 49 } },
        { false, 'A', { 172, 194, 36, 49 } },
        { true, K::returnKey, { 642, 141, 36, 49 } },
        { false, K::returnKey, { 612, 194, 66, 49 } },
        { true, 'W', { 192, 246, 36, 49 } },
        { false, 'Z', { 192, 246, 36, 49 } },
        { true, K::spaceKey, { 272, 299, 196, 49 } },
        { true, K::upKey, { 602, 299, 36, 22 } },
        { false, K::downKey, { 602, 326, 36, 22 } },
        { true, K::leftKey, { 562, 326, 36, 22 } },
        { true, kShiftCode, {} }, // modifiers have no bindable zone
        { true, K::F13Key, {} },
    };
    for (const auto& c : cases)
    {
        const auto keys = buildPlate (kPlate, c.azerty);
        EXPECT_EQ (keyZone (keys, c.code), c.zone) << (c.azerty ? "AZERTY " : "QWERTY ") << c.code;
    }
}

TEST (KeyboardPlate, TheAzertyReturnIsOneLShapedKey)
{
    const auto azerty = buildPlate (kPlate, true);
    const auto* enter = keyWithLabel (azerty, "RETURN");
    ASSERT_NE (enter, nullptr);
    EXPECT_EQ (enter->zone, juce::Rectangle<int> (642, 141, 36, 49));
    EXPECT_EQ (enter->zone2, juce::Rectangle<int> (652, 194, 26, 49)) << "the lower part, in the row below";
    // Both pointers lead into the same list, so equality means the very same key, not merely one
    // with the same label.
    EXPECT_EQ (keyAt (azerty, { 660, 220 }), enter) << "a click on the lower part is a click on RETURN";
    // x 645 would be inside the upper part, which starts at 642, but the lower part starts only at
    // 652.
    EXPECT_EQ (keyAt (azerty, { 645, 220 })->label, "`") << "left of the lower part is the last key of its row";

    const auto* qwertyEnter = keyWithLabel (buildPlate (kPlate, false), "RETURN");
    ASSERT_NE (qwertyEnter, nullptr);
    EXPECT_TRUE (qwertyEnter->zone2.isEmpty());
}

TEST (KeyboardPlate, LabelsAndModifiers)
{
    const auto keys = buildPlate (kPlate, true);
    EXPECT_EQ (keyAt (keys, { 200, 110 })->label, juce::String (juce::CharPointer_UTF8 (u8"\u00c9")));
    struct Modifier
    {
        const char* label;
        int code;
    };
    for (const auto& m : { Modifier { "SHIFT", kShiftCode }, Modifier { "CAPS", kCapsCode }, Modifier { "CTRL", kCtrlCode },
                           Modifier { "OPTION", kOptionCode }, Modifier { "CMD", kCmdCode }, Modifier { "FN", kFnCode } })
    {
        const auto* k = keyWithLabel (keys, m.label);
        ASSERT_NE (k, nullptr) << m.label;
        EXPECT_TRUE (k->modifier);
        EXPECT_EQ (k->keyCode, m.code) << m.label;
    }
    // Checked in both directions over the whole plate: a modifier has a negative code, and an
    // ordinary key must not have one.
    for (const auto& k : keys)
        EXPECT_EQ (k.modifier, k.keyCode < 0) << k.label;
}

TEST (KeyboardPlate, ATinyPlateGivesEmptyZonesNotNegativeOnes)
{
    // On a plate 10 pixels wide a key unit is under one pixel, so taking 4 off for the margins
    // would go below zero without a clamp.
    for (const auto& k : buildPlate ({ 0, 0, 10, 10 }, true))
    {
        EXPECT_GE (k.zone.getWidth(), 0) << k.label;
        EXPECT_GE (k.zone.getHeight(), 0) << k.label;
    }
    EXPECT_FALSE (isOnPlate (buildPlate ({ 0, 0, 10, 10 }, true), 'A')) << "a key without size is not on the plate";
    EXPECT_TRUE (isOnPlate (buildPlate (kPlate, true), 'A'));
}

TEST (KeyTexts, BuiltInRoles)
{
    InstrumentKeys keys;
    keys.pads[1] = 'S';
    keys.pads[9] = 'Z';
    // Lower case on purpose: the role must be found for 'N' and 'n' alike.
    keys.reload = 'n';
    struct Case
    {
        int code;
        const char* role;
    };
    // A key can hold several roles, joined by commas: 'S' is a pad and a note, while 'L' is a note
    // only. A key without a role gives an empty text, as do CTRL and code 0.
    const Case cases[] = { { K::returnKey, "ENTER" },   { K::escapeKey, "EXIT" },      { K::backspaceKey, "EXIT" },
                           { K::spaceKey, "PLAY / STOP" }, { K::upKey, "UP" },        { K::downKey, "DOWN" },
                           { K::leftKey, "LEFT" },      { K::rightKey, "RIGHT" },      { kShiftCode, "FUNCTION" },
                           { kCtrlCode, "" },           { 'S', "PLAY SD, NOTE D" },    { 'Z', "PLAY OH, NOTE C#" },
                           { 's', "PLAY SD, NOTE D" },  { 'L', "NOTE D" },             { 'l', "NOTE D" },
                           { 'W', "OCTAVE -" },         { 'X', "OCTAVE +" },           { 'B', "" },
                           { 'N', "RELOAD" },           { 'n', "RELOAD" },             { 0, "" } };
    for (const auto& c : cases)
        EXPECT_EQ (builtInRole (c.code, keys), c.role) << c.code;
    keys.reload = 'S';
    EXPECT_EQ (builtInRole ('s', keys), "PLAY SD, NOTE D, RELOAD") << "a reload key on a pad key";
}

TEST (KeyTexts, CommandLabels)
{
    CommandList commands;
    commands.add ({ "play", "PLAY", "Transport" });
    commands.add ({ "bar:undo", "UNDO", "Top bar" });
    EXPECT_EQ (commandLabel ("play", commands), "PLAY");
    EXPECT_EQ (commandLabel ("bar:undo", commands), "UNDO");
    // The fallback drops the "bar:" prefix and puts the rest in upper case.
    EXPECT_EQ (commandLabel ("bar:save", commands), "SAVE") << "an unlisted bar command: its id";
    EXPECT_EQ (commandLabel ("muteBtn", commands), "MUTEBTN");
}
