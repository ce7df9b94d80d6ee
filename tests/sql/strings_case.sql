-- Case tables, Windows-1251 texts, ROT13, folding, sort keys and phonetic codes through the
-- server, NULLs included.
SELECT "UPPER"('straße ÿ') AS upper_1,
       "UPPER"('àéîõü ðþ') AS upper_accents,
       "UPPER"(NULL) AS upper_null,
       "LOWER"('ÐÆ') AS lower_1,
       "LOWER"('ÀÉÎÕÜ ×ß') AS lower_accents,
       "LOWER"(NULL) AS lower_null
FROM rdb$database;

SELECT rupper('ёж') AS rupper_1,
       rupper('іїє abc') AS rupper_extras,
       rupper(NULL) AS rupper_null,
       rlower('ЁЖ') AS rlower_1,
       rlower('ІЇЄ ABC') AS rlower_extras,
       rlower(NULL) AS rlower_null,
       rlatin('Щука') AS rlatin_1,
       rlatin('объём') AS rlatin_2,
       rlatin('Їжак') AS rlatin_3,
       rlatin(NULL) AS rlatin_null
FROM rdb$database;

SELECT rot13('Hello, World!') AS rot13_1,
       rot13(rot13('Hello, World!')) AS rot13_twice,
       rot13(NULL) AS rot13_null,
       collatebr('ação') AS collatebr_1,
       collatebr('ÀÉÎÕÜ ýÿ Æß') AS collatebr_2,
       collatebr(NULL) AS collatebr_null
FROM rdb$database;

SELECT keyup('Ærøskøbing', 20) AS keyup_20,
       keyup('Ærøskøbing', 5) AS keyup_5,
       '[' || keyup('Ærøskøbing', 0) || ']' AS keyup_0,
       keyup('  a-1  ', 10) AS keyup_punctuation,
       keyup('ß', 1) AS keyup_sharp_s,
       keyup(NULL, 5) AS keyup_null_text,
       keyup('abc', NULL) AS keyup_null_max
FROM rdb$database;

SELECT soundex('Robert') AS soundex_robert,
       soundex('Tymczak') AS soundex_tymczak,
       soundex('Pfister') AS soundex_pfister,
       soundex('Lee') AS soundex_lee,
       '[' || soundex('') || ']' AS soundex_empty,
       soundex('1ab') AS soundex_digit,
       soundex(NULL) AS soundex_null
FROM rdb$database;

SELECT gsoundex('Müller') AS gsoundex_mueller_umlaut,
       gsoundex('Mueller') AS gsoundex_mueller,
       gsoundex('Miller') AS gsoundex_miller,
       gsoundex('Meier') AS gsoundex_meier,
       gsoundex('Mayer') AS gsoundex_mayer,
       gsoundex('Schmidt') AS gsoundex_schmidt,
       gsoundex('Schmitt') AS gsoundex_schmitt,
       gsoundex('Quelle') AS gsoundex_quelle,
       gsoundex('Strauß') AS gsoundex_strauss,
       '[' || gsoundex('Ehe') || ']' AS gsoundex_ehe,
       '[' || gsoundex('123') || ']' AS gsoundex_digits,
       gsoundex(NULL) AS gsoundex_null
FROM rdb$database;
