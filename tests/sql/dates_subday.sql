-- Time differences, ages in seconds, minutes and hours, industrial minutes.
SELECT zeitdifferenz(TIMESTAMP '2010-01-02 06:00', TIMESTAMP '2010-01-01 00:00', 't') AS diff_days,
       zeitdifferenz(TIMESTAMP '2010-01-02 06:00', TIMESTAMP '2010-01-01 00:00', 'h') AS diff_hours,
       zeitdifferenz(TIMESTAMP '2010-01-01 00:00', TIMESTAMP '2010-01-02 06:00', 'm') AS diff_minutes_negative,
       zeitdifferenz(TIMESTAMP '2010-01-02 06:00', TIMESTAMP '2010-01-01 00:00', 's') AS diff_seconds,
       zeitdifferenz(TIMESTAMP '2010-01-02 06:00', TIMESTAMP '2010-01-01 00:00', 'x') AS diff_unknown_unit,
       zeitdifferenz(TIMESTAMP '2010-01-02 06:00', TIMESTAMP '2010-01-01 00:00', 'hh') AS diff_long_unit,
       zeitdifferenz(TIMESTAMP '2010-01-02 06:00', TIMESTAMP '2010-01-01 00:00', 'hhhhhhhhhhhh') AS diff_longer_unit,
       zeitdifferenz(NULL, TIMESTAMP '2010-01-01 00:00', 's') AS diff_null,
       zeitdifferenz(TIMESTAMP '2010-01-01 00:00', TIMESTAMP '2010-01-01 00:00', NULL) AS diff_null_unit
FROM rdb$database;

SELECT ageinseconds(TIMESTAMP '2010-01-01 10:00:00', TIMESTAMP '2010-01-01 10:01:30') AS seconds_plain,
       ageinseconds(NULL, TIMESTAMP '2010-01-01 10:01:30') AS seconds_null,
       ageinsecondsnull(TIMESTAMP '2010-01-01 10:01:30', TIMESTAMP '2010-01-01 10:00:00') AS secondsnull_negative,
       ageinsecondsnull(TIMESTAMP '2010-01-01 10:00:00', TIMESTAMP '2010-01-01 10:01:30') AS secondsnull_plain,
       ageinsecondsthreshold(TIMESTAMP '2010-01-01 10:00:00', TIMESTAMP '2010-01-01 10:01:30', 0, 0, 60, 1) AS seconds_upper,
       ageinsecondsthreshold(TIMESTAMP '2010-01-01 10:00:00', TIMESTAMP '2010-01-01 10:01:30', 0, 0, NULL, 1) AS seconds_thr_null,
       ageinsecondsthresholdnull(TIMESTAMP '2010-01-01 10:01:30', TIMESTAMP '2010-01-01 10:00:00', 0, 0, 60, 1) AS seconds_thrnull_negative,
       ageinsecondsthresholdnull(TIMESTAMP '2010-01-01 10:01:30', TIMESTAMP '2010-01-01 10:00:00', 10, 1, 60, 1) AS seconds_thrnull_lifted,
       secondsbetween(TIMESTAMP '2010-01-01 10:01:30', TIMESTAMP '2010-01-01 10:00:00') AS secondsbetween_plain,
       secondsbetween(NULL, NULL) AS secondsbetween_null
FROM rdb$database;

SELECT ageinminutes(TIMESTAMP '2010-01-01 10:00:30', TIMESTAMP '2010-01-01 10:00:00') AS minutes_truncated,
       ageinminutes(TIMESTAMP '2010-01-01 10:00:30', TIMESTAMP '2010-01-02 10:00:00') AS minutes_next_day,
       ageinminutes(TIMESTAMP '2010-01-01 10:00:30', NULL) AS minutes_null,
       ageinminutesnull(TIMESTAMP '2010-01-01 10:00:30', TIMESTAMP '2010-01-01 10:00:00') AS minutesnull_zero,
       ageinminutesnull(TIMESTAMP '2010-01-01 10:02:00', TIMESTAMP '2010-01-01 10:00:00') AS minutesnull_negative,
       ageinminutesthreshold(TIMESTAMP '2010-01-01 10:00', TIMESTAMP '2010-01-01 12:00', 150, 1, 0, 0) AS minutes_lower,
       ageinminutesthresholdnull(TIMESTAMP '2010-01-01 10:00', TIMESTAMP '2010-01-01 12:00', 0, 0, 100, 1) AS minutes_thrnull_upper,
       ageinminutesthresholdnull(TIMESTAMP '2010-01-01 10:00', TIMESTAMP '2010-01-01 12:00', 0, 0, 100, NULL) AS minutes_thrnull_null,
       minutesbetween(TIMESTAMP '2010-01-01 12:00', TIMESTAMP '2010-01-01 10:00') AS minutesbetween_plain,
       minutesbetween(TIMESTAMP '2010-01-01 12:00', NULL) AS minutesbetween_null
