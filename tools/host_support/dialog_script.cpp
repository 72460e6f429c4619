/*
 * Parses dialog scripts line by line into Script_Action records and turns actions back into script
 * text for the player's log. parse_dialog_script splits the text at newlines, drops carriage
 * returns, blank lines and comment lines, and hands each remaining line to a fresh Line_Parser.
 * The parser reads the verb, the control id and the verb's arguments from a view of the line that
 * shrinks as words are taken. A faulty line becomes a Script_Error carrying its 1-based number,
 * and the lines after it are still parsed. read_dialog_script adds reading the file and removing a
 * byte order mark.
 */
#include "dialog_script.h"

#include <charconv>
#include <cstdio>

#include "input_file.h"
#include "win_test.h"
#include "windows.h"

namespace {

// Only spaces and tabs separate words; any other character, such as a form feed, belongs to a
// word.
constexpr std::string_view kBlanks = " \t";

struct Key_Word
{
    Script_Key key;
    const char* word;
};
// Used both for parsing, from word to key, and by script_key_name, from key to word, so a key
// added here is accepted and printed alike.
constexpr Key_Word kKeyWords[] = {
    {Script_Key::left, "LEFT"},      {Script_Key::right, "RIGHT"},
    {Script_Key::up, "UP"},          {Script_Key::down, "DOWN"},
    {Script_Key::page_up, "PAGEUP"}, {Script_Key::page_down, "PAGEDOWN"},
    {Script_Key::home, "HOME"},      {Script_Key::end, "END"},
};

struct Answer_Word
{
    int answer;
    const char* word;
};
// Maps the Windows dialog result values to their script words, in both directions like kKeyWords.
constexpr Answer_Word kMessageAnswers[] = {
    {IDOK, "IDOK"}, {IDCANCEL, "IDCANCEL"}, {IDYES, "IDYES"}, {IDNO, "IDNO"}};

// A wheel roll of more notches than this is a typing error: a slider's whole range takes far fewer.
constexpr int kMostWheelNotches = 1000;

// Compares without regard to case against a table word: only the letters of a are folded to upper
// case, so b must already be upper case. Folding covers ASCII only, so "pageUp" matches "PAGEUP".
bool same_letters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
        if (x != b[i])
            return false;
    }
    return true;
}

// A line of nothing but blanks gives an empty view; any other line gives a view into the same
// storage, valid only as long as that text lives.
std::string_view trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Takes the next word off the front of `rest` (which is trimmed at the front).
std::string_view next_word(std::string_view& rest)
{
    // With no blank left, the whole rest is the word and rest becomes empty; otherwise rest is
    // trimmed so the next call starts on a word. For example "1002  Bond" gives "1002" and leaves
    // "Bond".
    const size_t end = rest.find_first_of(kBlanks);
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : trim(rest.substr(end));
    return word;
}

