-- The declarations of the 1000-byte text limit (tarvo-1000.sql and tarvo-udr-1000.sql): every
-- text argument holds 1000 characters, every result its largest result for such arguments.

-- Arguments at the limit, with the characters that make each result longest: it fits.
SELECT char_length("LOWER"(RPAD('', 1000, 'A'))) AS lower_chars,
       "LOWER"(RPAD('', 1000, 'A')) = RPAD('', 1000, 'a') AS lower_whole,
       keyup(RPAD('', 1000, 'Æ'), 2147483647) = RPAD('', 2000, 'AE') AS keyup_two_letters_each,
       char_length(excelstring(RPAD('', 1000, '"'))) AS excelstring_quotes_doubled,
       char_length(code39(RPAD('', 1000, 'A'))) AS code39_with_check,
       char_length(strstuff(RPAD('', 1000, 'a'), 1001, 0, RPAD('', 1000, 'b'))) AS strstuff_both,
       char_length(gformatd(RPAD('', 1000, 'ddddh'), TIMESTAMP '2010-09-30 23:59:59')) AS gformatd_thursdays,
       char_length(aif('a', '=', 'a', RPAD('', 1000, 'x'), '')) AS aif_then
FROM rdb$database;

SELECT char_length(u_upper(RPAD('', 1000, 'ΐ'))) AS u_upper_three_each,
       octet_length(u_upper(RPAD('', 1000, 'ΐ'))) AS u_upper_bytes,
       char_length(u_lower(RPAD('', 1000, 'İ'))) AS u_lower_two_each,
       char_length(u_strstuff(RPAD('', 1000, '😀'), 2001, -2000, RPAD('', 1000, '😀'))) AS u_strstuff_text_twice,
       octet_length(u_strstuff(RPAD('', 1000, '😀'), 2001, -2000, RPAD('', 1000, '😀'))) AS u_strstuff_bytes,
       char_length(u_reverse(RPAD('', 1000, '😀'))) AS u_reverse_chars,
       u_reverse('a😀b') AS u_reverse_keeps_pairs,
       char_length(u_upper(RPAD('', 1000, '😀'))) AS u_upper_4000_bytes
FROM rdb$database;

-- A text of more than 1000 characters is refused by the server before the function runs.
SELECT "LOWER"(RPAD('', 1001, 'A')) AS lower_1001 FROM rdb$database;
SELECT u_upper(RPAD('', 1001, 'a')) AS u_upper_1001 FROM rdb$database;
SELECT encryptmd5(RPAD('', 1001, 'a')) AS md5_1001 FROM rdb$database;
-- When the bytes of a longer UTF-8 text pass what the declaration holds, the server cuts them first
-- and may cut a character in two: then it reports the text as malformed. Either way, an error.
SELECT u_stringlength(u_padright('x', 'ä', 2001)) AS u_cut_in_a_character FROM rdb$database;
-- Blanks beyond the limit are dropped, as the server drops them in any assignment to a shorter text.
SELECT stringlength(RPAD('a', 1001, ' ')) AS trailing_blanks_dropped FROM rdb$database;

-- A result that any argument can make long keeps its full size: beyond it, the server's error.
SELECT char_length(padleft('x', '-', 5000)) AS padleft_full_size FROM rdb$database;
SELECT char_length(u_padleft('x', 'ä', 8191)) AS u_padleft_8191 FROM rdb$database;
SELECT char_length(u_padleft('x', 'ä', 8192)) AS u_padleft_8192 FROM rdb$database;
