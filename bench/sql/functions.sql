-- Per-row cost of representative functions in their two forms, side by side with the built-in
-- equivalent where Firebird has one. Read by bench/sql/run.py:
--   - a statement with @name( ... ) runs twice: once calling the legacy function name, once the UDR
--     function of the same entry point (declared with the prefix UDR_);
--   - a statement without @ right after it that calls IB_... or FB_... (bench/sql/peers.sql) is the
--     bundled ib_udf or fbudf module's function of the same purpose, any other the built-in equivalent;
--   - the comment line before a statement is its label.
-- Statements whose functions are not declared in sql/tarvo.sql are skipped. The table bench_rows
-- has the columns id, ts, ts2 (TIMESTAMP), d (DOUBLE PRECISION), n (INTEGER), s (ISO8859_1 text),
-- u (UTF8 text) and b (text blob).

-- dayofmonth(ts)
SELECT COUNT(@dayofmonth(ts)) FROM bench_rows;
SELECT COUNT(EXTRACT(DAY FROM ts)) FROM bench_rows;

-- dtime(ts)
SELECT COUNT(@dtime(ts)) FROM bench_rows;
SELECT COUNT(DATEDIFF(DAY FROM DATE '1900-01-01' TO ts)) FROM bench_rows;

-- ageinyears(ts, ts2)
SELECT COUNT(@ageinyears(ts, ts2)) FROM bench_rows;
SELECT COUNT(DATEDIFF(YEAR FROM ts TO ts2)) FROM bench_rows;

-- cmonthlong(ts), a text result
SELECT COUNT(@cmonthlong(ts)) FROM bench_rows;

-- zahlrunden(d, 2)
SELECT COUNT(@zahlrunden(d, 2)) FROM bench_rows;
SELECT COUNT(ROUND(d, 2)) FROM bench_rows;

-- f_round(d)
SELECT COUNT(@f_round(d)) FROM bench_rows;
SELECT COUNT(CAST(ROUND(d, 0) AS INTEGER)) FROM bench_rows;

-- f_bin_and(n, 255)
SELECT COUNT(@f_bin_and(n, 255)) FROM bench_rows;
SELECT COUNT(ib_bin_and(n, 255)) FROM bench_rows;
SELECT COUNT(BIN_AND(n, 255)) FROM bench_rows;

-- stringlength(s)
SELECT COUNT(@stringlength(s)) FROM bench_rows;
SELECT COUNT(ib_strlen(s)) FROM bench_rows;
SELECT COUNT(CHAR_LENGTH(s)) FROM bench_rows;

-- strpos('7', s)
SELECT COUNT(@strpos('7', s)) FROM bench_rows;
SELECT COUNT(POSITION('7' IN s)) FROM bench_rows;

-- u_stringlength(u)
SELECT COUNT(@u_stringlength(u)) FROM bench_rows;
SELECT COUNT(CHAR_LENGTH(u)) FROM bench_rows;

-- blobsize(b), a blob argument
SELECT COUNT(@blobsize(b)) FROM bench_rows;
SELECT COUNT(OCTET_LENGTH(b)) FROM bench_rows;

-- b_strpos('7', b), a blob read whole
SELECT COUNT(@b_strpos('7', b)) FROM bench_rows;
SELECT COUNT(POSITION('7' IN b)) FROM bench_rows;

-- crosssum(n)
SELECT COUNT(@crosssum(n)) FROM bench_rows;

-- invl(n, 0)
SELECT COUNT(@invl(n, 0)) FROM bench_rows;
SELECT COUNT(COALESCE(n, 0)) FROM bench_rows;

-- check_uuid(s), an INTEGER BY VALUE
SELECT COUNT(@check_uuid(s)) FROM bench_rows;

-- lower(s)
SELECT COUNT(@"LOWER"(s)) FROM bench_rows;
SELECT COUNT(ib_lower(s)) FROM bench_rows;
SELECT COUNT(LOWER(s)) FROM bench_rows;

-- upper(s)
SELECT COUNT(@"UPPER"(s)) FROM bench_rows;
SELECT COUNT(UPPER(s)) FROM bench_rows;

-- rtrim(s)
SELECT COUNT(@rtrim(s)) FROM bench_rows;
SELECT COUNT(ib_rtrim(s)) FROM bench_rows;
SELECT COUNT(TRIM(TRAILING FROM s)) FROM bench_rows;

-- ltrim(s)
SELECT COUNT(@ltrim(s)) FROM bench_rows;
SELECT COUNT(ib_ltrim(s)) FROM bench_rows;
SELECT COUNT(TRIM(LEADING FROM s)) FROM bench_rows;

