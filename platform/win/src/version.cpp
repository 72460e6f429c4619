// Version information, read from the module file without loading it: the content of its ELF
// section VORTA_VERSION_SECTION (layout in winres.h). Everything read from the file is checked
// before it is used, so a damaged or foreign file fails cleanly.
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "win_internal.h"
#include "winres.h"

namespace {

using vorta_win::detail::fail;

// Offsets of the version block (see winres.h).
constexpr size_t kMagicOffset = 0;
constexpr size_t kSizeOffset = 4;
constexpr size_t kFixedOffset = 8;
constexpr size_t kCountOffset = kFixedOffset + sizeof(VS_FIXEDFILEINFO); // 60
constexpr size_t kTranslationsOffset = kCountOffset + 4;                 // 64
constexpr DWORD kFixedSignature = 0xFEEF04BD;
// A Windows version resource counts its length in 16 bits; a larger block is not a version block.
constexpr DWORD kMaxBlockSize = 0xFFFF;
// Section names of a module fit easily; a larger string table is damage, not data.
constexpr uint64_t kMaxNameTableSize = 1u << 20;
// Far more sections than any module has; bounds the header allocation of a damaged file.
constexpr uint64_t kMaxSections = 1u << 20;

static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO layout");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the block is read in host byte order");

DWORD load_dword(const unsigned char* bytes)
{
    DWORD value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Checks the block's own fields: magic, size, fixed-information signature and translation count.
bool block_is_valid(const unsigned char* block, DWORD available)
{
    if (available < kTranslationsOffset ||
        load_dword(block + kMagicOffset) != VORTA_VERSION_MAGIC) {
        return false;
    }
    const DWORD size = load_dword(block + kSizeOffset);
    if (size < kTranslationsOffset || size > available) {
        return false;
    }
    if (load_dword(block + kFixedOffset) != kFixedSignature) {
        return false;
    }
    const DWORD count = load_dword(block + kCountOffset);
    return count <= (size - kTranslationsOffset) / sizeof(DWORD);
}

class ElfFile
{
public:
    explicit ElfFile(int fd) : fd_(fd) {}
    ~ElfFile()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;

    bool stat_regular()
    {
        struct stat st;
        if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            return false;
        }
        size_ = static_cast<uint64_t>(st.st_size);
        return true;
    }

    // Reads exactly `length` bytes at `offset`; false when they are not all inside the file.
    bool read(uint64_t offset, void* out, uint64_t length) const
    {
        if (offset > size_ || length > size_ - offset) {
            return false;
        }
        auto* bytes = static_cast<unsigned char*>(out);
        while (length > 0) {
            const ssize_t n = pread(fd_, bytes, length, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            bytes += n;
            offset += static_cast<uint64_t>(n);
            length -= static_cast<uint64_t>(n);
        }
        return true;
    }

    uint64_t size() const { return size_; }

private:
    int fd_;
    uint64_t size_ = 0;
};

// Reads and checks the version block of a module file; sets the Windows error on failure.
bool read_version_block(LPCWSTR file_name, std::vector<unsigned char>* block)
{
    using vorta_win::detail::fail_errno;
    if (file_name == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, false);
    }
    const std::string path = vorta_win::detail::map_path(file_name);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return fail_errno(errno, false);
    }
    ElfFile file(fd);
    if (!file.stat_regular()) {
        return fail(ERROR_BAD_EXE_FORMAT, false);
    }

    Elf64_Ehdr header;
    if (!file.read(0, &header, sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_shoff == 0 || header.e_shentsize != sizeof(Elf64_Shdr)) {
        return fail(ERROR_BAD_EXE_FORMAT, false);
    }
    // Large section counts and string-table indexes live in section 0 (extended numbering).
    uint64_t section_count = header.e_shnum;
    uint64_t names_index = header.e_shstrndx;
    if (section_count == 0 || names_index == SHN_XINDEX) {
        Elf64_Shdr first;
        if (!file.read(header.e_shoff, &first, sizeof first)) {
            return fail(ERROR_BAD_EXE_FORMAT, false);
        }
        if (section_count == 0) {
            section_count = first.sh_size;
        }
        if (names_index == SHN_XINDEX) {
            names_index = first.sh_link;
        }
    }
    // Every header must lie inside the file: this also bounds the allocation below.
    if (section_count == 0 || section_count > kMaxSections || header.e_shoff > file.size() ||
        section_count > (file.size() - header.e_shoff) / sizeof(Elf64_Shdr) ||
        names_index >= section_count) {
        return fail(ERROR_BAD_EXE_FORMAT, false);
    }
    std::vector<Elf64_Shdr> sections(section_count);
    if (!file.read(header.e_shoff, sections.data(), section_count * sizeof(Elf64_Shdr))) {
        return fail(ERROR_BAD_EXE_FORMAT, false);
    }
    const Elf64_Shdr& names_section = sections[names_index];
    if (names_section.sh_type != SHT_STRTAB || names_section.sh_size == 0 ||
        names_section.sh_size > kMaxNameTableSize) {
        return fail(ERROR_BAD_EXE_FORMAT, false);
    }
    std::vector<char> names(names_section.sh_size);
    if (!file.read(names_section.sh_offset, names.data(), names.size())) {
        return fail(ERROR_BAD_EXE_FORMAT, false);
    }

    const char* wanted = VORTA_VERSION_SECTION;
    const size_t wanted_size = sizeof(VORTA_VERSION_SECTION); // with the terminator
    for (const Elf64_Shdr& section : sections) {
        // The name must be a terminated string inside the table.
        if (section.sh_name >= names.size() || names.size() - section.sh_name < wanted_size ||
            std::memcmp(names.data() + section.sh_name, wanted, wanted_size) != 0) {
            continue;
        }
        if (section.sh_type == SHT_NOBITS || section.sh_size < kTranslationsOffset) {
            return fail(ERROR_RESOURCE_DATA_NOT_FOUND, false);
        }
        unsigned char head[kTranslationsOffset];
        if (!file.read(section.sh_offset, head, sizeof head)) {
            return fail(ERROR_BAD_EXE_FORMAT, false);
        }
        const DWORD size = load_dword(head + kSizeOffset);
        const uint64_t available =
            section.sh_size < kMaxBlockSize ? section.sh_size : kMaxBlockSize;
        if (load_dword(head + kMagicOffset) != VORTA_VERSION_MAGIC || size < kTranslationsOffset ||
            size > available) {
            return fail(ERROR_RESOURCE_DATA_NOT_FOUND, false);
        }
        block->resize(size);
        if (!file.read(section.sh_offset, block->data(), size)) {
            return fail(ERROR_BAD_EXE_FORMAT, false);
        }
        if (!block_is_valid(block->data(), size)) {
            return fail(ERROR_RESOURCE_DATA_NOT_FOUND, false);
        }
        return true;
    }
    return fail(ERROR_RESOURCE_TYPE_NOT_FOUND, false);
}

