-- A database declared with the UDR script of before results were sized (every text result at its
-- full size), whose views, procedure and computed column use functions whose sizes change. The
-- sized declarations, those of the 1000-byte text limit and the sized ones again are run over it
-- (redeclare.sh runs this with the paths of the build's scripts): the objects stay valid, and
-- their answers stay.
CREATE TABLE r_rows (id INTEGER, s VARCHAR(40) CHARACTER SET ISO8859_1, ts TIMESTAMP,
    picture COMPUTED BY (gformatd(s, ts)));
CREATE VIEW r_view AS SELECT id, gformatd(s, ts) AS picture, numinwords(id, 0, 'de') AS words FROM r_rows;
CREATE VIEW r_lower AS SELECT id, "LOWER"(s) AS lowered FROM r_rows;
SET TERM ^;
CREATE PROCEDURE r_proc (x VARCHAR(40)) RETURNS (y VARCHAR(40), k VARCHAR(80), u VARCHAR(80)) AS
BEGIN
    y = "UPPER"(x);
    k = keyup(x, 80);
    u = u_upper(x);
    SUSPEND;
END^
SET TERM ;^
COMMIT;
INSERT INTO r_rows VALUES (1, 'dddd, d. mmmm yyyy ß', TIMESTAMP '2010-09-30 12:00:00');
COMMIT;

-- The characters each text of these functions is declared with (function, argument position:
-- characters), and what the objects answer.
CREATE VIEW r_check AS
    SELECT (SELECT CAST(LIST(TRIM(a.rdb$function_name) || ' ' || a.rdb$argument_position || ':'
                             || COALESCE(a.rdb$character_length, f.rdb$character_length), ', ') AS VARCHAR(500))
            FROM (SELECT * FROM rdb$function_arguments ORDER BY rdb$function_name, rdb$argument_position) a
            LEFT JOIN rdb$fields f ON f.rdb$field_name = a.rdb$field_source
            WHERE a.rdb$function_name IN ('GFORMATD', 'LOWER', 'KEYUP', 'U_UPPER')
              AND COALESCE(a.rdb$character_length, f.rdb$character_length) IS NOT NULL) AS sizes,
           CAST(v.picture AS VARCHAR(60)) AS picture, CAST(v.words AS VARCHAR(60)) AS words,
           CAST(l.lowered AS VARCHAR(60)) AS lowered, p.y, p.k, p.u, CAST(r.picture AS VARCHAR(60)) AS computed
    FROM r_rows r JOIN r_view v ON v.id = r.id JOIN r_lower l ON l.id = r.id CROSS JOIN r_proc('Ærø') p;
COMMIT;
SELECT * FROM r_check;

-- The sized declarations.
INPUT sql/tarvo-udr.sql;
COMMIT;
SELECT * FROM r_check;

-- Those of the 1000-byte text limit.
INPUT sql/tarvo-udr-1000.sql;
COMMIT;
SELECT * FROM r_check;

-- And the sized full ones again.
INPUT sql/tarvo-udr.sql;
COMMIT;
SELECT * FROM r_check;
