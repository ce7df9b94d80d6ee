// Random numbers over the C library's rand()/srand() generator.
//
// The generator's state is one per process and shared with everything else in the server that
// uses it (the UUID generator among them); glibc serialises rand() and srand() internally, so
// concurrent calls cannot corrupt it. Each of the four functions keeps its own seeding mark: the
// time at which it first seeded the generator, zero until then. The first call of each function
// seeds again with time + process id, so two of them first called in the same second restart the
// same sequence. Two threads making the first call of one function at the same moment may both
// seed, which is harmless; the marks are atomic so that this race is a well-defined one.
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

// 2^-31, held as a float (exactly).
constexpr float kTwoToMinus31 = 4.656612873077393e-10f;
static_assert(static_cast<double>(kTwoToMinus31) == 1.0 / 2147483648.0);

std::atomic<std::time_t> f_rand_seeded{0};
std::atomic<std::time_t> getrandom_seeded{0};
std::atomic<std::time_t> intrandom_seeded{0};
std::atomic<std::time_t> doublerandom_seeded{0};

int next_random(std::atomic<std::time_t>& seeded) noexcept
{
    if (seeded.load(std::memory_order_relaxed) == 0) {
        const std::time_t now = std::time(nullptr);
        seeded.store(now, std::memory_order_relaxed);
        std::srand(static_cast<unsigned>(now + getpid()));
    }
    return std::rand();
}

// The width hi - lo + 1 (or n + 1) in 32-bit two's-complement arithmetic: a range too wide for
// an INTEGER wraps instead of overflowing.
std::int32_t width_of(std::int32_t lo, std::int32_t hi) noexcept
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u);
}

// r * width * 2^-31. The product fits in 63 bits and the extended format holds it, and its
// scaled value, exactly.
long double scaled(int r, std::int32_t width) noexcept
{
    const std::int64_t product = static_cast<std::int64_t>(r) * width;
    return static_cast<long double>(product) * kTwoToMinus31;
}

// lo + trunc(scaled), wrapped to 32 bits: for a normal range the sum lies in lo ... hi; for a
// wrapped width it is still a defined INTEGER.
int offset_by(std::int32_t lo, long double s) noexcept
{
    const auto step = static_cast<std::int64_t>(s);   // truncates towards zero; |s| < 2^62
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(lo) + static_cast<std::uint32_t>(step));
}

}  // namespace

extern "C" TARVO_EXPORT double* f_rand()
{
    const int r = next_random(f_rand_seeded);
    return tarvo::double_result(r / 2147483647.0);
}

// The entry point getrandom: the C library has a function of that name, so C++ code knows this one
// as tarvo_getrandom, and the prototype gives it its exported name.
extern "C" TARVO_EXPORT int* tarvo_getrandom(const int* n)
{
    if (!n) return nullptr;
    const int r = next_random(getrandom_seeded);
    return tarvo::int_result(offset_by(0, scaled(r, width_of(0, *n))));
}

extern "C" TARVO_EXPORT int* intrandom(const int* lo, const int* hi)
{
    if (tarvo::any_null(lo, hi)) return nullptr;
    const int r = next_random(intrandom_seeded);
    return tarvo::int_result(offset_by(*lo, scaled(r, width_of(*lo, *hi))));
}

extern "C" TARVO_EXPORT double* doublerandom(const int* lo, const int* hi)
{
    if (tarvo::any_null(lo, hi)) return nullptr;
    const int r = next_random(doublerandom_seeded);
    return tarvo::double_result(static_cast<double>(*lo + scaled(r, width_of(*lo, *hi))));
}
