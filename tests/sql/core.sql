-- Calendar core, month and weekday names, rounding: every function once, NULLs included.
SELECT dtime(TIMESTAMP '2000-03-01 00:00') AS dtime_2000_03_01,
       dtime(TIMESTAMP '1899-12-31 12:00') AS dtime_1899_12_31,
       dtime(DATE '1900-01-01') AS dtime_1900_01_01,
       dtime(NULL) AS dtime_null
FROM rdb$database;

SELECT cmonthlonglang(DATE '2010-03-05', 'de') AS month_de,
       cmonthlonglang(DATE '2010-03-05', 'ie') AS month_ie,
       cmonthlonglang(DATE '2010-03-05', 'xx') AS month_unknown,
       cmonthlonglang(NULL, 'de') AS month_null_date,
       cmonthlonglang(DATE '2010-03-05', NULL) AS month_null_code,
       cmonthshortlang(DATE '2010-06-01', 'fr') AS short_june_fr,
       cmonthshortlang(DATE '2010-07-01', 'fr') AS short_july_fr,
       cmonthshortlang(DATE '2010-08-01', 'fr') AS short_august_fr,
       cmonthshortlang(DATE '2010-06-01', 'FR') AS short_june_upper_fr,
       cmonthshortlang(NULL, 'fr') AS short_null,
       cdowlonglang(DATE '2010-01-03', 'pt') AS sunday_pt,
       cdowlonglang(DATE '2010-01-04', 'is') AS monday_is,
       cdowlonglang(NULL, 'pt') AS dow_null,
       cdowshortlang(DATE '2010-01-03', 'nl') AS sunday_short_nl,
       cdowshortlang(DATE '2010-01-06', 'es') AS wednesday_short_es,
       cdowshortlang(DATE '2010-01-03', 'de') AS sunday_short_de,
       cdowshortlang(DATE '2010-01-03', NULL) AS dowshort_null
FROM rdb$database;

-- The test runs with LC_ALL=C.UTF-8: the default language is "us".
SELECT cmonthlong(DATE '2010-05-01') AS month_default,
       cmonthshort(DATE '2010-09-01') AS short_default,
       cdowlong(DATE '2010-01-05') AS dow_default,
       cdowshort(DATE '2010-01-05') AS dowshort_default,
       cmonthlong(NULL) AS month_default_null,
       cmonthshort(NULL) AS short_default_null,
       cdowlong(NULL) AS dow_default_null,
       cdowshort(NULL) AS dowshort_default_null
FROM rdb$database;

SELECT zahlrunden(2.675, 2) AS zahlrunden_2_675,
       zahlrunden(-2.5, 0) AS zahlrunden_minus_2_5,
       zahlrunden(1234.5678, -2) AS zahlrunden_tens,
       zahlrunden(NULL, 2) AS zahlrunden_null,
       roundtoeven(2.5, 0) AS roundtoeven_2_5,
       roundtoeven(1.35, 1) AS roundtoeven_1_35,
       roundtoeven(2.5, NULL) AS roundtoeven_null,
       rappenrundung(1.025) AS rappen_1_025,
       rappenrundung(NULL) AS rappen_null,
       softround(0.004, 2) AS softround_small,
       softround(5.555, 2) AS softround_5_555,
       softround(NULL, 2) AS softround_null,
       roundfloat(7.3, 0.5) AS roundfloat_half,
       roundfloat(7, 0) AS roundfloat_zero_step,
       roundfloat(7, NULL) AS roundfloat_null,
       f_round(-2.5) AS f_round_minus_2_5,
       f_round(NULL) AS f_round_null,
       f_truncate(3.0e9) AS f_truncate_huge,
       f_truncate(-2.7) AS f_truncate_minus,
       f_truncate(NULL) AS f_truncate_null,
       f_floor(-2.5) AS f_floor_minus,
       f_floor(NULL) AS f_floor_null,
       f_ceiling(-2.5) AS f_ceiling_minus,
       f_ceiling(NULL) AS f_ceiling_null,
       f_frac(-2.25) AS f_frac_minus,
       f_frac(NULL) AS f_frac_null
FROM rdb$database;