bool equal_ignoring_case(const char16_t* a, const char16_t* b)
{
    return _wcsicmp(a, b) == 0;
}

} // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR file_name, LPDWORD handle)
{
    if (handle != nullptr) {
        *handle = 0;
    }
    std::vector<unsigned char> block;
    if (!read_version_block(file_name, &block)) {
        return 0;
    }
    return static_cast<DWORD>(block.size());
}

BOOL GetFileVersionInfoW(LPCWSTR file_name, DWORD handle, DWORD len, LPVOID data)
{
    if (data == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    std::vector<unsigned char> block;
    if (!read_version_block(file_name, &block)) {
        return FALSE;
    }
    // The whole block or nothing: VerQueryValueW relies on the block's own size field.
    if (len < block.size()) {
        return fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    }
    std::memcpy(data, block.data(), block.size());
    return TRUE;
}

BOOL VerQueryValueW(LPCVOID block, LPCWSTR sub_block, LPVOID* buffer, UINT* len)
{
    if (block == nullptr || sub_block == nullptr || buffer == nullptr || len == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const auto* bytes = static_cast<const unsigned char*>(block);
    // The block came from GetFileVersionInfoW, which checked it against the file; its own size
    // field is all that bounds it here.
    if (load_dword(bytes + kMagicOffset) != VORTA_VERSION_MAGIC ||
        !block_is_valid(bytes, load_dword(bytes + kSizeOffset))) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    if (equal_ignoring_case(sub_block, u"\\")) {
        *buffer = const_cast<unsigned char*>(bytes + kFixedOffset);
        *len = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }
    if (equal_ignoring_case(sub_block, u"\\VarFileInfo\\Translation")) {
        *buffer = const_cast<unsigned char*>(bytes + kTranslationsOffset);
        *len = static_cast<UINT>(load_dword(bytes + kCountOffset) * sizeof(DWORD));
        return TRUE;
    }
    return fail(ERROR_RESOURCE_TYPE_NOT_FOUND, FALSE);
}
