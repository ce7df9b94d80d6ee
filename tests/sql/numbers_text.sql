-- Numbers as text: every function once, NULLs included.
SELECT fixedpoint(2.675, 2) AS fixed_2675, fixedpoint(1.5, -1) AS fixed_negative_places,
       fixedpoint(1234567.891, 0) AS fixed_0, fixedpoint(NULL, 2) AS fixed_null, fixedpoint(1, NULL) AS fixed_places_null,
       fixedpoint(1, 40000) AS fixed_too_long
FROM rdb$database;

SELECT fixedpointlang(1234567.891, 2, ',', '.') AS lang_de, fixedpointlang(-123456.7, 1, ',', '.') AS lang_negative,
       fixedpointlang(1234.5, -2, ',', '.') AS lang_hundreds, fixedpointlang(2.675, 2, ',', '') AS lang_rounded,
       fixedpointlang(999.995, 2, '.', ',') AS lang_carry, fixedpointlang(-123, 0, ',', '.') AS lang_short,
       fixedpointlang(12.34, 2, '', '') AS lang_empty_separators,
       fixedpointlang(1234.5, 2, ' dec ', '''') AS lang_long_separators,
       fixedpointlang(NULL, 2, ',', '.') AS lang_null, fixedpointlang(1, 2, NULL, '.') AS lang_dec_null,
       fixedpointlang(1, 2, ',', NULL) AS lang_thou_null
FROM rdb$database;

SELECT euroval(1234.5) AS euro, euroval(-5) AS euro_negative, euroval(2.675) AS euro_binary, euroval(NULL) AS euro_null,
       dollarval(1234.5) AS dollar, dollarval(-5) AS dollar_negative, dollarval(0.125) AS dollar_binary,
       dollarval(NULL) AS dollar_null,
       inputval(1234.5, 'kg') AS unit_kg, inputval(1234.5, 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN') AS unit_cut,
       inputval(NULL, 'kg') AS unit_null, inputval(1, NULL) AS unit_text_null
FROM rdb$database;

SELECT numinwords(12.5, 1, 'uk') AS words_uk, numinwords(12.5, 1, 'de') AS words_de,
       numinwords(0, 0, 'uk') AS words_zero, numinwords(2.675, 2, 'uk') AS words_cut,
       numinwords(12.5, 0, 'UK') AS words_upper, numinwords(12.5, 1, 'us') AS words_us,
       numinwords(1, 15, 'fr') AS words_15_places, numinwords(12.5, -3, 'uk') AS words_negative_places,
       numinwords(1, 0, 'xx') AS words_unknown, numinwords(-12.5, 1, 'uk') AS words_negative,
       numinwords(NULL, 1, 'uk') AS words_null, numinwords(1, NULL, 'uk') AS words_places_null,
       numinwords(1, 1, NULL) AS words_lang_null
FROM rdb$database;
