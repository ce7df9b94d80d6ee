/* What must go before a routine can be declared again as a legacy function. */
DROP TRIGGER dep_rows_digest;
DROP PROCEDURE dep_round;
DROP VIEW dep_view;
DROP TABLE dep_rows;
COMMIT;
