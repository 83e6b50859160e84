/*
 * Checks that a folder reaches the file manager as one plain argument, whatever shell characters
 * its name holds. The built command is compared first; then a small script takes the opener's
 * place and records what it received.
 */
#include "ui/project/FileReveal.h"

#include <gtest/gtest.h>

using tarvo::ui::project::fileManagerCommand;
using tarvo::ui::project::startFileManager;

namespace
{
// A folder name that a shell would split, expand or run.
const char* const kHostileName = "it's a \"folder\" $(touch ran-subshell); touch ran-after `touch ran-tick`";
} // namespace

TEST (FileReveal, TheFolderIsOneArgumentThatNoShellReads)
{
    const auto root = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("reveal-test");
    const auto folder = root.getChildFile (kHostileName);
    ASSERT_TRUE (folder.createDirectory());

    EXPECT_EQ (fileManagerCommand (folder), juce::StringArray ("xdg-open", folder.getFullPathName()));

    // A stand-in opener that writes down how many arguments it got and the first one.
    const auto opener = root.getChildFile ("opener");
    const auto record = root.getChildFile ("args.txt");
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    auto process = startFileManager (folder, opener.getFullPathName());
    ASSERT_NE (process, nullptr);
    // The child process writes the record, so it must have ended before the file is read.
    ASSERT_TRUE (process->waitForProcessToFinish (20000));
    EXPECT_EQ (record.loadFileAsString(), "1\n" + folder.getFullPathName() + "\n");
    // These are the files the touch commands in the folder's name would create; a relative touch
    // lands in the working directory, so both likely places are searched.
    for (const auto* name : { "ran-subshell", "ran-after", "ran-tick" })
    {
        EXPECT_FALSE (root.getChildFile (name).exists()) << name;
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (name).exists()) << name;
    }
}
