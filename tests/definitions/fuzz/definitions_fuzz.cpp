// Fuzz target for the reader of the advanced-definitions text. Any bytes may come from an imported
// or a hand-edited working file, so reading must never go out of bounds or overflow, and a text
// that passes validation must load completely and be written back as a stable, valid text:
//  1. validate_definitions() of arbitrary bytes returns 0 or 1;
//  2. a valid text loads all 40 records, and each record reads the values that validation read;
//  3. the composed text is valid, and loading and composing it again gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "advanced_definitions.h"

namespace {

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

struct Values
{
    std::int32_t v[9];
};

bool read_record(std::string_view record, Values& out)
{
    return parse_record_values(record, out.v[0], out.v[1], out.v[2], out.v[3], out.v[4], out.v[5],
                               out.v[6], out.v[7], out.v[8]) == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The record reader and the tag scanner on the raw bytes.
    Values scratch{};
    read_record(text, scratch);
    char element[kElementContentLimit];
    std::size_t start = 0;
    std::size_t end = 0;
    if (extract_tag_text(text, "<gamma>", "</gamma>", 0, start, end, element, sizeof element) ==
        0) {
        require(start <= end && end <= size && std::strlen(element) == end - start);
    }

    const int valid = validate_definitions(text);
    require(valid == 0 || valid == 1);
    if (valid == 0) {
        return 0;
    }

    std::memset(paper_records, 0, sizeof paper_records);
    require(extract_all_records(text) == 1);
    const char* const sections[2][2] = {{"<dpi360>", "</dpi360>"}, {"<dpi720>", "</dpi720>"}};
    for (int r = 0; r < 2; ++r) {
        require(find_tag(text, sections[r][0], sections[r][1], 0, start, end) == 0);
        const std::string_view section = text.substr(start, end - start);
        for (int p = 1; p <= 20; ++p) {
            const int colour = p <= 12 ? 1 : 0;
            const int index = colour != 0 ? p - 1 : p - 13;
            Values checked{};
            require(validate_paper_record(section, index, colour, checked.v[0], checked.v[1],
                                          checked.v[2], checked.v[3], checked.v[4], checked.v[5],
                                          checked.v[6], checked.v[7], checked.v[8]) == 1);
            Values loaded{};
            require(read_record(paper_records[2 * (p - 1) + r], loaded));
            require(std::memcmp(checked.v, loaded.v, sizeof checked.v) == 0);
        }
    }

    require(compose_definitions_text() == 1);
    const std::string composed = definitions_text;
    require(validate_definitions(composed) == 1);
    std::memset(paper_records, 0, sizeof paper_records);
    require(extract_all_records(composed) == 1);
    require(compose_definitions_text() == 1);
    require(composed == definitions_text);
    return 0;
}
