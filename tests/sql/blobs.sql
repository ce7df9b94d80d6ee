-- Text blobs made in SQL: every blob function, NULL blobs included.
CREATE TABLE texts (name VARCHAR(10) CHARACTER SET ISO8859_1, body BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1);
COMMIT;
INSERT INTO texts VALUES ('abc', 'abc');
INSERT INTO texts VALUES ('spaces', 'abc   ');
INSERT INTO texts VALUES ('abcde', 'abcde');
INSERT INTO texts VALUES ('crlf', 'a' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'b' || ASCII_CHAR(13) || ASCII_CHAR(10));
INSERT INTO texts VALUES ('lfs', 'a' || ASCII_CHAR(10) || ASCII_CHAR(10) || ASCII_CHAR(10));
INSERT INTO texts VALUES ('latin1', 'Straße café');
INSERT INTO texts VALUES ('quotes', 'say "hi"' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'ok');
INSERT INTO texts VALUES ('empty', '');
INSERT INTO texts VALUES ('null', NULL);
SET TERM ^;
-- 100 000 bytes, written in pieces: 99 997 times x, then END.
EXECUTE BLOCK AS
DECLARE b BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1 = '';
DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 99) DO
  BEGIN
    b = b || LPAD(_ISO8859_1 '', 1000, _ISO8859_1 'x');
    i = i + 1;
  END
  b = b || LPAD(_ISO8859_1 '', 997, _ISO8859_1 'x') || 'END';
  INSERT INTO texts VALUES ('long', :b);
END^
SET TERM ;^
COMMIT;

SELECT blobsize(body) AS size_spaces,
       blobsegmentcount(body) AS segments_spaces,
       blobmaxsegmentlength(body) AS max_segment_spaces,
       blobaspchar(body) AS text_spaces,
       OCTET_LENGTH(blobaspchar(body)) AS text_length_spaces
FROM texts WHERE name = 'spaces';

SELECT blobsize(body) AS size_null,
       blobsegmentcount(body) AS segments_null,
       blobmaxsegmentlength(body) AS max_segment_null,
       blobaspchar(body) AS text_null,
       b_strpos('a', body) AS strpos_null,
       b_textpos('a', body) AS textpos_null,
       blobsubstr(body, 'a') AS substr_null,
       blobwordcount(body) AS words_null,
       bloblinecount(body) AS lines_null,
       blobline(body, 1) AS line_null,
       blobleft(body, 1) AS left_null,
       blobright(body, 1) AS right_null,
       blobmid(body, 0, 1) AS mid_null,
       r_blobmid(body, 1, 1) AS r_mid_null,
       excelblob(body) AS excel_null
FROM texts WHERE name = 'null';

SELECT b_strpos('BC', body) AS strpos_exact,
       b_textpos('BC', body) AS textpos_nocase,
       b_strpos('bc', body) AS strpos_found,
       blobsubstr(body, 'c') AS substr_found,
       blobsubstr(body, 'x') AS substr_missing,
       b_strpos('', body) AS strpos_empty_pattern,
       b_strpos(NULL, body) AS strpos_null_pattern,
       blobsubstr(body, NULL) AS substr_null_pattern
FROM texts WHERE name = 'abc';

SELECT b_textpos('CAFÉ', body) AS textpos_latin1,
       b_strpos('ß', body) AS strpos_latin1
FROM texts WHERE name = 'latin1';

SELECT SIGN(b_strcmp(a.body, b.body)) AS strcmp_a_b,
       SIGN(b_strcmp(b.body, a.body)) AS strcmp_b_a,
       blobcompare(a.body, b.body) AS compare_a_b,
       blobcompare(a.body, s.body) AS compare_trailing_space,
       b_strcmp(a.body, s.body) AS strcmp_trailing_space,
       b_strcmp(a.body, n.body) AS strcmp_null,
       blobcompare(n.body, a.body) AS compare_null
FROM texts a, texts s, texts n,
     (SELECT CAST('b' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1) AS body FROM rdb$database) b
WHERE a.name = 'abc' AND s.name = 'spaces' AND n.name = 'null';

