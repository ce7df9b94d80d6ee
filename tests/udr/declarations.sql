-- UDR declarations that do not fit the entry point are refused when they are created, with the
-- reason; a result longer than its declared VARCHAR fails as in the legacy form.
CREATE FUNCTION wrong_type (p1 INTEGER) RETURNS INTEGER EXTERNAL NAME 'tarvo!dayofmonth' ENGINE UDR;
CREATE FUNCTION wrong_count (p1 TIMESTAMP, p2 INTEGER) RETURNS INTEGER EXTERNAL NAME 'tarvo!dayofmonth' ENGINE UDR;
CREATE FUNCTION wrong_result (p1 TIMESTAMP) RETURNS VARCHAR(10) EXTERNAL NAME 'tarvo!dayofmonth' ENGINE UDR;
CREATE FUNCTION scaled (p1 NUMERIC(9, 2), p2 INTEGER) RETURNS DOUBLE PRECISION EXTERNAL NAME 'tarvo!zahlrunden' ENGINE UDR;
CREATE FUNCTION no_such (p1 TIMESTAMP) RETURNS INTEGER EXTERNAL NAME 'tarvo!no_such_function' ENGINE UDR;
CREATE FUNCTION short_month (p1 TIMESTAMP) RETURNS VARCHAR(3) CHARACTER SET ISO8859_1 EXTERNAL NAME 'tarvo!cmonthlong' ENGINE UDR;
-- lower can give 32767 bytes, which its full declaration cuts to the VARCHAR(32765) it holds; a
-- result declared shorter than that is never cut: a longer text fails there too.
CREATE FUNCTION short_lower (p1 VARCHAR(100) CHARACTER SET ISO8859_1) RETURNS VARCHAR(10) CHARACTER SET ISO8859_1 EXTERNAL NAME 'tarvo!lower' ENGINE UDR;
-- The same entry point under two names, in both forms side by side.
CREATE FUNCTION day_udr (p1 TIMESTAMP) RETURNS INTEGER EXTERNAL NAME 'tarvo!dayofmonth' ENGINE UDR;
DECLARE EXTERNAL FUNCTION day_legacy TIMESTAMP NULL RETURNS INTEGER FREE_IT ENTRY_POINT 'dayofmonth' MODULE_NAME 'tarvo';
COMMIT;

SELECT short_month(DATE '2010-05-01') AS may FROM rdb$database;
SELECT short_month(DATE '2010-03-01') AS march FROM rdb$database;
SELECT short_lower('ABCDEFGHIJ') AS ten FROM rdb$database;
SELECT short_lower('ABCDEFGHIJK') AS eleven FROM rdb$database;
SELECT day_udr(DATE '2008-02-29') AS day_udr, day_legacy(DATE '2008-02-29') AS day_legacy,
       day_udr(NULL) AS day_udr_null FROM rdb$database;
