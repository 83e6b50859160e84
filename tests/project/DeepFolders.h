#pragma once

// Folders thousands of levels deep, made, listed and removed by descriptor from one
// folder to the next (whole paths would cost the square of the depth and end at the
// system's path limit), links not followed; and a lowered limit of open descriptors.
#include "tests/project/FileFixtures.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvo::test
{
inline juce::String levels (int n) { return juce::String::repeatedString ("a/", n); }

inline constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Moves `fd` to the folder `name` in it ("..": its parent), closing the one it leaves.
inline bool step (int& fd, const char* name)
{
    const int next = ::openat (fd, name, kFolderFlags);
    ::close (fd);
    fd = next;
    return fd >= 0;
}

// `n` levels of folders "a" made below the folder, each from the one before it (a
// deep tree made by whole paths would cost the square of its depth), with an empty
// file of the name given at the bottom, even past the system's path limit.
inline juce::File makeLevels (const juce::File& folder, int n, const char* file = nullptr)
{
    int fd = ::open (folder.getFullPathName().toRawUTF8(), kFolderFlags);
    for (int i = 0; i < n && fd >= 0; ++i)
        if (::mkdirat (fd, "a", 0777) != 0 || ! step (fd, "a"))
            ADD_FAILURE() << "level " << i;
    if (fd >= 0 && file != nullptr)
        ::close (::openat (fd, file, O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    ::close (fd);
    return folder.getChildFile (levels (n));
}

inline void makeLink (const juce::File& link, const juce::File& target)
{
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
}

inline int openDescriptors()
{
    const auto entries = std::filesystem::directory_iterator ("/proc/self/fd");
    return (int) std::distance (std::filesystem::begin (entries), std::filesystem::end (entries));
}

// A folder's entries, links not followed: the names of its folders and of the rest.
struct Entries
{
    std::string path;
    std::vector<std::string> folders, files;
};

inline Entries entriesOf (int fd, const std::string& path)
{
    Entries e { path, {}, {} };
    if (DIR* dir = ::fdopendir (::openat (fd, ".", kFolderFlags)))
    {
        while (const auto* entry = ::readdir (dir))
        {
            struct stat info {};
            const bool folder = entry->d_type == DT_DIR
                                || (entry->d_type == DT_UNKNOWN && ::fstatat (fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
                                    && S_ISDIR (info.st_mode));
            if (std::strcmp (entry->d_name, ".") != 0 && std::strcmp (entry->d_name, "..") != 0)
                (folder ? e.folders : e.files).push_back (entry->d_name);
        }
        ::closedir (dir);
    }
    return e;
}

// Every file below a folder (hidden ones and links too), by path relative to it, links
// not followed; with `remove`, each is removed, then the folders below. The walk goes
// down from folder to folder and back by "..", one descriptor held, whatever the depth.
inline std::vector<std::string> walkBelow (const juce::File& folder, bool remove)
{
    std::vector<std::string> files;
    int fd = ::open (folder.getFullPathName().toRawUTF8(), kFolderFlags);
    std::vector<Entries> down;
    if (fd >= 0)
        down.push_back (entriesOf (fd, ""));
    while (! down.empty() && fd >= 0)
    {
        auto& here = down.back();
        for (const auto& name : here.files)
        {
            files.push_back (here.path + "/" + name);
            if (remove)
                ::unlinkat (fd, name.c_str(), 0);
        }
        here.files.clear();
        if (! here.folders.empty())
        {
            const auto name = here.folders.back();
            here.folders.pop_back();
            const auto path = here.path + "/" + name;
            if (step (fd, name.c_str()))
                down.push_back (entriesOf (fd, path));
            continue;
        }
        const auto name = here.path.substr (here.path.rfind ('/') + 1);
        down.pop_back();
        if (! down.empty() && step (fd, "..") && remove)
            ::unlinkat (fd, name.c_str(), AT_REMOVEDIR);
    }
    ::close (fd);
    if (remove)
        ::rmdir (folder.getFullPathName().toRawUTF8());
    std::sort (files.begin(), files.end());
    return files;
}

inline std::vector<std::string> filesIn (const juce::File& folder) { return walkBelow (folder, false); }

// A folder in the test's home and one outside it, made empty and removed after,
// however deep they go.
struct InAndOut
{
    juce::File root = home().getChildFile ("in");
    juce::File outside = home().getChildFile ("out");

    InAndOut()
    {
        root.createDirectory();
        outside.createDirectory();
    }
    ~InAndOut()
    {
        walkBelow (root, true);
        walkBelow (outside, true);
    }
    InAndOut (const InAndOut&) = delete;
    InAndOut& operator= (const InAndOut&) = delete;
};

// The limit of open descriptors lowered to those open now and `room` more, while it lives.
class DescriptorLimit
{
public:
    explicit DescriptorLimit (int room)
    {
        EXPECT_EQ (::getrlimit (RLIMIT_NOFILE, &before), 0);
        auto low = before;
        low.rlim_cur = (rlim_t) (openDescriptors() + room);
        EXPECT_EQ (::setrlimit (RLIMIT_NOFILE, &low), 0);
    }
    ~DescriptorLimit() { ::setrlimit (RLIMIT_NOFILE, &before); }
    DescriptorLimit (const DescriptorLimit&) = delete;
    DescriptorLimit& operator= (const DescriptorLimit&) = delete;

private:
    rlimit before {};
};
} // namespace tarvo::test
