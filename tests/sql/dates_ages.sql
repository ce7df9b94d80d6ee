-- Ages and intervals, weekday counts and working days: every function once through the server,
-- NULLs included.
SELECT ageindays(TIMESTAMP '2010-01-01 23:59', TIMESTAMP '2010-01-02 00:01') AS ageindays_over_midnight,
       ageindays(DATE '2010-01-10', DATE '2010-01-07') AS ageindays_back,
       ageindays(DATE '1899-12-31', DATE '1900-01-01') AS ageindays_across_1900,
       ageindays(NULL, DATE '2010-01-07') AS ageindays_null,
       ageindaysnull(DATE '2010-01-10', DATE '2010-01-07') AS ageindaysnull_negative,
       ageindaysnull(DATE '2010-01-07', DATE '2010-01-10') AS ageindaysnull_positive,
       ageindaysnull(DATE '2010-01-07', NULL) AS ageindaysnull_null,
       ageindaysthreshold(DATE '2010-01-01', DATE '2011-02-05', 0, 1, 365, 1) AS ageindaysthreshold_upper,
       ageindaysthreshold(DATE '2010-01-04', DATE '2010-01-01', 0, 1, 365, 1) AS ageindaysthreshold_lower,
       ageindaysthreshold(DATE '2010-01-01', DATE '2011-02-05', 0, 1, 365, 2) AS ageindaysthreshold_flag_2,
       ageindaysthreshold(DATE '2010-01-01', DATE '2011-02-05', 0, 1, NULL, 1) AS ageindaysthreshold_null,
       ageindaysthresholdnull(DATE '2010-01-04', DATE '2010-01-01', 0, 0, 365, 1) AS ageindaysthresholdnull_off,
       ageindaysthresholdnull(DATE '2010-01-04', DATE '2010-01-01', -5, 1, 365, 1) AS ageindaysthresholdnull_minus_5,
       ageindaysthresholdnull(DATE '2010-01-04', DATE '2010-01-01', 0, 1, 365, 1) AS ageindaysthresholdnull_zero,
       ageindaysthresholdnull(DATE '2010-01-04', DATE '2010-01-01', 0, NULL, 365, 1) AS ageindaysthresholdnull_null,
       daysbetween(DATE '2010-01-10', DATE '2010-01-07') AS daysbetween_,
       daysbetween(NULL, NULL) AS daysbetween_null
FROM rdb$database;

-- Saturday 9 to Sunday 10 January 2010 crosses a Sunday week boundary but is not seven days.
SELECT ageinweeks(DATE '2010-01-09', DATE '2010-01-10') AS ageinweeks_sat_sun,
       ageinweeks(DATE '2010-01-16', DATE '2010-01-03') AS ageinweeks_back,
       ageinweeks(NULL, DATE '2010-01-03') AS ageinweeks_null,
       ageinweeksnull(DATE '2010-01-16', DATE '2010-01-03') AS ageinweeksnull_negative,
       ageinweeksnull(DATE '2010-01-03', DATE '2010-01-16') AS ageinweeksnull_positive,
       ageinweeksthreshold(DATE '2010-01-03', DATE '2010-12-31', 0, 1, 10, 1) AS ageinweeksthreshold_,
       ageinweeksthreshold(DATE '2010-01-03', NULL, 0, 1, 10, 1) AS ageinweeksthreshold_null,
       ageinweeksthresholdnull(DATE '2010-01-16', DATE '2010-01-03', 0, 0, 10, 1) AS ageinweeksthresholdnull_neg,
       ageinweeksthresholdnull(DATE '2010-01-03', DATE '2010-12-31', 0, 1, 10, 1) AS ageinweeksthresholdnull_,
       weeksbetween(DATE '2010-01-16', DATE '2010-01-03') AS weeksbetween_,
       weeksbetween(DATE '2010-01-16', NULL) AS weeksbetween_null
FROM rdb$database;

SELECT ageinweeksiso(DATE '2010-01-09', DATE '2010-01-10') AS ageinweeksiso_sat_sun,
       ageinweeksiso(DATE '2010-01-17', DATE '2010-01-04') AS ageinweeksiso_back_13_days,
       ageinweeksiso(NULL, DATE '2010-01-04') AS ageinweeksiso_null,
       ageinweeksnulliso(DATE '2010-01-17', DATE '2010-01-04') AS ageinweeksnulliso_negative,
       ageinweeksnulliso(DATE '2010-01-04', DATE '2010-01-17') AS ageinweeksnulliso_positive,
       ageinweeksthresholdiso(DATE '2010-01-04', DATE '2010-12-31', 0, 1, 10, 1) AS ageinweeksthresholdiso_,
       ageinweeksthresholdiso(DATE '2010-01-04', DATE '2010-12-31', 0, 1, 10, NULL) AS ageinweeksthresholdiso_null,
       ageinweeksthresholdnulliso(DATE '2010-01-17', DATE '2010-01-01', 0, 0, 10, 1) AS ageinweeksthresholdnulliso_neg,
       ageinweeksthresholdnulliso(DATE '2010-01-17', DATE '2010-01-01', 1, 1, 10, 1) AS ageinweeksthresholdnulliso_low,
       weeksbetweeniso(DATE '2010-01-17', DATE '2010-01-04') AS weeksbetweeniso_,
       weeksbetweeniso(NULL, DATE '2010-01-04') AS weeksbetweeniso_null
FROM rdb$database;

