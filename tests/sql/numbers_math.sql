-- Integers and bits, mathematics, random numbers and constants: every function once, NULLs included.
SELECT f_bin_and(12, 10) AS bin_and, f_bin_or(12, 10) AS bin_or, f_bin_xor(12, 10) AS bin_xor,
       f_bin_not(0) AS bin_not, f_bin_shl(1, 31) AS shl_31, f_bin_shl(1, 33) AS shl_33,
       f_bin_shr(-8, 1) AS shr_minus_8, f_bin_and(NULL, 1) AS bin_and_null, f_bin_not(NULL) AS bin_not_null,
       f_bin_shr(1, NULL) AS shr_null
FROM rdb$database;

SELECT r_setbit(0, 3, 1) AS setbit_3, r_setbit(15, 0, 0) AS clearbit_0, r_setbit(5, 32, 1) AS setbit_32,
       r_setbit(5, -1, 1) AS setbit_minus_1, r_setbit(5, 1, 2) AS setbit_state_2, r_setbit(5, 1, NULL) AS setbit_null,
       r_getbit(8, 3) AS getbit_3, r_getbit(-1, 31) AS getbit_31, r_getbit(8, 32) AS getbit_32,
       r_getbit(NULL, 1) AS getbit_null
FROM rdb$database;

SELECT evenodd(0) AS even_0, evenodd(-3) AS even_minus_3, evenodd(NULL) AS even_null,
       isdivisibleby(-9, 3) AS divisible, isdivisibleby(10, 0) AS divisible_by_0,
       isdivisibleby(-2147483648, -1) AS divisible_min, isdivisibleby(NULL, 3) AS divisible_null,
       modulo(-7, 3) AS mod_minus_7_3, modulo(7, -3) AS mod_7_minus_3, modulo(7, 0) AS mod_by_0,
       modulo(-2147483648, -1) AS mod_min, modulo(7, NULL) AS mod_null,
       r_div(-7, 2) AS div_minus_7_2, r_div(7, 0) AS div_by_0, r_div(-2147483648, -1) AS div_min,
       r_div(NULL, 2) AS div_null
FROM rdb$database;

SELECT integerabs(-5) AS iabs, integerabs(-2147483648) AS iabs_min, integerabs(NULL) AS iabs_null,
       equalinteger(3, 3) AS eqint, equalinteger(3, NULL) AS eqint_null,
       equalfloat(1.0, 1.0) AS eqfloat, equalfloat(0.1e0 + 0.2e0, 0.3e0) AS eqfloat_inexact,
       equalfloat(NULL, 1.0) AS eqfloat_null,
       f_sign(-0.5) AS sign_neg, f_sign(0) AS sign_zero, f_sign(NULL) AS sign_null,
       doubleabs(-2.5) AS dabs, doubleabs(NULL) AS dabs_null,
       minnum(1, 2) AS min_1_2, maxnum(1, 2) AS max_1_2, minnum(NULL, 2) AS min_null, maxnum(1, NULL) AS max_null
FROM rdb$database;

SELECT fact(0) AS fact_0, fact(5) AS fact_5, fact(100) AS fact_100, fact(101) AS fact_101, fact(NULL) AS fact_null,
       prozente(110, 100) AS pct_110_100, prozente(50, 200) AS pct_50_200, prozente(NULL, 1) AS pct_null,
       r_dividezero(10, 4, 99) AS divz, r_dividezero(10, 0, 99) AS divz_0, r_dividezero(10, 4, NULL) AS divz_null,
       r_z(1234567890123) AS pass_through, r_z(-1) AS pass_minus_1, r_z(NULL) AS pass_null
FROM rdb$database;

-- An infinite or NaN result (f_ln(0), f_sqrt(-4), cot_rad(0)) is refused by the server itself
-- ("Floating point overflow in result from UDF"), so only finite results are shown here.
SELECT f_exp(1) AS exp_1, f_power(2, 10) AS pow_2_10, f_ln(1) AS ln_1, f_log10(1000) AS log10_1000,
       f_log(8, 2) AS log_8_2, f_log(1, 10) AS log_1_10, f_sqrt(16) AS sqrt_16,
       f_exp(NULL) AS exp_null, f_power(2, NULL) AS pow_null, f_ln(NULL) AS ln_null,
       f_log10(NULL) AS log10_null, f_log(NULL, 2) AS log_null, f_sqrt(NULL) AS sqrt_null
FROM rdb$database;

