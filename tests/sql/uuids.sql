-- UUIDs through the server. New UUIDs differ on every run, so what they show is tested: their
-- shape, version, node kind and the round trip through the compressed form.
SELECT check_uuid(uuid1mac()) AS v1mac_shape, check_uuid(uuid1rand()) AS v1rand_shape,
       check_uuid(uuid4()) AS v4_shape, CHAR_LENGTH(uuid4()) AS v4_length,
       uuidversion(uuid1mac()) IN ('V1a', 'V1b') AS v1mac_version, uuidversion(uuid1rand()) AS v1rand_version,
       uuidversion(uuid4()) AS v4_version, uuid1macmac(uuid1rand()) AS v1rand_mac,
       check_uuidcompr(uuid1maccompr()) AS v1mac_compr_shape, check_uuidcompr(uuid1randcompr()) AS v1rand_compr_shape,
       check_uuidcompr(uuid4compr()) AS v4_compr_shape, CHAR_LENGTH(uuid4compr()) AS v4_compr_length,
       uuid1maccomprmac(uuid1randcompr()) AS v1rand_compr_mac,
       uuidversion(expanduuidcompr(uuid4compr())) AS v4_compr_version
FROM rdb$database;

-- A thousand of each kind, stored so that each is made once: all distinct, all round trips hold,
-- and the version-1 ones carry the time they were made.
CREATE TABLE made (kind VARCHAR(16), u VARCHAR(36), c VARCHAR(22));
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 1000) DO
  BEGIN
    INSERT INTO made VALUES ('uuid1mac', uuid1mac(), NULL);
    INSERT INTO made VALUES ('uuid1rand', uuid1rand(), NULL);
    INSERT INTO made VALUES ('uuid4', uuid4(), NULL);
    INSERT INTO made VALUES ('uuid1maccompr', NULL, uuid1maccompr());
    INSERT INTO made VALUES ('uuid1randcompr', NULL, uuid1randcompr());
    INSERT INTO made VALUES ('uuid4compr', NULL, uuid4compr());
    i = i + 1;
  END
END^
SET TERM ;^
UPDATE made SET c = compressuuid(u) WHERE u IS NOT NULL;
UPDATE made SET u = expanduuidcompr(c) WHERE u IS NULL;
SELECT kind, COUNT(*) AS made, COUNT(DISTINCT u) AS distinct_uuids, COUNT(DISTINCT c) AS distinct_compressed,
       SUM(IIF(expanduuidcompr(compressuuid(u)) = u AND compressuuid(expanduuidcompr(c)) = c, 1, 0)) AS round_trips,
       SUM(IIF(uuid1timestamp(u) BETWEEN DATEADD(-1 MINUTE TO CURRENT_TIMESTAMP) AND CURRENT_TIMESTAMP, 1, 0)) AS made_now,
       SUM(IIF(uuid1comprtimestamp(c) = uuid1timestamp(u), 1, 0)) AS same_time_in_both_forms
FROM made GROUP BY kind ORDER BY kind;

-- The random-number functions reseed the C library's generator from the clock on their first
-- calls; UUIDs drawn between those calls, within one second, must still all differ.
CREATE TABLE reseeded (u VARCHAR(36));
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
DECLARE i INTEGER = 0;
DECLARE d DOUBLE PRECISION;
BEGIN
  d = f_rand();
  WHILE (i < 200) DO BEGIN INSERT INTO reseeded VALUES (uuid4()); INSERT INTO reseeded VALUES (uuid1rand()); i = i + 1; END
  d = getrandom(5);
  WHILE (i < 400) DO BEGIN INSERT INTO reseeded VALUES (uuid4()); INSERT INTO reseeded VALUES (uuid1rand()); i = i + 1; END
  d = intrandom(1, 9);
  d = doublerandom(1, 9);
  WHILE (i < 600) DO BEGIN INSERT INTO reseeded VALUES (uuid4()); INSERT INTO reseeded VALUES (uuid1rand()); i = i + 1; END
END^
SET TERM ;^
SELECT COUNT(*) AS reseeded_made, COUNT(DISTINCT u) AS reseeded_distinct FROM reseeded;

SELECT compressuuid('6ba7b810-9dad-11d1-80b4-00c04fd430c8') AS compressed,
       compressuuid('6BA7B810-9DAD-11D1-80B4-00C04FD430C8') AS compressed_upper,
       expanduuidcompr('!!k2zIAAWoU*5FbOpfdvUE') AS expanded,
       compressuuid('abc') AS compress_bad, expanduuidcompr('abc') AS expand_bad,
       compressuuid(NULL) AS compress_null, expanduuidcompr(NULL) AS expand_null
FROM rdb$database;

SELECT uuidversion('6ba7b810-9dad-11d1-80b4-00c04fd430c8') AS version_1a,
       uuidversion('01234567-89ab-4def-8123-456789abcdef') AS version_4,
       uuidversion('00000000-0000-0000-0000-000000000000') AS version_nil,
       uuidversion('01234567-89ab-7def-8123-456789abcdef') AS version_7,
       uuidversion('abc') AS version_bad, uuidversion(NULL) AS version_null,
       uuid1macmac('6ba7b810-9dad-11d1-80b4-00c04fd430c8') AS mac,
       uuid1macmac('6ba7b810-9dad-11d1-80b4-80c04fd430c8') AS mac_random_node,
       uuid1macmac('01234567-89ab-4def-8123-456789abcdef') AS mac_v4, uuid1macmac(NULL) AS mac_null,
       uuid1maccomprmac('!!k2zIAAWoU*5FbOpfdvUE') AS compr_mac, uuid1maccomprmac('abc') AS compr_mac_bad,
       uuid1maccomprmac(NULL) AS compr_mac_null
FROM rdb$database;

-- The server's time zone is UTC in this test.
SELECT uuid1timestamp('6ba7b810-9dad-11d1-80b4-00c04fd430c8') AS created,
       uuid1comprtimestamp('!!k2zIAAWoU*5FbOpfdvUE') AS created_compr,
       uuid1timestamp('00000000-0000-1000-8000-000000000000') AS before_1970,
       uuid1timestamp('01234567-89ab-4def-8123-456789abcdef') AS created_v4,
       uuid1timestamp(NULL) AS created_null, uuid1comprtimestamp(NULL) AS created_compr_null
FROM rdb$database;

SELECT check_uuid('6ba7b810-9dad-11d1-80b4-00c04fd430c8xyz') AS check_trailing,
       check_uuid('6ba7b810-9dad-11d1-80b4-00c04fd430c80') AS check_long, check_uuid('') AS check_empty,
       check_uuid(NULL) AS check_null, check_uuidcompr('!!k2zIAAWoU*5FbOpfdvUE') AS checkcompr,
       check_uuidcompr('abc') AS checkcompr_bad, check_uuidcompr(NULL) AS checkcompr_null
FROM rdb$database;
