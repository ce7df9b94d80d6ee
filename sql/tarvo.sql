/* tarvo: declarations of every SQL function of the module tarvo.so.
 *
 * Run this script once in a database (isql-fb -i tarvo.sql, after CONNECT) to declare the
 * functions. Each function is declared once; ENTRY_POINT is always the exported symbol of the
 * same name.
 *
 * Conventions of this script:
 *  - Every argument that may be NULL carries the NULL keyword, so the server passes SQL NULL as a
 *    null pointer (without it the server would pass 0, '' or 17 November 1858 instead).
 *  - Single-byte texts are CHARACTER SET ISO8859_1 (one byte is one Latin-1 character; the server
 *    transliterates for the client), the Windows-1251 functions take WIN1251, and the u_ functions
 *    take UTF8.
 *  - Declared sizes hold the largest result each function can produce.
 *
 * Names the server refuses or shadows (declared SQL name -> entry point):
 *  (none so far)
 */

/* ---- calendar core ---- */
DECLARE EXTERNAL FUNCTION dtime TIMESTAMP NULL
    RETURNS INTEGER FREE_IT ENTRY_POINT 'dtime' MODULE_NAME 'tarvo';

/* ---- month and weekday names ---- */
DECLARE EXTERNAL FUNCTION cmonthlonglang TIMESTAMP NULL, CSTRING(64) CHARACTER SET ISO8859_1 NULL
    RETURNS CSTRING(32) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'cmonthlonglang' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION cmonthshortlang TIMESTAMP NULL, CSTRING(64) CHARACTER SET ISO8859_1 NULL
    RETURNS CSTRING(8) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'cmonthshortlang' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION cdowlonglang TIMESTAMP NULL, CSTRING(64) CHARACTER SET ISO8859_1 NULL
    RETURNS CSTRING(32) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'cdowlonglang' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION cdowshortlang TIMESTAMP NULL, CSTRING(64) CHARACTER SET ISO8859_1 NULL
    RETURNS CSTRING(8) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'cdowshortlang' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION cmonthlong TIMESTAMP NULL
    RETURNS CSTRING(32) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'cmonthlong' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION cmonthshort TIMESTAMP NULL
    RETURNS CSTRING(8) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'cmonthshort' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION cdowlong TIMESTAMP NULL
    RETURNS CSTRING(32) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'cdowlong' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION cdowshort TIMESTAMP NULL
    RETURNS CSTRING(8) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'cdowshort' MODULE_NAME 'tarvo';

/* ---- rounding ---- */
DECLARE EXTERNAL FUNCTION zahlrunden DOUBLE PRECISION NULL, INTEGER NULL
    RETURNS DOUBLE PRECISION FREE_IT ENTRY_POINT 'zahlrunden' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION roundtoeven DOUBLE PRECISION NULL, INTEGER NULL
    RETURNS DOUBLE PRECISION FREE_IT ENTRY_POINT 'roundtoeven' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION rappenrundung DOUBLE PRECISION NULL
    RETURNS DOUBLE PRECISION FREE_IT ENTRY_POINT 'rappenrundung' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION softround DOUBLE PRECISION NULL, INTEGER NULL
    RETURNS DOUBLE PRECISION FREE_IT ENTRY_POINT 'softround' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION roundfloat DOUBLE PRECISION NULL, DOUBLE PRECISION NULL
    RETURNS DOUBLE PRECISION FREE_IT ENTRY_POINT 'roundfloat' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION f_round DOUBLE PRECISION NULL
    RETURNS INTEGER FREE_IT ENTRY_POINT 'f_round' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION f_truncate DOUBLE PRECISION NULL
    RETURNS INTEGER FREE_IT ENTRY_POINT 'f_truncate' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION f_floor DOUBLE PRECISION NULL
    RETURNS DOUBLE PRECISION FREE_IT ENTRY_POINT 'f_floor' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION f_ceiling DOUBLE PRECISION NULL
    RETURNS DOUBLE PRECISION FREE_IT ENTRY_POINT 'f_ceiling' MODULE_NAME 'tarvo';
DECLARE EXTERNAL FUNCTION f_frac DOUBLE PRECISION NULL
    RETURNS DOUBLE PRECISION FREE_IT ENTRY_POINT 'f_frac' MODULE_NAME 'tarvo';


/* ==== dates: date parts, comparisons, ages and intervals, period boundaries ==== */

/* ---- end of dates-1 ---- */


/* ==== dates: construction and arithmetic, Easter and feasts, sub-day ages, date text and parsing ==== */

/* ---- end of dates-2 ---- */


/* ==== single-byte text: core, words, case tables and phonetic codes, numbers as text ==== */

/* ---- end of text ---- */


/* ==== single-byte search, count and replace; text blobs ==== */

/* ---- end of text-search ---- */


/* ==== UTF-8 text ==== */

/* ---- end of utf8 ---- */


/* ==== numbers: integers and bits, mathematics and random numbers, numbers as text, constants, conversions, number systems ==== */

/* ---- end of numbers ---- */


/* ==== check digits, carrier codes, MD5, UUIDs and the miscellany ==== */

/* ---- end of codes ---- */
