// A UDR message as the server lays it out (aligned values, a 2-byte null flag after each), for
// driving the adapter in-process.
#pragma once

#include "tarvo/udr.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tarvo_test {

using tarvo::udr::Field;

// A message: fields appended in order, each value aligned, each with its null flag.
class Msg {
public:
    Field add(unsigned type, unsigned length, int scale = 0, unsigned charset = 0)
    {
        Field f;
        f.type = type;
        f.length = length;
        f.scale = scale;
        f.charset = charset;
        // The other types align to their own length, at most 8, so that length must not be zero.
        // SQL_TEXT of length 3 and then a 4-byte value: text at 0, its flag at 4, the value at 8,
        // its flag at 12, size_ 14.
        const unsigned align = type == SQL_VARYING ? 2 : type == SQL_TEXT ? 1 : std::min(length, 8u);
        size_ = (size_ + align - 1) / align * align;
        f.offset = size_;
        size_ += length + (type == SQL_VARYING ? 2 : 0);
        size_ = (size_ + 1) / 2 * 2;
        f.null_offset = size_;
        size_ += 2;
        fields_.push_back(f);
        return f;
    }
    // Call after the last add and before storing or reading: the buffer is empty until then, and a
    // second call wipes every stored value.
    void finish() { buf_.assign(size_ + 8, 0xAB); }   // filler, so an unwritten value shows
    unsigned char* data() { return buf_.data(); }
    const std::vector<Field>& fields() const { return fields_; }
    const Field& operator[](std::size_t i) const { return fields_[i]; }

    void set_null(std::size_t i, bool null)
    {
        const ISC_SHORT v = null ? -1 : 0;
        std::memcpy(buf_.data() + fields_[i].null_offset, &v, 2);
    }
    bool is_null(std::size_t i) const
    {
        ISC_SHORT v;
        std::memcpy(&v, buf_.data() + fields_[i].null_offset, 2);
        // Any nonzero flag counts as null, so one still holding the filler reads as null too.
        return v != 0;
    }
    // T decides how many bytes are copied, not the field's length, so it must have exactly the
    // field's size.
    template <class T>
    void put(std::size_t i, T v)
    {
        std::memcpy(buf_.data() + fields_[i].offset, &v, sizeof v);
        set_null(i, false);
    }
    // A claimed length changes only the 2-byte prefix. All of s is still copied, so s itself must
    // fit the field.
    void put_varchar(std::size_t i, const std::string& s, std::optional<ISC_USHORT> claimed = std::nullopt)
    {
        const ISC_USHORT n = claimed.value_or(static_cast<ISC_USHORT>(s.size()));
        std::memcpy(buf_.data() + fields_[i].offset, &n, 2);
        std::memcpy(buf_.data() + fields_[i].offset + 2, s.data(), s.size());
        set_null(i, false);
    }
    template <class T>
    T get(std::size_t i) const
    {
        T v;
        std::memcpy(&v, buf_.data() + fields_[i].offset, sizeof v);
        return v;
    }
    std::string get_varchar(std::size_t i) const
    {
        ISC_USHORT n;
        std::memcpy(&n, buf_.data() + fields_[i].offset, 2);
        return std::string(reinterpret_cast<const char*>(buf_.data()) + fields_[i].offset + 2, n);
    }

private:
    unsigned size_ = 0;
    std::vector<Field> fields_;
    std::vector<unsigned char> buf_;
};

}  // namespace tarvo_test
