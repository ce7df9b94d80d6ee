/* The answers of the objects dependents.sql made; a row inserted here fires the trigger in the
   form the database has now, and is rolled back. */
SET LIST ON;
INSERT INTO dep_rows (id, s, ts) VALUES (3, 'abc   ', TIMESTAMP '1999-12-31 23:59:59');
SELECT id, digest, upper_s, u_upper_s, day_of_month, CAST(body AS VARCHAR(40) CHARACTER SET ISO8859_1) AS body
    FROM dep_view ORDER BY id;
SELECT id, digest FROM dep_rows ORDER BY id;
SELECT rounded, month_name FROM dep_round(2.675, 2);
SELECT rounded FROM dep_round(NULL, 2);
ROLLBACK;
