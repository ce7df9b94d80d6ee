-- A few tarvo functions on real values. Run with scripts/run.sh.
SELECT CURRENT_DATE AS today,
       dtime(CURRENT_TIMESTAMP) AS days_since_1900,
       cmonthlonglang(CURRENT_TIMESTAMP, 'de') AS month_in_german,
       cdowlonglang(CURRENT_TIMESTAMP, 'fr') AS weekday_in_french,
       cdowshortlang(TIMESTAMP '2010-01-03 00:00', 'nl') AS sunday_short_in_dutch,
       zahlrunden(2.675, 2) AS commercial_rounding,
       roundtoeven(2.5, 0) AS bankers_rounding,
       rappenrundung(1.025) AS to_five_hundredths
FROM rdb$database;
