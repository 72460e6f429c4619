// Test support: a lowered file size limit for the process, so that a write past it fails with EFBIG
// (SIGXFSZ is ignored meanwhile) as on a full disk. Both are restored when the object goes.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace vorta_test {

class File_Size_Limit
{
public:
    explicit File_Size_Limit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previous_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_previous;
        lowered.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~File_Size_Limit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previous_handler);
    }
    File_Size_Limit(const File_Size_Limit&) = delete;
    File_Size_Limit& operator=(const File_Size_Limit&) = delete;
    // False when the limit could not be set (the test then cannot make a write fail this way).
    bool active() const { return m_active; }

private:
    rlimit m_previous{};
    void (*m_previous_handler)(int) = SIG_DFL;
    bool m_active = false;
};

} // namespace vorta_test
