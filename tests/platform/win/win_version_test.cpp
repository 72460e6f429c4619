// Version information read from module files, and files that are damaged or foreign.
#include <cstring>
#include <elf.h>
#include <functional>

#include "win_test_support.h"
#include "winres.h"

namespace {

using win_test::module_path;
using win_test::wide;

// Reads a whole version block by asking its size, then fetching that many bytes; handle starts at
// 99 so the check shows the size call writes 0 to it. An empty vector means either call failed.
std::vector<unsigned char> version_block(const std::u16string& path)
{
    DWORD handle = 99;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<unsigned char> block(size);
    // size == 0 short-circuits, so GetFileVersionInfoW is never called with an empty buffer.
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block.data())) {
        return {};
    }
    return block;
}

TEST(WinVersionTest, ReadsTranslationsAndFixedInformation)
{
    // A Windows-style path, as the driver composes it.
    const auto block = version_block(win_test::windows_path(module_path("ResourceModule.dll")));
    ASSERT_EQ(block.size(), 72u); // header 64 + two translations

    void* value = nullptr;
    UINT length = 0;
    // The translation value is an array of DWORDs, so 8 bytes means two entries.
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 8u);
    DWORD translations[2];
    // memcpy reads the DWORDs without relying on how value is aligned inside the byte block.
    std::memcpy(translations, value, sizeof translations);
    EXPECT_EQ(translations[0], 0x04B00409u); // language 0x409, code page 0x4B0
    // As in the entry above, the low word 0x0407 is the language and the high word 0x04E4 the code
    // page.
    EXPECT_EQ(translations[1], 0x04E40407u);

    // The root query "\\" yields the fixed information, exactly sizeof(VS_FIXEDFILEINFO) bytes
    // long.
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, value, sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    // The file version packs four 16-bit numbers: 1 and 2 in dwFileVersionMS, 3 and 4 in
    // dwFileVersionLS.
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00030004u);

    // The block holds no string table, so a StringFileInfo query fails even for the first
    // translation's language and code page.
    EXPECT_FALSE(
        VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\FileVersion", &value, &length));
}

