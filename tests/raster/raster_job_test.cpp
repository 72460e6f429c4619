// The records of a job as the device fills them, for a table of configurations (paper source x
// media x resolution x ink kind x colour mode), after a picture start:
//  1. every record is byte for byte the documented layout; the expected bytes are written here
//     field by field, the pointer fields masked and the texts they point to checked on their own;
//  2. the texts come from the system (user and computer name, version) through the build's text
//     code page into UTF-8, each cut on a character boundary, an unknown one empty;
//  3. the paths are the print-module folder's, each module's only where it belongs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "picture_test_support.h"

using namespace picture_test;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds an expected record byte by byte. It starts as zeros of the record's size, and each setter
// writes a little-endian value at an offset and returns the builder, so calls chain. A field no
// setter names stays zero, so a comparison covers every byte of the record, not just the fields
// written.
class Expected
{
public:
    explicit Expected(std::size_t size) : m_bytes(size, 0) {}
    // Sixteen-bit fields take the low two bytes, so a feed offset of -5 is expected as 0xFFFB,
    // which is FB FF.
    Expected& u16(std::size_t offset, uint16_t value) { return put(offset, value, 2); }
    Expected& i32(std::size_t offset, int32_t value)
    {
        // A negative value is written as its low four two's complement bytes: -5 becomes FB FF FF
        // FF.
        return put(offset, static_cast<uint32_t>(value), 4);
    }
    Expected& u32(std::size_t offset, uint32_t value) { return put(offset, value, 4); }
    const Bytes& bytes() const { return m_bytes; }

private:
    // Writes `width` bytes, lowest first. For example, 1759 at width 4 gives DF 06 00 00. `at`
    // throws `std::out_of_range` for an offset past the record, so a wrong offset fails the test
    // instead of writing outside the vector.
    Expected& put(std::size_t offset, uint64_t value, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i)
            m_bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
        return *this;
    }
    Bytes m_bytes;
};

// Copies a record and zeroes the eight bytes at each pointer offset. Pointer values differ from
// run to run, so they are checked separately through `text_at` or `pointer_at`, while the expected
// builders leave those bytes zero.
template <std::size_t N>
Bytes masked(const std::array<uint8_t, N>& record, std::initializer_list<std::size_t> pointers)
{
    Bytes bytes(record.begin(), record.end());
    for (std::size_t offset : pointers)
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), 8, 0);
    return bytes;
}

// Reads the eight-byte little-endian field at `offset` through `load_le` and turns it back into an
// address.
template <std::size_t N>
const void* pointer_at(const std::array<uint8_t, N>& record, std::size_t offset)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(load_le(record, offset, 8)));
}

// Follows the pointer field and copies the NUL-terminated text. A null pointer yields "(null)", so
// it fails against every expected text, even the empty one.
template <std::size_t N>
std::string text_at(const std::array<uint8_t, N>& record, std::size_t offset)
{
    const char* text = static_cast<const char*>(pointer_at(record, offset));
    return text ? std::string(text) : std::string("(null)");
}

// The module block must hold this function's address at its write-callback offset. The test
// compares that address only.
int32_t capture_callback(uint64_t, const void*, uint32_t)
{
    return 1;
}

// The print-module folder as the renderer receives it (ASCII in these tests).
std::string folder_text()
{
    // Every expected path is this folder text followed by a module file name.
    return vorta_test::utf8(raster_print_module_folder().text());
}

// ---- Golden records -----------------------------------------------------------------------------

struct Golden
{
    // One configuration together with every value the job, print-mode and page blocks must then
    // hold. `label` names the case in the failure trace.
    const char* label;
    // The configuration.
    int32_t device_id;
    float resolution;
    const char16_t* source;
    std::u16string size;
    bool media_flag;
    // The picture's colour count. Only 4 and 256 count as colour, both here and in the device's
    // colour output.
    long color_count;
    int32_t ink_kind, four_color;
    int32_t matte_kind, photo_kind; // of the picture's colour mode
    int32_t color_correct;
    int32_t row_index; // of the print-mode table
    // gamma, bidirectional, roll tension, feed offset, ink density, drying time, paper thickness,
    // suction, platen gap: the items of the resolution's group
    std::array<int32_t, 9> settings;
    // The job block: columns 0 to 9 of the row and the geometry.
    int32_t media_code, color_code, raster_x, raster_y, print_x, print_y, print_flags, column9;
    int32_t paper_width, paper_length, printable_width, printable_length, margin, borderless_margin;
    uint32_t feed_flags;
    int32_t source_code, size_code;
    // The print-mode block.
    int32_t ink_factor;
    // These fields are sixteen bits wide in the print-mode block, so negative settings appear as
    // their low two bytes.
    uint16_t feed, thickness, suction, drying, platen_gap, roll_tension;
    // The page block.
    int32_t color_value, gamma_value;
};

