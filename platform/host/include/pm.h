// Host property-model library: a model file read into a tree of nodes and properties.
//
// The model file format (this host's own; a model file is UTF-8 text):
//   - Lines are trimmed of surrounding white space; empty lines and lines starting with '#' are
//     ignored.
//   - "[<path>]" opens a node. The path is absolute, its parts separated by "\" and starting with
//     "\" (for example "[\DPIA_directory\VORTA PLW8800]"); every node on the way is created when
//     missing, in the order of first mention.
//   - "<name> = <value>" adds a property to the node opened last; the value is the rest of the line
//     after the first '=', trimmed. Property names are unique within a node (a repeated name is a
//     load error), and may not contain "\", '[' or '='.
//   - Any other line, a property before the first node, or a file that is not valid UTF-8 is a load
//     error, reported as an HT_Error thrown as a pointer: the host's own message 1, with the file
//     and line number as detail and no resource module.
//
// Node kinds that an iterator reports: 1 for a node, 3 for a property.
#pragma once

#include <memory>

#include "herror.h"
#include "hobject.h"
#include "hstring.h"

class PM_Tree;
class PM_Iterator;

class PM_Object
{
public:
    enum
    {
        FILE_TYPE_DRC = 5
    };
    enum
    {
        NODE = 1,
        PROPERTY = 3
    };

    explicit PM_Object(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    virtual ~PM_Object();

    // Loads a model file. `file_type` must be FILE_TYPE_DRC and `root` the root path "\".
    // Raises (HT_Error thrown as a pointer) when the file cannot be read or is malformed.
    virtual void load(const char16_t* path, int file_type, const char16_t* root);

    // An iterator over the children of the node at `path` (nodes and properties in file order), or
    // null when there is no such node. `depth` must be 1 (children only). The caller deletes it.
    virtual PM_Iterator* newIterator(const char16_t* path, int depth);

    // Size in bytes of the property at `path` as GetProperty delivers it: its UTF-16 text without
    // a terminator. -1 when there is no such property. `index` must be -1 (the whole value).
    virtual long getPropertySize(const char16_t* path, int index);

    // Copies at most `size` bytes of the property's UTF-16 text into `buffer`; false when there is
    // no such property or `size` is negative.
    virtual bool GetProperty(const char16_t* path, void* buffer, long size, int index);

    // Whether a node exists; for hosts and tools.
    bool hasNode(const char16_t* path) const;

private:
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    std::unique_ptr<PM_Tree> m_tree;
};

class PM_Iterator
{
public:
    virtual ~PM_Iterator();
    // The name of the next child and its kind (PM_Object::NODE or PM_Object::PROPERTY), or null
    // when there is none. The name stays valid as long as the iterator.
    virtual const char16_t* nextNode(int& kind);

private:
    friend class PM_Object;
    PM_Iterator() = default;
    struct Entry
    {
        HT_String name;
        int kind;
    };
    std::vector<Entry> m_entries;
    size_t m_next = 0;
};
