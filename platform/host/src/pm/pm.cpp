// The property-model library: the model file parsed into a tree (file format: see pm.h).
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pm.h"
#include "win_test.h"
#include "windows.h"

// Children sit in maps sorted by name, so order keeps nodes and properties in the sequence the
// file gave them.
struct PM_Node
{
    struct Child
    {
        std::u16string name;
        // Holds NODE or PROPERTY, which tells which map holds the name.
        int kind;
    };
    std::vector<Child> order; // children in file order
    // Each node owns its child nodes.
    std::map<std::u16string, std::unique_ptr<PM_Node>> nodes;
    std::map<std::u16string, std::u16string> properties;
};

class PM_Tree
{
public:
    PM_Node root;

    // The node at an absolute path ("\" alone is the root), or null.
    const PM_Node* find_node(const std::u16string& path) const
    {
        const PM_Node* node = &root;
        for (const auto& part : split(path)) {
            auto it = node->nodes.find(part);
            if (it == node->nodes.end())
                return nullptr;
            node = it->second.get();
        }
        return node;
    }

    // The last part of the path names the property and the rest name its node: a path of Media
    // then width finds the property width of node Media. A path with no parts gives null.
    const std::u16string* find_property(const std::u16string& path) const
    {
        auto parts = split(path);
        if (parts.empty())
            return nullptr;
        std::u16string name = parts.back();
        parts.pop_back();
        const PM_Node* node = &root;
        for (const auto& part : parts) {
            auto it = node->nodes.find(part);
            if (it == node->nodes.end())
                return nullptr;
            node = it->second.get();
        }
        auto it = node->properties.find(name);
        return it == node->properties.end() ? nullptr : &it->second;
    }

    // Splits on backslashes and drops empty parts, so a lone backslash gives no parts, which
    // find_node takes as the root, and a doubled backslash counts as one.
    static std::vector<std::u16string> split(const std::u16string& path)
    {
        std::vector<std::u16string> parts;
        std::u16string part;
        for (char16_t c : path) {
            if (c == u'\\') {
                if (!part.empty())
                    parts.push_back(part);
                part.clear();
            } else {
                part += c;
            }
        }
        if (!part.empty())
            parts.push_back(part);
        return parts;
    }
};

namespace {

std::u16string trim(const std::u16string& text)
{
    // Carriage returns are trimmed too, so CRLF lines parse like LF lines.
    size_t begin = text.find_first_not_of(u" \t\r");
    if (begin == std::u16string::npos)
        return std::u16string();
    size_t end = text.find_last_not_of(u" \t\r");
    return text.substr(begin, end - begin + 1);
}

[[noreturn]] void load_error(const char16_t* path, int line, const char* what)
{
    std::u16string detail = path ? path : u"";
    detail +=
        u":" + vorta_win::from_utf8(std::to_string(line)) + u": " + vorta_win::from_utf8(what);
    throw new HT_Error(nullptr, 1, u"PM_Object::load", detail.c_str(), u"pm");
}

} // namespace

PM_Object::PM_Object(HT_Smart_Pointer<HT_Error_Handler> error_handler)
    : m_error_handler(std::move(error_handler)), m_tree(new PM_Tree)
{
}

PM_Object::~PM_Object() = default;

