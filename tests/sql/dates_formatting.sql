-- Week numbers as text, date text, the picture format, periods and clock times.
SELECT kalenderwoche(DATE '2010-01-03') AS kw_sunday,
       kalenderwoche(DATE '2010-01-04') AS kw_monday,
       kalenderwoche(NULL) AS kw_null,
       woyiso(DATE '2010-01-03') AS woyiso_sunday,
       woyiso(DATE '2010-01-04') AS woyiso_monday,
       woyiso(DATE '2012-12-31') AS woyiso_next_year,
       woyiso(NULL) AS woyiso_null,
       woy(DATE '2008-12-28') AS woy_week_53,
       woy(DATE '2010-01-01') AS woy_previous_year,
       woy(DATE '2012-12-30') AS woy_next_year,
       woy(NULL) AS woy_null
FROM rdb$database;

SELECT datetostr(TIMESTAMP '2010-01-06 09:05:03', '%Y-%m-%d %H:%M:%S') AS datetostr_iso,
       datetostr(TIMESTAMP '2010-01-06 09:05:03', '%A, %d. %B %Y') AS datetostr_names,
       datetostr(TIMESTAMP '2010-01-06 09:05:03', '%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y') AS datetostr_too_long,
       datetostr(NULL, '%Y') AS datetostr_null,
       datetostr(TIMESTAMP '2010-01-06 09:05:03', NULL) AS datetostr_null_format,
       datetostrlang(DATE '2010-01-06', '%A, %d. %B %Y', 'de') AS lang_de,
       datetostrlang(DATE '2010-01-06', '%a %d %b', 'fr') AS lang_fr_short,
       datetostrlang(DATE '2010-08-06', '%b', 'fr') AS lang_fr_august,
       datetostrlang(DATE '2010-06-06', '%b', 'fr') AS lang_fr_june,
       datetostrlang(DATE '2010-01-06', '%a', 'xx') AS lang_unknown,
       datetostrlang(DATE '2010-01-06', '%A %a %B %b', 'uk') AS lang_uk,
       datetostrlang(DATE '2010-03-06', '%B', 'is') AS lang_is,
       datetostrlang(NULL, '%a', 'de') AS lang_null,
       datetostrlang(DATE '2010-01-06', '%a', NULL) AS lang_null_code
FROM rdb$database;

SELECT gformatd('dd.mm.yyyy', TIMESTAMP '2010-01-06 09:05:03') AS picture_date,
       gformatd('dddd, d. mmmm yy', TIMESTAMP '2010-01-06 09:05:03') AS picture_names,
       gformatd('ddd', TIMESTAMP '2010-01-06 09:05:03') AS picture_short_day,
       gformatd('mmm', DATE '2010-03-01') AS picture_short_month,
       gformatd('yy-mm-dd hh:nn:ss', TIMESTAMP '2010-01-06 09:05:03') AS picture_clock,
       gformatd('yyy|mmmmm|X|DD', TIMESTAMP '2010-01-06 09:05:03') AS picture_unused_runs,
       gformatd(NULL, TIMESTAMP '2010-01-06 09:05:03') AS picture_null,
       gformatd('dd', NULL) AS picture_null_date,
       char_length(gformatd(CAST(rpad('', 8000, 'dddd.') AS VARCHAR(8000)), DATE '2010-01-07')) AS picture_long_length
FROM rdb$database;

SELECT seconds2period(0) AS period_zero,
       seconds2period(3661) AS period_hms,
       seconds2period(86400) AS period_day,
       seconds2period(-90061) AS period_negative_days,
       seconds2period(-59) AS period_negative,
       seconds2period(-2147483648) AS period_smallest,
       seconds2period(NULL) AS period_null,
       period2seconds('1:00:00:00') AS seconds_day,
       period2seconds('-00:01:30') AS seconds_negative,
       period2seconds('0:90:00') AS seconds_minutes_over_59,
       period2seconds('1:2') AS seconds_two_fields,
       period2seconds('1:-2:3') AS seconds_negative_field,
       period2seconds('596523:14:08') AS seconds_beyond_integer,
       period2seconds(NULL) AS seconds_null,
       addperiod('23:00:00', '02:00:00') AS addperiod_plain,
       addperiod('23:00:00', 'x') AS addperiod_invalid,
       addperiod(NULL, '02:00:00') AS addperiod_null,
       subperiod('00:00:10', '00:00:20') AS subperiod_negative,
       subperiod('1:2', '00:00:20') AS subperiod_invalid,
       subperiod('00:00:10', NULL) AS subperiod_null
FROM rdb$database;

SELECT strtotime('7:30 PM') AS clock_pm,
       strtotime('7:30') AS clock_no_suffix,
       strtotime('7:30 AM') AS clock_am,
       strtotime('12:00 AM') AS clock_midnight,
       strtotime('12:00 PM') AS clock_noon,
       strtotime('10:15:30 AM') AS clock_seconds,
       strtotime('9') AS clock_single_digit,
       strtotime('14:30') AS clock_14_30,
       strtotime('7:30 am') AS clock_lower_case_am,
       strtotime('30:00 AM') AS clock_beyond_day,
       strtotime(NULL) AS clock_null
FROM rdb$database;
