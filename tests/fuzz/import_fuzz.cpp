// Fuzz target for the import path of the custom properties dialog: the bytes of a file the user
// picks are read, validated and, when valid, taken into the store. Any bytes may come from such a
// file, so no step may read out of bounds or overflow, and the steps must agree:
//  1. read_import_file() gives the file's bytes exactly (below the size limit);
//  2. validate_definitions() returns 0 or 1;
//  3. a valid text loads completely (extract_all_records() returns 1).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "advanced_definitions.h"
#include "working_file.h"

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// One file per process, rewritten for every input.
const std::string& input_path()
{
    static const std::string path =
        "/tmp/vorta-import-fuzz-" + std::to_string(static_cast<long>(getpid())) + ".rz_";
    return path;
}

std::u16string wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(input_path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string text;
    const std::u16string path = wide(input_path());
    const Import_Read read = read_import_file(reinterpret_cast<LPCWSTR>(path.c_str()), text);
    if (size >= 40960) {
        require(read == Import_Read::too_large && text.empty());
        return 0;
    }
    require(read == Import_Read::ok);
    require(text.size() == size && (size == 0 || std::memcmp(text.data(), data, size) == 0));

    const int valid = validate_definitions(text);
    require(valid == 0 || valid == 1);
    if (valid == 1) {
        std::memset(paper_records, 0, sizeof paper_records);
        require(extract_all_records(text) == 1);
    }
    return 0;
}
