// Unit conversions: every factor and its direction, and the conversions that are not a scaling.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarvo_test;

namespace {
using Fn = double* (*)(const double*);
}

namespace {

// The factors written out again here, independently of the library's own table, so that a wrong
// digit or a swapped direction there shows as a failure.
struct Pair { Fn divide; Fn multiply; const char* name; double factor; };
// Builds a row from two functions and their factor; the # operator turns the function names into
// the label shown on failure.
#define P(a, b, f) {a, b, #a "/" #b, f}
const Pair kPairs[] = {
    P(lp100km2mpl, mpl2lp100km, 62.13711922), P(lp100km2kmpl, kmpl2lp100km, 100.0),
    P(l2usbu, usbu2l, 35.239), P(l2gbbu, gbbu2l, 36.349), P(g2dra, dra2g, 4.4), P(g2obu, obu2g, 0.72),
    P(kmph2smph, smph2kmph, 1.852), P(mps2fps, fps2mps, 0.3048), P(kmph2mph, mph2kmph, 1.609344),
    P(kw2bhp, bhp2kw, 0.745699), P(kw2ps, ps2kw, 0.73549875), P(nm2lbft, lbft2nm, 1.3562811),
    P(j2cal, cal2j, 4.1868), P(pa2torr, torr2pa, 133.322), P(pa2psi, psi2pa, 6894.757),
    P(pa2bar, bar2pa, 100000.0), P(torr2bar, bar2torr, 750.0638), P(g2t, t2g, 10000.0),
    P(g2cwt, cwt2g, 5359.237), P(g2st, st2g, 6350.29318), P(kg2lb, lb2kg, 0.45359237),
    P(g2oztr, oztr2g, 31.1), P(g2oz, oz2g, 28.3495), P(g2ct, ct2g, 0.2), P(cbm2rt, rt2cbm, 2.83168),
    P(ml2cup, cup2ml, 236.56), P(cum2cuyd, cuyd2cum, 0.764554857984), P(cum2cuft, cuft2cum, 0.028316846592),
    P(cum2cuin, cuin2cum, 1.6387064e-05), P(l2usgal, usgal2l, 3.785411), P(l2gbgal, gbgal2l, 4.546091),
    P(l2usqt, usqt2l, 0.9463531), P(l2gbqt, gbqt2l, 1.136521), P(l2uspt, uspt2l, 0.473176),
    P(l2gbpt, gbpt2l, 0.568262), P(ml2usfloz, usfloz2ml, 29.5735), P(ml2gbfloz, gbfloz2ml, 28.4131),
    P(l2bbl, bbl2l, 158.988), P(sqm2sqyd, sqyd2sqm, 0.8361), P(sqm2ac, ac2sqm, 4046.856),
    P(sqm2sqft, sqft2sqm, 0.09290306), P(sqm2morgen, morgen2sqm, 2500.0), P(sqm2ha, ha2sqm, 10000.0),
    P(sqm2ar, ar2sqm, 100.0), P(mm2p, p2mm, 0.376065), P(m2nm, nm2m, 1853.184), P(m2nl, nl2m, 5559.552),
    P(m2cbl, cbl2m, 185.3184), P(m2shot, shot2m, 27.432), P(km2sm, sm2km, 1.852), P(km2lea, lea2km, 4.828032),
    P(m2li, li2m, 0.201168), P(m2rd, rd2m, 5.0292), P(m2ch, ch2m, 20.1168), P(m2fur, fur2m, 201.168),
    P(m2fm, fm2m, 1.829), P(km2mile, mile2km, 1.609344), P(m2yd, yd2m, 0.9144), P(m2ft, ft2m, 0.3048),
};
#undef P

// Takes the argument by value and passes its address, so that literals can be used. A null pointer
// cannot go through here, which is why the null checks call the functions directly.
std::optional<double> call(Fn fn, double x) { return take(fn(&x)); }

}  // namespace

TEST(Units, EveryPairScalesByItsFactorInItsDirection)
{
    for (const auto& p : kPairs) {
        // The first function divides by the factor, the second multiplies by it.
        EXPECT_EQ(call(p.multiply, 1), p.factor) << p.name;
        // A number divided by itself is exactly 1, so no tolerance is needed.
        EXPECT_EQ(call(p.divide, p.factor), 1.0) << p.name;
        for (const double x : {2.5, -1234.5678, 0.0}) {
            // The comparison is exact, so the result must be that of one correctly rounded
            // division. Multiplying by a stored reciprocal instead could miss it in the last bit.
            EXPECT_EQ(call(p.divide, x), x / p.factor) << p.name << " " << x;
            EXPECT_EQ(call(p.multiply, x), x * p.factor) << p.name << " " << x;
        }
        EXPECT_EQ(p.divide(nullptr), nullptr) << p.name;
        EXPECT_EQ(p.multiply(nullptr), nullptr) << p.name;
    }
}