// The custom item names of the nine settings of each resolution group, in the order of
// `Golden::settings`. The device looks them up by these exact names, spelling included.
const char16_t* const kSettingKeys360[9] = {
    u"GammaMode_360",  u"BothSideProcess_360", u"RollTensionMode_360",
    u"FeedOffset_360", u"InkDensity_360",      u"PageDryingTime_360",
    u"PaperThick_360", u"VacuumIndex_360",     u"PlatenGapMode_360"};
const char16_t* const kSettingKeys720[9] = {
    u"GammaMode_720",  u"BothSideProcess_720", u"RollTensionMode_720",
    u"FeedOffset_720", u"InkDensity_720",      u"PageDryingTime_720",
    u"PaperThick_720", u"VacuumIndex_720",     u"PlatenGapMode_720"};

// Each case follows the table rules. In the first case, colour at 360 dpi with matte kind 3 gives
// row 2 x 3 + 0 = 6, and media 334 with print resolution 720 x 1440 comes from paper type 3.
// `color_value` is column 10 of the row (14 here), except where the row takes the user's colour
// correction. The fifth case shows this: matte kind 15 is outside the table, so paper type 0 is
// used, row 1 is chosen because 100 dpi is not 360, and colour-correction position 5 is outside
// its list and gives 0. In that case gamma position 9 likewise gives 180.
std::vector<Golden> goldens()
{
    return {
        {"device 0, roll A4 portrait, 360 dpi, matte black colour, paper 3, bidirectional",
         0,
         360,
         u"P0",
         media_name(u"A4", forms().roll_portrait),
         false,
         256,
         0,
         0,
         3,
         0,
         1,
         6,
         {1, 1, 2, -5, 10, 30, 2, 4, 3},
         334,
         101,
         360,
         360,
         720,
         1440,
         5,
         1,
         2976,
         4209,
         2892,
         4125,
         42,
         0,
         0x80000000u,
         530,
         9,
         1126,
         0xFFFB,
         2,
         34,
         30,
         3,
         2,
         14,
         220},
        {"device 4, save roll A0, 720 dpi, photo black colour, four-colour mode, media flag",
         4,
         720,
         u"P4",
         media_name(u"A0", forms().save_roll),
         true,
         4,
         1,
         1,
         5,
         0,
         1,
         1,
         {0, 0, 3, 7, -10, 0, 1, 0, 4},
         365,
         1,
         720,
         720,
         720,
         1440,
         2051,
         2,
         23840,
         33704,
         23672,
         33704,
         0,
         0,
         0x80000821u,
         256,
         605,
         921,
         7,
         1,
         100,
         0,
         4,
         3,
         12,
         180},
        {"device 2, borderless A1 portrait, 360 dpi, matte black monochrome, paper 7",
         2,
         360,
         u"P2",
         media_name(u"A1", forms().borderless_portrait),
         false,
         2,
         0,
         0,
         7,
         0,
         0,
         14,
         {0, 1, 1, 0, 50, 120, 3, 2, 1},
         394,
         0,
         360,
         360,
         720,
         1440,
         5,
         1,
         8419,
         11920,
         8503,
         12004,
         0,
         42,
         0x80000411u,
         531,
         606,
         1536,
         0,
         3,
         66,
         120,
         1,
         1,
         13,
         180},
        {"device 3, manual feed, user size, 720 dpi, photo black monochrome, media flag",
         3,
         720,
         u"P9",
         u"User-100x200",
         true,
         16777216,
         2,
         0,
         0,
         0,
         0,
         1,
         {1, 1, 0, 0, 0, 0, 1, 1, 0},
         281,
         0,
         720,
         720,
         720,
         1440,
         7,
         2,
         3002,
         6149,
         2834,
         5669,
         84,
         0,
         0x80000010u,
         4,
         256,
         1024,
         0,
         1,
         84,
         0,
         0,
         0,
         4,
         220},
        {"device 7 at 100 dpi: no geometry; values outside their tables and lists",
         7,
         100,
         u"P1",
         media_name(u"A4", forms().save_roll),
         false,
         256,
         0,
         0,
         15,
         0,
         5,
         1,
         {9, 0, 7, 70000, 0, -1, 1, 7, -3},
         1,
         101,
         720,
         720,
         720,
         720,
         1,
         2,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         1024,
         4464,
         1,
         100,
         0xFFFF,
         0,
         0,
         0,
         180},
        {"device 0, roll A4 landscape from an unknown source, 360 dpi, matte black monochrome",
         0,
         360,
         u"p0",
         media_name(u"A4", forms().roll_landscape),
         true,
         2,
         0,
         0,
         0,
         0,
         0,
         0,
         {0, 0, 0, 0, 0, 0, 1, 0, 0},
         1,
         0,
         360,
         360,
         360,
         720,
         0,
         2,
         4209,
         2976,
         4125,
         2892,
         42,
         0,
         0x80000020u,
         0,
         256,
         1024,
         0,
         1,
         100,
         0,
         0,
         0,
         13,
         180},
    };
}

