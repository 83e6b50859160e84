// The learned keys keep one identity per key: a letter is the same key in
// either case, whether it comes from the keyboard, a stored document or an
// older "Shortcuts.xml".
#include "editing/ComputerKeys.h"
#include "editing/KeyNames.h"
#include "editing/MidiLearn.h"
#include "tests/support/EveryLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarvo;

namespace
{
struct KeysRig
{
    Kit kit;
    MidiInput input { kit };
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("presets");
    MidiLearn learn { input, kit, [this] { return folder; } };
    Shortcuts& keys = learn.shortcutKeys();
};
} // namespace

TEST (Shortcuts, KeyIdentityIsCaseFreeForLettersOnly)
{
    struct Case
    {
        int code, identity;
    };
    const Case cases[] = { { 'q', 'Q' },  { 'Q', 'Q' },        { 'z', 'Z' },   { 0xe9, 0xc9 } /* é */,
                           { 0xc9, 0xc9 }, { 0xf7, 0xf7 } /* ÷ */, { '1', '1' }, { '&', '&' },
                           { ' ', ' ' },   { juce::KeyPress::F5Key, juce::KeyPress::F5Key },
                           { juce::KeyPress::escapeKey, juce::KeyPress::escapeKey }, { 0, 0 }, { -1, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ (keyIdentity (c.code), c.identity) << c.code;
}

// Letters of every cased alphabet fold to their capitals, and back to their small
// letters, in any C locale (the framework's case functions fold nothing beyond ASCII
// in the "C" locale); letters of no case and other signs stay themselves.
TEST (Shortcuts, LettersOfEveryAlphabetAreOneKey)
{
    struct Case
    {
        const char* name;
        int small, capital;
    };
    const Case cases[] = {
        { "Cyrillic short i", 0x439, 0x419 },   { "Cyrillic a", 0x430, 0x410 },        { "Cyrillic ya", 0x44f, 0x42f },
        { "Cyrillic yo", 0x451, 0x401 },        { "Ukrainian ghe", 0x491, 0x490 },     { "Greek alpha", 0x3b1, 0x391 },
        { "Greek omega", 0x3c9, 0x3a9 },        { "Greek sigma", 0x3c3, 0x3a3 },       { "Greek alpha tonos", 0x3ac, 0x386 },
        { "Greek omega tonos", 0x3ce, 0x38f },  { "Latin e acute", 0xe9, 0xc9 },       { "Latin y diaeresis", 0xff, 0x178 },
        { "Latin a macron", 0x101, 0x100 },     { "Latin l stroke", 0x142, 0x141 },    { "Latin z caron", 0x17e, 0x17d },
        { "Romanian s comma", 0x219, 0x218 },   { "Vietnamese u horn", 0x1b0, 0x1af }, { "Vietnamese a dot", 0x1ea1, 0x1ea0 },
        { "Armenian ayb", 0x561, 0x531 },       { "Latin q", 'q', 'Q' },
    };
    const auto check = [&cases] {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            EXPECT_EQ (keyIdentity (c.small), c.capital);
            EXPECT_EQ (keyIdentity (c.capital), c.capital);
            EXPECT_EQ (smallLetter (c.capital), c.small);
            EXPECT_EQ (smallLetter (c.small), c.small);
            EXPECT_TRUE (sameKey (c.small, c.capital));
        }
        // Sharp s, micro, final sigma (a key of its own on Greek maps), Hebrew alef: no other case.
        for (const int code : { 0xdf, 0xb5, 0x3c2, 0x5d0, (int) '2', (int) juce::KeyPress::escapeKey })
        {
            EXPECT_EQ (keyIdentity (code), code) << code;
            EXPECT_EQ (smallLetter (code), code) << code;
        }
    };
    tarvo::test::inEveryLocale (check);
}

// A key is asked in every case a window system may list it under, the code as given first.
TEST (Shortcuts, AKeyIsAskedDownInEveryCase)
{
    struct Case
    {
        const char* name;
        int asked;
        std::vector<int> listed; // the codes the map lists for the key held
        bool down;
    };
    const Case cases[] = {
        { "é asked as É on an AZERTY map", 0xc9, { 0xe9, '2' }, true },
        { "é asked as é", 0xe9, { 0xe9, '2' }, true },
        { "Q on a map listing q and Q", 'Q', { 'q', 'Q' }, true },
        { "Q on a map listing only q", 'Q', { 'q' }, true },
        { "Cyrillic short i listed as its Unicode symbol, asked as a capital", 0x419, { 0x1000439 }, true },
        { "Cyrillic short i listed as its X11 symbol", 0x439, { 0x6ca }, true },
        { "Cyrillic short i asked as a capital, listed as X11's small one", 0x419, { 0x6ca }, true },
        { "Greek alpha listed as its X11 symbol", 0x391, { 0x7e1 }, true },
        { "Greek alpha listed as its Unicode symbol", 0x3b1, { 0x10003b1 }, true },
        { "Latin-2 a ogonek listed as its X11 symbol", 0x105, { 0x1b1 }, true },
        { "another Cyrillic letter's symbol", 0x439, { 0x6c6 }, false },
        { "Greek capital sigma's code is Latin-4 R cedilla's X11 symbol", 0x3a3, { 0x3a3 }, false },
        { "a Latin-1 letter is its own symbol only", 0xe9, { 0x10000e9 }, false },
        { "another key", 'W', { 'q', 'Q' }, false },
        { "a digit is not a letter", '2', { 0xe9 }, false },
        { "Greek sigma: capital sigma is listed by final sigma's key too", 0x3c3, { 0x7d2, 0x10003a3 }, false },
        { "Greek sigma stored as its capital, asked by its small letter", 0x3a3, { 0x7f2 }, true },
        { "Turkish I: the dotless i key lists I", 'I', { 0x2b9, 'I' }, false },
        { "Turkish I: the dotted i key types i", 'I', { 'i', 0x2a9 }, true },
    };
    for (const auto& c : cases)
    {
        std::vector<int> asked;
        const auto down = keyDownInAnyCase (c.asked, [&] (int code) {
            asked.push_back (code);
            return std::find (c.listed.begin(), c.listed.end(), code) != c.listed.end();
        });
        EXPECT_EQ (down, c.down) << c.name;
        // Asked by what the key types without shift; from 0x100 up X11 knows a letter by its own symbols.
        if (smallLetter (c.asked) < 0x100)
        {
            EXPECT_EQ (asked, std::vector<int> { smallLetter (c.asked) }) << c.name;
        }
    }
}

TEST (Shortcuts, EveryWayInStoresTheKeysIdentity)
{
    struct Case
    {
        const char* name;
        std::function<void (KeysRig&)> bindM; // binds "bar:fx" to the m key, one way or another
    };
    const Case cases[] = {
        { "learned from a key", [] (KeysRig& r) {
             r.keys.armLearning ("bar:fx", "FX");
             EXPECT_EQ (r.keys.learn ('m'), "FX: KEY M");
         } },
        { "bound from the plate", [] (KeysRig& r) { r.keys.bind ("bar:fx", 'm'); } },
        { "set by a stored document", [] (KeysRig& r) { r.keys.set ("bar:fx", 'm'); } },
        { "a whole map put back", [] (KeysRig& r) { r.keys.replaceAll ({ { "bar:fx", 'm' } }); } },
        { "read from an older file in lower case", [] (KeysRig& r) {
             ASSERT_TRUE (r.folder.createDirectory().wasOk());
             ASSERT_TRUE (r.keys.file().replaceWithText ("<SHORTCUTS><KEY commande=\"bar:fx\" code=\"109\"/></SHORTCUTS>"));
             ASSERT_TRUE (r.keys.load());
         } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KeysRig rig;
        rig.keys.file().deleteFile();
        c.bindM (rig);
        EXPECT_EQ (rig.keys.keyOf ("bar:fx"), 'M');
        EXPECT_EQ (rig.keys.commandOf ('m'), "bar:fx");
        EXPECT_EQ (rig.keys.commandOf ('M'), "bar:fx");
        rig.keys.bind ("bar:all", 'M');
        EXPECT_EQ (rig.keys.keyOf ("bar:fx"), 0) << "M and m are one key: it moved";
        rig.keys.forgetCode ('m');
        EXPECT_TRUE (rig.keys.all().empty());
    }
}

TEST (Shortcuts, TheFileIsWrittenWithUpperCaseLetters)
{
    KeysRig rig;
    rig.keys.bind ("play", 'q');
    const auto xml = juce::parseXML (rig.keys.file());
    ASSERT_NE (xml, nullptr);
    const auto* key = xml->getChildByName ("KEY");
    ASSERT_NE (key, nullptr);
    EXPECT_EQ (key->getIntAttribute ("code"), 'Q');
}

TEST (Shortcuts, PadKeysAreRefusedInEitherCase)
{
    KeysRig rig;
    rig.learn.setPadKey (0, 'q'); // as an older set-up may hold it
    for (const int code : { 'q', 'Q' })
    {
        rig.keys.armLearning ("play", "PLAY");
        EXPECT_EQ (rig.keys.learn (code), "KEY Q IS ALREADY USED BY THE INSTRUMENT") << code;
    }
    EXPECT_EQ (rig.keys.keyOf ("play"), 0);
}

// Keys are named by the character they type, in learn messages and refusals alike;
// keys the framework names (F5, SPACE) and scripts the panel's fonts lack keep its names.
TEST (Shortcuts, KeysAreNamedByTheCharacterTheyType)
{
    struct Case
    {
        int code;
        const char* name;
    };
    const Case cases[] = { { 0xe9, "É" },  { 0xc9, "É" },        { 0xc8, "È" },         { 0xdc, "Ü" },   { 0xfc, "Ü" },
                           { 0xdf, "ß" },  { 0xe7, "Ç" },        { 0x439, "Й" },        { 0x419, "Й" },  { 0x3c3, "Σ" },
                           { 0x3c2, "ς" }, { 0x131, "ı" },       { 0x130, "İ" },        { 0x15f, "Ş" },  { 0xa7, "§" },
                           { 'a', "A" },   { '&', "&" },         { ' ', "SPACEBAR" },      { juce::KeyPress::F5Key, "F5" },
                           { 0x5d0, "#5D0" } /* Hebrew alef */ };
    setScreenFont ({}); // no screen font known: every letter of the alphabets names its key
    for (const auto& c : cases)
        EXPECT_EQ (keyName (c.code), juce::String::fromUTF8 (c.name)) << c.code;

    KeysRig rig;
    rig.keys.armLearning ("globalBtn", "GLOBAL");
    EXPECT_EQ (rig.keys.learn (0x439), juce::String::fromUTF8 ("GLOBAL: KEY Й"));
    rig.learn.setPadKey (3, 0xe9); // key3="233"
    rig.keys.armLearning ("songBtn", "SONG");
    EXPECT_EQ (rig.keys.learn (0xe9), juce::String::fromUTF8 ("KEY É IS ALREADY USED BY THE INSTRUMENT"));
}

// A "Shortcuts.xml" written before Cyrillic letters were folded holds the small letter
// as learned: it is read as the same key, and written back as its capital.
TEST (Shortcuts, AnOlderFileWithACyrillicSmallLetterIsTheSameKey)
{
    KeysRig rig;
    ASSERT_TRUE (rig.folder.createDirectory().wasOk());
    ASSERT_TRUE (rig.keys.file().replaceWithText ("<SHORTCUTS><KEY commande=\"globalBtn\" code=\"1081\"/></SHORTCUTS>"));
    ASSERT_TRUE (rig.keys.load());
    EXPECT_EQ (rig.keys.commandOf (0x439), "globalBtn");
    EXPECT_EQ (rig.keys.commandOf (0x419), "globalBtn") << "with shift Linux delivers the capital";
    ASSERT_TRUE (rig.keys.save());
    const auto xml = juce::parseXML (rig.keys.file());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("KEY")->getIntAttribute ("code"), 0x419);
}
