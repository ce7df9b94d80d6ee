// Splits a fuzzer's bytes into the arguments of a call: NUL-terminated texts, integers, doubles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tarvo_fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : p_(data), left_(size) {}

    // A text up to the next 0xFF byte (or the end); may contain any other bytes but NUL.
    std::string text()
    {
        std::string s;
        while (left_ > 0) {
            const std::uint8_t c = *p_++;
            --left_;
            if (c == 0xFF) break;
            if (c != 0) s.push_back(static_cast<char>(c));
        }
        return s;
    }

    template <class T>
    T number()
    {
        T v{};
        const std::size_t n = left_ < sizeof v ? left_ : sizeof v;
        std::memcpy(&v, p_, n);
        p_ += n;
        left_ -= n;
        return v;
    }

    bool empty() const { return left_ == 0; }

private:
    const std::uint8_t* p_;
    std::size_t left_;
};

}  // namespace tarvo_fuzz
