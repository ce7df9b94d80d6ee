-- Null substitution, aif and the identity texts through the server.
SELECT dnvl(NULL, 2.5) AS dnvl_b, dnvl(1.5, 2.5) AS dnvl_a, dnvl(NULL, NULL) AS dnvl_none,
       invl(NULL, 7) AS invl_b, invl(3, 7) AS invl_a, invl(NULL, NULL) AS invl_none,
       snvl(NULL, 'b') AS snvl_b, snvl('a', 'b') AS snvl_a, '[' || snvl(NULL, NULL) || ']' AS snvl_none
FROM rdb$database;

-- The first argument of the second forms may be of any type: only its NULL-ness counts.
SELECT invl2(NULL, 5, 7) AS invl2_null, invl2(1, NULL, 7) AS invl2_a_null, invl2(CURRENT_DATE, 5, 7) AS invl2_date,
       dnvl2('x', 1.5, 2.5) AS dnvl2_text, dnvl2(NULL, 1.5, 2.5) AS dnvl2_null,
       snvl2(_UTF8 'Ωmega', 'a', 'b') AS snvl2_utf8, snvl2(NULL, 'a', 'b') AS snvl2_null,
       '[' || snvl2(2.5, NULL, 'b') || ']' AS snvl2_a_null
FROM rdb$database;

SELECT aif('10', 'n<', '9', 'yes', 'no') AS numeric_less, aif('10', '<', '9', 'yes', 'no') AS text_less,
       aif('1.0', 'n=', '1', 'yes', 'no') AS numeric_equal, aif('1.0', '=', '1', 'yes', 'no') AS text_equal,
       aif('16777217', 'n=', '16777216', 'yes', 'no') AS single_precision,
       aif('nan', 'n<>', 'nan', 'yes', 'no') AS nan_differs, aif('a', '==', 'a', 'yes', 'no') AS not_an_operator,
       aif(_UTF8 'Äpfel', '>', 'Z', 'yes', 'no') AS latin1_order,
       aif(NULL, '=', 'a', 'yes', 'no') AS aif_null, aif('a', '=', 'a', 'yes', NULL) AS aif_else_null
FROM rdb$database;

-- The test runs with LC_ALL=C.UTF-8: the default language is "us".
SELECT version() AS version, versionname() AS versionname, oslanguage() AS oslanguage FROM rdb$database;
-- buildinfo() differs from build to build: its shape is checked, and that it is not version().
SELECT buildinfo() SIMILAR TO 'tarvo [0-9]+.[0-9]+.[0-9]+ ([0-9a-f]{7,40}(\-modified)?|unknown)' ESCAPE '\' AS buildinfo_shape,
       buildinfo() <> version() AS buildinfo_not_version, CHAR_LENGTH(buildinfo()) <= 64 AS buildinfo_fits
FROM rdb$database;