FROM rdb$database;

SELECT ageinhours(TIMESTAMP '2010-01-01 00:00:00', TIMESTAMP '2010-01-01 23:59:59') AS hours_truncated,
       ageinhours(NULL, TIMESTAMP '2010-01-01 23:59:59') AS hours_null,
       ageinhoursnull(TIMESTAMP '2010-01-02 00:00', TIMESTAMP '2010-01-01 00:00') AS hoursnull_negative,
       ageinhoursthreshold(TIMESTAMP '2010-01-01 00:00', TIMESTAMP '2010-01-02 06:00', 0, 0, 24, 1) AS hours_upper,
       ageinhoursthreshold(TIMESTAMP '2010-01-01 00:00', TIMESTAMP '2010-01-02 06:00', 0, 0, 24, 2) AS hours_flag_2,
       ageinhoursthreshold(TIMESTAMP '2010-01-01 00:00', TIMESTAMP '2010-01-02 06:00', 0, NULL, 24, 1) AS hours_thr_null,
       ageinhoursthresholdnull(TIMESTAMP '2010-01-02 06:00', TIMESTAMP '2010-01-01 00:00', 0, 0, 24, 1) AS hours_thrnull_negative,
       ageinhoursthresholdnull(TIMESTAMP '2010-01-01 00:00', TIMESTAMP '2010-01-02 06:00', 0, 0, 24, 1) AS hours_thrnull_upper,
       hoursbetween(TIMESTAMP '2010-01-02 06:00', TIMESTAMP '2010-01-01 00:00') AS hoursbetween_plain,
       hoursbetween(NULL, TIMESTAMP '2010-01-01 00:00') AS hoursbetween_null
FROM rdb$database;

SELECT indminutesbetween(TIMESTAMP '2010-01-01 08:00:00', TIMESTAMP '2010-01-01 08:30:00') AS ind_half_hour,
       indminutesbetween(TIMESTAMP '2010-01-01 08:00:30', TIMESTAMP '2010-01-01 08:00:00') AS ind_half_minute_swapped,
       indminutesbetween(TIMESTAMP '2010-01-01 08:00:00', TIMESTAMP '2010-01-01 08:00:29') AS ind_29_seconds,
       indminutesbetween(NULL, TIMESTAMP '2010-01-01 08:00:29') AS ind_null,
       indminutesbetweenthr(TIMESTAMP '2010-01-04 07:00', TIMESTAMP '2010-01-05 18:00', TIME '08:00', 1, TIME '17:00', 1) AS thr_both_cut,
       indminutesbetweenthr(TIMESTAMP '2010-01-04 07:00', TIMESTAMP '2010-01-05 18:00', TIME '08:00', 0, TIME '17:00', 0) AS thr_no_cut,
       indminutesbetweenthr(TIMESTAMP '2010-01-04 07:59:30', TIMESTAMP '2010-01-04 09:00', TIME '08:00', 1, TIME '17:00', 0) AS thr_keeps_seconds,
       indminutesbetweenthr(TIMESTAMP '2010-01-04 06:00', TIMESTAMP '2010-01-04 07:00', TIME '08:00', 1, TIME '17:00', 0) AS thr_before_start,
       indminutesbetweenthr(TIMESTAMP '2010-01-04 07:00', TIMESTAMP '2010-01-05 18:00', NULL, 1, TIME '17:00', 1) AS thr_null_start,
       indminutesbetweenthrib(TIMESTAMP '2010-01-04 07:00', TIMESTAMP '2010-01-05 18:00', TIMESTAMP '1999-05-05 08:00', 1, TIMESTAMP '2031-01-01 17:00', 1) AS thrib_both_cut,
       indminutesbetweenthrib(TIMESTAMP '2010-01-04 07:00', TIMESTAMP '2010-01-05 18:00', TIMESTAMP '1999-05-05 08:00', 1, NULL, 1) AS thrib_null_end,
       indminutesbetweenthrib(TIMESTAMP '2010-01-04 07:00', TIMESTAMP '2010-01-05 18:00', TIMESTAMP '1999-05-05 08:00', NULL, NULL, NULL) AS thrib_null_flags,
       indminutesbetweenthrib(NULL, TIMESTAMP '2010-01-05 18:00', NULL, 1, NULL, 1) AS thrib_null
FROM rdb$database;
