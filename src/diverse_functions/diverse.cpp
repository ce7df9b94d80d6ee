// Null substitution, an inline if over texts or numbers, and the library's identity.
#include "tarvo/build_id.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/languages.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

// ---- null substitution: never NULL --------------------------------------------------------

extern "C" TARVO_EXPORT double* dnvl(const double* a, const double* b)
{
    return tarvo::double_result(a ? *a : b ? *b : 0.0);
}

extern "C" TARVO_EXPORT int* invl(const int* a, const int* b)
{
    return tarvo::int_result(a ? *a : b ? *b : 0);
}

extern "C" TARVO_EXPORT char* snvl(const char* a, const char* b)
{
    return tarvo::text_result(a ? a : b ? b : "");
}

// In the "2" forms the first argument is only tested for NULL, never read.
extern "C" TARVO_EXPORT double* dnvl2(const char* x, const double* a, const double* b)
{
    const double* chosen = x ? a : b;
    return tarvo::double_result(chosen ? *chosen : 0.0);
}

extern "C" TARVO_EXPORT int* invl2(const char* x, const int* a, const int* b)
{
    const int* chosen = x ? a : b;
    return tarvo::int_result(chosen ? *chosen : 0);
}

extern "C" TARVO_EXPORT char* snvl2(const char* x, const char* a, const char* b)
{
    const char* chosen = x ? a : b;
    return tarvo::text_result(chosen ? chosen : "");
}

// ---- aif ----------------------------------------------------------------------------------

namespace tarvo {
namespace {

enum class Order { less, equal, greater, unordered };

// The numeric operators compare the leading numbers of both texts (0 when there is none) rounded
// to single precision.
Order numeric_order(const char* left, const char* right) noexcept
{
    const float l = static_cast<float>(std::strtod(left, nullptr));
    const float r = static_cast<float>(std::strtod(right, nullptr));
    if (l < r) return Order::less;
    if (l > r) return Order::greater;
    if (l == r) return Order::equal;
    return Order::unordered;   // a NaN on either side
}

Order text_order(const char* left, const char* right) noexcept
{
    const int c = std::strcmp(left, right);
    return c < 0 ? Order::less : c > 0 ? Order::greater : Order::equal;
}

bool holds(std::string_view op, Order o) noexcept
{
    if (op == "=") return o == Order::equal;
    if (op == "<>") return o != Order::equal;
    if (op == "<") return o == Order::less;
    if (op == ">") return o == Order::greater;
    if (op == "<=") return o == Order::less || o == Order::equal;
    if (op == ">=") return o == Order::greater || o == Order::equal;
    return false;
}

}  // namespace
}  // namespace tarvo

extern "C" TARVO_EXPORT char* aif(const char* left, const char* op, const char* right, const char* then_text,
                                  const char* else_text)
{
    if (tarvo::any_null(left, op, right, then_text, else_text)) return nullptr;
    bool result;
    if (op[0] == 'n') {
        // "n<>" also holds when either side is not a number.
        result = tarvo::holds(std::string_view(op + 1), tarvo::numeric_order(left, right));
    } else {
        result = tarvo::holds(op, tarvo::text_order(left, right));
    }
    return tarvo::text_result(result ? then_text : else_text);
}

// ---- identity -----------------------------------------------------------------------------

namespace tarvo {
inline constexpr std::string_view kBuildText = "tarvo 20101206";   // at most 30 characters
inline constexpr std::string_view kEditionText = "Brackenmoor edition";
static_assert(kBuildText.size() <= 30);
}  // namespace tarvo

extern "C" TARVO_EXPORT char* version() { return tarvo::text_result(tarvo::kBuildText); }

extern "C" TARVO_EXPORT char* versionname() { return tarvo::text_result(tarvo::kEditionText); }

// version() is the same for every build; this one tells builds apart, so that an administrator can
// see which file a running server has loaded after an upgrade.
extern "C" TARVO_EXPORT char* buildinfo() { return tarvo::text_result(tarvo::kBuildId); }

extern "C" TARVO_EXPORT char* oslanguage()
{
    const std::string_view code = intern_getlang();
    return tarvo::text_result(code.substr(0, 2));
}