-- padleft(s, '*', 60)
SELECT COUNT(@padleft(s, '*', 60)) FROM bench_rows;
SELECT COUNT(ib_lpad(s, 60, '*')) FROM bench_rows;
SELECT COUNT(LPAD(s, 60, '*')) FROM bench_rows;

-- padright(s, '*', 60)
SELECT COUNT(@padright(s, '*', 60)) FROM bench_rows;
SELECT COUNT(ib_rpad(s, 60, '*')) FROM bench_rows;
SELECT COUNT(RPAD(s, 60, '*')) FROM bench_rows;

-- f_floor(d)
SELECT COUNT(@f_floor(d)) FROM bench_rows;
SELECT COUNT(ib_floor(d)) FROM bench_rows;
SELECT COUNT(FLOOR(d)) FROM bench_rows;

-- f_ceiling(d)
SELECT COUNT(@f_ceiling(d)) FROM bench_rows;
SELECT COUNT(ib_ceiling(d)) FROM bench_rows;
SELECT COUNT(CEILING(d)) FROM bench_rows;

-- f_frac(d)
SELECT COUNT(@f_frac(d)) FROM bench_rows;
SELECT COUNT(ib_frac(d)) FROM bench_rows;
SELECT COUNT(d - TRUNC(d)) FROM bench_rows;

-- f_sign(d)
SELECT COUNT(@f_sign(d)) FROM bench_rows;
SELECT COUNT(ib_sign(d)) FROM bench_rows;
SELECT COUNT(SIGN(d)) FROM bench_rows;

-- modulo(n, 7)
SELECT COUNT(@modulo(n, 7)) FROM bench_rows;
SELECT COUNT(ib_mod(n, 7)) FROM bench_rows;
SELECT COUNT(MOD(n, 7)) FROM bench_rows;

-- f_ln(n + 1)
SELECT COUNT(@f_ln(n + 1)) FROM bench_rows;
SELECT COUNT(ib_ln(n + 1)) FROM bench_rows;
SELECT COUNT(LN(n + 1)) FROM bench_rows;

-- sin_rad(d)
SELECT COUNT(@sin_rad(d)) FROM bench_rows;
SELECT COUNT(ib_sin(d)) FROM bench_rows;
SELECT COUNT(SIN(d)) FROM bench_rows;

-- f_rand()
SELECT COUNT(@f_rand()) FROM bench_rows;
SELECT COUNT(ib_rand()) FROM bench_rows;
SELECT COUNT(RAND()) FROM bench_rows;

-- addday(ts, 40)
SELECT COUNT(@addday(ts, 40)) FROM bench_rows;
SELECT COUNT(fb_addday(ts, 40)) FROM bench_rows;
SELECT COUNT(DATEADD(40 DAY TO ts)) FROM bench_rows;

-- addmonth(ts, 1)
SELECT COUNT(@addmonth(ts, 1)) FROM bench_rows;
SELECT COUNT(fb_addmonth(ts, 1)) FROM bench_rows;
SELECT COUNT(DATEADD(1 MONTH TO ts)) FROM bench_rows;

-- isleapyear(ts)
SELECT COUNT(@isleapyear(ts)) FROM bench_rows;
SELECT COUNT(fb_isleapyear(ts)) FROM bench_rows;
SELECT COUNT(EXTRACT(DAY FROM DATEADD(-1 DAY TO DATEADD(2 MONTH TO DATEADD(1 - EXTRACT(YEARDAY FROM ts) DAY TO CAST(ts AS DATE)))))) FROM bench_rows;

-- u_upper(u)
SELECT COUNT(@u_upper(u)) FROM bench_rows;
SELECT COUNT(UPPER(u)) FROM bench_rows;

-- replacestring(s, 'e', 'E', 1, 0)
SELECT COUNT(@replacestring(s, 'e', 'E', 1, 0)) FROM bench_rows;
SELECT COUNT(REPLACE(s, 'e', 'E')) FROM bench_rows;

-- encryptmd5(s), beside the engine's HASH
SELECT COUNT(@encryptmd5(s)) FROM bench_rows;
SELECT COUNT(HASH(s)) FROM bench_rows;

-- uuid4()
SELECT COUNT(@uuid4()) FROM bench_rows;
SELECT COUNT(UUID_TO_CHAR(GEN_UUID())) FROM bench_rows;

-- datetostr(ts, '%Y-%m-%d')
SELECT COUNT(@datetostr(ts, '%Y-%m-%d')) FROM bench_rows;
SELECT COUNT(CAST(CAST(ts AS DATE) AS VARCHAR(10))) FROM bench_rows;

-- gtin13check('4006381333931')
SELECT COUNT(@gtin13check('4006381333931')) FROM bench_rows;