// Mirrors the job block field by field. The printable area is written twice and the colour code is
// written at both colour offsets. A sixteen-bit field is set to all ones. The renderer path is
// left zero to match the masked record.
Bytes expected_job_block(const Golden& g)
{
    using namespace job_block;
    Expected e(kSize);
    e.u16(kVersion, 8).i32(kJobMode, 7).i32(kColorCode, g.color_code);
    e.i32(kRasterResolutionX, g.raster_x).i32(kRasterResolutionY, g.raster_y);
    e.i32(kPrintResolutionX, g.print_x).i32(kPrintResolutionY, g.print_y);
    e.i32(kPaperWidth, g.paper_width).i32(kPaperLength, g.paper_length);
    e.i32(kPrintableWidth, g.printable_width).i32(kPrintableLength, g.printable_length);
    e.i32(kPrintableWidth2, g.printable_width).i32(kPrintableLength2, g.printable_length);
    e.i32(kRollMargin, g.margin).i32(kMediaCode, g.media_code).i32(kColorCorrectionMode, g.column9);
    e.i32(kPrintFlags, g.print_flags).u32(kPaperFeedFlags, g.feed_flags);
    e.i32(kPaperSourceCode, g.source_code).i32(kPaperSizeCode, g.size_code);
    e.u16(kAllOnes, 0xFFFF).i32(kSecondColorCode, g.color_code);
    e.i32(kBorderlessMargin, g.borderless_margin);
    return e.bytes();
}

// Version 3 and the constant 1759 are fixed. The other fields are the settings as the golden case
// expects them after conversion.
Bytes expected_print_mode_block(const Golden& g)
{
    using namespace print_mode_block;
    Expected e(kSize);
    e.u16(kVersion, 3).u32(kMagic, 1759).i32(kInkDensity, g.ink_factor);
    e.u16(kFeedOffset, g.feed).u16(kPaperThickness, g.thickness).u16(kSuction, g.suction);
    e.u16(kDryingTime, g.drying).u16(kPlatenGap, g.platen_gap).u16(kRollTension, g.roll_tension);
    return e.bytes();
}

// The page block holds the fixed version 3, a field that is always 3, the colour-correction value
// and the gamma value.
Bytes expected_page_block(const Golden& g)
{
    using namespace page_block;
    Expected e(kSize);
    e.u16(kVersion, 3).i32(kColorValue, g.color_value).i32(kThree, 3).i32(kGamma, g.gamma_value);
    return e.bytes();
}