SELECT SIGN(b_strcmp(CAST(' ' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1),
                     CAST(' a ' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1))) AS strcmp_space_text,
       SIGN(b_strcmp(CAST(ASCII_CHAR(10) || 'a' AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1),
                     CAST(ASCII_CHAR(10) AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1))) AS strcmp_text_space
FROM rdb$database;

SELECT name,
       blobwordcount(body) AS words,
       bloblinecount(body) AS lines,
       blobline(body, 0) AS line_0,
       blobline(body, 1) AS line_1,
       blobline(body, 2) AS line_2,
       blobline(body, 3) AS line_3,
       blobline(body, NULL) AS line_null
FROM texts WHERE name IN ('crlf', 'lfs', 'empty') ORDER BY name;

SELECT blobright(s.body, 3) AS right_3_of_spaces,
       blobright(s.body, 4) AS right_4_of_spaces,
       blobleft(s.body, 5) AS left_5_of_spaces,
       r_blobmid(e.body, 1, 5) AS r_mid_1_5,
       r_blobmid(e.body, 5, 1) AS r_mid_5_1,
       r_blobmid(e.body, 6, 1) AS r_mid_6_1,
       blobmid(e.body, 4, 9) AS mid_4_9,
       blobmid(e.body, -2, 2) AS mid_minus_2_2,
       blobleft(e.body, -1) AS left_negative,
       blobright(e.body, 99) AS right_99,
       blobmid(e.body, 1, NULL) AS mid_null_count
FROM texts s, texts e WHERE s.name = 'spaces' AND e.name = 'abcde';

SELECT excelblob(body) AS excel_quotes FROM texts WHERE name = 'quotes';
SELECT excelblob(body) AS excel_empty FROM texts WHERE name = 'empty';

-- Result blobs. The server types a function's result blob as binary: a CAST to a text blob in
-- ISO8859_1 reads its bytes as Latin-1 text (a direct CAST of the binary blob to VARCHAR does not);
-- CAST ... CHARACTER SET OCTETS shows the bytes in hexadecimal.
SELECT CAST(CAST(strblob('abc  ') AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1) AS VARCHAR(20)) AS strblob_trimmed,
       CAST(CAST(strblob('Straße') AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1) AS VARCHAR(20)) AS strblob_latin1,
       OCTET_LENGTH(strblob(NULL)) AS strblob_null_length,
       strblob(NULL) IS NULL AS strblob_null_is_null,
       CAST(blobcat(NULL, NULL) AS VARCHAR(10) CHARACTER SET OCTETS) AS blobcat_nulls,
       CAST(blobcatstr(NULL, NULL) AS VARCHAR(10) CHARACTER SET OCTETS) AS blobcatstr_nulls
FROM rdb$database;

SELECT CAST(blobcat(s.body, a.body) AS VARCHAR(30) CHARACTER SET OCTETS) AS blobcat_as_stored,
       CAST(blobcatstr(s.body, 'x  ') AS VARCHAR(30) CHARACTER SET OCTETS) AS blobcatstr_trimmed,
       CAST(blobcat(n.body, a.body) AS VARCHAR(30) CHARACTER SET OCTETS) AS blobcat_null_first,
       CAST(blobcatstr(a.body, NULL) AS VARCHAR(30) CHARACTER SET OCTETS) AS blobcatstr_null_text,
       CAST(CAST(blobreplacestring(s.body, 'B', 'x', 1, 1) AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1) AS VARCHAR(30)) AS replace_nocase,
       CAST(CAST(blobreplacestring(s.body, 'B', 'x', 1, 0) AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1) AS VARCHAR(30)) AS replace_exact,
       CAST(CAST(blobreplacestring(l.body, 'É', 'E', 0, 1) AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1) AS VARCHAR(30)) AS replace_latin1,
       CAST(blobreplacestring(a.body, 'c', '  ', 1, 0) AS VARCHAR(30) CHARACTER SET OCTETS) AS replace_trailing_space,
       OCTET_LENGTH(blobreplacestring(n.body, 'a', 'b', 1, 1)) AS replace_null_blob_length,
       OCTET_LENGTH(blobreplacestring(a.body, NULL, 'b', 1, 1)) AS replace_null_find_length,
       OCTET_LENGTH(blobreplacestring(a.body, 'a', 'b', NULL, 1)) AS replace_null_flag_length
