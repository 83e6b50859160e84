// The learned keys keep one identity per key: a letter is the same key in
// either case, whether it comes from the keyboard, a stored document or an
// older "Shortcuts.xml".
#include "editing/ComputerKeys.h"
#include "editing/MidiLearn.h"

#include <gtest/gtest.h>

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
