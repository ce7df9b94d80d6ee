-- Finding, counting, comparing, editing and replacing single-byte texts: every function, NULLs included.
SELECT strpos('b', 'abc') AS strpos_found,
       strpos('x', 'abc') AS strpos_missing,
       strpos('', 'abc') AS strpos_empty_pattern,
       strpos(NULL, 'abc') AS strpos_null,
       strsub('b', 'abc') AS strsub_found,
       strsub('x', 'abc') AS strsub_missing,
       strsub('b', NULL) AS strsub_null,
       strsubnull('é', 'café') AS strsubnull_latin1,
       strsubnull('x', 'abc') AS strsubnull_missing,
       substr('abc', 'b') AS substr_found,
       substr('abc', 'B') AS substr_exact_case,
       substr(NULL, 'b') AS substr_null,
       substrnull('abc', 'c') AS substrnull_found,
       substrnull('abc', 'x') AS substrnull_missing
FROM rdb$database;

SELECT stringcount('aaaa', 'aa') AS count_non_overlapping,
       stringcount('abcabc', 'bc') AS count_abcabc,
       stringcount('abc', '') AS count_empty_pattern,
       stringcount('', 'a') AS count_empty_text,
       stringcount(NULL, 'a') AS count_null,
       r_stringcount('bc', 'abcabc') AS r_count,
       r_stringcount('a', NULL) AS r_count_null,
       equalstring('a', 'a') AS equal_same,
       equalstring('a', 'A') AS equal_case,
       equalstring('a', NULL) AS equal_null,
       SIGN(r_strcmp('a', 'b')) AS strcmp_less,
       SIGN(r_strcmp('b', 'a')) AS strcmp_greater,
       r_strcmp('abc', 'abc') AS strcmp_equal,
       SIGN(r_strcmp('é', 'z')) AS strcmp_unsigned_bytes,
       r_strcmp(NULL, 'a') AS strcmp_null
FROM rdb$database;

SELECT strrm('abc', 1) AS strrm_middle,
       strrm('abc', 5) AS strrm_outside,
       strrm('abc', -1) AS strrm_negative,
       strrm('', 0) AS strrm_empty,
       strrm(NULL, 0) AS strrm_null,
       strstuff('abcdef', 2, 3, 'XY') AS strstuff_replace,
       strstuff('abc', 10, 2, 'X') AS strstuff_past_end,
       strstuff('abc', 0, 1, 'X') AS strstuff_start_0,
       strstuff('abcdef', 2, 0, 'XY') AS strstuff_insert,
       strstuff('abcdef', 4, -2, 'X') AS strstuff_negative_count,
       strstuff('abc', 1, 1, NULL) AS strstuff_null
FROM rdb$database;

SELECT strreplace('aaa', 'aa', 'b') AS replace_aaa,
       strreplace('abcabc', 'b', '') AS replace_delete,
       strreplace('abc', '', 'x') AS replace_empty_old,
       strreplace('Straße', 'ß', 'ss') AS replace_latin1,
       strreplace('abc', NULL, 'x') AS replace_null,
       replacestring('Aa aA', 'a', 'x', 0, 1) AS replacestring_first_nocase,
       replacestring('Aa aA', 'a', 'x', 1, 1) AS replacestring_all_nocase,
       replacestring('Aa aA', 'a', 'x', 1, 0) AS replacestring_all_exact,
       replacestring('Été été', 'é', 'e', 1, 1) AS replacestring_latin1_nocase,
       replacestring('abc', '', 'x', 1, 0) AS replacestring_empty_find,
       replacestring('abc', 'a', 'x', NULL, 0) AS replacestring_null
FROM rdb$database;

SELECT convertsymbols('a.b,c', '.,', ',.') AS convert_swap,
       convertsymbols('Müller', 'ü', 'u') AS convert_latin1,
       convertsymbols('abc', 'abc', 'ab') AS convert_from_longer,
       convertsymbols(NULL, 'a', 'b') AS convert_null,
       excelstring('say "hi"') AS excel_quotes,
       excelstring('') AS excel_empty,
       excelstring('a' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'b') = ('"a' || ASCII_CHAR(10) || 'b"') AS excel_crlf_to_lf,
       excelstring(NULL) AS excel_null
FROM rdb$database;

-- Results that would pass 32767 bytes are cut there. Long arguments are built as ISO8859_1
-- texts: the server refuses a UTF8 expression of more than 16383 characters as a CSTRING argument.
SELECT CHAR_LENGTH(strreplace(LPAD(_ISO8859_1 '', 20000, _ISO8859_1 'a'), 'a', 'bb')) AS replace_cut,
       CHAR_LENGTH(replacestring(LPAD(_ISO8859_1 '', 20000, _ISO8859_1 'a'), 'A', 'xyz', 1, 1)) AS replacestring_cut,
       CHAR_LENGTH(strstuff(LPAD(_ISO8859_1 '', 32767, _ISO8859_1 'a'), 2, 0, 'XYZ')) AS strstuff_cut,
       CHAR_LENGTH(excelstring(LPAD(_ISO8859_1 '', 32767, _ISO8859_1 '"'))) AS excel_limit
FROM rdb$database;
