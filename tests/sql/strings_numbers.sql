-- Numbers with formats, digits, telephone numbers and mail domains through the server, NULLs
-- included. Formats outside the accepted form give NULL.
SELECT inttostr(42, '%05d') AS inttostr_zero_padded,
       inttostr(255, '%X') AS inttostr_hex,
       inttostr(7, '%%%d') AS inttostr_percent,
       inttostr(65, '%c') AS inttostr_char,
       inttostr(-1, '%u') AS inttostr_unsigned,
       inttostr(12, 'Total: %d items') AS inttostr_literal,
       inttostr(1, '%s') AS inttostr_string_refused,
       inttostr(1, '%n') AS inttostr_count_refused,
       inttostr(1, '%d %d') AS inttostr_two_refused,
       inttostr(1, '%*d') AS inttostr_star_refused,
       inttostr(1, '%ld') AS inttostr_length_refused,
       inttostr(1, 'abc') AS inttostr_no_conversion_refused,
       stringlength(inttostr(5, '%999999999999d')) AS inttostr_huge_width_length,
       inttostr(NULL, '%d') AS inttostr_null,
       inttostr(1, NULL) AS inttostr_null_format
FROM rdb$database;

SELECT floattostr(3.14159, '%.2f') AS floattostr_2f,
       floattostr(2.5, '%d') AS floattostr_half_even,
       floattostr(3.5, '%03d') AS floattostr_half_even_up,
       floattostr(1234.5, 'Sum: %8.1f') AS floattostr_sum,
       floattostr(-2.5, '%i') AS floattostr_negative_half,
       floattostr(1e12, '%d') AS floattostr_held_high,
       floattostr(7, 'value') AS floattostr_no_conversion,
       floattostr(1, '100%%') AS floattostr_percent_only,
       floattostr(1.5, '%e') AS floattostr_e,
       floattostr(1, '%s') AS floattostr_string_refused,
       floattostr(1, '%c') AS floattostr_char_refused,
       floattostr(1, '%lf') AS floattostr_length_refused,
       stringlength(floattostr(1e300, '%.99999f')) AS floattostr_huge_precision,
       floattostr(NULL, '%f') AS floattostr_null,
       floattostr(1, NULL) AS floattostr_null_format
FROM rdb$database;

SELECT digits('a1b2c3') AS digits_1,
       '[' || digits('') || ']' AS digits_empty,
       digits(NULL) AS digits_null,
       telefonnr('+49 (0)89 1234-567', 3) AS telefonnr_masked,
       telefonnr('+1', 5) AS telefonnr_all_stars,
       telefonnr('0049+89', 0) AS telefonnr_late_plus,
       telefonnr('++1', 0) AS telefonnr_double_plus,
       telefonnr('', 2) AS telefonnr_empty,
       telefonnr('12', -1) AS telefonnr_negative,
       telefonnr(NULL, 1) AS telefonnr_null,
       telefonnr('12', NULL) AS telefonnr_null_n,
       domainfromemail('joe@example.com  ') AS domainfromemail_1,
       domainfromemail('a@b@c') AS domainfromemail_second_at,
       '[' || domainfromemail('no address') || ']' AS domainfromemail_no_at,
       '[' || domainfromemail('joe@   ') || ']' AS domainfromemail_blank,
       domainfromemail(NULL) AS domainfromemail_null
FROM rdb$database;