TEST(Units, FactorsThatDifferFromTheUsualDefinitionsAreKept)
{
    // These values are pinned a second time, apart from the table, so that replacing one by a
    // textbook factor does not look like a harmless change. One t counts as 10000 here.
    EXPECT_EQ(call(t2g, 1), 10000.0);
    EXPECT_EQ(call(g2t, 10000), 1.0);
    EXPECT_EQ(call(cwt2g, 1), 5359.237);
    EXPECT_EQ(call(sqm2ha, 25000), 2.5);
    // 10000 / 2500 = 4, so a Morgen is a quarter of a hectare.
    EXPECT_EQ(call(sqm2morgen, 10000), 4.0);
    EXPECT_EQ(call(sqm2ar, 250), 2.5);
    // Fuel consumption pairs scale linearly; only the two miles-per-gallon functions take the
    // reciprocal.
    EXPECT_EQ(call(lp100km2kmpl, 10), 0.1);
    // 0.1 * 100 gives 10, where a reciprocal would give 100 / 0.1 = 1000.
    EXPECT_EQ(call(kmpl2lp100km, 0.1), 10.0);
}

TEST(Units, ConversionsThatAreNotAScaling)
{
    // The name is stored beside the pointer because a function pointer prints nothing useful in a
    // failure message.
    struct Case { Fn fn; const char* name; double x; double expected; };
    const double pi = 3.141592653589793;
    // The temperature rows cover the offset as well as the slope; -40 is the point where both
    // scales agree, so it must map to itself in both directions. The miles-per-gallon functions
    // divide a constant by the argument, so zero gives infinity with the sign of the zero, not a
    // null result.
    const Case cases[] = {
        {f2c, "f2c", 212, 100.0},
        {f2c, "f2c", 32, 0.0},
        {f2c, "f2c", -40, -40.0},
        {c2f, "c2f", 100, 212.0},
        {c2f, "c2f", -40, -40.0},
        {c2f, "c2f", 0, 32.0},
        {m2in, "m2in", 2.54, 100.0},
        {m2in, "m2in", 1, 39.37007874015748},
        {in2m, "in2m", 100, 2.54},
        {in2m, "in2m", 1, 0.0254},
        {radtodeg, "radtodeg", pi, 180.0},
        {radtodeg, "radtodeg", pi / 2, 90.0},
        {degtorad, "degtorad", 180, pi},
        {degtorad, "degtorad", 90, pi / 2},
        {mpusgal2lp100km, "mpusgal2lp100km", 30, 235.2145968 / 30},
        {mpgbgal2lp100km, "mpgbgal2lp100km", 10, 28.24809363},
        {mpgbgal2lp100km, "mpgbgal2lp100km", 0, std::numeric_limits<double>::infinity()},   // not NULL
        {mpusgal2lp100km, "mpusgal2lp100km", -0.0, -std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) EXPECT_EQ(call(c.fn, c.x), c.expected) << c.name << "(" << c.x << ")";
    // 235.2145968 / 30 is 7.84048656 in decimal. Doubles near 7.84 lie about 8.9e-16 apart, so the
    // tolerance lets through no more than the direct neighbour.
    EXPECT_NEAR(*call(mpusgal2lp100km, 30), 7.84048656, 1e-15);
    // The scaling loop does not reach these functions, so their null handling is checked here.
    for (Fn fn : {mpgbgal2lp100km, mpusgal2lp100km, f2c, c2f, m2in, in2m, radtodeg, degtorad}) EXPECT_EQ(fn(nullptr), nullptr);
}

TEST(Units, ChainedStepsAreRoundedOnce)
{
    // The steps are carried at extended precision and rounded to double at the end; rounding
    // after every step gives the neighbouring double for these arguments (-15.927777777777779,
    // 364.17322834645665 and 38.659999999999997).
    struct Case { Fn fn; const char* name; double x; double expected; };
    // For 3.33 the steps are 3.33 - 32 = -28.67 and then 5/9 of that. The right result and its
    // neighbour differ by about 2e-15.
    const Case cases[] = {
        {f2c, "f2c", 3.33, -15.927777777777777},
        {m2in, "m2in", 9.25, 364.17322834645671},
        {c2f, "c2f", 3.7, 38.660000000000004},
    };
    // Has to stay an exact comparison: the usual tolerances would accept both neighbours and the
    // test would no longer tell them apart.
    for (const auto& c : cases) EXPECT_EQ(call(c.fn, c.x), c.expected) << c.name << "(" << c.x << ")";
}
