// Dialog scripts of the host harness, parsed without a dialog:
// 1. every action word becomes its action with the line it stands on, blank and comment lines
//    skipped but counted;
// 2. the text of select, type and keys is the rest of the line (inner blanks and "#" kept, the
//    blanks around it dropped), decoded from UTF-8;
// 3. every faulty line is reported with its number, and the good lines around it still parse;
// 4. a script file may start with a UTF-8 byte order mark and end its lines with CR LF.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "dialog_script.h"
#include "windows.h"

namespace {

// Parses a script that the case expects to be free of faults, reporting the first fault's text if
// there is one, and still returns the script so the caller's own checks run.
Dialog_Script parse_clean(const std::string& text)
{
    std::vector<Script_Error> errors;
    Dialog_Script script = parse_dialog_script(text, errors);
    // The ternary calls front() only when the vector holds an error.
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : script_error_text(errors.front()));
    return script;
}

TEST(DialogScriptTest, EachActionWordBecomesItsAction)
{
    // Expected values follow the script grammar: the id, then the state, position, key or
    // notches; the message answers are the Windows button ids.
    struct Case
    {
        const char* line;
        Script_Verb verb;
        int control;
        int number;
        // Cases for verbs other than key expect Script_Key::left, so the parser must leave that
        // value on every other action.
        Script_Key key;
    };
    // The table covers key names in any letter case, message answers in any case, numbers signed
    // with "-" or "+" ("+3" gives 3), blanks and tabs as separators, and the id bounds 1 and
    // 65535.
    const Case cases[] = {
        {"click 1032", Script_Verb::click, 1032, 0, Script_Key::left},
        {"check 1001 1", Script_Verb::check, 1001, 1, Script_Key::left},
        {"check 1005 0", Script_Verb::check, 1005, 0, Script_Key::left},
        {"slider 1034 -50", Script_Verb::slider, 1034, -50, Script_Key::left},
        {"slider 1043 60", Script_Verb::slider, 1043, 60, Script_Key::left},
        {"key 1039 PAGEUP", Script_Verb::key, 1039, 0, Script_Key::page_up},
        {"key 1039 pagedown", Script_Verb::key, 1039, 0, Script_Key::page_down},
        {"key 1040 Home", Script_Verb::key, 1040, 0, Script_Key::home},
        {"key 1040 END", Script_Verb::key, 1040, 0, Script_Key::end},
        {"key 1034 left", Script_Verb::key, 1034, 0, Script_Key::left},
        {"key 1034 RIGHT", Script_Verb::key, 1034, 0, Script_Key::right},
        {"key 1034 UP", Script_Verb::key, 1034, 0, Script_Key::up},
        {"key 1034 DOWN", Script_Verb::key, 1034, 0, Script_Key::down},
        {"wheel 1043 -2", Script_Verb::wheel, 1043, -2, Script_Key::left},
        {"wheel 1043 +3", Script_Verb::wheel, 1043, 3, Script_Key::left},
        {"answer message IDOK", Script_Verb::answer_message, 0, IDOK, Script_Key::left},
        {"answer message idcancel", Script_Verb::answer_message, 0, IDCANCEL, Script_Key::left},
        {"answer message IDYES", Script_Verb::answer_message, 0, IDYES, Script_Key::left},
        {"answer message IDNO", Script_Verb::answer_message, 0, IDNO, Script_Key::left},
        {"answer picker 12", Script_Verb::answer_picker, 0, 12, Script_Key::left},
        {"   click   1   ", Script_Verb::click, 1, 0, Script_Key::left},
        {"\tcheck\t1028\t1", Script_Verb::check, 1028, 1, Script_Key::left},
        {"click 65535", Script_Verb::click, 65535, 0, Script_Key::left},
        {"open", Script_Verb::open, 0, 0, Script_Key::left},
        {"  open\t", Script_Verb::open, 0, 0, Script_Key::left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Dialog_Script script = parse_clean(c.line);
        ASSERT_EQ(script.actions.size(), 1u);
        const Script_Action& a = script.actions[0];
        // Line numbers start at 1, not 0.
        EXPECT_EQ(a.line, 1);
        EXPECT_EQ(a.verb, c.verb);
        EXPECT_EQ(a.control, c.control);
        EXPECT_EQ(a.number, c.number);
        EXPECT_EQ(a.key, c.key);
    }
}

TEST(DialogScriptTest, TextIsTheRestOfTheLine)
{
    struct Case
    {
        const char* line;
        Script_Verb verb;
        std::u16string text;
    };
    // "type 1044" with nothing after the id gives an empty text, while select and keys reject the
    // same shape with "needs a text".
    const Case cases[] = {
        {"select 1002 Bond Paper (line drawing)", Script_Verb::select,
         u"Bond Paper (line drawing)"},
        {"select 1002    Translucent Paper <Low Duty>   ", Script_Verb::select,
         u"Translucent Paper <Low Duty>"},
        // A "#" after the id is text: only a line's first character starts a comment.
        {"select 1041 Nr. #3", Script_Verb::select, u"Nr. #3"},
        {"type 1035 -70", Script_Verb::type, u"-70"},
        {"type 1044", Script_Verb::type, u""},
        {"type 1044   ", Script_Verb::type, u""},
        {"keys 1036 +1 2", Script_Verb::keys, u"+1 2"},
        // UTF-8: e with acute accent (2 bytes), the euro sign (3 bytes), and U+1F600 (4 bytes, a
        // surrogate pair in UTF-16).
        {"select 1002 Papier couch\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", Script_Verb::select,
         u"Papier couch\u00E9 \u20AC \U0001F600"},
    };
    // Only the verb and the text are compared; the id is not checked here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Dialog_Script script = parse_clean(c.line);
        ASSERT_EQ(script.actions.size(), 1u);
        EXPECT_EQ(script.actions[0].verb, c.verb);
        EXPECT_EQ(script.actions[0].text, c.text);
    }
}

