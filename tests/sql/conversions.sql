-- Every unit conversion through the server: of 1 (the factor, or its reciprocal, shows the
-- direction) and of NULL.
SELECT lp100km2mpl(1) AS lp100km2mpl, mpl2lp100km(1) AS mpl2lp100km, lp100km2mpl(NULL) AS lp100km2mpl_null, mpl2lp100km(NULL) AS mpl2lp100km_null FROM rdb$database;
SELECT lp100km2kmpl(1) AS lp100km2kmpl, kmpl2lp100km(1) AS kmpl2lp100km, lp100km2kmpl(NULL) AS lp100km2kmpl_null, kmpl2lp100km(NULL) AS kmpl2lp100km_null FROM rdb$database;
SELECT l2usbu(1) AS l2usbu, usbu2l(1) AS usbu2l, l2usbu(NULL) AS l2usbu_null, usbu2l(NULL) AS usbu2l_null FROM rdb$database;
SELECT l2gbbu(1) AS l2gbbu, gbbu2l(1) AS gbbu2l, l2gbbu(NULL) AS l2gbbu_null, gbbu2l(NULL) AS gbbu2l_null FROM rdb$database;
SELECT g2dra(1) AS g2dra, dra2g(1) AS dra2g, g2dra(NULL) AS g2dra_null, dra2g(NULL) AS dra2g_null FROM rdb$database;
SELECT g2obu(1) AS g2obu, obu2g(1) AS obu2g, g2obu(NULL) AS g2obu_null, obu2g(NULL) AS obu2g_null FROM rdb$database;
SELECT kmph2smph(1) AS kmph2smph, smph2kmph(1) AS smph2kmph, kmph2smph(NULL) AS kmph2smph_null, smph2kmph(NULL) AS smph2kmph_null FROM rdb$database;
SELECT mps2fps(1) AS mps2fps, fps2mps(1) AS fps2mps, mps2fps(NULL) AS mps2fps_null, fps2mps(NULL) AS fps2mps_null FROM rdb$database;
SELECT kmph2mph(1) AS kmph2mph, mph2kmph(1) AS mph2kmph, kmph2mph(NULL) AS kmph2mph_null, mph2kmph(NULL) AS mph2kmph_null FROM rdb$database;
SELECT kw2bhp(1) AS kw2bhp, bhp2kw(1) AS bhp2kw, kw2bhp(NULL) AS kw2bhp_null, bhp2kw(NULL) AS bhp2kw_null FROM rdb$database;
SELECT kw2ps(1) AS kw2ps, ps2kw(1) AS ps2kw, kw2ps(NULL) AS kw2ps_null, ps2kw(NULL) AS ps2kw_null FROM rdb$database;
SELECT nm2lbft(1) AS nm2lbft, lbft2nm(1) AS lbft2nm, nm2lbft(NULL) AS nm2lbft_null, lbft2nm(NULL) AS lbft2nm_null FROM rdb$database;
SELECT j2cal(1) AS j2cal, cal2j(1) AS cal2j, j2cal(NULL) AS j2cal_null, cal2j(NULL) AS cal2j_null FROM rdb$database;
SELECT pa2torr(1) AS pa2torr, torr2pa(1) AS torr2pa, pa2torr(NULL) AS pa2torr_null, torr2pa(NULL) AS torr2pa_null FROM rdb$database;
SELECT pa2psi(1) AS pa2psi, psi2pa(1) AS psi2pa, pa2psi(NULL) AS pa2psi_null, psi2pa(NULL) AS psi2pa_null FROM rdb$database;
SELECT pa2bar(1) AS pa2bar, bar2pa(1) AS bar2pa, pa2bar(NULL) AS pa2bar_null, bar2pa(NULL) AS bar2pa_null FROM rdb$database;
SELECT torr2bar(1) AS torr2bar, bar2torr(1) AS bar2torr, torr2bar(NULL) AS torr2bar_null, bar2torr(NULL) AS bar2torr_null FROM rdb$database;
SELECT g2t(1) AS g2t, t2g(1) AS t2g, g2t(NULL) AS g2t_null, t2g(NULL) AS t2g_null FROM rdb$database;
SELECT g2cwt(1) AS g2cwt, cwt2g(1) AS cwt2g, g2cwt(NULL) AS g2cwt_null, cwt2g(NULL) AS cwt2g_null FROM rdb$database;
SELECT g2st(1) AS g2st, st2g(1) AS st2g, g2st(NULL) AS g2st_null, st2g(NULL) AS st2g_null FROM rdb$database;
SELECT kg2lb(1) AS kg2lb, lb2kg(1) AS lb2kg, kg2lb(NULL) AS kg2lb_null, lb2kg(NULL) AS lb2kg_null FROM rdb$database;
SELECT g2oztr(1) AS g2oztr, oztr2g(1) AS oztr2g, g2oztr(NULL) AS g2oztr_null, oztr2g(NULL) AS oztr2g_null FROM rdb$database;
SELECT g2oz(1) AS g2oz, oz2g(1) AS oz2g, g2oz(NULL) AS g2oz_null, oz2g(NULL) AS oz2g_null FROM rdb$database;
SELECT g2ct(1) AS g2ct, ct2g(1) AS ct2g, g2ct(NULL) AS g2ct_null, ct2g(NULL) AS ct2g_null FROM rdb$database;
SELECT cbm2rt(1) AS cbm2rt, rt2cbm(1) AS rt2cbm, cbm2rt(NULL) AS cbm2rt_null, rt2cbm(NULL) AS rt2cbm_null FROM rdb$database;
SELECT ml2cup(1) AS ml2cup, cup2ml(1) AS cup2ml, ml2cup(NULL) AS ml2cup_null, cup2ml(NULL) AS cup2ml_null FROM rdb$database;
SELECT cum2cuyd(1) AS cum2cuyd, cuyd2cum(1) AS cuyd2cum, cum2cuyd(NULL) AS cum2cuyd_null, cuyd2cum(NULL) AS cuyd2cum_null FROM rdb$database;
SELECT cum2cuft(1) AS cum2cuft, cuft2cum(1) AS cuft2cum, cum2cuft(NULL) AS cum2cuft_null, cuft2cum(NULL) AS cuft2cum_null FROM rdb$database;
SELECT cum2cuin(1) AS cum2cuin, cuin2cum(1) AS cuin2cum, cum2cuin(NULL) AS cum2cuin_null, cuin2cum(NULL) AS cuin2cum_null FROM rdb$database;
SELECT l2usgal(1) AS l2usgal, usgal2l(1) AS usgal2l, l2usgal(NULL) AS l2usgal_null, usgal2l(NULL) AS usgal2l_null FROM rdb$database;
SELECT l2gbgal(1) AS l2gbgal, gbgal2l(1) AS gbgal2l, l2gbgal(NULL) AS l2gbgal_null, gbgal2l(NULL) AS gbgal2l_null FROM rdb$database;
SELECT l2usqt(1) AS l2usqt, usqt2l(1) AS usqt2l, l2usqt(NULL) AS l2usqt_null, usqt2l(NULL) AS usqt2l_null FROM rdb$database;
SELECT l2gbqt(1) AS l2gbqt, gbqt2l(1) AS gbqt2l, l2gbqt(NULL) AS l2gbqt_null, gbqt2l(NULL) AS gbqt2l_null FROM rdb$database;
SELECT l2uspt(1) AS l2uspt, uspt2l(1) AS uspt2l, l2uspt(NULL) AS l2uspt_null, uspt2l(NULL) AS uspt2l_null FROM rdb$database;
SELECT l2gbpt(1) AS l2gbpt, gbpt2l(1) AS gbpt2l, l2gbpt(NULL) AS l2gbpt_null, gbpt2l(NULL) AS gbpt2l_null FROM rdb$database;
SELECT ml2usfloz(1) AS ml2usfloz, usfloz2ml(1) AS usfloz2ml, ml2usfloz(NULL) AS ml2usfloz_null, usfloz2ml(NULL) AS usfloz2ml_null FROM rdb$database;
SELECT ml2gbfloz(1) AS ml2gbfloz, gbfloz2ml(1) AS gbfloz2ml, ml2gbfloz(NULL) AS ml2gbfloz_null, gbfloz2ml(NULL) AS gbfloz2ml_null FROM rdb$database;
SELECT l2bbl(1) AS l2bbl, bbl2l(1) AS bbl2l, l2bbl(NULL) AS l2bbl_null, bbl2l(NULL) AS bbl2l_null FROM rdb$database;
SELECT sqm2sqyd(1) AS sqm2sqyd, sqyd2sqm(1) AS sqyd2sqm, sqm2sqyd(NULL) AS sqm2sqyd_null, sqyd2sqm(NULL) AS sqyd2sqm_null FROM rdb$database;
SELECT sqm2ac(1) AS sqm2ac, ac2sqm(1) AS ac2sqm, sqm2ac(NULL) AS sqm2ac_null, ac2sqm(NULL) AS ac2sqm_null FROM rdb$database;
SELECT sqm2sqft(1) AS sqm2sqft, sqft2sqm(1) AS sqft2sqm, sqm2sqft(NULL) AS sqm2sqft_null, sqft2sqm(NULL) AS sqft2sqm_null FROM rdb$database;
SELECT sqm2morgen(1) AS sqm2morgen, morgen2sqm(1) AS morgen2sqm, sqm2morgen(NULL) AS sqm2morgen_null, morgen2sqm(NULL) AS morgen2sqm_null FROM rdb$database;
SELECT sqm2ha(1) AS sqm2ha, ha2sqm(1) AS ha2sqm, sqm2ha(NULL) AS sqm2ha_null, ha2sqm(NULL) AS ha2sqm_null FROM rdb$database;
SELECT sqm2ar(1) AS sqm2ar, ar2sqm(1) AS ar2sqm, sqm2ar(NULL) AS sqm2ar_null, ar2sqm(NULL) AS ar2sqm_null FROM rdb$database;
SELECT mm2p(1) AS mm2p, p2mm(1) AS p2mm, mm2p(NULL) AS mm2p_null, p2mm(NULL) AS p2mm_null FROM rdb$database;
SELECT m2nm(1) AS m2nm, nm2m(1) AS nm2m, m2nm(NULL) AS m2nm_null, nm2m(NULL) AS nm2m_null FROM rdb$database;
SELECT m2nl(1) AS m2nl, nl2m(1) AS nl2m, m2nl(NULL) AS m2nl_null, nl2m(NULL) AS nl2m_null FROM rdb$database;
SELECT m2cbl(1) AS m2cbl, cbl2m(1) AS cbl2m, m2cbl(NULL) AS m2cbl_null, cbl2m(NULL) AS cbl2m_null FROM rdb$database;
SELECT m2shot(1) AS m2shot, shot2m(1) AS shot2m, m2shot(NULL) AS m2shot_null, shot2m(NULL) AS shot2m_null FROM rdb$database;
SELECT km2sm(1) AS km2sm, sm2km(1) AS sm2km, km2sm(NULL) AS km2sm_null, sm2km(NULL) AS sm2km_null FROM rdb$database;
SELECT km2lea(1) AS km2lea, lea2km(1) AS lea2km, km2lea(NULL) AS km2lea_null, lea2km(NULL) AS lea2km_null FROM rdb$database;
SELECT m2li(1) AS m2li, li2m(1) AS li2m, m2li(NULL) AS m2li_null, li2m(NULL) AS li2m_null FROM rdb$database;
SELECT m2rd(1) AS m2rd, rd2m(1) AS rd2m, m2rd(NULL) AS m2rd_null, rd2m(NULL) AS rd2m_null FROM rdb$database;
SELECT m2ch(1) AS m2ch, ch2m(1) AS ch2m, m2ch(NULL) AS m2ch_null, ch2m(NULL) AS ch2m_null FROM rdb$database;
SELECT m2fur(1) AS m2fur, fur2m(1) AS fur2m, m2fur(NULL) AS m2fur_null, fur2m(NULL) AS fur2m_null FROM rdb$database;
SELECT m2fm(1) AS m2fm, fm2m(1) AS fm2m, m2fm(NULL) AS m2fm_null, fm2m(NULL) AS fm2m_null FROM rdb$database;
SELECT km2mile(1) AS km2mile, mile2km(1) AS mile2km, km2mile(NULL) AS km2mile_null, mile2km(NULL) AS mile2km_null FROM rdb$database;
SELECT m2yd(1) AS m2yd, yd2m(1) AS yd2m, m2yd(NULL) AS m2yd_null, yd2m(NULL) AS yd2m_null FROM rdb$database;
SELECT m2ft(1) AS m2ft, ft2m(1) AS ft2m, m2ft(NULL) AS m2ft_null, ft2m(NULL) AS ft2m_null FROM rdb$database;

