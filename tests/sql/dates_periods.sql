-- Period boundaries: every function once through the server, NULLs included. Every result is
-- midnight, whatever the time of day of the input.
SELECT firstdaymonth(TIMESTAMP '2010-03-31 23:59:59.9999') AS firstdaymonth_,
       lastdaymonth(TIMESTAMP '2000-02-15 10:00') AS lastdaymonth_2000_feb,
       lastdaymonth(DATE '1900-02-15') AS lastdaymonth_1900_feb,
       firstdaynextmonth(TIMESTAMP '2009-12-10 15:30') AS firstdaynextmonth_december,
       lastdaynextmonth(TIMESTAMP '2009-12-10 15:30') AS lastdaynextmonth_december,
       lastdaynextmonth(DATE '2010-01-31') AS lastdaynextmonth_jan_31,
       firstdaylastmonth(DATE '2010-01-10') AS firstdaylastmonth_january,
       lastdaylastmonth(DATE '2010-01-10') AS lastdaylastmonth_january,
       firstdaymonth(NULL) AS firstdaymonth_null, lastdaymonth(NULL) AS lastdaymonth_null,
       firstdaynextmonth(NULL) AS firstdaynextmonth_null, lastdaynextmonth(NULL) AS lastdaynextmonth_null,
       firstdaylastmonth(NULL) AS firstdaylastmonth_null, lastdaylastmonth(NULL) AS lastdaylastmonth_null
FROM rdb$database;

SELECT firstdayquarter(TIMESTAMP '2010-06-30 18:00') AS firstdayquarter_,
       lastdayquarter(DATE '2010-08-01') AS lastdayquarter_,
       firstdaynextquarter(DATE '2010-12-31') AS firstdaynextquarter_q4,
       lastdaynextquarter(DATE '2010-11-15') AS lastdaynextquarter_q4,
       firstdaylastquarter(DATE '2010-02-15') AS firstdaylastquarter_q1,
       lastdaylastquarter(DATE '2010-02-15') AS lastdaylastquarter_q1,
       firstdayquarter(NULL) AS firstdayquarter_null, lastdayquarter(NULL) AS lastdayquarter_null,
       firstdaynextquarter(NULL) AS firstdaynextquarter_null, lastdaynextquarter(NULL) AS lastdaynextquarter_null,
       firstdaylastquarter(NULL) AS firstdaylastquarter_null, lastdaylastquarter(NULL) AS lastdaylastquarter_null
FROM rdb$database;

-- Wednesday 6 January 2010
SELECT firstdayweek(TIMESTAMP '2010-01-06 13:45') AS firstdayweek_,
       lastdayweek(DATE '2010-01-06') AS lastdayweek_,
       firstdaynextweek(DATE '2010-01-06') AS firstdaynextweek_,
       lastdaynextweek(DATE '2010-01-06') AS lastdaynextweek_,
       firstdaylastweek(DATE '2010-01-06') AS firstdaylastweek_,
       lastdaylastweek(DATE '2010-01-06') AS lastdaylastweek_,
       firstdayweekiso(DATE '2010-01-06') AS firstdayweekiso_,
       lastdayweekiso(DATE '2010-01-06') AS lastdayweekiso_,
       firstdaynextweekiso(DATE '2010-01-06') AS firstdaynextweekiso_,
       lastdaynextweekiso(DATE '2010-01-06') AS lastdaynextweekiso_,
       firstdaylastweekiso(DATE '2010-01-06') AS firstdaylastweekiso_,
       lastdaylastweekiso(DATE '2010-01-06') AS lastdaylastweekiso_
FROM rdb$database;

-- Sunday 10 January 2010 belongs to the Monday week that ends on it.
SELECT firstdayweek(DATE '2010-01-10') AS firstdayweek_sunday,
       firstdayweekiso(DATE '2010-01-10') AS firstdayweekiso_sunday,
       lastdayweekiso(DATE '2010-01-10') AS lastdayweekiso_sunday,
       lastdaylastweekiso(DATE '2010-01-10') AS lastdaylastweekiso_sunday,
       firstdayweek(NULL) AS firstdayweek_null, lastdayweek(NULL) AS lastdayweek_null,
       firstdaynextweek(NULL) AS firstdaynextweek_null, lastdaynextweek(NULL) AS lastdaynextweek_null,
       firstdaylastweek(NULL) AS firstdaylastweek_null, lastdaylastweek(NULL) AS lastdaylastweek_null,
       firstdayweekiso(NULL) AS firstdayweekiso_null, lastdayweekiso(NULL) AS lastdayweekiso_null,
       firstdaynextweekiso(NULL) AS firstdaynextweekiso_null, lastdaynextweekiso(NULL) AS lastdaynextweekiso_null,
       firstdaylastweekiso(NULL) AS firstdaylastweekiso_null, lastdaylastweekiso(NULL) AS lastdaylastweekiso_null
FROM rdb$database;

-- Weeks by number: the week first, then the year.
SELECT firstdaykw(1, 2010) AS firstdaykw_1_2010,
       lastdaykw(1, 2010) AS lastdaykw_1_2010,
       firstdaykw(1, 2009) AS firstdaykw_1_2009,
       firstdaykw(53, 2009) AS firstdaykw_53_2009,
       firstdaykw(53, 2010) AS firstdaykw_53_2010,
       firstdaykw(0, 2010) AS firstdaykw_0_2010,
       firstdaykw(1000000, 2010) AS firstdaykw_out_of_range,
       firstdaykw(NULL, 2010) AS firstdaykw_null,
       lastdaykw(1, NULL) AS lastdaykw_null,
       firstdaywoy(1, 2010) AS firstdaywoy_1_2010,
       lastdaywoy(1, 2010) AS lastdaywoy_1_2010,
       firstdaywoy(1, 2006) AS firstdaywoy_1_2006,
       firstdaywoy(1, 0) AS firstdaywoy_year_0,
       firstdaywoy(NULL, 2006) AS firstdaywoy_null,
       lastdaywoy(NULL, NULL) AS lastdaywoy_null
FROM rdb$database;