TEST(DialogScriptTest, FileAnswerIsAPathOrCancel)
{
    // Adjacent literals form one three-line script; the first path keeps its inner blank because
    // the path is the rest of the line.
    const Dialog_Script script = parse_clean("answer file /tmp/in put/vortaPLW8800.rz_\n"
                                             "answer file cancel\n"
                                             "answer file ./cancel\n");
    ASSERT_EQ(script.actions.size(), 3u);
    for (const Script_Action& a : script.actions)
        EXPECT_EQ(a.verb, Script_Verb::answer_file);
    EXPECT_EQ(script.actions[0].file_path,
              std::optional<std::u16string>(u"/tmp/in put/vortaPLW8800.rz_"));
    // Only the bare word "cancel" means cancel and leaves no path; "./cancel" names a file of that
    // name.
    EXPECT_EQ(script.actions[1].file_path, std::nullopt);
    EXPECT_EQ(script.actions[2].file_path, std::optional<std::u16string>(u"./cancel"));
}

TEST(DialogScriptTest, CommentsAndBlankLinesAreSkippedButCounted)
{
    // Seven lines: comments may be indented, a blank line may hold tabs and spaces, and "#click 1"
    // at the start of a line is a comment, not an action.
    const Dialog_Script script = parse_clean("# Paper Config\n"
                                             "\n"
                                             "   # indented comment\n"
                                             "click 1032\n"
                                             " \t \n"
                                             "slider 1043 25\n"
                                             "#click 1\n");
    ASSERT_EQ(script.actions.size(), 2u);
    EXPECT_EQ(script.actions[0].line, 4);
    EXPECT_EQ(script.actions[1].line, 6);
    EXPECT_EQ(script.line_count, 7);
    // An empty script has no lines, and a final line counts the same with or without its newline.
    EXPECT_EQ(parse_clean("").line_count, 0);
    EXPECT_EQ(parse_clean("click 1").line_count, 1);
    EXPECT_EQ(parse_clean("click 1\n").line_count, 1);
}

// Each faulty line sits between two good ones, so every case also shows that parsing goes on past
// a fault.
TEST(DialogScriptTest, FaultyLinesAreReportedWithTheirNumbers)
{
    // Each case is one faulty line between two good ones; the error names line 2 and says what
    // is wrong.
    struct Case
    {
        const char* line;
        const char* says;
    };
    // Action words are case-sensitive ("Click", "Open"), ids outside 1 to 65535 or with trailing
    // characters are refused, extra words are named, and each kind of bad UTF-8 (cut short,
    // overlong, surrogate, above U+10FFFF) is refused.
    const Case cases[] = {
        {"press 1", "unknown action \"press\""},
        {"Click 1", "unknown action \"Click\""},
        {"click", "needs a control id"},
        {"click ok", "needs a control id from 1 to 65535, not \"ok\""},
        {"click 0", "needs a control id"},
        {"click -1", "needs a control id"},
        {"click 65536", "needs a control id"},
        {"click 12x", "needs a control id"},
        {"click 1 2", "unexpected \"2\""},
        {"check 1001", "state 0 or 1"},
        {"check 1001 2", "state 0 or 1"},
        {"check 1001 yes", "state 0 or 1"},
        {"check 1001 1 0", "unexpected \"0\""},
        {"select 1002", "needs a text"},
        {"select 1002    ", "needs a text"},
        {"keys 1036", "needs a text"},
        {"select 1002 Bad \xC3", "not valid UTF-8"},
        {"type 1036 \xC0\xAF", "not valid UTF-8"},         // overlong "/"
        {"keys 1036 \xED\xA0\x80", "not valid UTF-8"},     // a surrogate
        {"keys 1036 \xF4\x90\x80\x80", "not valid UTF-8"}, // above U+10FFFF
        {"slider 1043", "needs a position"},
        {"slider 1043 2.5", "needs a position"},
        {"slider 1043 99999999999", "needs a position"},
        {"slider 1043 5 6", "unexpected \"6\""},
        {"key 1043", "LEFT, RIGHT"},
        {"key 1043 TAB", "LEFT, RIGHT"},
        {"wheel 1043 0", "notches"},
        {"wheel 1043 1001", "notches"},
        {"wheel 1043", "notches"},
        {"answer", "file, message or picker"},
        {"answer box IDOK", "file, message or picker"},
        {"answer file", "a path or \"cancel\""},
        {"answer message OK", "IDOK, IDCANCEL, IDYES or IDNO"},
        {"answer message IDOK IDNO", "unexpected \"IDNO\""},
        {"answer picker", "colour index"},
        {"answer picker red", "colour index"},
        {"open 101", "unexpected \"101\" at the end of open"},
        {"Open", "unknown action \"Open\""},
        // A path the file system could hold but the dialog cannot take, named byte for byte.
        {"answer file /tmp/caf\xE9/x", "the path \"/tmp/caf\\xe9/x\" is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<Script_Error> errors;
        const Dialog_Script script =
            parse_dialog_script(std::string("click 1032\n") + c.line + "\nclick 1\n", errors);
        // One bad line yields one error, whatever is wrong with it.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].line, 2);
        // Only part of the message is checked, so its wording around that part may change.
        EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].message;
        EXPECT_EQ(script_error_text(errors[0]).rfind("line 2: ", 0), 0u);
        ASSERT_EQ(script.actions.size(), 2u);
        EXPECT_EQ(script.actions[0].line, 1);
        EXPECT_EQ(script.actions[1].line, 3);
    }
}

