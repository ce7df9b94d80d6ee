-- UTF-8 weekday and month names and date texts through the server. The runner fixes TZ=UTC and
-- LC_ALL=C.UTF-8, so the functions without a locale speak ICU's POSIX English.
SELECT u_dowshort(TIMESTAMP '2024-01-15 10:30') AS dowshort_default,
       u_dowlong(TIMESTAMP '2024-01-15 10:30') AS dowlong_default,
       u_monthshort(TIMESTAMP '2024-01-15 10:30') AS monthshort_default,
       u_monthlong(TIMESTAMP '2024-01-15 10:30') AS monthlong_default,
       u_dowshort(NULL) AS dowshort_null,
       u_dowlong(NULL) AS dowlong_null,
       u_monthshort(NULL) AS monthshort_null,
       u_monthlong(NULL) AS monthlong_null
FROM rdb$database;

SELECT u_dowlonglang(TIMESTAMP '2024-01-15 10:30', 'de') AS dowlong_de,
       u_dowlonglang(TIMESTAMP '2024-01-15 10:30', 'fr') AS dowlong_fr,
       u_dowlonglang(TIMESTAMP '2024-01-15 10:30', 'ru') AS dowlong_ru,
       u_dowshortlang(TIMESTAMP '2024-01-15 10:30', 'de') AS dowshort_de,
       u_dowshortlang(TIMESTAMP '2024-01-15 10:30', 'en') AS dowshort_en,
       u_dowshortlang(TIMESTAMP '2024-01-15 10:30', NULL) AS dowshort_null_locale,
       u_dowshortlang(NULL, 'de') AS dowshort_null_ts,
       u_dowlonglang(NULL, 'de') AS dowlong_null_ts,
       u_dowlonglang(TIMESTAMP '2024-01-15 10:30', NULL) AS dowlong_null_locale,
       u_monthlonglang(TIMESTAMP '2024-01-15 10:30', 'de') AS monthlong_de,
       u_monthlonglang(TIMESTAMP '2024-01-15 10:30', 'de_AT') AS monthlong_de_at,
       u_monthlonglang(TIMESTAMP '2024-08-01 00:00', 'fr') AS monthlong_fr,
       u_monthlonglang(TIMESTAMP '2024-01-15 10:30', 'ru') AS monthlong_ru,
       u_monthlonglang(NULL, 'de') AS monthlong_null_ts,
       u_monthlonglang(TIMESTAMP '2024-01-15 10:30', NULL) AS monthlong_null_locale,
       u_monthshortlang(TIMESTAMP '2024-03-01 00:00', 'de') AS monthshort_de,
       u_monthshortlang(TIMESTAMP '2024-02-01 00:00', 'fr') AS monthshort_fr,
       u_monthshortlang(NULL, 'fr') AS monthshort_null_ts,
       u_monthshortlang(TIMESTAMP '2024-02-01 00:00', NULL) AS monthshort_null_locale
FROM rdb$database;

SELECT u_date2strlang(TIMESTAMP '2024-01-15 10:30', 'yyyy-MM-dd', 'en') AS iso_date,
       u_date2strlang(TIMESTAMP '2024-01-15 10:30:45', 'HH:mm', 'de') AS hours_minutes,
       u_date2strlang(TIMESTAMP '2024-01-15 10:30', 'EEEE, d. MMMM yyyy', 'de') AS long_de,
       u_date2strlang(TIMESTAMP '2024-08-01 00:00', 'EEEE d MMMM yyyy', 'fr') AS long_fr,
       u_date2strlang(TIMESTAMP '2024-01-15 10:30', 'd MMMM yyyy ''г.''', 'ru') AS long_ru,
       u_date2strlang(DATE '1500-01-01', 'yyyy-MM-dd EEEE', 'en') AS before_reform,
       u_date2strlang(TIMESTAMP '2024-07-15 23:30', 'yyyy-MM-dd HH:mm zzzz', 'en') AS with_zone,
       u_date2strlang(NULL, 'yyyy', 'en') AS null_ts,
       u_date2strlang(TIMESTAMP '2024-01-15 10:30', NULL, 'en') AS null_pattern,
       u_date2strlang(TIMESTAMP '2024-01-15 10:30', 'yyyy', NULL) AS null_locale,
       u_date2strlang(TIMESTAMP '2024-01-15 10:30', 'yyyy', 'de@' || rpad('', 200, 'x')) AS refused_locale
FROM rdb$database;

-- Locale IDs from which ICU can build only a bogus locale (a malformed keyword list, a first field
-- of 12 bytes or more) give NULL, whatever the pattern; the flexible day period 'B' once brought
-- the server down with them. Valid locales keep their texts.
SELECT u_date2strlang(TIMESTAMP '2026-12-24 10:00:00', 'B', 'aaaaaaaaaaaaaaaa') AS bogus_locale_day_period,
       u_date2strlang(TIMESTAMP '2026-12-24 10:00:00', 'B', '@=') AS bogus_keywords_day_period,
       u_date2strlang(TIMESTAMP '2026-12-24 10:00:00', 'yyyy', 'de@calendar=') AS bogus_keywords_year,
       u_date2strlang(TIMESTAMP '9999-12-31 23:59:59.9999', RPAD(_UTF8 '', 8191, 'yMdHmsSEBbGzVUQ'''), '__@=;-x')
           AS bogus_locale_long_pattern,
       u_dowlonglang(TIMESTAMP '2026-12-24 10:00:00', 'ääääää') AS bogus_locale_dowlong,
       u_monthshortlang(TIMESTAMP '2026-12-24 10:00:00', 'aaaaaaaaaaaa-DE') AS bogus_locale_monthshort,
       u_date2strlang(TIMESTAMP '2026-12-24 10:00:00', 'B', 'en') AS day_period_en,
       u_date2strlang(TIMESTAMP '2026-12-24 22:00:00', 'B', 'de') AS day_period_de,
       u_date2strlang(TIMESTAMP '2026-12-24 10:00:00', 'B', 'aaaaaaaaaaa') AS day_period_unknown_language,
       u_date2strlang(TIMESTAMP '2026-12-24 10:00:00', '''B'' b', 'aaaaaaaaaaaaaaaa') AS bogus_locale_quoted
FROM rdb$database;
