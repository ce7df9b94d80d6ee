-- Rounding at the ends of the double range: a place beyond the value's magnitude gives 0, a place
-- finer than the double holds gives the value unchanged, a result beyond the range the nearest
-- multiple toward zero; never an infinite or NaN value, which the server refuses.
SELECT zahlrunden(1e308, -400) AS zahlrunden_place_beyond,
       zahlrunden(-1e308, -400) AS zahlrunden_negative_beyond,
       zahlrunden(2.5, 2147483647) AS zahlrunden_most_places,
       zahlrunden(2.5, -2147483648) AS zahlrunden_fewest_places,
       zahlrunden(1e300, 10) AS zahlrunden_finer_than_double,
       zahlrunden(0, 400) AS zahlrunden_zero_finest,
       zahlrunden(1.7e308, -308) AS zahlrunden_past_range,
       roundtoeven(1e308, -400) AS roundtoeven_place_beyond,
       roundtoeven(2.5, 400) AS roundtoeven_finest,
       roundtoeven(1.7e308, -308) AS roundtoeven_past_range,
       softround(2.5, 400) AS softround_finest,
       rappenrundung(1e308) AS rappen_huge,
       roundfloat(1e308, 1e-10) AS roundfloat_fine_step,
       roundfloat(1.7e308, 1e308) AS roundfloat_past_range,
       fixedpointlang(1e308, -400, '.', '') AS fixedpointlang_place_beyond,
       fixedpointlang(2.5, 40, ',', '') AS fixedpointlang_finest
FROM rdb$database;
