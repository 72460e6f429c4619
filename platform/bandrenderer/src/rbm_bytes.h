// Little-endian loads from and stores to byte buffers. Every record the renderer receives is read
// through these, by offset, never through a structure cast.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rbm {

inline uint16_t load_u16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t load_u32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline int32_t load_i32(const uint8_t* p)
{
    return static_cast<int32_t>(load_u32(p));
}

inline uint64_t load_u64(const uint8_t* p)
{
    return static_cast<uint64_t>(load_u32(p)) | (static_cast<uint64_t>(load_u32(p + 4)) << 32);
}

// A 64-bit address field, as a byte pointer (records and texts are read as bytes).
inline const uint8_t* load_ptr(const uint8_t* p)
{
    return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(load_u64(p)));
}

// Appends little-endian values to an output buffer.
class ByteWriter
{
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v)
    {
        out_.push_back(static_cast<uint8_t>(v));
        out_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            out_.push_back(static_cast<uint8_t>(v >> shift));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void bytes(const uint8_t* p, size_t n) { out_.insert(out_.end(), p, p + n); }
    // Text as u16 byte count and bytes; callers keep texts far below 64 KiB.
    void text(const std::string& s)
    {
        u16(static_cast<uint16_t>(s.size()));
        bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }
    size_t size() const { return out_.size(); }
    // Overwrites a u32 written earlier (chunk lengths are known only at the end).
    void patch_u32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }

private:
    std::vector<uint8_t>& out_;
};

} // namespace rbm
