-- Cross sums, check digits, Code 39 and UPS tracking numbers through the server, NULLs included.
SELECT crosssum(1234) AS crosssum_1234, iteratecrosssum(1234) AS iterate_1234,
       weightcrosssum(1234) AS weight_1234, crossdiff(1234) AS diff_1234, crossdiff(90) AS diff_90,
       crosssum(-5) AS crosssum_neg, crosssum(NULL) AS crosssum_null, iteratecrosssum(NULL) AS iterate_null,
       weightcrosssum(NULL) AS weight_null, crossdiff(NULL) AS diff_null
FROM rdb$database;

SELECT gtin8check('96385074') AS gtin8check, gtin8('9638507') AS gtin8,
       upc12check('036000291452') AS upc12check, upc12('03600029145') AS upc12,
       gtin13check('4006381333930') AS gtin13check, gtin13('4006381333930') AS gtin13,
       gtin14check('1001234567890') AS gtin14check, gtin14('1001234567890') AS gtin14,
       nve18check('376104250021234569') AS nve18check, nve18('37610425002123456') AS nve18,
       isbn13check('978-3-16-148410-0') AS isbn13check, isbn13('978-3-16-148410-0') AS isbn13,
       isbn10check('0-306-40615-2') AS isbn10check, isbn10('0-306-40615-2') AS isbn10,
       isbn10check('0-8044-2957-X') AS isbn10check_x, isbn10('0-8044-2957') AS isbn10_x,
       issn8check('0378-5955') AS issn8check, issn8('0378-595') AS issn8, issn8('2434-561') AS issn8_x,
       twooffivecheck('1234567') AS twooffivecheck, twooffive('1234567') AS twooffive,
       isbn10('0') AS isbn10_short, isbn13('') AS isbn13_empty, gtin13('abc') AS gtin13_no_digits
FROM rdb$database;

SELECT gtin8check(NULL) AS c1, gtin8(NULL) AS t1, upc12check(NULL) AS c2, upc12(NULL) AS t2,
       gtin13check(NULL) AS c3, gtin13(NULL) AS t3, gtin14check(NULL) AS c4, gtin14(NULL) AS t4,
       nve18check(NULL) AS c5, nve18(NULL) AS t5, isbn13check(NULL) AS c6, isbn13(NULL) AS t6,
       isbn10check(NULL) AS c7, isbn10(NULL) AS t7, issn8check(NULL) AS c8, issn8(NULL) AS t8,
       twooffivecheck(NULL) AS c9, twooffive(NULL) AS t9
FROM rdb$database;

SELECT code39('CODE39') AS code39, code39check('CODE39') AS code39check, code39('*HELLO*') AS code39_stars,
       code39(_UTF8 'Zä8') AS code39_latin1, code39(NULL) AS code39_null, code39check(NULL) AS code39check_null,
       upstn('1Z 999 AA1 01 2345 678 4') AS upstn, upstncheck('1Z999AA10123456784') AS upstncheck,
       upstn('12345') AS upstn_short, upstn('') AS upstn_empty, upstn(NULL) AS upstn_null,
       upstncheck(NULL) AS upstncheck_null
FROM rdb$database;