std::optional<int> whole_number(std::string_view word)
{
    int value = 0;
    const char* end = word.data() + word.size();
    if (word.empty())
        return std::nullopt;
    // from_chars takes no plus sign; a script may write one before a wheel's forward notches.
    const char* start = word.front() == '+' && word.size() > 1 ? word.data() + 1 : word.data();
    const auto [at, error] = std::from_chars(start, end, value);
    // Trailing characters, as in "12a", and values that do not fit an int both make the word no
    // number; a lone "+" is kept as the start, so it fails as well.
    if (error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// Strict UTF-8 to UTF-16: no overlong forms, no surrogates, nothing above U+10FFFF.
std::optional<std::u16string> utf16_of(std::string_view text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t c = 0;
        // least is the smallest code point that needs this many bytes, and a smaller result is an
        // overlong form: C0 80 decodes to 0, which is below 0x80, so it is rejected.
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
            least = 0x10000;
        } else {
            // A continuation byte (10xxxxxx) or a byte from F8 to FF cannot start a sequence.
            return std::nullopt;
        }
        // A sequence cut short by the end of the text fails instead of reading past it.
        if (i + length > text.size())
            return std::nullopt;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // Rejects overlong forms, values past U+10FFFF (F4 90 80 80 decodes to 0x110000) and
        // surrogate halves encoded directly in UTF-8.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        // Code points past U+FFFF become a surrogate pair: for U+1F600, subtracting 0x10000 gives
        // 0xF600, so the high unit is D83D and the low unit DE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

// Parses one line that is already trimmed and not empty. m_rest is used up word by word, so each
// instance serves a single parse call.
class Line_Parser
{
public:
    Line_Parser(int line, std::string_view rest) : m_line(line), m_rest(rest) {}

    // The action of the line, or the reason why the line is none.
    std::optional<Script_Action> parse(std::string& error)
    {
        Script_Action action;
        action.line = m_line;
        // Verbs are compared case-sensitively, so "Click" is an unknown action.
        const std::string_view verb = next_word(m_rest);
        // answer and open take no control id, so they are handled before an id is read.
        if (verb == "answer")
            return parse_answer(action, error);
        if (verb == "open") {
            action.verb = Script_Verb::open;
            if (!at_end("open", error))
                return std::nullopt;
            return action;
        }
        struct Verb_Word
        {
            Script_Verb verb;
            const char* word;
        };
        static constexpr Verb_Word kVerbs[] = {
            {Script_Verb::click, "click"},   {Script_Verb::check, "check"},
            {Script_Verb::select, "select"}, {Script_Verb::type, "type"},
            {Script_Verb::keys, "keys"},     {Script_Verb::slider, "slider"},
            {Script_Verb::key, "key"},       {Script_Verb::wheel, "wheel"},
        };
        const Verb_Word* found = nullptr;
        for (const Verb_Word& v : kVerbs)
            if (verb == v.word)
                found = &v;
        if (!found) {
            error = "unknown action \"" + std::string(verb) +
                    "\" (click, check, select, type, keys, slider, key, wheel, answer or open)";
            return std::nullopt;
        }
        action.verb = found->verb;
        const std::string_view id = next_word(m_rest);
        const std::optional<int> control = whole_number(id);
        // The id must be positive and fit a 16-bit dialog control id; when no id is given at all,
        // the message leaves out the quoted word.
        if (!control || *control < 1 || *control > 0xFFFF) {
            error = std::string(found->word) + " needs a control id from 1 to 65535" +
                    (id.empty() ? std::string() : ", not \"" + std::string(id) + "\"");
            return std::nullopt;
        }
        action.control = *control;
        if (!parse_arguments(action, found->word, error))
            return std::nullopt;
        return action;
    }

private:
    // Reads what follows the control id according to action.verb and stores it in action. Verbs
    // whose argument is a single word must leave nothing after it, which at_end checks.
    bool parse_arguments(Script_Action& action, const char* verb, std::string& error)
    {
        switch (action.verb) {
        case Script_Verb::click:
            return at_end(verb, error);
        case Script_Verb::check: {
            const std::string_view state = next_word(m_rest);
            // Only the exact words 0 and 1 are accepted, not "01" or "+1".
            if (state != "0" && state != "1") {
                error = "check needs the state 0 or 1 after the id";
                return false;
            }
            action.number = state == "1" ? 1 : 0;
            return at_end(verb, error);
        }
        case Script_Verb::select:
        case Script_Verb::type:
        case Script_Verb::keys: {
            // The whole rest of the line is the text, blanks inside it included, because the line
            // was trimmed at both ends before parsing.
            const std::optional<std::u16string> text = utf16_of(m_rest);
            if (!text) {
                error = "the text is not valid UTF-8";
                return false;
            }
            // Only type may have an empty text; the player plays it as deleting the edit's
            // selected text.
            if (text->empty() && action.verb != Script_Verb::type) {
                error = std::string(verb) + " needs a text after the id";
                return false;
            }
            action.text = *text;
            return true;
        }
        case Script_Verb::slider: {
            const std::optional<int> position = whole_number(next_word(m_rest));
            if (!position) {
                error = "slider needs a position (a whole number) after the id";
                return false;
            }
            action.number = *position;
            return at_end(verb, error);
        }
        case Script_Verb::key: {
            const std::string_view word = next_word(m_rest);
            const Key_Word* found = nullptr;
            for (const Key_Word& k : kKeyWords)
                if (same_letters(word, k.word))
                    found = &k;
            if (!found) {
                error = "key needs LEFT, RIGHT, UP, DOWN, PAGEUP, PAGEDOWN, HOME or END after the "
                        "id";
                return false;
            }
            action.key = found->key;
            return at_end(verb, error);
        }
        case Script_Verb::wheel: {
            const std::optional<int> notches = whole_number(next_word(m_rest));
            // Zero notches and more than kMostWheelNotches in either direction are refused, so
            // "wheel 9 -3" stores -3 and "wheel 9 +2" stores 2.
            if (!notches || *notches == 0 || *notches > kMostWheelNotches ||
                *notches < -kMostWheelNotches) {
                error = "wheel needs a number of notches from -" +
                        std::to_string(kMostWheelNotches) + " to " +
                        std::to_string(kMostWheelNotches) + ", not 0, after the id";
                return false;
            }
            action.number = *notches;
            return at_end(verb, error);
        }
        // parse handles answer and open itself and finds only the eight verbs in kVerbs, so this
        // branch is not reached from parse.
        default:
            return false;
        }
    }

    std::optional<Script_Action> parse_answer(Script_Action& action, std::string& error)
    {
        const std::string_view what = next_word(m_rest);
        if (what == "file") {
            action.verb = Script_Verb::answer_file;
            if (m_rest.empty()) {
                error = "answer file needs a path or \"cancel\"";
                return std::nullopt;
            }
            // Only the exact word "cancel" leaves file_path empty, which the player queues as a
            // cancelled file dialog; any other rest, including inner blanks, is taken as the path.
            if (m_rest == "cancel")
                return action;
            const std::optional<std::u16string> path = utf16_of(m_rest);
            if (!path) {
                error = "the path \"" + shown_bytes(m_rest) + "\" is not valid UTF-8";
                return std::nullopt;
            }
            action.file_path = *path;
            return action;
        }
        if (what == "message") {
            action.verb = Script_Verb::answer_message;
            const std::string_view word = next_word(m_rest);
            const Answer_Word* found = nullptr;
            for (const Answer_Word& a : kMessageAnswers)
                if (same_letters(word, a.word))
                    found = &a;
            if (!found) {
                error = "answer message needs IDOK, IDCANCEL, IDYES or IDNO";
                return std::nullopt;
            }
            action.number = found->answer;
            if (!at_end("answer message", error))
                return std::nullopt;
            return action;
        }
        if (what == "picker") {
            action.verb = Script_Verb::answer_picker;
            const std::optional<int> index = whole_number(next_word(m_rest));
            if (!index) {
                error = "answer picker needs a colour index (a whole number)";
                return std::nullopt;
            }
            action.number = *index;
            if (!at_end("answer picker", error))
                return std::nullopt;
            return action;
        }
        error = "answer needs file, message or picker";
        return std::nullopt;
    }

    // Succeeds only when the words after the arguments are used up; otherwise the error quotes
    // everything that is left over.
    bool at_end(const char* verb, std::string& error)
    {
        if (m_rest.empty())
            return true;
        error = "unexpected \"" + std::string(m_rest) + "\" at the end of " + verb;
        return false;
    }

    int m_line;
    std::string_view m_rest;
};

} // namespace

std::string script_error_text(const Script_Error& error)
{
    if (error.line <= 0)
        return error.message;
    return "line " + std::to_string(error.line) + ": " + error.message;
}

Dialog_Script parse_dialog_script(std::string_view text, std::vector<Script_Error>& errors)
{
    Dialog_Script script;
    int line = 0;
    // Lines are counted from 1, blank and comment lines included, so the numbers in errors and
    // actions match the file. A newline at the very end stops the loop without counting an extra
    // empty line.
    while (!text.empty()) {
        ++line;
        const size_t end = text.find('\n');
        std::string_view content = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A Windows line end leaves "\r" before the "\n"; it is dropped here because kBlanks does
        // not contain it.
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);
        content = trim(content);
        if (content.empty() || content.front() == '#')
            continue;
        std::string error;
        std::optional<Script_Action> action = Line_Parser(line, content).parse(error);
        if (action)
            script.actions.push_back(std::move(*action));
        else
            errors.push_back({line, error});
    }
    // Holds the number of the last line, which the player uses when the script ends while a dialog
    // is still open.
    script.line_count = line;
    return script;
}

