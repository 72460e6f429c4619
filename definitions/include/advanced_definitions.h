// The advanced-definitions store: the per-paper print settings of the driver, held once as one text
// of nested tags (the content of the working file and of every exported or imported file) and once
// as a process-wide store of 40 record texts, one per paper number (1 to 20) and resolution
// (exactly 360 or exactly 720 dpi).
//
// The text:
//   <vorta>
//     <dpi360>
//       <paper01>
//         <gamma>1</gamma><bothway>1</bothway>...<pagedrying>0</pagedrying>
//       </paper01>
//       ... papers 02 to 20 ...
//     </dpi360>
//     <dpi720>
//       ... the same 60 lines with the 720 dpi records ...
//     </dpi720>
//   </vorta>
// Papers 01 to 12 are the colour paper types 0 to 11, papers 13 to 20 the monochrome paper types 0
// to 7. The writer produces exactly that layout (single line feeds, two more spaces per level); the
// reader looks tags up as plain substrings, so indentation, line ends (CR LF too) and any text
// between the tags are free, and the elements of a record may come in any order (the first
// occurrence of an element counts).
//
// Every text and tag is a byte string given with its length. A text that breaks a limit is
// invalid as a whole: nothing here cuts a text to make it fit, and nothing writes past a
// destination's size. A zero byte inside a text given with its length makes it invalid, since the
// store holds zero-terminated texts and would otherwise lose what follows it.
//
// Standard C++ only: the store needs no host, no window and no file. All state is process-wide and
// unguarded; only the custom properties dialog and its helpers use it, on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "default_settings_table.h"

// ---- Sizes and limits ----

// The whole text, with its terminating zero: at most 40959 characters.
inline constexpr std::size_t kDefinitionsTextSize = 40960;
// Entries of the record store: 20 paper numbers at two resolutions.
inline constexpr int kPaperRecordCount = 40;
// One record text of the store, with its terminating zero: at most 8191 characters.
inline constexpr std::size_t kPaperRecordSize = 8192;

// In validation a section's content must be shorter than 8192 bytes, a paper's record shorter than
// 1024 bytes and an element's content shorter than 112 bytes.
inline constexpr std::size_t kSectionContentLimit = 8192;
inline constexpr std::size_t kRecordContentLimit = 1024;
inline constexpr std::size_t kElementContentLimit = 112;

// The longest record text that format_record() writes: nine values of "-2147483648".
inline constexpr std::size_t kRecordTextMaxLength = 288;

// ---- Process-wide storage (zero-filled at load, never freed) ----

// The current advanced-definitions text, zero-terminated.
extern char definitions_text[kDefinitionsTextSize];
// Entry 2 x (paper number - 1) + r holds the record text of that paper at 360 dpi (r = 0) or at
// 720 dpi (r = 1); entries 0 to 23 are the colour papers, 24 to 39 the monochrome ones. An entry
// that was never filled is the empty text.
extern char paper_records[kPaperRecordCount][kPaperRecordSize];

// ---- Tag scanning ----

// Looks for the first occurrence of open_tag at or behind start, then for the first close_tag
// behind it. Result 0 when both were found, with content_start just behind the opening tag and
// content_end at the closing tag; -1 otherwise (later opening tags are not tried), and the outputs
// are left untouched.
int find_tag(std::string_view text, std::string_view open_tag, std::string_view close_tag,
             std::size_t start, std::size_t& content_start, std::size_t& content_end);

// As find_tag, and on success the content is copied into buffer and ended with a zero byte. The
// result is -1, with every output untouched, also when the content and its zero do not fit into
// buffer_size bytes or when the content holds a zero byte.
int extract_tag_text(std::string_view text, std::string_view open_tag, std::string_view close_tag,
                     std::size_t start, std::size_t& content_start, std::size_t& content_end,
                     char* buffer, std::size_t buffer_size);

// ---- Records ----

// Checks that the record of one paper is present and complete in a section's content. group 1 is
// the colour group (paper number = paper_index + 1, index 0 to 11), group 0 the monochrome group
// (paper number = paper_index + 13, index 0 to 7). Result 1 when the record is shorter than 1024
// bytes and all nine elements read as values; 0 at the first missing piece or for a paper index
// outside its group. The values read are a by-product.
int validate_paper_record(std::string_view section, int paper_index, int group, std::int32_t& gamma,
                          std::int32_t& bothway, std::int32_t& inkdensity, std::int32_t& feedoffset,
                          std::int32_t& vacuum, std::int32_t& rolltension, std::int32_t& paperthick,
                          std::int32_t& gap, std::int32_t& pagedrying);

