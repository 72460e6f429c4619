// Little-endian byte images for tests: stores and loads at a position, appends to a growing image,
// and golden records written as tables of named fields.
//
// A golden record is a list of fields, each with its name, offset, width and value, so that a
// reader sees which field every value belongs to. A record is compared with its table field by
// field (a mismatch names the field), and every byte that no field covers must be zero.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ios>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace byte_image {

using Bytes = std::vector<std::uint8_t>;

// ---- Stores and loads at a position ----

// Stores `value` in `width` bytes, least significant first; bytes past the eighth are zero.
inline void put_le(std::uint8_t* at, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i) {
        at[i] = i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0;
    }
}

inline void put_u16(std::uint8_t* at, std::uint16_t value)
{
    put_le(at, value, 2);
}

inline void put_u32(std::uint8_t* at, std::uint32_t value)
{
    put_le(at, value, 4);
}

inline void put_i32(std::uint8_t* at, std::int32_t value)
{
    put_le(at, static_cast<std::uint32_t>(value), 4);
}

inline void put_u64(std::uint8_t* at, std::uint64_t value)
{
    put_le(at, value, 8);
}

// A pointer as the 64-bit address the records carry (0 for null).
inline std::uint64_t address_of(const void* pointer)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

inline void put_address(std::uint8_t* at, const void* pointer)
{
    put_u64(at, address_of(pointer));
}

inline std::uint64_t get_le(const std::uint8_t* at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    }
    return value;
}

// ---- Appending ----

inline void append_le(Bytes& out, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline void append_u16(Bytes& out, std::uint16_t value)
{
    append_le(out, value, 2);
}

inline void append_u32(Bytes& out, std::uint32_t value)
{
    append_le(out, value, 4);
}

// ---- Records as tables of named fields ----

struct Field
{
    std::string_view name;
    std::size_t offset;
    std::size_t width;   // bytes: 2, 4 or 8 for a number, any for a zero range
    std::uint64_t value; // stored little-endian in `width` bytes
    // False for a field whose bytes the test checks on its own (a pointer to a buffer of the code
    // under test): the comparison skips its value, and its bytes are not taken for unnamed ones.
    bool compared = true;
};

using Fields = std::vector<Field>;

inline Field u16_field(std::string_view name, std::size_t offset, std::uint16_t value)
{
    return {name, offset, 2, value};
}

inline Field u32_field(std::string_view name, std::size_t offset, std::uint32_t value)
{
    return {name, offset, 4, value};
}

inline Field i32_field(std::string_view name, std::size_t offset, std::int32_t value)
{
    return {name, offset, 4, static_cast<std::uint32_t>(value)};
}

inline Field u64_field(std::string_view name, std::size_t offset, std::uint64_t value)
{
    return {name, offset, 8, value};
}

// A run of `width` bytes that must all be zero.
inline Field zero_field(std::string_view name, std::size_t offset, std::size_t width)
{
    return {name, offset, width, 0};
}

// A pointer field: the address it must hold, or, as kAnyAddress, whatever address the
// code under test put there.
struct Pointer
{
    std::uint64_t address;
    bool any;
};

inline Pointer pointer_to(const void* pointer)
{
    return {address_of(pointer), false};
}

inline constexpr Pointer kNullPointer{0, false};
inline constexpr Pointer kAnyAddress{0, true};

inline Field pointer_field(std::string_view name, std::size_t offset, Pointer pointer)
{
    return {name, offset, 8, pointer.address, !pointer.any};
}

// Stores every field of a table into a record, leaving the bytes no field names as they are (a
// field not compared is left as well).
inline void store_fields(std::span<std::uint8_t> record, std::span<const Field> fields)
{
    for (const Field& field : fields) {
        if (field.compared && field.offset + field.width <= record.size()) {
            put_le(record.data() + field.offset, field.value, field.width);
        }
    }
}

// Compares a record with its table: every field by name, then every byte that no field covers,
// which must be zero. A field outside the record fails the comparison.
inline testing::AssertionResult matches_fields(std::span<const std::uint8_t> record,
                                               std::span<const Field> fields)
{
    std::ostringstream faults;
    std::vector<bool> covered(record.size(), false);
    for (const Field& field : fields) {
        if (field.offset + field.width > record.size()) {
            faults << "\n  field " << field.name << " at 0x" << std::hex << field.offset << std::dec
                   << " reaches past the record's " << record.size() << " bytes";
            continue;
        }
        for (std::size_t i = 0; i < field.width; ++i) {
            covered[field.offset + i] = true;
        }
        if (!field.compared) {
            continue;
        }
        Bytes expected(field.width);
        put_le(expected.data(), field.value, field.width);
        if (!std::equal(expected.begin(), expected.end(), record.begin() + field.offset)) {
            faults << "\n  field " << field.name << " at 0x" << std::hex << field.offset << std::dec
                   << ": expected " << field.value << ", found ";
            if (field.width <= 8) {
                faults << get_le(record.data() + field.offset, field.width);
            } else {
                faults << "other bytes";
            }
        }
    }
    for (std::size_t at = 0; at < record.size(); ++at) {
        if (!covered[at] && record[at] != 0) {
            faults << "\n  byte 0x" << std::hex << at << ", which no field names, holds 0x"
                   << static_cast<unsigned>(record[at]) << std::dec;
        }
    }
    const std::string text = faults.str();
    if (text.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the record differs from its fields:" << text;
}

inline testing::AssertionResult matches_fields(std::span<const std::uint8_t> record,
                                               std::initializer_list<Field> fields)
{
    return matches_fields(record, std::span<const Field>(fields.begin(), fields.size()));
}

} // namespace byte_image
