-- A few tarvo functions on real values, one or two of every family. Run with scripts/run.sh.
SELECT CURRENT_DATE AS today,
       dtime(CURRENT_TIMESTAMP) AS days_since_1900,
       ageinyears(TIMESTAMP '1969-07-20 20:17', CURRENT_TIMESTAMP) AS years_since_moon_landing,
       osterdatum(EXTRACT(YEAR FROM CURRENT_DATE) + 1) AS easter_next_year,
       cmonthlonglang(CURRENT_TIMESTAMP, 'de') AS month_in_german,
       cdowlonglang(CURRENT_TIMESTAMP, 'fr') AS weekday_in_french,
       datetostrlang(CURRENT_TIMESTAMP, '%A, %d. %B %Y', 'de') AS date_in_german,
       zahlrunden(2.675, 2) AS commercial_rounding,
       roundtoeven(2.5, 0) AS bankers_rounding,
       rappenrundung(1.025) AS to_five_hundredths,
       numinwords(42.5, 1, 'de') AS digits_in_german_words,
       soundex('Robert') AS soundex_robert,
       "UPPER"('straße') AS latin1_upper,
       u_propercase('élan vital') AS utf8_proper_case,
       gtin13check('400638133393') AS gtin13_check_digit,
       encryptmd5('abc') AS md5_of_abc,
       uuid4() AS a_random_uuid
FROM rdb$database;