bool read_dialog_script(const std::string& path, Dialog_Script& script,
                        std::vector<Script_Error>& errors)
{
    std::string text;
    std::string error;
    if (!read_input_file(path, kMostScriptBytes, text, error)) {
        // The caller names the file with every error.
        errors.push_back({0, "the script " + error});
        return false;
    }
    // Only a byte order mark at the very start is removed; left in place, it would make the verb
    // of the first line unknown.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    // Only the errors that this parse adds decide the result, so the caller may pass a list that
    // already holds errors.
    const size_t before = errors.size();
    script = parse_dialog_script(text, errors);
    return errors.size() == before;
}

const char* script_key_name(Script_Key key)
{
    for (const Key_Word& k : kKeyWords)
        if (k.key == key)
            return k.word;
    // A key outside the table prints as "?".
    return "?";
}

std::string script_action_text(const Script_Action& action)
{
    const std::string id = std::to_string(action.control);
    const std::string text = vorta_win::to_utf8(action.text);
    switch (action.verb) {
    case Script_Verb::click:
        return "click " + id;
    case Script_Verb::check:
        return "check " + id + " " + std::to_string(action.number);
    case Script_Verb::select:
        return "select " + id + " " + text;
    case Script_Verb::type:
        // An empty type text prints as "type ID" without a trailing blank, which is the form that
        // parse reads back.
        return text.empty() ? "type " + id : "type " + id + " " + text;
    case Script_Verb::keys:
        return "keys " + id + " " + text;
    case Script_Verb::slider:
        return "slider " + id + " " + std::to_string(action.number);
    case Script_Verb::key:
        return "key " + id + " " + script_key_name(action.key);
    case Script_Verb::wheel:
        return "wheel " + id + " " + std::to_string(action.number);
    case Script_Verb::answer_file:
        return action.file_path ? "answer file " + vorta_win::to_utf8(*action.file_path)
                                : "answer file cancel";
    case Script_Verb::answer_message:
        // An answer number that is not in kMessageAnswers prints as "?".
        for (const Answer_Word& a : kMessageAnswers)
            if (a.answer == action.number)
                return std::string("answer message ") + a.word;
        return "answer message ?";
    case Script_Verb::answer_picker:
        return "answer picker " + std::to_string(action.number);
    case Script_Verb::open:
        return "open";
    }
    // Reached only for a verb value outside the enumeration.
    return "?";
}
