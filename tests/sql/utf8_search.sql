-- UTF-8 search, words, case, stripping, translation, replacement and blobs through the server.
SELECT u_substr('äbc', 'bc') AS substr_hit,
       u_substr('😀x', 'x') AS substr_after_pair,
       u_substr('abc', 'x') AS substr_miss,
       u_substr('abc', '') AS substr_empty_pattern,
       u_substr(NULL, 'a') AS substr_null,
       u_substr('a', NULL) AS substr_null_pattern,
       sign(u_rstrcmp('a', 'b')) AS cmp_less,
       sign(u_rstrcmp('ä', 'ä')) AS cmp_equal,
       sign(u_rstrcmp('�', '😀')) AS cmp_code_point_order,
       u_rstrcmp(NULL, 'a') AS cmp_null,
       u_rstrcmp('a', NULL) AS cmp_null_b
FROM rdb$database;

SELECT u_findword('  héllo wörld', 0) AS findword_0,
       u_findword('  héllo wörld', 7) AS findword_7,
       u_findword('  héllo wörld', 13) AS findword_end,
       u_findword(NULL, 0) AS findword_null,
       u_findword('a', NULL) AS findword_null_pos,
       u_linewrap('aaa bbb ccc', 0, 7) AS linewrap_7,
       u_linewrap('aaa bbb ccc', 0, 6) AS linewrap_6,
       u_linewrap('abcdefgh', 0, 3) AS linewrap_hard,
       u_linewrap('äää ööö üüü', 4, 5) AS linewrap_umlauts,
       u_linewrap(NULL, 0, 3) AS linewrap_null,
       u_linewrap('a', NULL, 3) AS linewrap_null_start,
       u_linewrap('a', 0, NULL) AS linewrap_null_width
FROM rdb$database;

SELECT u_propercase('élan VITAL') AS proper_french,
       u_propercase('o''neil mcDONALD') AS proper_apostrophe,
       u_propercase(NULL) AS proper_null,
       u_upper('straße') AS upper_sharp_s,
       u_upper('мир') AS upper_cyrillic,
       u_upper(NULL) AS upper_null,
       u_lower('ÀÉ') AS lower_french,
       u_lower('ПРИВЕТ') AS lower_cyrillic,
       u_lower(NULL) AS lower_null
FROM rdb$database;

SELECT u_stripstring('Müller-Lüdenscheidt', 'ü-') AS strip,
       u_stripstring('abc', '') AS strip_empty_set,
       u_stripstring(NULL, 'a') AS strip_null,
       u_stripstring('a', NULL) AS strip_null_set,
       u_stripstringhold('a1b2ä3', '0123456789') AS hold_digits,
       u_stripstringhold('abc', '') AS hold_empty_set,
       u_stripstringhold(NULL, 'a') AS hold_null,
       u_stripstringhold('a', NULL) AS hold_null_set,
       u_convertsymbols('äöü', 'äö', 'ao') AS convert,
       u_convertsymbols('x', 'ab', 'a') AS convert_short_to,
       u_convertsymbols(NULL, 'a', 'b') AS convert_null,
       u_convertsymbols('a', NULL, 'b') AS convert_null_from,
       u_convertsymbols('a', 'a', NULL) AS convert_null_to,
       u_cyrillic_latin('Москва') AS cyr_moskva,
       u_cyrillic_latin('Щука') AS cyr_shchuka,
       u_cyrillic_latin('Љубљана, Ђорђе, Київ') AS cyr_supplement,
       u_cyrillic_latin('Grüße 😀') AS cyr_other_unchanged,
       u_cyrillic_latin(NULL) AS cyr_null
FROM rdb$database;

SELECT u_replacestring('Äpfel äpfel', 'äpfel', 'Birnen', 1, 1) AS replace_all_nocase,
       u_replacestring('Äpfel äpfel', 'äpfel', 'Birnen', 1, 0) AS replace_all_case,
       u_replacestring('Äpfel äpfel', 'äpfel', 'Birnen', 0, 1) AS replace_first_nocase,
       u_replacestring('abc', '', 'x', 1, 0) AS replace_empty_find,
       u_replacestring(NULL, 'a', 'b', 1, 1) AS replace_null,
       u_replacestring('a', NULL, 'b', 1, 1) AS replace_null_find,
       u_replacestring('a', 'a', NULL, 1, 1) AS replace_null_repl,
       u_replacestring('a', 'a', 'b', NULL, 1) AS replace_null_all,
       u_replacestring('a', 'a', 'b', 1, NULL) AS replace_null_nocase
