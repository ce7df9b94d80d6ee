-- Queries only the load test runs: functions whose SQL tests need tables of their own (the blob
-- functions), and the makers of random values and UUIDs called raw, so that every UUID made under
-- load is checked against every other.
SELECT blobsize(CAST('abc  ' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)) AS size_,
       blobsegmentcount(CAST('abc' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)) AS segments,
       blobmaxsegmentlength(CAST('abc' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)) AS longest,
       blobaspchar(CAST('Grüße aus  ' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)) AS text_,
       b_strpos('BC', CAST('abcBC' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)) AS strpos_,
       b_textpos('BC', CAST('abc' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)) AS textpos_,
       blobsubstr(CAST('abc' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1), 'c') AS substr_,
       b_strcmp(CAST('a' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1), CAST('b' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)) AS cmp,
       blobcompare(CAST('a' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1), CAST('a' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)) AS same,
       blobwordcount(CAST('one two  three' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)) AS words,
       bloblinecount(CAST('a' || ASCII_CHAR(10) || 'b' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)) AS lines_,
       blobline(CAST('a' || ASCII_CHAR(10) || 'b' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1), 2) AS line2,
       blobleft(CAST('abcde' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1), 2) AS left_,
       blobright(CAST('abcde' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1), 2) AS right_,
       blobmid(CAST('abcde' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1), 1, 3) AS mid_,
       r_blobmid(CAST('abcde' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1), 1, 3) AS rmid,
       excelblob(CAST('say "hi"' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)) AS excel,
       CAST(blobreplacestring(CAST('a-b-c' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1), '-', '+', 1, 0)
            AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1) AS replaced,
       CAST(blobcat(CAST('x' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1), CAST('y' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1))
            AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1) AS cat
FROM rdb$database;

SELECT uuid1mac() AS a, uuid1rand() AS b, uuid4() AS c FROM rdb$database;
SELECT uuid1maccompr() AS a, uuid1randcompr() AS b, uuid4compr() AS c FROM rdb$database;
SELECT f_rand() AS r, intrandom(1, 1000000) AS i, doublerandom(0, 1) AS d FROM rdb$database;
WITH RECURSIVE n (i) AS (SELECT 1 FROM rdb$database UNION ALL SELECT i + 1 FROM n WHERE i < 500)
SELECT uuid1mac() AS a, uuid1rand() AS b, uuid4() AS c, uuid1maccompr() AS d, uuid1randcompr() AS e, uuid4compr() AS f
FROM n;
SELECT u_blobsubstr(CAST('Grüße, Привет' AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8), 'Привет') AS u_pos,
       CAST(u_blobreplacestring(CAST('Grüße, Grüße' AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8), 'ü', 'ue', 1, 0)
            AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8) AS u_replaced
FROM rdb$database;
