// Fuzz target for the host's model-file reader. A model file is text that a user may edit, so any
// bytes must either load or raise the host's load error, never read out of bounds or abort; a tree
// that loaded can be walked from its root.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "pm.h"

namespace {

const std::string& input_path()
{
    static const std::string path =
        "/tmp/vorta-model-fuzz-" + std::to_string(static_cast<long>(getpid())) + ".drc";
    return path;
}

// Every node under `path`, and the size of every property, down to a bounded depth.
void walk(PM_Object& model, const std::u16string& path, int depth)
{
    if (depth > 8)
        return;
    std::unique_ptr<PM_Iterator> children(model.newIterator(path.c_str(), 1));
    if (!children)
        return;
    int kind = 0;
    while (const char16_t* name = children->nextNode(kind)) {
        std::u16string child = path;
        if (child.back() != u'\\')
            child += u'\\';
        child += name;
        if (kind == PM_Object::NODE) {
            walk(model, child, depth + 1);
        } else {
            const long size = model.getPropertySize(child.c_str(), -1);
            if (size > 0 && size < (1 << 20)) {
                std::u16string value(static_cast<size_t>(size) / 2 + 1, u'\0');
                model.GetProperty(child.c_str(), value.data(), size, -1);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(input_path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string& native = input_path();
    const std::u16string path(native.begin(), native.end());
    PM_Object model(nullptr);
    try {
        model.load(path.c_str(), PM_Object::FILE_TYPE_DRC, u"\\");
    } catch (HT_Exception* error) {
        delete error;
        return 0;
    }
    walk(model, u"\\", 0);
    return 0;
}