FROM texts s, texts a, texts l, texts n
WHERE s.name = 'spaces' AND a.name = 'abc' AND l.name = 'latin1' AND n.name = 'null';

-- A result stored in a text column keeps its bytes.
INSERT INTO texts SELECT 'stored', blobcatstr(body, 'ß') FROM texts WHERE name = 'latin1';
SELECT CAST(body AS VARCHAR(30)) AS stored_result, blobsize(body) AS stored_size FROM texts WHERE name = 'stored';


-- A blob of 100 000 bytes: searches and counts read it whole, text results are cut at 32767 bytes,
-- and a long result blob is written in several segments.
SELECT blobsize(body) AS long_size,
       b_strpos('END', body) AS long_strpos_end,
       b_textpos('end', body) AS long_textpos_end,
       blobsubstr(body, 'xEND') AS long_substr,
       blobwordcount(body) AS long_words,
       bloblinecount(body) AS long_lines,
       blobright(body, 5) AS long_right,
       blobmid(body, 99990, 100) AS long_mid,
       OCTET_LENGTH(blobaspchar(body)) AS long_text_cut,
       OCTET_LENGTH(blobleft(body, 50000)) AS long_left_cut,
       OCTET_LENGTH(blobline(body, 1)) AS long_line_cut,
       OCTET_LENGTH(excelblob(body)) AS long_excel_cut,
       blobcompare(body, body) AS long_compare
FROM texts WHERE name = 'long';

SELECT blobsize(blobreplacestring(body, 'x', 'yy', 1, 0)) AS replaced_size,
       blobsegmentcount(blobreplacestring(body, 'x', 'yy', 1, 0)) AS replaced_segments,
       blobmaxsegmentlength(blobreplacestring(body, 'x', 'yy', 1, 0)) AS replaced_max_segment,
       b_strpos('yEND', blobreplacestring(body, 'x', 'yy', 1, 0)) AS replaced_strpos_end,
       blobsize(blobcat(body, body)) AS cat_size,
       b_strpos('END' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'x', blobcat(body, body)) AS cat_join,
       blobsize(blobcatstr(body, 'tail')) AS catstr_size
FROM texts WHERE name = 'long';

-- A result longer than the largest result blob (1 GiB) is never written in part. 70 000 times
-- 16 000 bytes of white space and then a letter are known to be too long before any of them is
-- stored. The legacy form gives NULL (the function clears the result record's blob handle, which
-- the server reads as NULL), also where it is stored; the UDR form fails the statement with the
-- reason and leaves the row as it was. Without the letter the result is all white space, which is
-- trimmed away: the empty blob.
SET TERM ^;
EXECUTE BLOCK AS
DECLARE b BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1 = '';
DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 70) DO
  BEGIN
    b = b || LPAD(_ISO8859_1 '', 1000, _ISO8859_1 'a');
    i = i + 1;
  END
  INSERT INTO texts VALUES ('many_a', :b || 'x');
  INSERT INTO texts VALUES ('only_a', :b);
END^
SET TERM ;^
COMMIT;
SELECT blobreplacestring(body, 'a', LPAD(_ISO8859_1 '', 16000, _ISO8859_1 ' '), 1, 0) IS NULL AS oversize_is_null
FROM texts WHERE name = 'many_a';
SELECT blobsize(blobreplacestring(body, 'a', LPAD(_ISO8859_1 '', 16000, _ISO8859_1 ' '), 1, 0)) AS all_space_size
FROM texts WHERE name = 'only_a';
UPDATE texts SET body = blobreplacestring(body, 'a', LPAD(_ISO8859_1 '', 16000, _ISO8859_1 ' '), 1, 0)
WHERE name = 'many_a';
SELECT body IS NULL AS oversize_stored_is_null, blobsize(body) AS oversize_stored_size FROM texts WHERE name = 'many_a';
