// The instrument's own names: a numbered one within its range, written as the writers
// write it, and letters in their case.
#include "editing/OwnXmlNames.h"

#include <gtest/gtest.h>

using namespace tarvo;

TEST (OwnXmlNames, NumberedNamesAreOwnWithinTheirRangeAsWritten)
{
    struct Case
    {
        const char* name;
        bool own;
    };
    const Case cases[] = {
        { "file0", true },   { "file47", true },  { "file48", false }, { "file07", false }, { "file", false },
        { "rel47", true },   { "rel48", false },  { "note15", true },  { "note16", false }, { "key15", true },
        { "cc15", true },    { "cc16", false },   { "cc", true },      { "note", true },    { "TARVO", true },
        { "tarvo", false },  { "Mapping", false }, { "x", false },     { "a0", false },     { "", false },
        { "0", false },      { "file100", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XmlNames::isOwn (c.name), c.own) << c.name;
}