// Result 1 when the text is a complete advanced-definitions text within every limit, else 0.
int validate_definitions(std::string_view text);

// Copies the record of one paper ("paper01" to "paper20") in one section ("dpi360" or "dpi720")
// into entry, zero-terminated. Result 0, or -1 with the entry untouched when the section or the
// paper is not found or the record does not fit into entry_size bytes.
int extract_paper_record(std::string_view text, std::string_view paper_name,
                         std::string_view section_name, char* entry, std::size_t entry_size);

// Reads the nine values of a record text in record order. Each element's content is read as a
// decimal number the way atoi reads it (leading white space skipped, an optional sign, digits up
// to the first other character, no digits gives 0), except that a value outside the 32-bit range
// counts as a missing element. Result 1 when all nine were read; 0 at the first missing one, with
// the values before it already stored and the rest untouched.
int parse_record_values(std::string_view record, std::int32_t& gamma, std::int32_t& bothway,
                        std::int32_t& inkdensity, std::int32_t& feedoffset, std::int32_t& vacuum,
                        std::int32_t& rolltension, std::int32_t& paperthick, std::int32_t& gap,
                        std::int32_t& pagedrying);

// Writes the record text of nine values in the writer's normal form, zero-terminated. Result its
// length, or -1 with dest untouched when it does not fit into dest_size bytes (a destination of
// kRecordTextMaxLength + 1 bytes always fits).
int format_record(char* dest, std::size_t dest_size, std::int32_t gamma, std::int32_t bothway,
                  std::int32_t inkdensity, std::int32_t feedoffset, std::int32_t vacuum,
                  std::int32_t rolltension, std::int32_t paperthick, std::int32_t gap,
                  std::int32_t pagedrying);

// ---- Record store ----

// The store entry of a paper type at a resolution (dpi, exactly 360.0 or 720.0), or nullptr: with
// photo black ink (ink not 0), at any other resolution, or for a paper index outside its list
// (colour 1: the colour list, 0 to 11; colour 0: the monochrome list, 0 to 7).
char* find_record_text(float resolution, int ink, int paper_index, int colour);

// parse_record_values() of the entry that find_record_text() gives. Without an entry nothing is
// read and the outputs keep what they held. Result 1 when all nine values were read, else 0.
int load_record_values(int paper_index, float resolution, int ink, std::int32_t& gamma,
                       std::int32_t& bothway, std::int32_t& inkdensity, std::int32_t& feedoffset,
                       std::int32_t& vacuum, std::int32_t& rolltension, std::int32_t& paperthick,
                       std::int32_t& gap, std::int32_t& pagedrying, int colour);

// Writes the nine values in normal form into the entry that find_record_text() gives. Result 1, or
// 0 when there is no entry (nothing is written then).
int store_record_values(int paper_index, float resolution, int ink, std::int32_t gamma,
                        std::int32_t bothway, std::int32_t inkdensity, std::int32_t feedoffset,
                        std::int32_t vacuum, std::int32_t rolltension, std::int32_t paperthick,
                        std::int32_t gap, std::int32_t pagedrying, int colour);

// What default_row_index() gives for a paper index that names no row.
inline constexpr int kNoDefaultRow = -1;

// The row of default_settings_table for a paper type. Every resolution other than exactly 720.0
// takes the 360 dpi rows. The result is not bounded: a paper index beyond its list gives a number
// that may lie outside 0 to kDefaultSettingsRows - 1, which callers must check before use. A paper
// index that is negative or not below kDefaultSettingsRows gives kNoDefaultRow.
int default_row_index(int paper_index, float resolution, int photo_black, int colour);

// ---- Whole texts ----

// Writes the default text (the matte black rows of default_settings_table) into definitions_text.
void build_default_definitions();

// Writes the text of the 40 stored records, each in normal form, into definitions_text. Result 1;
// 0 when a stored record cannot be read completely, and definitions_text is then left as it was.
int compose_definitions_text();

// Fills all 40 entries of paper_records from a text that passed validate_definitions(), paper 1 at
// 360 dpi first and paper 20 at 720 dpi last. Result 1 when every record was found and stored;
// 0 otherwise: entries whose record was not found or does not fit keep what they held, and a text
// holding a zero byte changes no entry.
int extract_all_records(std::string_view text);
