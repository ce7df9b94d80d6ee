-- MD5 digests of texts through the server.
SELECT encryptmd5('') AS md5_empty, encryptmd5('abc') AS md5_abc,
       encryptmd5('12345678901234567890123456789012345678901234567890123456789012345678901234567890') AS md5_80,
       encryptmd5(_UTF8 'März') AS md5_utf8_bytes, encryptmd5(NULL) AS md5_null
FROM rdb$database;

-- A long text: 5000 bytes of 'a'.
SELECT encryptmd5(CAST(LPAD('', 5000, 'a') AS VARCHAR(5000))) AS md5_5000 FROM rdb$database;