// A job header with the lengths of its five texts; the pointers are masked.
Bytes expected_job_header(uint32_t user, uint32_t document, uint32_t computer, uint32_t signature,
                          uint32_t system)
{
    using namespace job_header;
    // The lengths are byte counts of the converted texts and exclude any terminator.
    Expected e(kSize);
    e.u16(kVersion, 5).u32(kUserNameLength, user).u32(kDocumentNameLength, document);
    e.u32(kComputerNameLength, computer).u32(kSignatureLength, signature);
    e.u32(kSystemTextLength, system);
    return e.bytes();
}

// Fixes the system texts through the `vorta_win` stubs before each test, so the job header's texts
// are known in advance.
class RasterJobTest : public Picture_Test
{
protected:
    void SetUp() override
    {
        Picture_Test::SetUp();
        vorta_win::set_user_name(u"operator");
        vorta_win::set_computer_name(u"PLOTHOST");
        // Platform NT 6.1 build 7601 becomes the system text "WinNT.6.1".
        vorta_win::set_os_version(VER_PLATFORM_WIN32_NT, 6, 1, 7601);
    }

    Device_Ptr golden_device(const Golden& g)
    {
        // An exact comparison: any resolution other than 360, such as 100 in the fifth case, reads
        // the 720 group.
        const bool at_360 = g.resolution == 360;
        std::vector<Custom_Item> items = {
            long_item(u"Device_ID", g.device_id),
            long_item(u"CartrigeOpt", g.ink_kind),
            long_item(u"Color4Mode", g.four_color),
            long_item(u"ColorCorrectMode", g.color_correct),
        };
        // The paper kind of the picture's colour mode; the other mode's kinds are set apart, so a
        // wrong choice shows.
        const bool color = g.color_count == 4 || g.color_count == 256;
        items.push_back(long_item(u"PaperKindMode_mk_color", color ? g.matte_kind : 9));
        items.push_back(long_item(u"PaperKindMode_mk_mono", color ? 4 : g.matte_kind));
        items.push_back(long_item(u"PaperKindMode_pk_color", color ? g.photo_kind : 1));
        items.push_back(long_item(u"PaperKindMode_pk_mono", color ? 1 : g.photo_kind));
        for (std::size_t i = 0; i < 9; ++i) {
            // The other resolution's group holds other values, so a wrong group shows.
            items.push_back(
                long_item(at_360 ? kSettingKeys360[i] : kSettingKeys720[i], g.settings[i]));
            // Fills the other group with 3. A device that reads the wrong group then shows values
            // that differ from the expected ones.
            items.push_back(long_item(at_360 ? kSettingKeys720[i] : kSettingKeys360[i], 3));
        }
        Plot_Setup setup;
        setup.x_resolution = setup.y_resolution = g.resolution;
        setup.custom_items = items;
        // On failure the device is null and the errors are in `m_errors`. Returning early lets the
        // caller's `ASSERT_TRUE` report it.
        Device_Ptr device = configured_device(setup, m_errors);
        if (!device)
            return device;
        // The media choice, flag, printable area and colour count are set before the picture start
        // because the picture start reads them.
        select_media(*device, g.source, g.size);
        own_media(*device).set_flag(g.media_flag);
        own_media(*device).set_printable_area(HT_Media_Area{0, 99, 0, 199});
        set_color_count(*device, g.color_count);
        // Only the part after the last backslash, "Floor 2.dwg", reaches the job header.
        HT_Document_Info info(u"C:\\Drawings\\Floor 2.dwg");
        // Must come last. The picture start chooses the print-mode row and sets the picture state
        // that the fill calls read.
        device->begin_picture(&info);
        return device;
    }
};

