-- Date parts and comparisons: every function once through the server, NULLs included.
-- Names the server reserves are declared quoted: "SECOND", "MINUTE", "HOUR", "MILLISECOND",
-- "MONTH", "YEAR", "WEEK".
SELECT "SECOND"(TIMESTAMP '2008-02-29 12:34:56.7890') AS second_,
       "MINUTE"(TIMESTAMP '2008-02-29 12:34:56.7890') AS minute_,
       "HOUR"(TIMESTAMP '2008-02-29 12:34:56.7890') AS hour_,
       "MILLISECOND"(TIMESTAMP '2008-02-29 12:34:56.7890') AS millisecond_,
       dayofmonth(TIMESTAMP '2008-02-29 12:00') AS dayofmonth_,
       "MONTH"(TIMESTAMP '2008-02-29 12:00') AS month_,
       "QUARTER"(DATE '2010-03-31') AS quarter_march_31,
       "QUARTER"(DATE '2010-04-01') AS quarter_april_1,
       "YEAR"(DATE '2008-02-29') AS year_,
       dayofyear(DATE '2012-12-31') AS dayofyear_,
       r_yearday(DATE '2012-12-31') AS r_yearday_
FROM rdb$database;

SELECT "SECOND"(NULL) AS second_null, "MINUTE"(NULL) AS minute_null, "HOUR"(NULL) AS hour_null,
       "MILLISECOND"(NULL) AS millisecond_null, dayofmonth(NULL) AS dayofmonth_null,
       "MONTH"(NULL) AS month_null, "QUARTER"(NULL) AS quarter_null, "YEAR"(NULL) AS year_null,
       dayofyear(NULL) AS dayofyear_null, r_yearday(NULL) AS r_yearday_null
FROM rdb$database;

-- Sunday 3 January 2010 and Monday 4 January 2010
SELECT dayofweek(DATE '2010-01-03') AS dayofweek_sunday,
       r_weekday(DATE '2010-01-03') AS r_weekday_sunday,
       r_dow(DATE '2010-01-03') AS r_dow_sunday,
       dayofweek(DATE '2010-01-04') AS dayofweek_monday,
       r_weekday(DATE '2010-01-04') AS r_weekday_monday,
       r_dow(DATE '2010-01-04') AS r_dow_monday,
       dayofweek(NULL) AS dayofweek_null, r_weekday(NULL) AS r_weekday_null, r_dow(NULL) AS r_dow_null
FROM rdb$database;

SELECT weekofyear(DATE '2010-01-01') AS weekofyear_2010_01_01,
       yearofyear(DATE '2010-01-01') AS yearofyear_2010_01_01,
       weekofyear(DATE '2012-12-30') AS weekofyear_2012_12_30,
       yearofyear(DATE '2012-12-30') AS yearofyear_2012_12_30,
       "WEEK"(DATE '2010-01-01') AS week_2010_01_01,
       "WEEK"(DATE '2010-01-03') AS week_2010_01_03,
       "WEEK"(DATE '2000-12-31') AS week_2000_12_31,
       weekofyear(NULL) AS weekofyear_null, yearofyear(NULL) AS yearofyear_null, "WEEK"(NULL) AS week_null
FROM rdb$database;

SELECT isleapyear(DATE '2000-06-01') AS isleapyear_2000,
       isleapyear(DATE '1900-06-01') AS isleapyear_1900,
       isleapyear(NULL) AS isleapyear_null,
       r_isleapyear(2012) AS r_isleapyear_2012,
       r_isleapyear(1900) AS r_isleapyear_1900,
       r_isleapyear(-4) AS r_isleapyear_minus_4,
       r_isleapyear(NULL) AS r_isleapyear_null,
       daysofmonth(2, 1900) AS daysofmonth_feb_1900,
       daysofmonth(2, 2000) AS daysofmonth_feb_2000,
       daysofmonth(13, 2010) AS daysofmonth_13,
       daysofmonth(NULL, 2010) AS daysofmonth_null,
       lastday(2004, 2) AS lastday_2004_feb,
       lastday(2010, NULL) AS lastday_null
FROM rdb$database;

SELECT datetodouble(TIMESTAMP '1858-11-17 12:00') AS datetodouble_epoch_noon,
       datetodouble(TIMESTAMP '2010-01-01 18:00') AS datetodouble_2010,
       datetodouble(NULL) AS datetodouble_null,
       timetodouble(TIMESTAMP '2010-01-01 18:00') AS timetodouble_18h,
       timetodouble(NULL) AS timetodouble_null
FROM rdb$database;

SELECT equaldatetime(TIMESTAMP '2010-05-05 12:00:00.1', TIMESTAMP '2010-05-05 12:00:00.9') AS equaldatetime_fraction,
       equaldatetime(TIMESTAMP '2010-05-05 12:00:00', TIMESTAMP '2010-05-05 12:00:01') AS equaldatetime_second,
       equaldatetime(NULL, TIMESTAMP '2010-05-05 12:00') AS equaldatetime_null,
       equaldate(TIMESTAMP '2010-05-05 00:00', TIMESTAMP '2010-05-05 23:59') AS equaldate_same_day,
       equaldate(DATE '2010-05-05', DATE '2010-05-06') AS equaldate_next_day,
       equaldate(DATE '2010-05-05', NULL) AS equaldate_null
FROM rdb$database;

SELECT mindate(TIMESTAMP '2010-05-05 12:00:00.2', TIMESTAMP '2010-05-05 12:00:00.1') AS mindate_fraction,
       maxdate(TIMESTAMP '2010-05-05 12:00:00.2', TIMESTAMP '2010-05-05 12:00:00.1') AS maxdate_fraction,
       mindate(TIMESTAMP '1800-01-01 00:00', TIMESTAMP '1900-01-01 00:00') AS mindate_before_1858,
       maxdate(TIMESTAMP '1800-01-01 00:00', TIMESTAMP '1900-01-01 00:00') AS maxdate_before_1858,
       mindate(NULL, TIMESTAMP '2010-05-05 12:00') AS mindate_null,
       maxdate(TIMESTAMP '2010-05-05 12:00', NULL) AS maxdate_null
FROM rdb$database;
