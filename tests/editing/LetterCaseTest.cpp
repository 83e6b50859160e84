// Capitals and the letter test of names in Latin, Polish, Czech, Greek and
// Cyrillic letters, the same whatever locale the host has set.
#include "editing/LetterCase.h"
#include "tests/support/EveryLocale.h"

#include <gtest/gtest.h>

using tarvo::test::inEveryLocale;

namespace
{
// The bytes are named as UTF-8 because juce::String's plain const char* constructor expects ASCII
// and would not decode accented letters.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }
} // namespace

TEST (LetterCase, NamesTurnToTheirCapitals)
{
    // Capitals are made one character for one. The rows with ß, ŉ and ΐ therefore expect the
    // letter back unchanged: its full capital takes several characters, as ß gives SS. Final sigma
    // has the same capital as the ordinary one, so λόγος ends in Σ.
    const struct
    {
        const char* name;
        const char* capitals;
    } cases[] = {
        { "Kick 808_v2.xml", "KICK 808_V2.XML" },             // ASCII
        { "[]^_`{|}~ @!", "[]^_`{|}~ @!" },                   // ASCII marks stay
        { "Ström Żółw", "STRÖM ŻÓŁW" },
        { "ärger", "ÄRGER" },
        { "crème brûlée, œuf, ÿ", "CRÈME BRÛLÉE, ŒUF, Ÿ" },  // Latin-1 and Extended-A
        { "Straße", "STRAßE" },                               // no simple capital
        { "zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ" },         // Polish
        { "příliš žluťoučký kůň ďábelské ódy", "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ĎÁBELSKÉ ÓDY" }, // Czech
        { "árvíztűrő tükörfúrógép", "ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP" },                     // Hungarian
        { "Ţară şi ţărm, ș ț", "ŢARĂ ŞI ŢĂRM, Ș Ț" },                               // Romanian
        { "ĳs, ŀl, ŉ", "ĲS, ĿL, ŉ" },
        { "µ ı ſ ǆ", "Μ I S Ǆ" },                             // letters folding into another's capital
        { "ƒ ǵ ɇ ϣ ϲ ϳ ͻ", "Ƒ Ǵ Ɇ Ϣ Ϲ Ϳ Ͻ" },                   // pairs no keyboard types
        { "καλημέρα κόσμε", "ΚΑΛΗΜΈΡΑ ΚΌΣΜΕ" },               // Greek, tonos and final sigma
        { "άέήίόύώ ϊϋ ΐΰ", "ΆΈΉΊΌΎΏ ΪΫ ΐΰ" },
        { "λόγος", "ΛΌΓΟΣ" },
        { "съешь же ещё этих мягких булок", "СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ БУЛОК" }, // Cyrillic
        { "ґанок, їжак, єнот, і", "ҐАНОК, ЇЖАК, ЄНОТ, І" },   // Ukrainian
        { "ђак, љиљан, њива, ћуп, џеп, ј", "ЂАК, ЉИЉАН, ЊИВА, ЋУП, ЏЕП, Ј" }, // Serbian
        { "ѐѝ ў", "ЀЍ Ў" },
        { "ՀԱՅԵՐԵՆ հայերեն", "ՀԱՅԵՐԵՆ ՀԱՅԵՐԵՆ" },               // Armenian
        { "tiếng việt", "TIẾNG VIỆT" },                          // Vietnamese
    };
    // The whole table runs again under each locale, because the C library's own case functions
    // follow the process locale and could give different capitals from host to host.
    inEveryLocale ([&] {
        for (const auto& c : cases)
            EXPECT_EQ (tarvo::inCapitals (utf8 (c.name)), utf8 (c.capitals)) << c.name;
    });
}

TEST (LetterCase, LettersOfEveryCasedScriptAreLettersMarksAreNot)
{
    // Some letters have no simple capital, such as 0xdf (ß) and 0x390 (ΐ), so a test that looks
    // for a change of case would miss them. Some marks sit among letters, such as 0xd7 and 0xf7 in
    // Latin-1 or 0x37e in the Greek block, so accepting whole ranges would let them through.
    const struct
    {
        juce::juce_wchar c;
        bool letterOrDigit;
    } cases[] = {
        { 'a', true },    { 'Z', true },    { '7', true },    { '-', false },   { '_', false },   { ' ', false },
        { 0xe4, true },   { 0xc4, true },   { 0xdf, true },   { 0xb5, true },   { 0x142, true },  { 0x17c, true },
        { 0x159, true },  { 0x3c9, true },  { 0x3ac, true },  { 0x3c2, true },  { 0x390, true },  { 0x436, true },
        { 0x451, true },  { 0x491, true },  { 0x565, true },  { 0x1ebf, true }, { 0xb7, false },  { 0xd7, false },
        { 0xf7, false },  { 0xab, false },  { 0xa0, false },  { 0x37e, false }, { 0x387, false }, { 0x482, false },
        { 0x20ac, false }, { 0x2116, false }, { 0x2014, false },
    };
    inEveryLocale ([&] {
        // The character itself is printed on failure, since the hex value in the table is hard to
        // recognise.
        for (const auto& c : cases)
            EXPECT_EQ (tarvo::isLetterOrDigit (c.c), c.letterOrDigit) << juce::String::charToString (c.c);
    });
}