TEST(DialogScriptTest, EveryFaultIsReported)
{
    std::vector<Script_Error> errors;
    parse_dialog_script("click\nclick 1\nfoo\n\ncheck 1 5\n", errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].line, 1);
    EXPECT_EQ(errors[1].line, 3);
    EXPECT_EQ(errors[2].line, 5);
}

// script_action_text must rebuild each line exactly; the lines are written in that form (single
// blanks, key names in capitals, no trailing blank after "type 1044").
TEST(DialogScriptTest, ActionsReadBackAsTheyAreWritten)
{
    const char* const lines[] = {
        "click 1032",
        "check 1001 1",
        "select 1002 Bond Paper",
        "type 1035 -70",
        "type 1044",
        "keys 1036 12",
        "slider 1043 25",
        "key 1039 PAGEDOWN",
        "wheel 1040 -1",
        "answer file /tmp/x.rz_",
        "answer file cancel",
        "answer message IDNO",
        "answer picker 30",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const Dialog_Script script = parse_clean(line);
        ASSERT_EQ(script.actions.size(), 1u);
        EXPECT_EQ(script_action_text(script.actions[0]), line);
    }
}

// Gives each test one script file in the temp folder, removed after the test.
class DialogScriptFileTest : public testing::Test
{
protected:
    void TearDown() override { std::filesystem::remove(m_path); }

    // Writes in binary so CR LF and the byte order mark reach the file unchanged.
    std::string write(const std::string& bytes)
    {
        // The unnamed stream is closed at the end of this statement, so the bytes are on disk
        // before the path is read.
        std::ofstream(m_path, std::ios::binary) << bytes;
        return m_path.string();
    }

    // The process id in the name keeps test processes running at the same time from sharing the
    // file.
    std::filesystem::path m_path = std::filesystem::temp_directory_path() /
                                   ("dialog_script_test_" + std::to_string(::getpid()) + ".txt");
};

TEST_F(DialogScriptFileTest, ByteOrderMarkAndCarriageReturnsAreNotPartOfTheScript)
{
    Dialog_Script script;
    std::vector<Script_Error> errors;
    // The byte order mark must not become part of the first action word, and each CR must be
    // dropped before the line is parsed.
    ASSERT_TRUE(read_dialog_script(write("\xEF\xBB\xBF"
                                         "click 1032\r\n# note\r\nselect 1041 Wide\r\n"),
                                   script, errors));
    ASSERT_EQ(script.actions.size(), 2u);
    EXPECT_EQ(script.actions[0].verb, Script_Verb::click);
    EXPECT_EQ(script.actions[1].line, 3);
    EXPECT_EQ(script.actions[1].text, u"Wide");
}

TEST_F(DialogScriptFileTest, FaultsAndMissingFilesFailTheRead)
{
    Dialog_Script script;
    std::vector<Script_Error> errors;
    // A file with a faulty line reads as a failure, with the fault reported like a parse error.
    EXPECT_FALSE(read_dialog_script(write("click 1\nclick x\n"), script, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 2);

    errors.clear();
    EXPECT_FALSE(read_dialog_script((m_path.string() + ".missing"), script, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 0);
    EXPECT_NE(errors[0].message.find("cannot be opened"), std::string::npos);
}

} // namespace
