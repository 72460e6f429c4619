// The paper source maps and their lookup:
//  1. both maps hold exactly the documented rows, in order;
//  2. device identifiers 3 and 4 use the ten-row map, every other identifier the four-row map;
//  3. a source name matches only when it equals a row's name; no match is roll paper, code 0.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "paper_sources.h"

namespace {

struct Expected_Source
{
    std::u16string_view name;
    std::int32_t kind;
    std::int32_t code;
};

TEST(PaperSourceMapTest, MapsHoldTheDocumentedRows)
{
    const std::vector<Expected_Source> ten = {
        {u"P0", 0, 533}, {u"P1", 0, 530}, {u"P2", 0, 532}, {u"P3", 1, 537}, {u"P4", 1, 256},
        {u"P5", 1, 536}, {u"P6", 2, 535}, {u"P7", 2, 531}, {u"P8", 2, 534}, {u"P9", 3, 4}};
    const std::vector<Expected_Source> four = {
        {u"P0", 0, 530}, {u"P1", 1, 256}, {u"P2", 2, 531}, {u"P3", 3, 4}};

    struct Case
    {
        std::int32_t device_id;
        const std::vector<Expected_Source>* rows;
    };
    for (const Case& c : {Case{0, &four}, Case{1, &four}, Case{2, &four}, Case{3, &ten},
                          Case{4, &ten}, Case{5, &four}, Case{7, &four}, Case{-1, &four}}) {
        SCOPED_TRACE(c.device_id);
        const auto map = paper_source_map(c.device_id);
        ASSERT_EQ(map.size(), c.rows->size());
        for (std::size_t i = 0; i < map.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(std::u16string_view(map[i].name), (*c.rows)[i].name);
            EXPECT_EQ(map[i].kind, (*c.rows)[i].kind);
            EXPECT_EQ(map[i].code, (*c.rows)[i].code);
            // Every row is found by its own name.
            const Paper_Source found = lookup_paper_source((*c.rows)[i].name, c.device_id);
            EXPECT_TRUE(found.matched);
            EXPECT_EQ(found.kind, (*c.rows)[i].kind);
            EXPECT_EQ(found.code, (*c.rows)[i].code);
        }
    }
}

struct Lookup_Case
{
    std::u16string_view name;
    std::int32_t device_id;
    std::int32_t kind;
    std::int32_t code;
    bool matched;
};

void PrintTo(const Lookup_Case& c, std::ostream* os)
{
    *os << "\"" << std::string(c.name.begin(), c.name.end()) << "\" on device " << c.device_id;
}

class PaperSourceLookupTest : public testing::TestWithParam<Lookup_Case>
{
};

TEST_P(PaperSourceLookupTest, GivesKindAndCode)
{
    const Lookup_Case& c = GetParam();
    const Paper_Source found = lookup_paper_source(c.name, c.device_id);
    EXPECT_EQ(found.kind, c.kind);
    EXPECT_EQ(found.code, c.code);
    EXPECT_EQ(found.matched, c.matched);
}

const Lookup_Case kLookupCases[] = {
    // "P1" is save roll paper on the four-source plotters, the second roll on the ten-source ones.
    {u"P1", 0, PAPER_SOURCE_SAVE_ROLL, 256, true},
    {u"P1", 1, PAPER_SOURCE_SAVE_ROLL, 256, true},
    {u"P1", 2, PAPER_SOURCE_SAVE_ROLL, 256, true},
    {u"P1", 5, PAPER_SOURCE_SAVE_ROLL, 256, true},
    {u"P1", 3, PAPER_SOURCE_ROLL, 530, true},
    {u"P1", 4, PAPER_SOURCE_ROLL, 530, true},
    // "P4" exists on the ten-source plotters only.
    {u"P4", 0, PAPER_SOURCE_ROLL, 0, false},
    {u"P4", 4, PAPER_SOURCE_SAVE_ROLL, 256, true},
    {u"P9", 3, PAPER_SOURCE_MANUAL_FEED, 4, true},
    {u"P3", 0, PAPER_SOURCE_MANUAL_FEED, 4, true},
    // Exact names only.
    {u"P0 ", 3, PAPER_SOURCE_ROLL, 0, false},
    {u"p0", 3, PAPER_SOURCE_ROLL, 0, false},
    {u"p0", 0, PAPER_SOURCE_ROLL, 0, false},
    {u"P", 0, PAPER_SOURCE_ROLL, 0, false},
    {u"", 4, PAPER_SOURCE_ROLL, 0, false},
    {u"P10", 4, PAPER_SOURCE_ROLL, 0, false},
    // Device identifier 7 and negative ones use the four-row map.
    {u"P2", 7, PAPER_SOURCE_BORDERLESS_ROLL, 531, true},
    {u"P0", -3, PAPER_SOURCE_ROLL, 530, true},
    {u"P5", 7, PAPER_SOURCE_ROLL, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, PaperSourceLookupTest, testing::ValuesIn(kLookupCases));

} // namespace