void PM_Object::load(const char16_t* path, int file_type, const char16_t* root)
{
    // Only DRC files read from the root are accepted.
    if (file_type != FILE_TYPE_DRC || !root || std::u16string(root) != u"\\")
        load_error(path, 0, "unsupported file type or root");
    FILE* file = nullptr;
    if (!path || _wfopen_s(&file, path, u"rb") != 0 || !file)
        load_error(path, 0, "cannot open the file");
    std::string bytes;
    char chunk[4096];
    size_t got;
    // The whole file is read in 4096-byte chunks; a read error ends the loop just as end of file
    // does.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    std::fclose(file);

    std::u16string text;
    if (!bytes.empty()) {
        // The first call only sizes the result and the second converts. MB_ERR_INVALID_CHARS makes
        // invalid UTF-8 give 0, which is an error. An empty file skips conversion and loads an
        // empty tree.
        int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                    static_cast<int>(bytes.size()), nullptr, 0);
        if (n <= 0)
            load_error(path, 0, "the file is not UTF-8 text");
        text.resize(static_cast<size_t>(n));
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                            static_cast<int>(bytes.size()), text.data(), n);
    }

    // Parsing fills a new tree, and m_tree is replaced only after the whole file succeeds, so a
    // failed load keeps the earlier tree.
    auto tree = std::make_unique<PM_Tree>();
    PM_Node* current = nullptr;
    int line_number = 0;
    size_t pos = 0;
    // Testing pos <= size handles a last line with no newline; a file ending in a newline yields
    // one more empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find(u'\n', pos);
        if (end == std::u16string::npos)
            end = text.size();
        std::u16string line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++line_number;
        // Blank and comment lines are skipped but still counted, so error line numbers match the
        // file.
        if (line.empty() || line[0] == u'#')
            continue;
        if (line.front() == u'[') {
            // A node line must be a bracketed absolute path. The three characters of a bracketed
            // lone backslash name the root, and a line naming Capabilities then Media creates each
            // missing node and records it once in its parent's order.
            if (line.back() != u']' || line.size() < 3 || line[1] != u'\\')
                load_error(path, line_number, "malformed node line");
            PM_Node* node = &tree->root;
            for (const auto& part : PM_Tree::split(line.substr(1, line.size() - 2))) {
                auto it = node->nodes.find(part);
                // A node named again is reused, so properties from a later block with the same
                // header join it.
                if (it == node->nodes.end()) {
                    node->order.push_back({part, NODE});
                    it = node->nodes.emplace(part, std::make_unique<PM_Node>()).first;
                }
                node = it->second.get();
            }
            current = node;
            continue;
        }
        size_t equals = line.find(u'=');
        if (equals == std::u16string::npos)
            load_error(path, line_number, "a line that is neither a node nor a property");
        if (!current)
            load_error(path, line_number, "a property before the first node");
        std::u16string name = trim(line.substr(0, equals));
        // A property name must be non-empty and contain no backslash or '['; a name with a
        // backslash would be split by path lookups.
        if (name.empty() || name.find_first_of(u"\\[") != std::u16string::npos)
            load_error(path, line_number, "malformed property name");
        // A property named twice in one node is an error. Its value is the trimmed text after the
        // first '=' and may be empty.
        if (current->properties.count(name))
            load_error(path, line_number, "a property named twice");
        current->order.push_back({name, PROPERTY});
        current->properties.emplace(name, trim(line.substr(equals + 1)));
    }
    m_tree = std::move(tree);
}

// Only depth 1 is served. The iterator lists the node's direct children, nodes and properties
// alike, in file order, and the caller deletes it.
PM_Iterator* PM_Object::newIterator(const char16_t* path, int depth)
{
    if (!path || depth != 1)
        return nullptr;
    const PM_Node* node = m_tree->find_node(path);
    if (!node)
        return nullptr;
    auto* iterator = new PM_Iterator;
    for (const auto& child : node->order)
        iterator->m_entries.push_back({HT_String(child.name), child.kind});
    return iterator;
}

namespace {
// Test switches set through ht_test; they are plain globals without a lock.
bool g_fail_get_property = false;
bool g_override_size = false;
long g_size_override = 0;
} // namespace

// The size is in bytes of UTF-16 text without a terminator: the value abc gives 6. While the
// override is on, every call answers the override, even for a missing path.
long PM_Object::getPropertySize(const char16_t* path, int index)
{
    if (g_override_size)
        return g_size_override;
    if (!path || index != -1)
        return -1;
    const std::u16string* value = m_tree->find_property(path);
    return value ? static_cast<long>(value->size() * sizeof(char16_t)) : -1;
}

// At most size bytes are copied and no terminator is written: with abc and size 4, only ab
// arrives.
bool PM_Object::GetProperty(const char16_t* path, void* buffer, long size, int index)
{
    if (g_fail_get_property || !path || !buffer || size < 0 || index != -1)
        return false;
    const std::u16string* value = m_tree->find_property(path);
    if (!value)
        return false;
    size_t bytes = value->size() * sizeof(char16_t);
    if (static_cast<size_t>(size) < bytes)
        bytes = static_cast<size_t>(size);
    std::memcpy(buffer, value->data(), bytes);
    return true;
}

bool PM_Object::hasNode(const char16_t* path) const
{
    return path && m_tree->find_node(path) != nullptr;
}

PM_Iterator::~PM_Iterator() = default;

// The name points into the iterator's own entries and stays valid while the iterator lives; null
// marks the end.
const char16_t* PM_Iterator::nextNode(int& kind)
{
    if (m_next >= m_entries.size())
        return nullptr;
    const Entry& entry = m_entries[m_next++];
    kind = entry.kind;
    return entry.name.str();
}

namespace ht_test {

void fail_get_property(bool fail)
{
    g_fail_get_property = fail;
}

// When enabled, getPropertySize answers size for every path until it is disabled again.
void override_property_size(bool enabled, long size)
{
    g_override_size = enabled;
    g_size_override = size;
}

} // namespace ht_test
