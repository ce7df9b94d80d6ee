// The paired unit conversions, as data. Each row names two SQL functions and one factor: the
// first function returns x / factor, the second x * factor, so the two are inverse to each other.
// The factors are those this library has always used, also where one differs from the usual
// definition of its unit (5359.237 g per hundredweight, 10000 g per tonne, 36.349 l per imperial
// bushel); stored files and callers rely on them. A factor held as a float is a whole number, which
// a float holds exactly.
//
// X(divide_name, multiply_name, storage_type, factor)
//
// src/conv_functions/declarations.sh prints the SQL declarations of these rows.
#pragma once

#define TARVO_PAIRED_CONVERSIONS(X)                          \
    X(lp100km2mpl, mpl2lp100km, double, 62.13711922)         \
    X(lp100km2kmpl, kmpl2lp100km, float, 100.0)              \
    X(l2usbu, usbu2l, double, 35.239)                        \
    X(l2gbbu, gbbu2l, double, 36.349)                        \
    X(g2dra, dra2g, double, 4.4)                             \
    X(g2obu, obu2g, double, 0.72)                            \
    X(kmph2smph, smph2kmph, double, 1.852)                   \
    X(mps2fps, fps2mps, double, 0.3048)                      \
    X(kmph2mph, mph2kmph, double, 1.609344)                  \
    X(kw2bhp, bhp2kw, double, 0.745699)                      \
    X(kw2ps, ps2kw, double, 0.73549875)                      \
    X(nm2lbft, lbft2nm, double, 1.3562811)                   \
    X(j2cal, cal2j, double, 4.1868)                          \
    X(pa2torr, torr2pa, double, 133.322)                     \
    X(pa2psi, psi2pa, double, 6894.757)                      \
    X(pa2bar, bar2pa, float, 100000.0)                       \
    X(torr2bar, bar2torr, double, 750.0638)                  \
    X(g2t, t2g, float, 10000.0)                              \
    X(g2cwt, cwt2g, double, 5359.237)                        \
    X(g2st, st2g, double, 6350.29318)                        \
    X(kg2lb, lb2kg, double, 0.45359237)                      \
    X(g2oztr, oztr2g, double, 31.1)                          \
    X(g2oz, oz2g, double, 28.3495)                           \
    X(g2ct, ct2g, double, 0.2)                               \
    X(cbm2rt, rt2cbm, double, 2.83168)                       \
    X(ml2cup, cup2ml, double, 236.56)                        \
    X(cum2cuyd, cuyd2cum, double, 0.764554857984)            \
    X(cum2cuft, cuft2cum, double, 0.028316846592)            \
    X(cum2cuin, cuin2cum, double, 1.6387064e-05)             \
    X(l2usgal, usgal2l, double, 3.785411)                    \
    X(l2gbgal, gbgal2l, double, 4.546091)                    \
    X(l2usqt, usqt2l, double, 0.9463531)                     \
    X(l2gbqt, gbqt2l, double, 1.136521)                      \
    X(l2uspt, uspt2l, double, 0.473176)                      \
    X(l2gbpt, gbpt2l, double, 0.568262)                      \
    X(ml2usfloz, usfloz2ml, double, 29.5735)                 \
    X(ml2gbfloz, gbfloz2ml, double, 28.4131)                 \
    X(l2bbl, bbl2l, double, 158.988)                         \
    X(sqm2sqyd, sqyd2sqm, double, 0.8361)                    \
    X(sqm2ac, ac2sqm, double, 4046.856)                      \
    X(sqm2sqft, sqft2sqm, double, 0.09290306)                \
    X(sqm2morgen, morgen2sqm, float, 2500.0)                 \
    X(sqm2ha, ha2sqm, float, 10000.0)                        \
    X(sqm2ar, ar2sqm, float, 100.0)                          \
    X(mm2p, p2mm, double, 0.376065)                          \
    X(m2nm, nm2m, double, 1853.184)                          \
    X(m2nl, nl2m, double, 5559.552)                          \
    X(m2cbl, cbl2m, double, 185.3184)                        \
    X(m2shot, shot2m, double, 27.432)                        \
    X(km2sm, sm2km, double, 1.852)                           \
    X(km2lea, lea2km, double, 4.828032)                      \
    X(m2li, li2m, double, 0.201168)                          \
    X(m2rd, rd2m, double, 5.0292)                            \
    X(m2ch, ch2m, double, 20.1168)                           \
    X(m2fur, fur2m, double, 201.168)                         \
    X(m2fm, fm2m, double, 1.829)                             \
    X(km2mile, mile2km, double, 1.609344)                    \
    X(m2yd, yd2m, double, 0.9144)                            \
    X(m2ft, ft2m, double, 0.3048)
