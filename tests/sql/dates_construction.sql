-- Building timestamps, dates and times; stripping; moving; day fractions; UTC and local time.
SELECT encodetimestamp(2010, 3, 12, 15, 45, 10) AS ts_plain,
       encodetimestamp(2010, 2, 30, 0, 0, 0) AS ts_feb30_carries,
       encodetimestamp(2010, 13, 1, 0, 0, 0) AS ts_month_13,
       encodetimestamp(2010, 1, 1, 24, 0, 0) AS ts_hour_24,
       encodetimestamp(NULL, 1, 1, 0, 0, 0) AS ts_null_year,
       encodetimestamp(2010, 1, 1, 0, 0, NULL) AS ts_null_second,
       r_encodedatetime(31, 12, 2010, 23, 59, 59) AS r_datetime,
       r_encodedatetime(1, 1, 2010, 0, 60, 0) AS r_datetime_minute_60,
       r_encodedatetime(1, NULL, 2010, 0, 0, 0) AS r_datetime_null,
       r_encodedate(31, 12, 2010) AS r_date,
       r_encodedate(32, 12, 2010) AS r_date_day_32,
       r_encodedate(NULL, 12, 2010) AS r_date_null
FROM rdb$database;

SELECT encodedate(2010, 2, 29) AS date_feb29_2010,
       encodedate(2010, 4, 31) AS date_apr31,
       encodedate(2010, 0, 1) AS date_month_0,
       encodedate(NULL, 1, 1) AS date_null,
       encodedatenull(2010, 2, 29) AS strict_feb29_2010,
       encodedatenull(2008, 2, 29) AS strict_feb29_2008,
       encodedatenull(2010, 1, NULL) AS strict_null,
       encodetime(23, 59, 59) AS time_last,
       encodetime(24, 0, 0) AS time_hour_24,
       encodetime(NULL, 0, 0) AS time_null,
       encodetimenull(12, 30, 0) AS timenull_plain,
       encodetimenull(0, 0, 60) AS timenull_second_60,
       encodetimenull(0, NULL, 0) AS timenull_null,
       striptime(TIMESTAMP '2010-03-12 15:45:10.5') AS striptime_plain,
       striptime(NULL) AS striptime_null,
       stripdate(TIMESTAMP '2010-03-12 15:45:10.5') AS stripdate_plain,
       stripdate(NULL) AS stripdate_null
FROM rdb$database;

SELECT addsecond(TIMESTAMP '2008-02-28 23:59:59', 1) AS addsecond_leap,
       addsecond(NULL, 1) AS addsecond_null,
       addminute(TIMESTAMP '2009-12-31 23:59:00', 2) AS addminute_year_end,
       addminute(TIMESTAMP '2009-12-31 23:59:00', NULL) AS addminute_null,
       addhour(TIMESTAMP '2010-03-01 01:00:00', -2) AS addhour_back,
       addhour(NULL, NULL) AS addhour_null,
       addday(TIMESTAMP '2008-03-01 12:00:00.5', -1) AS addday_drops_fraction,
       addday(TIMESTAMP '2010-01-01 00:00', 30000) AS addday_wide,
       addday(NULL, 1) AS addday_null,
       addweek(TIMESTAMP '2010-12-28 08:00', 1) AS addweek_plain,
       addweek(TIMESTAMP '2010-12-28 08:00', NULL) AS addweek_null
FROM rdb$database;

SELECT addmonth(TIMESTAMP '2010-01-31 10:00', 1) AS addmonth_feb_2010,
       addmonth(TIMESTAMP '2008-01-31 10:00', 1) AS addmonth_feb_2008,
       addmonth(TIMESTAMP '2010-03-31', 1) AS addmonth_april,
       addmonth(TIMESTAMP '2010-03-31', -1) AS addmonth_back_to_feb,
       addmonth(TIMESTAMP '2010-07-31', 1) AS addmonth_august,
       addmonth(TIMESTAMP '2010-01-15', 13) AS addmonth_13,
       addmonth(TIMESTAMP '1899-12-31', -10) AS addmonth_before_1900,
       addmonth(NULL, 1) AS addmonth_null,
       addyear(TIMESTAMP '2008-02-29', 1) AS addyear_plus_1,
       addyear(TIMESTAMP '2008-02-29', 4) AS addyear_plus_4,
       addyear(TIMESTAMP '2008-02-29', -1) AS addyear_minus_1,
       addyear(TIMESTAMP '2008-02-29', NULL) AS addyear_null,
       incdate(TIMESTAMP '2008-02-29', 0, 0, 1) AS incdate_leap_year,
       incdate(TIMESTAMP '2010-01-31', 1, 1, 0) AS incdate_feb_plus_day,
       incdate(TIMESTAMP '2010-01-31', 1, NULL, 0) AS incdate_null,
       incdatetime(TIMESTAMP '2009-12-31 23:00:00', 0, 0, 0, 2, 0, 0) AS incdatetime_plain,
       incdatetime(TIMESTAMP '2008-02-29 10:00:00', 1, 0, 1, -10, -1, -1) AS incdatetime_back,
       incdatetime(TIMESTAMP '2009-12-31 23:00:00', 0, 0, 0, 2, 0, NULL) AS incdatetime_null
FROM rdb$database;

SELECT doubletodate(40000.75) AS doubletodate_plain,
       doubletodate(-0.5) AS doubletodate_negative,
       doubletodate(1.99999999999999) AS doubletodate_rounds_up,
       doubletodate(NULL) AS doubletodate_null,
       doubletotime(0.5) AS doubletotime_plain,
       doubletotime(-0.25) AS doubletotime_negative,
       doubletotime(NULL) AS doubletotime_null
FROM rdb$database;

-- The test server runs with TZ=UTC: local time is UTC.
SELECT utc2local(TIMESTAMP '2010-07-01 12:00:00') AS utc2local_utc,
       utc2local(NULL) AS utc2local_null,
       local2utc(TIMESTAMP '2010-07-01 12:00:00') AS local2utc_utc,
       local2utc(NULL) AS local2utc_null,
       tzvalue_to_utc() AS tzvalue_utc
FROM rdb$database;

-- Results beyond the server's years are refused by the server itself.
SELECT encodedate(2147483647, 1, 1) AS date_without_day_number,
       addyear(TIMESTAMP '2010-01-01', 2147483647) AS addyear_without_day_number
FROM rdb$database;