SELECT sin_rad(0) AS sin_rad_0, cos_rad(0) AS cos_rad_0, tan_rad(0) AS tan_rad_0, cot_rad(1) AS cot_rad_1,
       sin_deg(90) AS sin_deg_90, cos_deg(0) AS cos_deg_0, tan_deg(45) AS tan_deg_45, cot_deg(45) AS cot_deg_45,
       sin_rad(NULL) AS sin_rad_null, cos_rad(NULL) AS cos_rad_null, tan_rad(NULL) AS tan_rad_null,
       cot_rad(NULL) AS cot_rad_null, sin_deg(NULL) AS sin_deg_null, cos_deg(NULL) AS cos_deg_null,
       tan_deg(NULL) AS tan_deg_null, cot_deg(NULL) AS cot_deg_null
FROM rdb$database;

SELECT arcsin_rad(1) AS asin_rad_1, arcsin_rad(2) AS asin_rad_2, arccos_rad(-1) AS acos_rad_minus_1,
       arccos_rad(1.5) AS acos_rad_15, arcsin_deg(1) AS asin_deg_1, arcsin_deg(-1.0000001) AS asin_deg_out,
       arccos_deg(-1) AS acos_deg_minus_1, arccos_deg(-1.0000001) AS acos_deg_out,
       arctan_rad(1) AS atan_rad_1, arctan_deg(1) AS atan_deg_1, arccot_rad(1) AS acot_rad_1,
       arccot_deg(1) AS acot_deg_1, arctan2_rad(1, 0) AS atan2_1_0,
       arcsin_rad(NULL) AS asin_rad_null, arccos_rad(NULL) AS acos_rad_null, arcsin_deg(NULL) AS asin_deg_null,
       arccos_deg(NULL) AS acos_deg_null, arctan_rad(NULL) AS atan_rad_null, arctan_deg(NULL) AS atan_deg_null,
       arccot_rad(NULL) AS acot_rad_null, arccot_deg(NULL) AS acot_deg_null, arctan2_rad(NULL, 1) AS atan2_null
FROM rdb$database;

SELECT sinhyp(0) AS sinh_0, coshyp(0) AS cosh_0, tanhyp(0) AS tanh_0, cothyp(1) AS coth_1, cothyp(0) AS coth_0,
       arsinh(1) AS arsinh_1, arcosh(1) AS arcosh_1, arcosh(0.5) AS arcosh_05,
       artanh(0) AS artanh_0, artanh(1) AS artanh_1, artanh(-1) AS artanh_minus_1,
       arcoth(2) AS arcoth_2, arcoth(1) AS arcoth_1, arcoth(0.5) AS arcoth_05,
       sinhyp(NULL) AS sinh_null, coshyp(NULL) AS cosh_null, tanhyp(NULL) AS tanh_null, cothyp(NULL) AS coth_null,
       arsinh(NULL) AS arsinh_null, arcosh(NULL) AS arcosh_null, artanh(NULL) AS artanh_null,
       arcoth(NULL) AS arcoth_null
FROM rdb$database;

-- Random numbers: fixed ranges, and the bounds of a thousand draws.
SELECT intrandom(5, 5) AS intrandom_5_5, getrandom(0) AS getrandom_0,
       getrandom(NULL) AS getrandom_null, intrandom(NULL, 6) AS intrandom_null,
       doublerandom(1, NULL) AS doublerandom_null
FROM rdb$database;

WITH RECURSIVE draws (i) AS (SELECT 1 FROM rdb$database UNION ALL SELECT i + 1 FROM draws WHERE i < 1000)
SELECT MIN(intrandom(1, 6)) AS die_min, MAX(intrandom(1, 6)) AS die_max,
       MIN(getrandom(9)) AS digit_min, MAX(getrandom(9)) AS digit_max,
       CASE WHEN MIN(doublerandom(1, 6)) >= 1 AND MAX(doublerandom(1, 6)) < 7 THEN 'yes' ELSE 'no' END AS double_in_range,
       CASE WHEN MIN(f_rand()) >= 0 AND MAX(f_rand()) <= 1 THEN 'yes' ELSE 'no' END AS f_rand_in_range
FROM draws;

SELECT pi() AS pi, euler() AS euler, g() AS g, c() AS c, k() AS k, epsilon() AS epsilon FROM rdb$database;

-- An infinite or NaN result is refused by the server in both forms, never stored.
SELECT f_ln(0) AS ln_zero FROM rdb$database;
SELECT f_sqrt(-4) AS sqrt_negative FROM rdb$database;
