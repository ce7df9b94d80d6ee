-- Number bases, Roman numerals, hexadecimal, decimal and industrial time: every function once,
-- NULLs included.
SELECT converttobase(255, 16, '0123456789ABCDEF') AS to_hex, converttobase(0, 2, '01') AS to_binary_0,
       converttobase(5, 61, '0123456789') AS base_61, converttobase(-1, 10, '0123456789') AS negative,
       converttobase(20, 16, '0123456789') AS alphabet_too_short,
       converttobase(NULL, 2, '01') AS to_base_null, converttobase(1, 2, NULL) AS alphabet_null,
       convertfrombase('ff', 16, '0123456789ABCDEF') AS from_lower, convertfrombase('FF', 16, '0123456789ABCDEF') AS from_upper,
       convertfrombase('', 16, '0123456789ABCDEF') AS from_empty, convertfrombase(NULL, 16, '01') AS from_null,
       convertfrombase('1', NULL, '01') AS from_base_null
FROM rdb$database;

SELECT convertto33(0) AS to33_0, convertto33(32) AS to33_32, convertto33(33) AS to33_33, convertto33(-1) AS to33_negative,
       convertto33(NULL) AS to33_null, convertfrom33('21') AS from33_21, convertfrom33('0') AS from33_zero_char,
       convertfrom33(NULL) AS from33_null
FROM rdb$database;

SELECT arabic2roman(1994) AS roman_1994, arabic2roman(4000) AS roman_4000, arabic2roman(0) AS roman_0,
       arabic2roman(200001) AS roman_too_big, arabic2roman(NULL) AS roman_null,
       roman2arabic('mcmxciv') AS arabic_1994, roman2arabic('IIX') AS arabic_iix, roman2arabic('') AS arabic_empty,
       roman2arabic('X I') AS arabic_blank, roman2arabic(NULL) AS arabic_null,
       CHAR_LENGTH(arabic2roman(200000)) AS roman_200000_length
FROM rdb$database;

SELECT inttohex(255, 4) AS hex_4, inttohex(255, 0) AS hex_0, inttohex(-1, 4) AS hex_negative,
       inttohex(255, -4) AS hex_left, inttohex(255, 40000) AS hex_too_wide, inttohex(NULL, 4) AS hex_null,
       inttohex(1, NULL) AS hex_width_null,
       hextoint('FF') AS int_ff, hextoint('ff') AS int_lower, hextoint('1-2') AS int_dash, hextoint('G') AS int_g,
       hextoint('123456789') AS int_nine_digits, hextoint(NULL) AS int_null
FROM rdb$database;

SELECT time2dectime(TIMESTAMP '2020-05-17 08:45:00') AS dec_0845, time2dectime(NULL) AS dec_null,
       dectime2time(8.75) AS time_875, dectime2time(12.345) AS time_12345, dectime2time(8.999999) AS time_8999999,
       dectime2time(23.9999999) AS time_rounds_to_midnight, dectime2time(24) AS time_24, dectime2time(-1) AS time_negative,
       dectime2time(NULL) AS time_null
FROM rdb$database;

SELECT time2indtime(TIMESTAMP '2020-05-17 08:30:00') AS ind_0830, time2indtime(TIMESTAMP '2020-05-17 08:31:00') AS ind_0831,
       time2indtime(TIMESTAMP '2020-05-17 08:59:45') AS ind_085945, time2indtime(TIMESTAMP '2020-05-17 23:59:30') AS ind_235930,
       time2indtime(NULL) AS ind_null,
       indtime2time(8.51) AS from_ind_851, indtime2time(8.995) AS from_ind_8995, indtime2time(12.345) AS from_ind_12345,
       indtime2time(24.0) AS from_ind_24, indtime2time(NULL) AS from_ind_null
FROM rdb$database;