TEST(WinVersionTest, WholeBlockOrNothing)
{
    const std::u16string path = wide(module_path("ResourceModule.dll"));
    // The buffer is filled with 0xAA so a refused call can be seen to write nothing: 71 bytes, one
    // short of the 72-byte block, fails with ERROR_INSUFFICIENT_BUFFER and block[0] stays 0xAA.
    std::vector<unsigned char> block(72, 0xAA);
    SetLastError(0);
    EXPECT_FALSE(GetFileVersionInfoW(path.c_str(), 0, 71, block.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(block[0], 0xAA);
    // A null buffer is refused even with a size that would fit.
    EXPECT_FALSE(GetFileVersionInfoW(path.c_str(), 0, 72, nullptr));
}

TEST(WinVersionTest, FilesWithoutVersionBlock)
{
    struct Case
    {
        std::string path;
        DWORD error;
    };
    win_test::TempFolder folder;
    win_test::write_file(folder.file("text.dll"), {'h', 'e', 'l', 'l', 'o'});
    // Each reason gives its own error: AttachModule.dll is expected to report
    // ERROR_RESOURCE_TYPE_NOT_FOUND, a missing file ERROR_FILE_NOT_FOUND, and both a five-byte
    // text file and a folder ERROR_BAD_EXE_FORMAT.
    const Case cases[] = {
        {module_path("AttachModule.dll"), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {module_path("NoSuchModule.dll"), ERROR_FILE_NOT_FOUND},
        {folder.file("text.dll"), ERROR_BAD_EXE_FORMAT},
        {folder.path(), ERROR_BAD_EXE_FORMAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SetLastError(0);
        EXPECT_EQ(GetFileVersionInfoSizeW(wide(c.path).c_str(), nullptr), 0u);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

// The parts of a module file that the damage cases change.
class ElfImage
{
public:
    // Reads the 64-bit ELF header, then the section-name table at e_shstrndx, and scans all
    // e_shnum section headers for the one named VORTA_VERSION_SECTION; with no match
    // version_index_ stays 0. Offsets are used as read, so the bytes must be a well-formed file.
    explicit ElfImage(std::vector<char> bytes) : bytes_(std::move(bytes))
    {
        const auto header = get<Elf64_Ehdr>(0);
        shoff_ = header.e_shoff;
        const auto names = section(header.e_shstrndx);
        for (size_t i = 0; i < header.e_shnum; ++i) {
            // A section's name is the NUL-terminated string sh_name bytes into the name table's
            // data.
            const char* name = bytes_.data() + names.sh_offset + section(i).sh_name;
            if (std::strcmp(name, VORTA_VERSION_SECTION) == 0) {
                version_index_ = i;
            }
        }
        names_index_ = header.e_shstrndx;
    }

    // get and set copy through memcpy, so offsets need no alignment; the caller keeps offset +
    // sizeof(T) within bytes_.
    template <typename T> T get(size_t offset) const
    {
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
        return value;
    }
    template <typename T> void set(size_t offset, T value)
    {
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
    }

    Elf64_Shdr section(size_t index) const
    {
        // Section headers form an array at shoff_, 64 bytes each, so index 2 starts at shoff_ +
        // 128.
        return get<Elf64_Shdr>(shoff_ + index * sizeof(Elf64_Shdr));
    }
    void set_section(size_t index, const Elf64_Shdr& value)
    {
        set(shoff_ + index * sizeof(Elf64_Shdr), value);
    }
    // Changes one field of a section header.
    template <typename Change> void change_section(size_t index, Change change)
    {
        // Read, change, write back: a damage lambda edits one field and the rest of the header
        // keeps its bytes.
        Elf64_Shdr value = section(index);
        change(value);
        set_section(index, value);
    }
    Elf64_Ehdr header() const { return get<Elf64_Ehdr>(0); }
    void set_header(const Elf64_Ehdr& value) { set(0, value); }
    template <typename Change> void change_header(Change change)
    {
        Elf64_Ehdr value = header();
        change(value);
        set_header(value);
    }

    size_t version_index() const { return version_index_; }
    size_t names_index() const { return names_index_; }
    // The version block starts at the version section's file offset; the damage cases address its
    // fields from here.
    size_t block_offset() const { return section(version_index_).sh_offset; }
    std::vector<char>& bytes() { return bytes_; }
    const std::vector<char>& bytes() const { return bytes_; }

private:
    std::vector<char> bytes_;
    // Taken once at construction, so after change_header alters e_shoff, section and
    // change_section still address the header table where it really lies.
    uint64_t shoff_ = 0;
    size_t version_index_ = 0;
    size_t names_index_ = 0;
};

TEST(WinVersionTest, DamagedFilesFailCleanly)
{
    const ElfImage original(win_test::read_file(module_path("ResourceModule.dll")));
    // Index 0 is the null section, so 0 means the version section was not found.
    ASSERT_NE(original.version_index(), 0u);
    const size_t size = original.bytes().size();
    const size_t version = original.version_index();
    const size_t names = original.names_index();

    struct Case
    {
        const char* what;
        std::function<void(ElfImage&)> damage;
    };
    const Case cases[] = {
        {"header cut short", [](ElfImage& e) { e.bytes().resize(40); }},
        {"section headers cut off",
         [](ElfImage& e) { e.bytes().resize(e.header().e_shoff + 2 * sizeof(Elf64_Shdr)); }},
        {"no ELF magic", [](ElfImage& e) { e.bytes()[1] = 'X'; }},
        {"32-bit class", [](ElfImage& e) { e.bytes()[EI_CLASS] = ELFCLASS32; }},
        {"big-endian data", [](ElfImage& e) { e.bytes()[EI_DATA] = ELFDATA2MSB; }},
        {"section headers past the end",
         [size](ElfImage& e) {
             // size - 10 starts the header table 10 bytes before the end, too short for one
             // 64-byte header.
             e.change_header([size](Elf64_Ehdr& h) { h.e_shoff = size - 10; });
         }},
        {"section header offset overflows",
         [](ElfImage& e) { e.change_header([](Elf64_Ehdr& h) { h.e_shoff = UINT64_MAX - 8; }); }},
        {"too many sections",
         [](ElfImage& e) { e.change_header([](Elf64_Ehdr& h) { h.e_shnum = 0xFEFF; }); }},
        {"huge extended section count",
         [](ElfImage& e) {
             // An e_shnum of 0 moves the section count into section 0's sh_size, here set far
             // beyond what the file holds.
             e.change_header([](Elf64_Ehdr& h) { h.e_shnum = 0; });
             e.change_section(0, [](Elf64_Shdr& s) { s.sh_size = 0xFFFFFFFFFFFFull; });
         }},
        {"name table index out of range",
         [](ElfImage& e) { e.change_header([](Elf64_Ehdr& h) { h.e_shstrndx = h.e_shnum; }); }},
        {"section header size",
         [](ElfImage& e) { e.change_header([](Elf64_Ehdr& h) { h.e_shentsize = 32; }); }},
        {"name table past the end",
         [names](ElfImage& e) {
             // The name table's offset now lies far past the end of the file.
             e.change_section(names, [](Elf64_Shdr& s) { s.sh_offset = 0xFFFFFFFFFFFF0000ull; });
         }},
        {"name table huge",
         [names](ElfImage& e) {
             // An sh_size of UINT64_MAX overflows when added to the table's offset.
             e.change_section(names, [](Elf64_Shdr& s) { s.sh_size = UINT64_MAX; });
         }},
        {"name table of another type",
         [names](ElfImage& e) {
             e.change_section(names, [](Elf64_Shdr& s) { s.sh_type = SHT_PROGBITS; });
         }},
        {"section name out of range",
         [version](ElfImage& e) {
             // sh_name now points far past the end of the name table.
             e.change_section(version, [](Elf64_Shdr& s) { s.sh_name = 0xFFFFFFF0u; });
         }},
        {"version data past the end",
         [version, size](ElfImage& e) {
             // size - 8 leaves 8 bytes, fewer than the 72-byte block.
             e.change_section(version, [size](Elf64_Shdr& s) { s.sh_offset = size - 8; });
         }},
        {"version offset overflows",
         [version](ElfImage& e) {
             e.change_section(version, [](Elf64_Shdr& s) { s.sh_offset = UINT64_MAX - 4; });
         }},
        {"version section too small",
         [version](ElfImage& e) {
             // 10 bytes cannot hold the block's 64-byte header.
             e.change_section(version, [](Elf64_Shdr& s) { s.sh_size = 10; });
         }},
        {"version section without data",
         [version](ElfImage& e) {
             // An SHT_NOBITS section occupies no bytes in the file.
             e.change_section(version, [](Elf64_Shdr& s) { s.sh_type = SHT_NOBITS; });
         }},
        {"block magic", [](ElfImage& e) { e.set<DWORD>(e.block_offset(), 0x12345678u); }},
        {"block size huge", [](ElfImage& e) { e.set<DWORD>(e.block_offset() + 4, 0xFFFFFFFFu); }},
        {"block size beyond the section",
         [](ElfImage& e) {
             // The DWORD at offset 4 of the block is its declared size; here it claims 4 bytes
             // more than the section holds.
             e.set<DWORD>(e.block_offset() + 4,
                          static_cast<DWORD>(e.section(e.version_index()).sh_size + 4));
         }},
        {"block size below its header",
         [](ElfImage& e) { e.set<DWORD>(e.block_offset() + 4, 8u); }},
        {"translation count beyond the block",
         [](ElfImage& e) { e.set<DWORD>(e.block_offset() + 60, 0x40000000u); }},
        {"fixed information signature",
         [](ElfImage& e) { e.set<DWORD>(e.block_offset() + 8, 0u); }},
    };

    win_test::TempFolder folder;
    const std::string path = folder.file("Damaged.dll");
    // The unchanged copy reads, so each failure below comes from its damage alone.
    win_test::write_file(path, ElfImage(original).bytes());
    // 72 is the block size of the undamaged module, as in the first test.
    ASSERT_EQ(GetFileVersionInfoSizeW(wide(path).c_str(), nullptr), 72u);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case, so the damages never add up.
        ElfImage damaged(original);
        c.damage(damaged);
        win_test::write_file(path, damaged.bytes());
        SetLastError(0);
        // Every damaged file must give size 0 with one of three errors, and a fetch into an ample
        // 256-byte buffer must fail too.
        EXPECT_EQ(GetFileVersionInfoSizeW(wide(path).c_str(), nullptr), 0u);
        const DWORD error = GetLastError();
        EXPECT_TRUE(error == ERROR_BAD_EXE_FORMAT || error == ERROR_RESOURCE_DATA_NOT_FOUND ||
                    error == ERROR_RESOURCE_TYPE_NOT_FOUND)
            << error;
        std::vector<unsigned char> block(256);
        EXPECT_FALSE(GetFileVersionInfoW(wide(path).c_str(), 0, 256, block.data()));
    }
}

} // namespace
