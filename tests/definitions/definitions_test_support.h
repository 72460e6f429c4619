// Shared helpers of the advanced-definitions tests: a fixture that gives every test the empty store
// of a freshly loaded module, an independent reference of the default text, and small text edits.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "advanced_definitions.h"

// The text and the store are process-wide; each test starts and ends with them zero-filled.
class DefinitionsStoreTest : public testing::Test
{
protected:
    void SetUp() override { clear_store(); }
    void TearDown() override { clear_store(); }

    static void clear_store()
    {
        std::memset(definitions_text, 0, sizeof definitions_text);
        std::memset(paper_records, 0, sizeof paper_records);
    }
};

// The default values worked out from the rules of the row blocks, independently of the table:
// only the matte black blocks (rows 0-11, 20-31, 40-47, 60-67) carry values.
inline PaperRecordValues expected_default_row(int row)
{
    int t = -1;
    bool colour_720 = false;
    if (row >= 0 && row <= 11) {
        t = row;
    } else if (row >= 20 && row <= 31) {
        t = row - 20;
        colour_720 = true;
    } else if (row >= 40 && row <= 47) {
        t = row - 40;
    } else if (row >= 60 && row <= 67) {
        t = row - 60;
    }
    if (t < 0) {
        return PaperRecordValues{};
    }
    PaperRecordValues v{.gamma = 1,
                        .bothway = 1,
                        .inkdensity = 0,
                        .feedoffset = 0,
                        .vacuum = 0,
                        .rolltension = 0,
                        .paperthick = 1,
                        .gap = 0,
                        .pagedrying = 0};
    if (colour_720 && t >= 8) {
        v.bothway = 0;
    }
    if (t == 5 || t == 8 || t == 9) {
        v.paperthick = 2;
    }
    if (t == 10 || t == 11) {
        v.paperthick = 3;
    }
    if (t == 6 || t == 7) {
        v.pagedrying = 40;
    }
    return v;
}

// The nine outputs of the loader and the parser, in their order, as the values of a record.
inline PaperRecordValues record_values(const std::int32_t (&v)[9])
{
    return {.gamma = v[0],
            .bothway = v[1],
            .inkdensity = v[2],
            .feedoffset = v[3],
            .vacuum = v[4],
            .rolltension = v[5],
            .paperthick = v[6],
            .gap = v[7],
            .pagedrying = v[8]};
}

// A record text written with the writer's own format strings.
inline std::string reference_record(const PaperRecordValues& v)
{
    char record[400];
    std::snprintf(record, sizeof record,
                  "<gamma>%d</gamma><bothway>%d</bothway><inkdensity>%d</inkdensity>"
                  "<feedoffset>%d</feedoffset><vacuum>%d</vacuum><rolltension>%d</rolltension>"
                  "<paperthick>%d</paperthick><gap>%d</gap><pagedrying>%d</pagedrying>",
                  v.gamma, v.bothway, v.inkdensity, v.feedoffset, v.vacuum, v.rolltension,
                  v.paperthick, v.gap, v.pagedrying);
    return record;
}

// The default text put together line by line from the writer's line strings, taking paper p's
// rows as the default layout names them: p - 1 and p + 27 at 360 dpi, p + 19 and p + 47 at 720.
inline std::string reference_default_text()
{
    std::string text = "<vorta>\n";
    for (int r = 0; r < 2; ++r) {
        text += r == 0 ? "  <dpi360>\n" : "  <dpi720>\n";
        for (int p = 1; p <= 20; ++p) {
            const int row = r == 0 ? (p <= 12 ? p - 1 : p + 27) : (p <= 12 ? p + 19 : p + 47);
            char line[400];
            std::snprintf(line, sizeof line, p <= 9 ? "    <paper0%d>\n" : "    <paper%d>\n", p);
            text += line;
            std::snprintf(line, sizeof line, "      %s\n",
                          reference_record(expected_default_row(row)).c_str());
            text += line;
            std::snprintf(line, sizeof line, p <= 9 ? "    </paper0%d>\n" : "    </paper%d>\n", p);
            text += line;
        }
        text += r == 0 ? "  </dpi360>\n" : "  </dpi720>\n";
    }
    text += "</vorta>\n";
    return text;
}

// The default text as this unit builds it (leaves it in definitions_text too).
inline std::string built_default_text()
{
    build_default_definitions();
    return definitions_text;
}

// ---- Text edits ----

inline std::size_t position_of(const std::string& text, std::string_view what, std::size_t from = 0)
{
    const std::size_t at = text.find(what, from);
    EXPECT_NE(at, std::string::npos) << "missing \"" << what << "\"";
    return at == std::string::npos ? text.size() : at;
}

inline std::string erase_first(std::string text, std::string_view what, std::size_t from = 0)
{
    return text.erase(position_of(text, what, from), what.size());
}

inline std::string replace_all(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Pads the content of the first open_tag ... close_tag pair at or behind from with spaces in front
// of the closing tag, so that the content is exactly length bytes long.
inline std::string pad_content(std::string text, std::string_view open_tag,
                               std::string_view close_tag, std::size_t length, std::size_t from = 0)
{
    const std::size_t start = position_of(text, open_tag, from) + open_tag.size();
    const std::size_t end = position_of(text, close_tag, start);
    EXPECT_LE(end - start, length);
    text.insert(end, length - (end - start), ' ');
    return text;
}
