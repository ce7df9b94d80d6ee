-- Per-row cost of representative functions in their two forms, side by side with the built-in
-- equivalent where Firebird has one. Read by bench/sql/run.py:
--   - a statement with @name( ... ) runs twice: once calling the legacy function name, once the UDR
--     function of the same entry point (declared with the prefix UDR_);
--   - a statement without @ right after it is the built-in equivalent;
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
SELECT COUNT(BIN_AND(n, 255)) FROM bench_rows;

-- stringlength(s)
SELECT COUNT(@stringlength(s)) FROM bench_rows;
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

-- crosssum(n)
SELECT COUNT(@crosssum(n)) FROM bench_rows;

-- invl(n, 0)
SELECT COUNT(@invl(n, 0)) FROM bench_rows;
SELECT COUNT(COALESCE(n, 0)) FROM bench_rows;

-- encryptmd5(s)
SELECT COUNT(@encryptmd5(s)) FROM bench_rows;

-- check_uuid(s), an INTEGER BY VALUE
SELECT COUNT(@check_uuid(s)) FROM bench_rows;