SELECT ageinmonths(TIMESTAMP '2010-01-15 12:00', TIMESTAMP '2010-02-15 11:00') AS ageinmonths_hour_short,
       ageinmonths(TIMESTAMP '2010-01-15 12:00', TIMESTAMP '2010-02-15 12:00') AS ageinmonths_whole,
       ageinmonths(DATE '2010-01-31', DATE '2010-02-28') AS ageinmonths_jan_31_feb_28,
       ageinmonths(DATE '2010-03-10', DATE '2010-01-20') AS ageinmonths_back,
       ageinmonths(DATE '2010-03-10', NULL) AS ageinmonths_null,
       ageinmonthsnull(DATE '2010-01-15', DATE '2010-01-10') AS ageinmonthsnull_negative,
       ageinmonthsnull(DATE '2009-01-15', DATE '2010-01-10') AS ageinmonthsnull_positive,
       ageinmonthsthreshold(DATE '2000-01-01', DATE '2010-01-01', 0, 1, 12, 1) AS ageinmonthsthreshold_,
       ageinmonthsthreshold(NULL, DATE '2010-01-01', 0, 1, 12, 1) AS ageinmonthsthreshold_null,
       ageinmonthsthresholdnull(DATE '2010-01-15', DATE '2010-01-10', 0, 0, 12, 0) AS ageinmonthsthresholdnull_neg,
       ageinmonthsthresholdnull(DATE '2000-01-01', DATE '2010-01-01', 0, 1, 12, 1) AS ageinmonthsthresholdnull_,
       monthsbetween(DATE '2010-01-15', DATE '2010-01-10') AS monthsbetween_back,
       monthsbetween(DATE '2010-01-10', DATE '2010-01-15') AS monthsbetween_forward,
       monthsbetween(NULL, DATE '2010-01-15') AS monthsbetween_null
FROM rdb$database;

SELECT ageinyears(DATE '2000-02-29', DATE '2001-02-28') AS ageinyears_leap_short,
       ageinyears(DATE '2000-02-29', DATE '2004-02-29') AS ageinyears_leap_whole,
       ageinyears(DATE '2010-06-01', DATE '2008-03-01') AS ageinyears_back,
       ageinyears(DATE '2010-06-01', DATE '2010-03-01') AS ageinyears_same_year_back,
       ageinyears(DATE '2010-06-01', NULL) AS ageinyears_null,
       ageinyearsnull(DATE '2010-06-01', DATE '2010-03-01') AS ageinyearsnull_negative,
       ageinyearsnull(DATE '1970-05-05', DATE '2010-05-05') AS ageinyearsnull_positive,
       ageinyearsthreshold(DATE '1970-05-05', DATE '2010-05-05', 0, 1, 18, 1) AS ageinyearsthreshold_,
       ageinyearsthreshold(DATE '1970-05-05', DATE '2010-05-05', NULL, 1, 18, 1) AS ageinyearsthreshold_null,
       ageinyearsthresholdnull(DATE '2010-06-01', DATE '2008-03-01', 0, 0, 18, 1) AS ageinyearsthresholdnull_neg,
       ageinyearsthresholdnull(DATE '2010-06-01', DATE '2008-03-01', 0, 1, 18, 1) AS ageinyearsthresholdnull_low,
       yearsbetween(DATE '2010-06-01', DATE '2010-03-01') AS yearsbetween_back,
       yearsbetween(DATE '2010-03-01', DATE '2010-06-01') AS yearsbetween_forward,
       yearsbetween(DATE '2010-03-01', NULL) AS yearsbetween_null
FROM rdb$database;

-- Monday 4 January 2010 to Monday 11 January 2010; weekdays 1 = Monday to 7 = Sunday.
SELECT countweekdays(DATE '2010-01-04', DATE '2010-01-11', 1) AS countweekdays_mondays,
       countweekdays(DATE '2010-01-11', DATE '2010-01-04', 3) AS countweekdays_wednesdays,
       countweekdays(DATE '2010-01-04', DATE '2010-01-11', 9) AS countweekdays_9,
       countweekdays(DATE '2010-01-04', DATE '2010-01-11', NULL) AS countweekdays_null,
       ageinworkingdays(DATE '2010-01-04', DATE '2010-01-08', 67) AS ageinworkingdays_mon_fri,
       ageinworkingdays(DATE '2010-01-04', DATE '2010-01-11', 67) AS ageinworkingdays_mon_mon,
       ageinworkingdays(DATE '2010-01-09', DATE '2010-01-11', 67) AS ageinworkingdays_sat_mon,
       ageinworkingdays(DATE '2010-01-09', DATE '2010-01-09', 67) AS ageinworkingdays_sat_sat,
       ageinworkingdays(DATE '2010-01-11', DATE '2010-01-04', 67) AS ageinworkingdays_back,
       ageinworkingdays(DATE '2010-01-04', DATE '2010-02-01', 67) AS ageinworkingdays_four_weeks,
       ageinworkingdays(DATE '1900-01-01', DATE '2100-01-01', 67) AS ageinworkingdays_two_centuries,
       ageinworkingdays(DATE '2010-01-04', DATE '2010-02-01', NULL) AS ageinworkingdays_null,
       ageinworkingdaysthreshold(DATE '2010-01-04', DATE '2010-02-01', 0, 1, 10, 1, 67) AS ageinworkingdaysthreshold_,
       ageinworkingdaysthreshold(DATE '2010-01-04', DATE '2010-02-01', 0, 1, 10, 1, NULL) AS ageinworkingdaysthreshold_null,
       workingdaysbetween(DATE '2010-02-01', DATE '2010-01-04', 67) AS workingdaysbetween_,
       workingdaysbetween(NULL, DATE '2010-01-04', 67) AS workingdaysbetween_null
FROM rdb$database;
