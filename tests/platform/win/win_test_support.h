// Helpers of the Windows stand-in suites: temporary folders, paths of the test modules and text.
#pragma once

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "win_test.h"

namespace win_test {

// A fresh folder under the test temporary folder, removed with its contents at the end.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = testing::TempDir() + "vorta-win-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        path_ = pattern;
    }
    ~TempFolder()
    {
        const std::string command = "rm -rf '" + path_ + "'";
        if (std::system(command.c_str()) != 0) {
            ADD_FAILURE() << "cannot remove " << path_;
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::u16string wide(const std::string& utf8)
{
    return vorta_win::from_utf8(utf8);
}

inline std::string narrow(const std::u16string& text)
{
    return vorta_win::to_utf8(text);
}

// The same path written the Windows way, with "\" between its parts.
inline std::u16string windows_path(const std::string& posix_path)
{
    std::u16string out = wide(posix_path);
    for (auto& c : out) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    return out;
}

inline std::string program_folder()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string exe(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    return exe.substr(0, exe.rfind('/'));
}

// A test module beside the test program.
inline std::string module_path(const std::string& file_name)
{
    return program_folder() + "/" + file_name;
}

inline std::vector<char> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace win_test
