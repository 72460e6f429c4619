/*
 * Reads the renderer's settings, either from the given value itself when it contains "=" or from a
 * file named by it. The text is split into lines, "#" cuts each line short, and the rest is split
 * into ";"-separated key=value items. Each item sets the encoding mode, chunk size, report path or
 * adds a scripted failure. A wrong item adds one quoted text to config.errors and leaves that
 * setting unchanged. failure_for later looks up the result code a given entry call should return.
 */
#include "rbm_config.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace rbm {

namespace {

// entry_name indexes this array with the numeric value of Entry, so the order has to follow
// Entry's numbering.
constexpr const char* kEntryNames[kEntryCount] = {
    "InitJob", "InitPage", "BandOut", "TerminatePage", "DestroyJob", "ResetJob", "TerminatePageEx",
};

std::string_view trim(std::string_view text)
{
    // Carriage return counts as blank because lines are split only at '\n', so text with CRLF line
    // ends still parses.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Errors quote the offending item; keep the quote short and printable so that a report line stays
// one line.
std::string quote(std::string_view item)
{
    std::string out;
    // Keeps at most 60 characters and turns control characters into '?'. For example, a
    // 70-character item becomes its first 60 characters followed by "...".
    for (char c : item.substr(0, 60))
        out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
    if (item.size() > 60)
        out += "...";
    return out;
}

template <typename T> bool parse_number(std::string_view text, T& value)
{
    if (text.empty())
        return false;
    // std::from_chars takes no leading '+', so it is dropped here. A lone "+" leaves empty text,
    // which from_chars rejects.
    if (text.front() == '+')
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks must pass: "12x" stops early and fails, and a value outside T's range reports an
    // error.
    return error == std::errc() && end == text.data() + text.size();
}

// "Entry@N:code"
bool parse_failure(std::string_view value, ScriptedFailure& failure, std::string& error)
{
    const size_t at = value.find('@');
    // The ':' is searched from the '@' onward, so a ':' before it is not taken. "BandOut@3:-5"
    // gives name "BandOut", call 3 and code -5.
    const size_t colon = value.find(':', at == std::string_view::npos ? 0 : at);
    if (at == std::string_view::npos || colon == std::string_view::npos) {
        error = "expected Entry@N:code";
        return false;
    }
    const std::string_view name = trim(value.substr(0, at));
    if (name == "InitJob")
        failure.entry = Entry::InitJob;
    else if (name == "InitPage")
        failure.entry = Entry::InitPage;
    else if (name == "BandOut")
        failure.entry = Entry::BandOut;
    else {
        error = "only InitJob, InitPage and BandOut can be made to fail";
        return false;
    }
    // The call number is the text between '@' and ':'. A zero call number is rejected because
    // calls are numbered from 1.
    if (!parse_number(trim(value.substr(at + 1, colon - at - 1)), failure.call) ||
        failure.call == 0) {
        error = "the call number must be a whole number from 1";
        return false;
    }
    if (failure.entry == Entry::InitJob && failure.call != 1) {
        error = "InitJob is called once per job: only @1 applies";
        return false;
    }
    if (!parse_number(trim(value.substr(colon + 1)), failure.code) || failure.code == 0) {
        error = "the result code must be a non-zero 32-bit number";
        return false;
    }
    return true;
}

void parse_item(std::string_view item, Config& config)
{
    const size_t equals = item.find('=');
    if (equals == std::string_view::npos) {
        config.errors.push_back("not a key=value item: \"" + quote(item) + "\"");
        return;
    }
    const std::string_view key = trim(item.substr(0, equals));
    const std::string_view value = trim(item.substr(equals + 1));
    if (key == "mode") {
        if (value == "raw")
            config.encoding = RBM_ENCODING_RAW;
        else if (value == "rle")
            config.encoding = RBM_ENCODING_RLE;
        else if (value == "checksum")
            config.encoding = RBM_ENCODING_CHECKSUM;
        else if (value == "drop")
            config.encoding = RBM_ENCODING_DROP;
        else
            config.errors.push_back("unknown mode \"" + quote(value) + "\"");
    } else if (key == "chunk") {
        uint32_t size = 0;
        // A value that fails to parse or lies outside 1 to kMaxChunkSize keeps the previous chunk
        // size.
        if (parse_number(value, size) && size >= 1 && size <= Config::kMaxChunkSize)
            config.chunk_size = size;
        else
            config.errors.push_back("chunk size \"" + quote(value) + "\" is not 1 to " +
                                    std::to_string(Config::kMaxChunkSize));
    } else if (key == "fail") {
        ScriptedFailure failure{};
        std::string error;
        // The count is checked before parsing, so any item past the limit is reported as surplus
        // even when it is well formed.
        if (config.failures.size() >= Config::kMaxFailures)
            config.errors.push_back("more than " + std::to_string(Config::kMaxFailures) +
                                    " fail items");
        else if (parse_failure(value, failure, error))
            config.failures.push_back(failure);
        else
            config.errors.push_back("fail \"" + quote(value) + "\": " + error);
    } else if (key == "report") {
        // A settings file may contain NUL bytes, so a report path holding one is refused like an
        // empty or overlong path.
        if (value.empty() || value.size() > Config::kMaxPathBytes ||
            value.find('\0') != std::string_view::npos)
            config.errors.push_back("report path \"" + quote(value) + "\" is empty or too long");
        else
            config.report_path.assign(value);
    } else {
        config.errors.push_back("unknown key \"" + quote(key) + "\"");
    }
}

} // namespace

const char* entry_name(Entry entry)
{
    return kEntryNames[static_cast<size_t>(entry)];
}

const char* encoding_name(uint8_t encoding)
{
    switch (encoding) {
    case RBM_ENCODING_RAW:
        return "raw";
    case RBM_ENCODING_RLE:
        return "rle";
    case RBM_ENCODING_CHECKSUM:
        return "checksum";
    case RBM_ENCODING_DROP:
        return "drop";
    }
    return "?";
}

// The first matching failure wins, so a later duplicate for the same entry and call has no effect.
// A return of 0 means that call is not made to fail.
int32_t Config::failure_for(Entry entry, uint32_t call) const
{
    for (const ScriptedFailure& failure : failures)
        if (failure.entry == entry && failure.call == call)
            return failure.code;
    return 0;
}

Config parse_config(std::string_view text)
{
    Config config;
    // Oversized text is rejected whole and yields the default settings plus one error.
    if (text.size() > Config::kMaxTextBytes) {
        config.errors.push_back("settings longer than " + std::to_string(Config::kMaxTextBytes) +
                                " bytes; all ignored");
        return config;
    }
    while (!text.empty()) {
        const size_t line_end = text.find('\n');
        std::string_view line = text.substr(0, line_end);
        // A last line without '\n' is still parsed, and the loop then ends on the empty rest.
        text = line_end == std::string_view::npos ? std::string_view() : text.substr(line_end + 1);
        // A comment runs to the end of its line.
        line = line.substr(0, line.find('#'));
        while (!line.empty()) {
            const size_t end = line.find(';');
            const std::string_view item = trim(line.substr(0, end));
            line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
            if (!item.empty())
                parse_item(item, config);
        }
    }
    return config;
}

Config load_config(const char* value)
{
    // A null or empty value gives default settings with no errors.
    if (value == nullptr || *value == '\0')
        return Config{};
    const std::string_view text(value);
    // Any value holding '=' is taken as inline settings, so a file path containing '=' is never
    // opened.
    if (text.find('=') != std::string_view::npos)
        return parse_config(text);

    // A script file: read at most one byte more than the limit, to tell an oversized file.
    std::FILE* file = std::fopen(value, "rb");
    if (file == nullptr) {
        Config config;
        config.errors.push_back("cannot open settings file \"" + quote(text) + "\"");
        return config;
    }
    // The buffer is one byte larger than the limit. A file longer than the limit therefore fills
    // it past kMaxTextBytes, and parse_config rejects it.
    std::string content(Config::kMaxTextBytes + 1, '\0');
    const size_t n = std::fread(content.data(), 1, content.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        Config config;
        config.errors.push_back("cannot read settings file \"" + quote(text) + "\"");
        return config;
    }
    // Shrinks the buffer to the bytes actually read, so the zero fill is not parsed.
    content.resize(n);
    return parse_config(content);
}

} // namespace rbm