TEST_F(RasterJobTest, GoldenRecordsThroughTheDevice)
{
    for (const Golden& g : goldens()) {
        SCOPED_TRACE(g.label);
        Device_Ptr device = golden_device(g);
        ASSERT_TRUE(device);

        Job_Records records;
        // Filling with 0xEE means any byte a fill call leaves untouched differs from the expected
        // zero and shows as a failure.
        records.job_block.fill(0xEE);
        records.print_mode_block.fill(0xEE);
        records.job_header.fill(0xEE);
        records.module_block.fill(0xEE);
        records.page_block.fill(0xEE);
        device->fill_job_block(records.job_block);
        device->fill_print_mode_block(records.print_mode_block);
        device->fill_job_header(records.job_header);
        device->fill_module_block(records.module_block, &capture_callback);
        device->fill_page_block(records.page_block);

        // The links stay for the picture's end; only the renderer path is set.
        EXPECT_EQ(masked(records.job_block, {job_block::kRendererPath}), expected_job_block(g));
        EXPECT_EQ(text_at(records.job_block, job_block::kRendererPath),
                  folder_text() + "X_RBM7C4.DLL");
        // The row index is 2 x paper type + (0 at 360 dpi, else 1) in the chosen table. For
        // example, monochrome paper 7 at 360 dpi gives row 14.
        EXPECT_EQ(device->picture_state().print_mode_row, g.row_index);
        EXPECT_EQ(Bytes(records.print_mode_block.begin(), records.print_mode_block.end()),
                  expected_print_mode_block(g));
        EXPECT_EQ(Bytes(records.page_block.begin(), records.page_block.end()),
                  expected_page_block(g));

        // 8, 11, 8, 14 and 9 are the byte lengths of "operator", "Floor 2.dwg", "PLOTHOST", "VORTA
        // HDI 1.00" and "WinNT.6.1".
        EXPECT_EQ(masked(records.job_header, {job_header::kUserName, job_header::kDocumentName,
                                              job_header::kComputerName, job_header::kSignature,
                                              job_header::kSystemText}),
                  expected_job_header(8, 11, 8, 14, 9));
        EXPECT_EQ(text_at(records.job_header, job_header::kUserName), "operator");
        EXPECT_EQ(text_at(records.job_header, job_header::kDocumentName), "Floor 2.dwg");
        EXPECT_EQ(text_at(records.job_header, job_header::kComputerName), "PLOTHOST");
        EXPECT_EQ(text_at(records.job_header, job_header::kSignature), "VORTA HDI 1.00");
        EXPECT_EQ(text_at(records.job_header, job_header::kSystemText), "WinNT.6.1");

        // Apart from its four pointer fields, the module block is all zero except one field that
        // holds 1.
        EXPECT_EQ(masked(records.module_block,
                         {module_block::kFirstModulePath, module_block::kSecondModulePath,
                          module_block::kThirdPathRecord, module_block::kWriteCallback}),
                  Expected(module_block::kSize).u32(module_block::kOne, 1).bytes());
        EXPECT_EQ(text_at(records.module_block, module_block::kFirstModulePath),
                  folder_text() + "X_RBC2D8.DLL");
        EXPECT_EQ(text_at(records.module_block, module_block::kSecondModulePath),
                  folder_text() + "X_RUQ6F1.DLL");
        EXPECT_EQ(load_le(records.module_block, module_block::kWriteCallback, 8),
                  reinterpret_cast<uintptr_t>(&capture_callback));
        // The third path lives in a record kept by the module's job texts. The module block holds
        // that record's address rather than the text's.
        const Third_Path_Record& third = raster_job_texts().third_path;
        EXPECT_EQ(pointer_at(records.module_block, module_block::kThirdPathRecord), third.data());
        // The third path is the folder followed by "X_GTK9H3.DLL" in four-colour mode, and the
        // bare folder otherwise. The eight bytes after it stay null.
        EXPECT_EQ(text_at(third, third_path_record::kPath),
                  folder_text() + (g.four_color != 0 ? "X_GTK9H3.DLL" : ""));
        EXPECT_EQ(load_le(third, third_path_record::kNull, 8), 0u);
    }
}

// A system user and computer name, and the UTF-8 text with its length that the job header must
// carry for them.
struct Text_Case
{
    const char* label;
    std::u16string user;
    std::u16string computer;
    std::string user_text; // UTF-8 as sent
    std::string computer_text;
};

