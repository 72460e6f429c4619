// The advanced-definitions text and the record store: tag scanning, validation, record reading and
// writing, the store lookup and the three whole-text operations. See advanced_definitions.h for the
// format and the limits.
#include "advanced_definitions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>

char definitions_text[kDefinitionsTextSize];
char paper_records[kPaperRecordCount][kPaperRecordSize];

namespace {

constexpr int kColourPaperCount = 12;
constexpr int kMonochromePaperCount = 8;
constexpr int kPaperNumberCount = kColourPaperCount + kMonochromePaperCount;

// The elements of a record in record order, with the tags the reader looks for and the writer
// writes around each value.
struct ElementTags
{
    std::string_view open;  // opening tag, "<gamma>"
    std::string_view close; // closing tag, "</gamma>"
};

constexpr std::array<ElementTags, 9> kElements = {{
    {"<gamma>", "</gamma>"},
    {"<bothway>", "</bothway>"},
    {"<inkdensity>", "</inkdensity>"},
    {"<feedoffset>", "</feedoffset>"},
    {"<vacuum>", "</vacuum>"},
    {"<rolltension>", "</rolltension>"},
    {"<paperthick>", "</paperthick>"},
    {"<gap>", "</gap>"},
    {"<pagedrying>", "</pagedrying>"},
}};

// The two sections in the order the text holds them; the index is the resolution index r of the
// store (entry 2 x (paper number - 1) + r).
constexpr std::array<std::string_view, 2> kSectionNames = {"dpi360", "dpi720"};
constexpr std::array<float, 2> kSectionResolutions = {360.0f, 720.0f};

bool holds_zero_byte(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

// First position at or behind from where tag starts and ends inside text, or npos. Only starting
// positions inside the text count, so an empty tag is not found at the text's end.
std::size_t find_from(std::string_view text, std::string_view tag, std::size_t from)
{
    if (from >= text.size()) {
        return std::string_view::npos;
    }
    return text.find(tag, from);
}

// The name of a paper in its tags: "paper01" to "paper09" with a leading zero, then "paper10" to
// "paper20". Paper numbers outside 1 to 20 have no name.
std::string paper_name(int paper_number)
{
    std::string name = "paper";
    if (paper_number <= 9) {
        name += '0';
    }
    name += std::to_string(paper_number);
    return name;
}

std::string open_tag_of(std::string_view name)
{
    std::string tag = "<";
    tag += name;
    tag += '>';
    return tag;
}

std::string close_tag_of(std::string_view name)
{
    std::string tag = "</";
    tag += name;
    tag += '>';
    return tag;
}

bool is_c_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads an element's content as atoi does (white space, an optional sign, the digits up to the
// first other character; no digits gives 0), but refuses a value outside the 32-bit range instead
// of letting it overflow. Leading zeros do not count towards the range.
bool read_element_value(std::string_view content, std::int32_t& value)
{
    std::size_t i = 0;
    while (i < content.size() && is_c_space(content[i])) {
        ++i;
    }
    bool negative = false;
    if (i < content.size() && (content[i] == '+' || content[i] == '-')) {
        negative = content[i] == '-';
        ++i;
    }
    // The magnitude of INT32_MIN is one more than INT32_MAX.
    const std::int64_t limit = negative ? std::int64_t{2147483648} : std::int64_t{2147483647};
    std::int64_t magnitude = 0;
    for (; i < content.size() && content[i] >= '0' && content[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (content[i] - '0');
        if (magnitude > limit) {
            return false;
        }
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// Appends one element in the writer's normal form: opening tag, decimal value, closing tag.
char* append_element(char* out, const ElementTags& tags, std::int32_t value)
{
    out = std::copy(tags.open.begin(), tags.open.end(), out);
    // 11 characters hold every 32-bit value, "-2147483648".
    out = std::to_chars(out, out + 11, value).ptr;
    return std::copy(tags.close.begin(), tags.close.end(), out);
}

// Writes the 126 lines of the text layout into definitions_text. record_text(paper number, r,
// buffer) writes the record of a paper at resolution index r into a buffer of
// kRecordTextMaxLength + 1 bytes and says whether it could. Nothing is written unless every record
// could be had and the whole text fits.
template <typename RecordText> bool write_layout(RecordText record_text)
{
    // 126 lines of at most 288 characters of record or 20 of tags and indentation: far below the
    // buffer, so the text never needs to be cut.
    std::string text;
    text.reserve(16384);
    text += "<vorta>\n";
    for (std::size_t r = 0; r < kSectionNames.size(); ++r) {
        text += "  " + open_tag_of(kSectionNames[r]) + "\n";
        for (int p = 1; p <= kPaperNumberCount; ++p) {
            const std::string name = paper_name(p);
            char record[kRecordTextMaxLength + 1];
            if (!record_text(p, static_cast<int>(r), record)) {
                return false;
            }
            text += "    " + open_tag_of(name) + "\n";
            text += "      ";
            text += record;
            text += "\n";
            text += "    " + close_tag_of(name) + "\n";
        }
        text += "  " + close_tag_of(kSectionNames[r]) + "\n";
    }
    text += "</vorta>\n";
    if (text.size() >= kDefinitionsTextSize) {
        return false;
    }
    std::memcpy(definitions_text, text.c_str(), text.size() + 1);
    return true;
}

// The paper index and list of a paper number: 1 to 12 are the colour paper types 0 to 11, 13 to 20
// the monochrome paper types 0 to 7.
int paper_index_of(int paper_number)
{
    return paper_number <= kColourPaperCount ? paper_number - 1 : paper_number - 13;
}

int colour_of(int paper_number)
{
    return paper_number <= kColourPaperCount ? 1 : 0;
}

} // namespace

// ---- Tag scanning ----

int find_tag(std::string_view text, std::string_view open_tag, std::string_view close_tag,
             std::size_t start, std::size_t& content_start, std::size_t& content_end)
{
    const std::size_t open = find_from(text, open_tag, start);
    if (open == std::string_view::npos) {
        return -1;
    }
    const std::size_t inner = open + open_tag.size();
    const std::size_t close = find_from(text, close_tag, inner);
    if (close == std::string_view::npos) {
        return -1;
    }
    content_start = inner;
    content_end = close;
    return 0;
}

int extract_tag_text(std::string_view text, std::string_view open_tag, std::string_view close_tag,
                     std::size_t start, std::size_t& content_start, std::size_t& content_end,
                     char* buffer, std::size_t buffer_size)
{
    std::size_t inner = 0;
    std::size_t close = 0;
    if (find_tag(text, open_tag, close_tag, start, inner, close) != 0) {
        return -1;
    }
    const std::string_view content = text.substr(inner, close - inner);
    // The content and its terminating zero must fit; a zero byte inside could not be told apart
    // from the end of the copy.
    if (content.size() >= buffer_size || holds_zero_byte(content)) {
        return -1;
    }
    std::memcpy(buffer, content.data(), content.size());
    buffer[content.size()] = '\0';
    content_start = inner;
    content_end = close;
    return 0;
}

// ---- Records ----

int parse_record_values(std::string_view record, std::int32_t& gamma, std::int32_t& bothway,
                        std::int32_t& inkdensity, std::int32_t& feedoffset, std::int32_t& vacuum,
                        std::int32_t& rolltension, std::int32_t& paperthick, std::int32_t& gap,
                        std::int32_t& pagedrying)
{
    if (holds_zero_byte(record)) {
        return 0;
    }
    const std::array<std::int32_t*, 9> outputs = {&gamma,      &bothway, &inkdensity,
                                                  &feedoffset, &vacuum,  &rolltension,
                                                  &paperthick, &gap,     &pagedrying};
    for (std::size_t k = 0; k < kElements.size(); ++k) {
        // Each element is looked up from the start of the record, so the elements may come in any
        // order and the first occurrence of a repeated element counts.
        char content[kElementContentLimit];
        std::size_t content_start = 0;
        std::size_t content_end = 0;
        if (extract_tag_text(record, kElements[k].open, kElements[k].close, 0, content_start,
                             content_end, content, sizeof content) != 0) {
            return 0;
        }
        std::int32_t value = 0;
        if (!read_element_value(std::string_view(content, content_end - content_start), value)) {
            return 0;
        }
        *outputs[k] = value;
    }
    return 1;
}

int validate_paper_record(std::string_view section, int paper_index, int group, std::int32_t& gamma,
                          std::int32_t& bothway, std::int32_t& inkdensity, std::int32_t& feedoffset,
                          std::int32_t& vacuum, std::int32_t& rolltension, std::int32_t& paperthick,
                          std::int32_t& gap, std::int32_t& pagedrying)
{
    int paper_number = 0;
    if (group != 0 && paper_index >= 0 && paper_index < kColourPaperCount) {
        paper_number = paper_index + 1;
    } else if (group == 0 && paper_index >= 0 && paper_index < kMonochromePaperCount) {
        paper_number = paper_index + 13;
    } else {
        return 0;
    }
    if (holds_zero_byte(section)) {
        return 0;
    }
    const std::string name = paper_name(paper_number);
    char record[kRecordContentLimit];
    std::size_t record_start = 0;
    std::size_t record_end = 0;
    if (extract_tag_text(section, open_tag_of(name), close_tag_of(name), 0, record_start,
                         record_end, record, sizeof record) != 0) {
        return 0;
    }
    return parse_record_values(std::string_view(record, record_end - record_start), gamma, bothway,
                               inkdensity, feedoffset, vacuum, rolltension, paperthick, gap,
                               pagedrying);
}

int validate_definitions(std::string_view text)
{
    if (text.size() >= kDefinitionsTextSize || holds_zero_byte(text)) {
        return 0;
    }
    std::size_t root_start = 0;
    std::size_t root_end = 0;
    if (find_tag(text, "<vorta>", "</vorta>", 0, root_start, root_end) != 0) {
        return 0;
    }
    for (const std::string_view section_name : kSectionNames) {
        // Sections are looked up in the whole text, not only inside the root element.
        std::size_t section_start = 0;
        std::size_t section_end = 0;
        if (find_tag(text, open_tag_of(section_name), close_tag_of(section_name), 0, section_start,
                     section_end) != 0) {
            return 0;
        }
        if (section_end - section_start >= kSectionContentLimit) {
            return 0;
        }
        const std::string_view section = text.substr(section_start, section_end - section_start);
        std::int32_t values[9];
        for (int paper_number = 1; paper_number <= kPaperNumberCount; ++paper_number) {
            if (validate_paper_record(section, paper_index_of(paper_number),
                                      colour_of(paper_number), values[0], values[1], values[2],
                                      values[3], values[4], values[5], values[6], values[7],
                                      values[8]) != 1) {
                return 0;
            }
        }
    }
    return 1;
}

int extract_paper_record(std::string_view text, std::string_view paper_name,
                         std::string_view section_name, char* entry, std::size_t entry_size)
{
    if (holds_zero_byte(text)) {
        return -1;
    }
    std::size_t section_start = 0;
    std::size_t section_end = 0;
    if (find_tag(text, open_tag_of(section_name), close_tag_of(section_name), 0, section_start,
                 section_end) != 0) {
        return -1;
    }
    const std::string_view section = text.substr(section_start, section_end - section_start);
    std::size_t record_start = 0;
    std::size_t record_end = 0;
    return extract_tag_text(section, open_tag_of(paper_name), close_tag_of(paper_name), 0,
                            record_start, record_end, entry, entry_size);
}

int format_record(char* dest, std::size_t dest_size, std::int32_t gamma, std::int32_t bothway,
                  std::int32_t inkdensity, std::int32_t feedoffset, std::int32_t vacuum,
                  std::int32_t rolltension, std::int32_t paperthick, std::int32_t gap,
                  std::int32_t pagedrying)
{
    const std::array<std::int32_t, 9> values = {
        gamma, bothway, inkdensity, feedoffset, vacuum, rolltension, paperthick, gap, pagedrying};
    char record[kRecordTextMaxLength + 1];
    char* end = record;
    for (std::size_t k = 0; k < kElements.size(); ++k) {
        end = append_element(end, kElements[k], values[k]);
    }
    const std::size_t length = static_cast<std::size_t>(end - record);
    if (length >= dest_size) {
        return -1;
    }
    std::memcpy(dest, record, length);
    dest[length] = '\0';
    return static_cast<int>(length);
}

// ---- Record store ----

char* find_record_text(float resolution, int ink, int paper_index, int colour)
{
    if (ink != 0) {
        return nullptr;
    }
    int r = 0;
    if (resolution == 360.0f) {
        r = 0;
    } else if (resolution == 720.0f) {
        r = 1;
    } else {
        return nullptr;
    }
    if (colour != 0) {
        if (paper_index < 0 || paper_index >= kColourPaperCount) {
            return nullptr;
        }
        return paper_records[2 * paper_index + r];
    }
    if (paper_index < 0 || paper_index >= kMonochromePaperCount) {
        return nullptr;
    }
    return paper_records[2 * kColourPaperCount + 2 * paper_index + r];
}

int load_record_values(int paper_index, float resolution, int ink, std::int32_t& gamma,
                       std::int32_t& bothway, std::int32_t& inkdensity, std::int32_t& feedoffset,
                       std::int32_t& vacuum, std::int32_t& rolltension, std::int32_t& paperthick,
                       std::int32_t& gap, std::int32_t& pagedrying, int colour)
{
    const char* entry = find_record_text(resolution, ink, paper_index, colour);
    if (entry == nullptr) {
        return 0;
    }
    return parse_record_values(entry, gamma, bothway, inkdensity, feedoffset, vacuum, rolltension,
                               paperthick, gap, pagedrying);
}

int store_record_values(int paper_index, float resolution, int ink, std::int32_t gamma,
                        std::int32_t bothway, std::int32_t inkdensity, std::int32_t feedoffset,
                        std::int32_t vacuum, std::int32_t rolltension, std::int32_t paperthick,
                        std::int32_t gap, std::int32_t pagedrying, int colour)
{
    char* entry = find_record_text(resolution, ink, paper_index, colour);
    if (entry == nullptr) {
        return 0;
    }
    return format_record(entry, kPaperRecordSize, gamma, bothway, inkdensity, feedoffset, vacuum,
                         rolltension, paperthick, gap, pagedrying) >= 0
               ? 1
               : 0;
}

int default_row_index(int paper_index, float resolution, int photo_black, int colour)
{
    // The paper index comes from the host's configuration and may be anything: checked before the
    // sum, so that no value can overflow it, and so that a negative one (never a paper) cannot
    // land on a row of another block.
    if (paper_index < 0 || static_cast<std::size_t>(paper_index) >= kDefaultSettingsRows) {
        return kNoDefaultRow;
    }
    const bool at_720 = resolution == 720.0f;
    if (colour != 0) {
        return paper_index + (photo_black != 0 ? 12 : 0) + (at_720 ? 20 : 0);
    }
    return paper_index + (at_720 ? 60 : 40) + (photo_black != 0 ? 8 : 0);
}

// ---- Whole texts ----

void build_default_definitions()
{
    // The default text holds the matte black rows only: with photo black ink there are no records.
    write_layout([](int paper_number, int r, char* record) {
        const int row = default_row_index(paper_index_of(paper_number), kSectionResolutions[r], 0,
                                          colour_of(paper_number));
        const PaperRecordValues& v = default_settings_table[static_cast<std::size_t>(row)];
        return format_record(record, kRecordTextMaxLength + 1, v.gamma, v.bothway, v.inkdensity,
                             v.feedoffset, v.vacuum, v.rolltension, v.paperthick, v.gap,
                             v.pagedrying) >= 0;
    });
}

int compose_definitions_text()
{
    // Every record is read and written again, so it comes out in the writer's normal form whatever
    // its form in the store. A record that cannot be read completely stops the whole text: writing
    // made-up values in its place would pass them off as the user's settings.
    const bool written = write_layout([](int paper_number, int r, char* record) {
        const char* entry = find_record_text(kSectionResolutions[r], 0,
                                             paper_index_of(paper_number), colour_of(paper_number));
        std::int32_t v[9] = {};
        if (entry == nullptr ||
            parse_record_values(entry, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]) != 1) {
            return false;
        }
        return format_record(record, kRecordTextMaxLength + 1, v[0], v[1], v[2], v[3], v[4], v[5],
                             v[6], v[7], v[8]) >= 0;
    });
    return written ? 1 : 0;
}

int extract_all_records(std::string_view text)
{
    if (holds_zero_byte(text)) {
        return 0;
    }
    int complete = 1;
    for (int paper_number = 1; paper_number <= kPaperNumberCount; ++paper_number) {
        const std::string name = paper_name(paper_number);
        for (std::size_t r = 0; r < kSectionNames.size(); ++r) {
            char* entry = paper_records[2 * (paper_number - 1) + static_cast<int>(r)];
            if (extract_paper_record(text, name, kSectionNames[r], entry, kPaperRecordSize) != 0) {
                complete = 0;
            }
        }
    }
    return complete;
}
