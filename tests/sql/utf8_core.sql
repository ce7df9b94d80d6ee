-- UTF-8 core through the server from a UTF8 connection: every function once, NULLs included.
SELECT u_stringlength('é') AS len_e_acute,
       u_stringlength('😀') AS len_outside_bmp,
       u_stringlength('') AS len_empty,
       u_stringlength(NULL) AS len_null,
       u_ord('€') AS ord_euro,
       u_ord('') AS ord_empty,
       u_ord(NULL) AS ord_null,
       u_character(8364) AS char_euro,
       u_character(0) AS char_zero,
       u_character(55296) AS char_lone_surrogate,
       u_character(NULL) AS char_null,
       u_successor('a', 1) AS succ_a,
       u_successor('ä', 1) AS succ_a_umlaut,
       u_successor(NULL, 1) AS succ_null_text,
       u_successor('a', NULL) AS succ_null_n,
       u_predecessor('a', 97) AS pred_to_zero,
       u_predecessor('b', 1) AS pred_b,
       u_predecessor(NULL, 1) AS pred_null,
       u_predecessor('b', NULL) AS pred_null_n
FROM rdb$database;

SELECT '[' || u_nbsp() || ']' AS nbsp,
       octet_length(u_nbsp()) AS nbsp_bytes,
       '[' || u_nnbsp() || ']' AS nnbsp,
       octet_length(u_nnbsp()) AS nnbsp_bytes
FROM rdb$database;

SELECT u_left('äöü', 2) AS left_2,
       u_left('äöü', -1) AS left_negative,
       u_left(NULL, 2) AS left_null,
       u_left('äöü', NULL) AS left_null_n,
       u_right('äöü', 5) AS right_5,
       u_right('Straße', 3) AS right_3,
       u_right(NULL, 1) AS right_null,
       u_right('a', NULL) AS right_null_n,
       u_mid('äöü', 1, 1) AS mid_1_1,
       u_mid('äöü', -1, 2) AS mid_negative,
       u_mid('Москва', 2, 10) AS mid_cyrillic,
       u_mid(NULL, 1, 1) AS mid_null,
       u_mid('a', NULL, 1) AS mid_null_start,
       u_mid('a', 0, NULL) AS mid_null_count,
       u_left('x😀', 2) AS left_half_pair,
       u_reverse('a😀bé') AS reverse_pair_kept,
       u_reverse('') AS reverse_empty,
       u_reverse(NULL) AS reverse_null
FROM rdb$database;

SELECT u_strrm('äöü', 1) AS strrm_1,
       u_strrm('äöü', 3) AS strrm_outside,
       u_strrm('', 0) AS strrm_empty,
       u_strrm(NULL, 0) AS strrm_null,
       u_strrm('a', NULL) AS strrm_null_pos,
       u_strstuff('abcdef', 2, 3, 'ÄÖ') AS strstuff_replace,
       u_strstuff('abc', 10, 2, 'X') AS strstuff_append,
       u_strstuff('abcdef', 2, -5, 'X') AS strstuff_negative_count,
       u_strstuff(NULL, 1, 1, 'X') AS strstuff_null,
       u_strstuff('a', NULL, 1, 'X') AS strstuff_null_start,
       u_strstuff('a', 1, NULL, 'X') AS strstuff_null_count,
       u_strstuff('a', 1, 1, NULL) AS strstuff_null_ins,
       u_repeattrim('a··b···c', '·') AS repeattrim_dots,
       u_repeattrim('ab', '') AS repeattrim_empty_c,
       u_repeattrim(NULL, 'a') AS repeattrim_null,
       u_repeattrim('a', NULL) AS repeattrim_null_c
FROM rdb$database;

SELECT u_padright('ä', '-', 3) AS padright_3,
       u_padright('äöü', '-', 2) AS padright_shorter,
       u_padright('x', '', 3) AS padright_empty_pad,
       u_padleft('7', 'ab', 4) AS padleft_ab,
       u_padleft('€', '·', 3) AS padleft_euro,
       u_padcenter('ab', '*', 5) AS padcenter_5,
       u_padcenter('ab', 'xy', 7) AS padcenter_xy,
       u_padright(NULL, '-', 3) AS padright_null,
       u_padright('a', NULL, 3) AS padright_null_pad,
       u_padright('a', '-', NULL) AS padright_null_width,
       u_padleft(NULL, '-', 3) AS padleft_null,
       u_padleft('a', NULL, 3) AS padleft_null_pad,
       u_padleft('a', '-', NULL) AS padleft_null_width,
       u_padcenter(NULL, '-', 3) AS padcenter_null,
       u_padcenter('a', NULL, 3) AS padcenter_null_pad,
       u_padcenter('a', '-', NULL) AS padcenter_null_width,
       u_stringlength(u_padright('x', 'äö', 8191)) AS padright_longest_declared
FROM rdb$database;

SELECT u_euroval(12.5) AS euro_12_5,
       u_euroval(-2) AS euro_minus_2,
       u_euroval(1234567.891) AS euro_large,
       u_euroval(NULL) AS euro_null
FROM rdb$database;

-- A u_ text result carries what CSTRING(8191) CHARACTER SET UTF8 does, 32764 bytes, and is cut
-- after its last whole character there: 8191 four-byte characters fit exactly, a text of more
-- characters meets the server's string truncation error (never a character cut in two).
SELECT char_length(u_strstuff('', 1, 0, RPAD(_UTF8 '', 8191, '😀'))) AS stuff_8191_faces_chars,
       octet_length(u_strstuff('', 1, 0, RPAD(_UTF8 '', 8191, '😀'))) AS stuff_8191_faces_bytes,
       char_length(u_padright('x', '😀', 16383)) AS padright_faces_chars,
       octet_length(u_padright('x', '😀', 16383)) AS padright_faces_bytes
FROM rdb$database;

SELECT u_strstuff('__@=;-x', 31, 1582, RPAD(_UTF8 '', 8191, '😀')) AS stuff_too_many_chars
FROM rdb$database;
