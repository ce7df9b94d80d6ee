-- needs Firebird 4
-- Firebird 4 and later: time zones and the newer numeric types at the functions' arguments. The
-- engine runs with TZ=UTC (run.sh); the session's zone is set here.
SET TIME ZONE 'Europe/Berlin';
-- A WITH TIME ZONE argument reaches a TIMESTAMP parameter as the wall clock of the session's
-- zone: its own zone is lost.
SELECT "HOUR"(TIMESTAMP '2024-07-01 12:00 UTC') AS hour_of_noon_utc_in_berlin,
       "HOUR"(TIMESTAMP '2024-07-01 12:00 America/New_York') AS hour_of_noon_new_york_in_berlin,
       "HOUR"(TIMESTAMP '2024-01-15 12:00 UTC') AS hour_of_winter_noon_utc_in_berlin,
       dayofmonth(TIMESTAMP '2024-07-01 23:30 UTC') AS day_of_late_utc_in_berlin,
       addhour(TIMESTAMP '2024-07-01 12:00 UTC', 1) AS addhour_gives_berlin_wall_clock
  FROM rdb$database;
-- CURRENT_TIMESTAMP (WITH TIME ZONE) arrives as LOCALTIMESTAMP, the session's wall clock.
SELECT dtime(CURRENT_TIMESTAMP) = dtime(LOCALTIMESTAMP) AS dtime_current_is_local,
       "HOUR"(CURRENT_TIMESTAMP) = EXTRACT(HOUR FROM LOCALTIMESTAMP) AS hour_current_is_local
  FROM rdb$database;
-- utc2local, local2utc and tzvalue_to_utc follow the server process's TZ, not the session's zone.
SELECT utc2local(TIMESTAMP '2024-07-01 12:00') AS utc2local_follows_process_tz,
       local2utc(TIMESTAMP '2024-07-01 12:00') AS local2utc_follows_process_tz,
       tzvalue_to_utc() AS tzvalue_to_utc_process_tz
  FROM rdb$database;
-- The session's zone instead, with the engine's own conversions: a UTC wall clock reaches the
-- function as the session's when it is given as a UTC value; a session's wall clock becomes UTC
-- by the difference of the two readings, taken at that moment (summer time included).
SELECT "HOUR"(CAST(CAST(TIMESTAMP '2024-07-01 12:00' AS VARCHAR(30)) || ' UTC' AS TIMESTAMP WITH TIME ZONE)) AS utc_noon_in_session,
       DATEADD(MINUTE, -DATEDIFF(MINUTE FROM CAST(TIMESTAMP '2024-07-01 14:00' AS TIMESTAMP WITH TIME ZONE)
                                        TO CAST(CAST(TIMESTAMP '2024-07-01 14:00' AS VARCHAR(30)) || ' UTC' AS TIMESTAMP WITH TIME ZONE)),
               TIMESTAMP '2024-07-01 14:00') AS session_summer_to_utc,
       DATEADD(MINUTE, -DATEDIFF(MINUTE FROM CAST(TIMESTAMP '2024-01-15 14:00' AS TIMESTAMP WITH TIME ZONE)
                                        TO CAST(CAST(TIMESTAMP '2024-01-15 14:00' AS VARCHAR(30)) || ' UTC' AS TIMESTAMP WITH TIME ZONE)),
               TIMESTAMP '2024-01-15 14:00') AS session_winter_to_utc
  FROM rdb$database;
SET TIME ZONE 'UTC';
SELECT "HOUR"(TIMESTAMP '2024-07-01 12:00 Europe/Berlin') AS hour_of_noon_berlin_in_utc FROM rdb$database;
SET TIME ZONE LOCAL;
-- INT128 and DECFLOAT arguments are converted by the engine to the declared DOUBLE PRECISION or
-- INTEGER; a value beyond an INTEGER is refused before the call.
SELECT zahlrunden(CAST(2.675 AS DECFLOAT(34)), 2) AS zahlrunden_decfloat34,
       zahlrunden(CAST(2.675 AS DECFLOAT(16)), 2) AS zahlrunden_decfloat16,
       zahlrunden(CAST(123456789012345678901234567890 AS INT128), -25) AS zahlrunden_int128,
       crosssum(CAST(12345 AS INT128)) AS crosssum_int128,
       zahlrunden(2.5, CAST(0 AS DECFLOAT(16))) AS places_from_decfloat
  FROM rdb$database;
SELECT crosssum(CAST(12345678901234567890 AS INT128)) AS crosssum_int128_too_large FROM rdb$database;