FROM rdb$database;

-- Blobs: a table with a UTF-8 text blob, a NULL one and a long one.
CREATE TABLE utf8_texts (id INTEGER, body BLOB SUB_TYPE TEXT CHARACTER SET UTF8);
COMMIT;
INSERT INTO utf8_texts VALUES (1, 'Äpfel und äpfel   ');
INSERT INTO utf8_texts VALUES (2, NULL);
INSERT INTO utf8_texts VALUES (3, 'Grüße aus Köln');
COMMIT;
-- 36 004 bytes (34 004 units): longer than any text argument.
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE b BLOB SUB_TYPE TEXT CHARACTER SET UTF8 = '';
  DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 2000) DO BEGIN
    b = b || 'Äpfel und Birnen ';
    i = i + 1;
  END
  INSERT INTO utf8_texts VALUES (4, :b || 'Ende');
END^
SET TERM ; ^
COMMIT;

-- The result blob is written untyped; as a UTF-8 text blob it reads as the text it holds.

SELECT id,
       u_blobsubstr(body, 'äpfel') AS blobsubstr_hit,
       u_blobsubstr(body, 'x') AS blobsubstr_miss,
       u_blobsubstr(body, NULL) AS blobsubstr_null_pattern,
       u_blobsubstr(body, 'Ende') AS blobsubstr_end
FROM utf8_texts ORDER BY id;

SELECT id,
       CAST(CAST(u_blobreplacestring(body, 'äpfel', 'Birnen', 1, 1) AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8)
            AS VARCHAR(200) CHARACTER SET UTF8) AS replaced,
       octet_length(u_blobreplacestring(body, 'äpfel', 'Birnen', 1, 1)) AS replaced_bytes
FROM utf8_texts WHERE id < 4 ORDER BY id;

SELECT CAST(CAST(u_blobreplacestring(body, 'äpfel', 'Ä', 0, 0) AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8)
            AS VARCHAR(200) CHARACTER SET UTF8) AS first_exact,
       octet_length(u_blobreplacestring(body, NULL, 'Birnen', 1, 1)) AS null_find_bytes,
       octet_length(u_blobreplacestring(body, 'a', NULL, 1, 1)) AS null_repl_bytes,
       octet_length(u_blobreplacestring(body, 'a', 'b', NULL, 1)) AS null_all_bytes,
       octet_length(u_blobreplacestring(body, 'a', 'b', 1, NULL)) AS null_nocase_bytes,
       octet_length(u_blobreplacestring(body, '', 'Birnen', 1, 1)) AS empty_find_bytes
FROM utf8_texts WHERE id = 1;

-- Stored into a UTF-8 text column, the result is the replaced text.
UPDATE utf8_texts SET body = u_blobreplacestring(body, 'köln', 'Wien', 1, 1) WHERE id = 3;
SELECT CAST(body AS VARCHAR(200) CHARACTER SET UTF8) AS stored FROM utf8_texts WHERE id = 3;

SELECT octet_length(u_blobreplacestring(body, 'Äpfel', 'Ä', 1, 0)) AS long_replaced_bytes,
       u_blobsubstr(u_blobreplacestring(body, 'Äpfel', 'Ä', 1, 0), 'Ende') AS long_replaced_end
FROM utf8_texts WHERE id = 4;

-- A result longer than the largest result blob (1 GiB): 140 000 times 8 000 bytes of white
-- space, then a letter. NULL in the legacy form, also where it is stored; the UDR form fails the
-- statement with the reason and leaves the row as it was.
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE b BLOB SUB_TYPE TEXT CHARACTER SET UTF8 = '';
  DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 140) DO BEGIN
    b = b || LPAD('', 1000, 'ä');
    i = i + 1;
  END
  INSERT INTO utf8_texts VALUES (5, :b || 'x');
END^
SET TERM ; ^
COMMIT;
SELECT u_blobreplacestring(body, 'ä', LPAD('', 8000, ' '), 1, 0) IS NULL AS oversize_is_null FROM utf8_texts WHERE id = 5;
UPDATE utf8_texts SET body = u_blobreplacestring(body, 'ä', LPAD('', 8000, ' '), 1, 0) WHERE id = 5;
SELECT body IS NULL AS oversize_stored_is_null, octet_length(body) AS oversize_stored_bytes FROM utf8_texts WHERE id = 5;
