/* A database that uses tarvo's functions from stored objects: a view, a procedure and a trigger,
   among them a quoted name, a UTF-8 function and one with a blob result. Switching the database
   between the forms must keep them valid and their answers unchanged (dependents_check.sql). */
CREATE TABLE dep_rows (id INTEGER NOT NULL PRIMARY KEY, s VARCHAR(40) CHARACTER SET UTF8,
    ts TIMESTAMP, digest VARCHAR(32));
CREATE VIEW dep_view AS
    SELECT id, encryptmd5(s) AS digest, CAST("UPPER"(s) AS VARCHAR(40)) AS upper_s,
           CAST(u_upper(s) AS VARCHAR(80)) AS u_upper_s,
           dayofmonth(ts) AS day_of_month, strblob(s) AS body
    FROM dep_rows;
SET TERM ^;
CREATE PROCEDURE dep_round (x DOUBLE PRECISION, places INTEGER)
    RETURNS (rounded DOUBLE PRECISION, month_name VARCHAR(32))
AS
BEGIN
    rounded = zahlrunden(x, places);
    month_name = cmonthlonglang(TIMESTAMP '2010-03-01 00:00', 'de');
    SUSPEND;
END^
CREATE TRIGGER dep_rows_digest FOR dep_rows BEFORE INSERT OR UPDATE
AS
BEGIN
    new.digest = encryptmd5(new.s);
END^
SET TERM ;^
COMMIT;
INSERT INTO dep_rows (id, s, ts) VALUES (1, 'Grüße aus Köln', TIMESTAMP '2010-03-04 05:06:07');
INSERT INTO dep_rows (id, s, ts) VALUES (2, NULL, NULL);
COMMIT;