TEST_F(RasterJobTest, SystemNamesCutOnCharacterBoundaries)
{
    // Each é is two bytes in UTF-8, so thirty of them take 60 bytes. The 48-byte limit keeps 24
    // whole characters and never half of one.
    const std::u16string e_acute(1, u'\u00E9');
    std::u16string many_e;
    std::string many_e_utf8;
    for (int i = 0; i < 30; ++i) {
        many_e += e_acute;
        many_e_utf8 += "\xC3\xA9";
    }
    // In these cases the user name is cut to 48 bytes whatever its length. A computer name that is
    // too long gives an empty text rather than a cut one. A character the code page cannot hold
    // becomes "?".
    const Text_Case cases[] = {
        {"short names", u"operator", u"PLOTHOST", "operator", "PLOTHOST"},
        {"50 ASCII characters: the first 48 bytes", std::u16string(50, u'u'), u"P",
         std::string(48, 'u'), "P"},
        {"a user name too long for the usual room is cut as well", std::u16string(100, u'v'), u"P",
         std::string(48, 'v'), "P"},
        {"30 two-byte characters: 24 whole ones in 48 bytes", many_e, u"H\u00C9TE",
         many_e_utf8.substr(0, 48), "H\xC3\x89TE"},
        {"a computer name longer than a computer name can be: none", u"u", std::u16string(20, u'c'),
         "u", ""},
        {"a character the code page lacks", u"\u6F22", u"C", "?", "C"},
    };
    for (const Text_Case& c : cases) {
        SCOPED_TRACE(c.label);
        vorta_win::set_user_name(c.user);
        vorta_win::set_computer_name(c.computer);
        // Each case sets the names first and then configures a fresh device before filling the
        // header.
        Device_Ptr device = configured_device(Plot_Setup(), m_errors);
        ASSERT_TRUE(device);
        Job_Header header;
        device->fill_job_header(header);
        EXPECT_EQ(text_at(header, job_header::kUserName), c.user_text);
        EXPECT_EQ(load_le(header, job_header::kUserNameLength, 4), c.user_text.size());
        EXPECT_EQ(text_at(header, job_header::kComputerName), c.computer_text);
        EXPECT_EQ(load_le(header, job_header::kComputerNameLength, 4), c.computer_text.size());
    }
}

TEST_F(RasterJobTest, OperatingSystemText)
{
    // NT 4.0, 5.1, 6.1 and 6.2 get their numbers appended. NT 10.0, NT 3.51 and a non-NT platform
    // give the bare "WinNT.". A failing version query gives the empty text. In every case the
    // length field equals the text's byte count.
    const struct
    {
        DWORD platform, major, minor;
        bool fails;
        std::string text;
    } cases[] = {
        {VER_PLATFORM_WIN32_NT, 6, 2, false, "WinNT.6.2"},
        {VER_PLATFORM_WIN32_NT, 6, 1, false, "WinNT.6.1"},
        {VER_PLATFORM_WIN32_NT, 5, 1, false, "WinNT.5.1"},
        {VER_PLATFORM_WIN32_NT, 4, 0, false, "WinNT.4.0"},
        {VER_PLATFORM_WIN32_NT, 10, 0, false, "WinNT."},
        {VER_PLATFORM_WIN32_NT, 3, 51, false, "WinNT."},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, false, "WinNT."},
        {VER_PLATFORM_WIN32_NT, 6, 2, true, ""},
    };
    Device_Ptr device = configured_device(Plot_Setup(), m_errors);
    ASSERT_TRUE(device);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << " " << c.major << "." << c.minor
                                        << (c.fails ? " failing" : ""));
        vorta_win::set_os_version(c.platform, c.major, c.minor, 1, c.fails);
        Job_Header header;
        device->fill_job_header(header);
        EXPECT_EQ(text_at(header, job_header::kSystemText), c.text);
        EXPECT_EQ(load_le(header, job_header::kSystemTextLength, 4), c.text.size());
    }
}

