-- Easter Sunday and the feasts of 2010 and 2008, the rule's exceptions and two-digit years.
SELECT osterdatum(2010) AS easter_2010,
       osterdatum(2011) AS easter_2011,
       osterdatum(1981) AS easter_1981,
       osterdatum(1954) AS easter_1954,
       osterdatum(10) AS easter_10,
       osterdatum(0) AS easter_0,
       osterdatum(2300) AS easter_2300,
       osterdatum(NULL) AS easter_null
FROM rdb$database;

SELECT weiberfastnacht(2010) AS weiberfastnacht,
       rosenmontag(2010) AS rosenmontag,
       karnevalsdienstag(2010) AS karnevalsdienstag,
       aschermittwoch(2010) AS aschermittwoch,
       aschermittwoch(2008) AS aschermittwoch_2008,
       palmsonntag(2010) AS palmsonntag,
       gruendonnerstag(2010) AS gruendonnerstag,
       karfreitag(2010) AS karfreitag,
       ostersamstag(2010) AS ostersamstag,
       ostermontag(2010) AS ostermontag,
       himmelfahrt(2010) AS himmelfahrt,
       pfingstsonntag(2010) AS pfingstsonntag,
       pfingstmontag(2010) AS pfingstmontag,
       fronleichnam(2010) AS fronleichnam
FROM rdb$database;

SELECT weiberfastnacht(NULL) AS weiberfastnacht_null,
       rosenmontag(NULL) AS rosenmontag_null,
       karnevalsdienstag(NULL) AS karnevalsdienstag_null,
       aschermittwoch(NULL) AS aschermittwoch_null,
       palmsonntag(NULL) AS palmsonntag_null,
       gruendonnerstag(NULL) AS gruendonnerstag_null,
       karfreitag(NULL) AS karfreitag_null,
       ostersamstag(NULL) AS ostersamstag_null,
       ostermontag(NULL) AS ostermontag_null,
       himmelfahrt(NULL) AS himmelfahrt_null,
       pfingstsonntag(NULL) AS pfingstsonntag_null,
       pfingstmontag(NULL) AS pfingstmontag_null,
       fronleichnam(NULL) AS fronleichnam_null
FROM rdb$database;