-- The conversions that are not a single scaling.
SELECT mpgbgal2lp100km(10) AS mpgbgal_10, mpgbgal2lp100km(NULL) AS mpgbgal_null,
       mpusgal2lp100km(30) AS mpusgal_30, mpusgal2lp100km(NULL) AS mpusgal_null,
       f2c(212) AS f2c_212, f2c(-40) AS f2c_minus_40, f2c(NULL) AS f2c_null,
       c2f(100) AS c2f_100, c2f(-40) AS c2f_minus_40, c2f(NULL) AS c2f_null,
       m2in(2.54) AS m2in_254, m2in(NULL) AS m2in_null, in2m(100) AS in2m_100, in2m(NULL) AS in2m_null,
       radtodeg(3.141592653589793) AS radtodeg_pi, radtodeg(NULL) AS radtodeg_null,
       degtorad(180) AS degtorad_180, degtorad(NULL) AS degtorad_null
FROM rdb$database;

-- Factors as the library keeps them, not as the units are usually defined.
SELECT t2g(1) AS t2g_1, g2t(10000) AS g2t_10000, cwt2g(1) AS cwt2g_1, sqm2ha(25000) AS sqm2ha_25000,
       sqm2morgen(10000) AS sqm2morgen_10000, lp100km2kmpl(10) AS lp100km2kmpl_10, kmpl2lp100km(0.1) AS kmpl2lp100km_01
FROM rdb$database;