TEST_F(RasterJobTest, ConversionToUtf8)
{
    Device_Ptr device = configured_device(Plot_Setup(), m_errors);
    ASSERT_TRUE(device);
    // The result counts the terminator: eleven bytes of text plus one gives 12.
    EXPECT_EQ(device->to_utf8("Floor 2.dwg"), 12);
    EXPECT_STREQ(raster_converted_text(), "Floor 2.dwg");

    // A text that cannot be read leaves the empty text, not the one before.
    EXPECT_EQ(device->to_utf8(nullptr), 0);
    EXPECT_STREQ(raster_converted_text(), "");

    // 100 euro signs need 300 bytes: the 86 whole ones that fit the buffer's 259.
    const std::string euros(100, '\x80');
    std::string expected;
    for (int i = 0; i < 86; ++i)
        expected += "\xE2\x82\xAC";
    EXPECT_EQ(device->to_utf8(euros.c_str()), 259);
    EXPECT_EQ(std::string(raster_converted_text()), expected);

    // The text is read back with the code page it was made with: the build's.
    vorta_win::set_ansi_code_page(CP_UTF8);
    device->to_utf8("\x80");
    EXPECT_EQ(std::string(raster_converted_text()),
              kBuild.ansi_code_page_texts ? "\xEF\xBF\xBD" : "\xE2\x82\xAC");

    // A cut never splits a character.
    char text[] = "abc\xC3\xA9";
    // A four-byte cut would keep the first byte of the two-byte é (C3) alone, so the cut backs off
    // to "abc". At five bytes the é stays whole.
    device->truncate_text(text, 5, 4);
    EXPECT_STREQ(text, "abc");
    char whole[] = "abc\xC3\xA9";
    device->truncate_text(whole, 5, 5);
    EXPECT_STREQ(whole, "abc\xC3\xA9");
}

TEST_F(RasterJobTest, PathsOfThePrintModuleFolder)
{
    Device_Ptr device = configured_device(Plot_Setup(), m_errors);
    ASSERT_TRUE(device);
    Job_Block block;
    Module_Block modules;

    // A folder with a character of the code page: the path in that code page.
    raster_set_print_module_folder(u"/opt/Caf\u00E9/drv/");
    device->fill_job_block(block);
    device->fill_module_block(modules, &capture_callback);
    EXPECT_EQ(text_at(block, job_block::kRendererPath), "/opt/Caf\xE9/drv/X_RBM7C4.DLL");
    EXPECT_EQ(text_at(modules, module_block::kFirstModulePath), "/opt/Caf\xE9/drv/X_RBC2D8.DLL");
    EXPECT_EQ(text_at(raster_job_texts().third_path, third_path_record::kPath),
              "/opt/Caf\xE9/drv/");

    // A path that does not fit its buffer is not cut (a cut path names another file): it is
    // empty.
    raster_set_print_module_folder(u"/" + std::u16string(1100, u'x') + u"/");
    device->fill_job_block(block);
    device->fill_module_block(modules, &capture_callback);
    EXPECT_EQ(text_at(block, job_block::kRendererPath), "");
    EXPECT_EQ(text_at(modules, module_block::kFirstModulePath), "");
    EXPECT_EQ(text_at(modules, module_block::kSecondModulePath), "");
    EXPECT_NE(pointer_at(raster_job_texts().third_path, third_path_record::kPath), nullptr);
    EXPECT_EQ(text_at(raster_job_texts().third_path, third_path_record::kPath), "");

    // Nor is a folder whose text is longer than the buffer only by its last characters (two bytes
    // each on a UTF-8 system, for the build that converts with the system's code page).
    vorta_win::set_ansi_code_page(CP_UTF8);
    // With the UTF-8 code page each é takes two bytes, so a folder that fits when counted in
    // characters can still overflow when counted in bytes. It then gives the empty path as well.
    raster_set_print_module_folder(u"/" + std::u16string(1020, u'x') + u"\u00E9\u00E9/");
    device->fill_module_block(modules, &capture_callback);
    EXPECT_EQ(text_at(raster_job_texts().third_path, third_path_record::kPath), "");
}

TEST_F(RasterJobTest, CopiesAndColourOutput)
{
    // In these cases colour output is 1 only for counts 4 and 256. The copy count is taken as set,
    // including 0. A picture start without document information is enough for both.
    const struct
    {
        long colors;
        int copies;
        int32_t color_output;
    } cases[] = {
        {4, 1, 1}, {256, 3, 1}, {2, 2, 0}, {16, 1, 0}, {16777216, 5, 0}, {0, 0, 0},
    };
    Device_Ptr device = configured_device(Plot_Setup(), m_errors);
    ASSERT_TRUE(device);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colors << " colours, " << c.copies << " copies");
        set_color_count(*device, c.colors);
        own_media(*device).set_copies(c.copies);
        device->begin_picture(nullptr);
        EXPECT_EQ(device->picture_state().color_output, c.color_output);
        EXPECT_EQ(device->picture_state().copy_count, c.copies);
    }
}

} // namespace
