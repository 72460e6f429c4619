// Writes the seed corpus of the definitions fuzz target into the folder given as its argument: the
// default text as the writer lays it out, and the same text with CR LF line ends, so that mutations
// start from complete, valid texts.
#include <cstdio>
#include <fstream>
#include <string>

#include "advanced_definitions.h"

namespace {

bool write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    build_default_definitions();
    const std::string text = definitions_text;
    std::string crlf;
    for (char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    if (!write_file(folder + "/default.rz_", text) ||
        !write_file(folder + "/default-crlf.rz_", crlf)) {
        std::fprintf(stderr, "cannot write the seed corpus into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
