// What the machine reports (version, user and computer name) and the headless message boxes.
#include <algorithm>
#include <cstring>
#include <pwd.h>
#include <thread>
#include <unistd.h>

#include "win_test_support.h"

namespace {

using win_test::wide;

TEST(WinSystemTest, VersionDefaultsAndOverrides)
{
    OSVERSIONINFOW info;
    // Filling the struct with 0xAB first means each check below sees only what GetVersionExW
    // wrote, not zeroes left by chance; szCSDVersion[0] must come back as a terminator.
    std::memset(&info, 0xAB, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    // The values expected with no override in place: major 6, minor 2, build 9200 and an empty
    // szCSDVersion.
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 2u);
    EXPECT_EQ(info.dwBuildNumber, 9200u);
    EXPECT_EQ(info.szCSDVersion[0], u'\0');

    // A declared size of 275 is expected to fail with ERROR_INSUFFICIENT_BUFFER, and a null
    // pointer to fail as well.
    info.dwOSVersionInfoSize = 275;
    SetLastError(0);
    EXPECT_FALSE(GetVersionExW(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_FALSE(GetVersionExW(nullptr));

    info.dwOSVersionInfoSize = sizeof info;
    // Overrides are set, used and reset with no check in between, so the version is back to its
    // defaults before any EXPECT or ASSERT runs.
    vorta_win::set_os_version(VER_PLATFORM_WIN32_NT, 10, 0, 19045);
    const BOOL overridden = GetVersionExW(&info);
    // The trailing true makes the next GetVersionExW fail, as failed is expected to be FALSE; it
    // replaces the 10, 0, 19045 override.
    vorta_win::set_os_version(VER_PLATFORM_WIN32_NT, 6, 1, 7601, true);
    OSVERSIONINFOW failing;
    failing.dwOSVersionInfoSize = sizeof failing;
    const BOOL failed = GetVersionExW(&failing);
    vorta_win::reset_os_version();
    EXPECT_TRUE(overridden);
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwBuildNumber, 19045u);
    EXPECT_FALSE(failed);
    // After reset_os_version the call succeeds again and reports major version 6 from the
    // defaults.
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 6u);
}

TEST(WinSystemTest, UserNameIsTheMachinesWithWindowsSizes)
{
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    const std::u16string machine = wide(entry->pw_name);
    // needed counts the terminator: a name of 4 characters needs 5.
    const DWORD needed = static_cast<DWORD>(machine.size() + 1);

    WCHAR buffer[UNLEN + 1];
    DWORD size = UNLEN + 1;
    ASSERT_TRUE(GetUserNameW(buffer, &size));
    EXPECT_EQ(std::u16string(buffer), machine);
    EXPECT_EQ(size, needed); // with the terminator

    // A buffer of exactly needed characters succeeds; one less fails with
    // ERROR_INSUFFICIENT_BUFFER and writes the required size, terminator included, back into size.
    size = needed;
    EXPECT_TRUE(GetUserNameW(buffer, &size));
    size = needed - 1;
    SetLastError(0);
    EXPECT_FALSE(GetUserNameW(buffer, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, needed);
    EXPECT_FALSE(GetUserNameW(buffer, nullptr));

    // An override, e.g. a name beyond ASCII or one longer than the driver's 63 characters.
    vorta_win::set_user_name(u"Zo\u00EB Operator");
    // Both overrides are read with a size of 63: the 12-character name fits and size comes back as
    // 13 with its terminator; the 70-character name does not, and long_size is set to 71.
    size = 63;
    const BOOL ok = GetUserNameW(buffer, &size);
    const std::u16string overridden(buffer);
    vorta_win::set_user_name(std::u16string(70, u'u'));
    DWORD long_size = 63;
    const BOOL long_ok = GetUserNameW(buffer, &long_size);
    // After set_user_name(u"") the test expects the machine's own name again from the last call.
    vorta_win::set_user_name(u"");
    EXPECT_TRUE(ok);
    EXPECT_EQ(overridden, u"Zo\u00EB Operator");
    EXPECT_EQ(size, 13u);
    EXPECT_FALSE(long_ok);
    EXPECT_EQ(long_size, 71u);
    size = UNLEN + 1;
    ASSERT_TRUE(GetUserNameW(buffer, &size));
    EXPECT_EQ(std::u16string(buffer), machine);
}

TEST(WinSystemTest, ComputerNameCountsWithoutTheTerminator)
{
    vorta_win::set_computer_name(u"PLOTHOST");
    WCHAR buffer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    const BOOL ok = GetComputerNameW(buffer, &size);
    const std::u16string name(buffer);
    // copied is 8, the length of PLOTHOST without its terminator, unlike GetUserNameW, which
    // counts it.
    const DWORD copied = size;
    // A buffer of 8 leaves no room for the terminator, so the call fails with
    // ERROR_BUFFER_OVERFLOW and writes 9, terminator included, back into size.
    size = 8;
    SetLastError(0);
    const BOOL short_ok = GetComputerNameW(buffer, &size);
    const DWORD short_error = GetLastError();
    vorta_win::set_computer_name(u"");
    EXPECT_TRUE(ok);
    EXPECT_EQ(name, u"PLOTHOST");
    EXPECT_EQ(copied, 8u);
    EXPECT_FALSE(short_ok);
    EXPECT_EQ(short_error, static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(size, 9u);

    // The machine's own name.
    char host[256] = {};
    // Passing sizeof host - 1 keeps the last zeroed byte as a terminator even if the name fills
    // the rest of the buffer.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    // The buffer is sized to the name plus its terminator exactly, so success shows that this size
    // is enough.
    std::vector<WCHAR> machine(strlen(host) + 1);
    size = static_cast<DWORD>(machine.size());
    ASSERT_TRUE(GetComputerNameW(machine.data(), &size));
    EXPECT_EQ(std::u16string(machine.data()), wide(host));
    EXPECT_EQ(size, strlen(host));
}

class WinMessageBoxTest : public testing::Test
{
protected:
    // Clearing before and after each test keeps recorded boxes and queued answers from carrying
    // over into another test.
    void SetUp() override { vorta_win::clear_message_boxes(); }
    void TearDown() override { vorta_win::clear_message_boxes(); }
};

TEST_F(WinMessageBoxTest, RecordsAndAnswersWithTheFirstButton)
{
    // The handle is only the address of a local int, giving a distinct non-null value that the
    // test compares with the recorded owner.
    int owner_object = 0;
    const HWND owner = reinterpret_cast<HWND>(&owner_object);
    // With nothing queued each box is answered with its first button: IDOK for MB_OK, MB_OKCANCEL
    // and a type with no button bits such as MB_ICONERROR, IDYES for MB_YESNO and MB_YESNOCANCEL.
    EXPECT_EQ(MessageBoxW(nullptr, u"DLL not found: X.dll", nullptr, MB_OK), IDOK);
    EXPECT_EQ(MessageBoxW(owner, u"Overwrite?", u"Export", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBoxW(owner, u"Save?", u"VORTA", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(MessageBoxW(owner, u"Continue?", u"VORTA", MB_OKCANCEL), IDOK);
    // A null text is recorded as an empty string, checked at boxes[4].
    EXPECT_EQ(MessageBoxW(owner, nullptr, u"Empty", MB_ICONERROR), IDOK);

    const auto boxes = vorta_win::message_boxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, u"DLL not found: X.dll");
    EXPECT_EQ(boxes[0].caption, u"Error"); // the caption of a box without one
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(boxes[1].owner, owner);
    EXPECT_EQ(boxes[1].caption, u"Export");
    EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[4].text, u"");
}

TEST_F(WinMessageBoxTest, QueuedAnswersComeFirstInOrder)
{
    // Queued answers are used first in, first out, one per box and whatever the box type; once the
    // queue is empty the first-button answer applies again.
    vorta_win::queue_message_box_answer(IDNO);
    vorta_win::queue_message_box_answer(IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, u"a", u"c", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, u"b", u"c", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, u"c", u"c", MB_YESNO), IDYES);

    vorta_win::queue_message_box_answer(IDNO);
    vorta_win::clear_message_boxes(); // forgets the queued answer too
    EXPECT_EQ(MessageBoxW(nullptr, u"d", u"c", MB_YESNO), IDYES);
    // clear_message_boxes also empties the record, so only box d is listed.
    EXPECT_EQ(vorta_win::message_boxes().size(), 1u);
}

TEST_F(WinMessageBoxTest, BoxesFromSeveralThreadsAreAllRecorded)
{
    // 8 threads each show 50 boxes: 400 records in all, 50 with each thread's text, so a record
    // lost or doubled between concurrent calls changes the total or a count.
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t]() {
            // t runs from 0 to 7, so u'0' + t is the single character '0' to '7'.
            const std::u16string text =
                u"thread " + std::u16string(1, static_cast<char16_t>(u'0' + t));
            for (int i = 0; i < 50; ++i) {
                MessageBoxW(nullptr, text.c_str(), u"c", MB_OK);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto boxes = vorta_win::message_boxes();
    ASSERT_EQ(boxes.size(), 400u);
    for (int t = 0; t < 8; ++t) {
        const std::u16string text = u"thread " + std::u16string(1, static_cast<char16_t>(u'0' + t));
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                                [&text](const auto& box) { return box.text == text; }),
                  50);
    }
}

TEST(WinSystemTest, LastErrorIsPerThread)
{
    // The main thread's 11 must not be seen by the new thread, which starts at 0, and the thread's
    // 22 must not reach the main thread.
    SetLastError(11);
    // 99 is a value the thread must overwrite, so the check of 0 proves GetLastError ran there.
    DWORD seen_by_other = 99;
    std::thread other([&seen_by_other]() {
        seen_by_other = GetLastError();
        SetLastError(22);
    });
    other.join();
    EXPECT_EQ(seen_by_other, 0u);
    EXPECT_EQ(GetLastError(), 11u);
}

} // namespace
