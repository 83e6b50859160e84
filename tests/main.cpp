// Test entry: JUCE initialised once, and every test given a fresh HOME so the
// processor's folders (Music, application data, Trash) never touch the real ones.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <cstdlib>

namespace
{
class FreshHome : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart (const ::testing::TestInfo&) override
    {
        home = juce::File::createTempFile ("tarvo-home");
        home.createDirectory();
        home.getChildFile (".local/share/Trash/files").createDirectory();
        home.getChildFile ("Music").createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_MUSIC_DIR");
        unsetenv ("XDG_CONFIG_HOME");
        unsetenv ("XDG_DATA_HOME");
    }

    void OnTestEnd (const ::testing::TestInfo&) override
    {
        home.deleteRecursively();
    }

private:
    juce::File home;
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new FreshHome());
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
