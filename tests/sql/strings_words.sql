-- Words, fields, list items and lines through the server, NULLs included.
SELECT wordcount('  two' || tab() || 'words' || lf()) AS wordcount_2,
       wordcount('') AS wordcount_empty,
       wordcount(NULL) AS wordcount_null,
       r_wordcount('a,,c', ',', 1) AS r_wordcount_fields,
       r_wordcount('a,,c', ',', 0) AS r_wordcount_words,
       r_wordcount('', ',', 1) AS r_wordcount_empty_fields,
       r_wordcount('a,,c', NULL, 1) AS r_wordcount_null
FROM rdb$database;

SELECT wordnum('a,,c', 3, ',', 1) AS wordnum_field_3,
       '[' || wordnum('a,,c', 2, ',', 1) || ']' AS wordnum_empty_field,
       wordnum('a,,c', 2, ',', 0) AS wordnum_word_2,
       '[' || wordnum(',a', 1, ',', 1) || ']' AS wordnum_leading_field,
       wordnum(',a', 1, ',', 0) AS wordnum_leading_word,
       '[' || wordnum('a b', 0, ' ', 0) || ']' AS wordnum_zero,
       wordnum('Grüße aus Köln', 3, ' ', 0) AS wordnum_latin1,
       wordnum('a b', 1, ' ', NULL) AS wordnum_null
FROM rdb$database;

SELECT findword('ab  cd', 2) AS findword_cd,
       '[' || findword('ab  ', 2) || ']' AS findword_only_spaces,
       findword('ab', 2) AS findword_at_end,
       findword('ab', -1) AS findword_negative,
       findword(NULL, 0) AS findword_null,
       findnthword(' aa  bb', 1) AS findnthword_1,
       findnthword('aa bb', 2) AS findnthword_missing,
       findnthword('aa bb', -1) AS findnthword_negative,
       findnthword(' aa', -1) AS findnthword_negative_space,
       findnthword('', 0) AS findnthword_empty,
       findnthword('aa', NULL) AS findnthword_null
FROM rdb$database;

SELECT findwordindex('  x', 0) AS findwordindex_2,
       findwordindex('a ''b', 1) AS findwordindex_after_space,
       findwordindex('ab''c', 2) AS findwordindex_at_pos,
       findwordindex('x-''y', 1) AS findwordindex_after_hyphen,
       findwordindex('--', 0) AS findwordindex_none,
       findwordindex('abc', -1) AS findwordindex_negative,
       findwordindex(NULL, 0) AS findwordindex_null,
       findwordindexnull('ab''c', 2) AS findwordindexnull_3,
       findwordindexnull('--', 0) AS findwordindexnull_none,
       findwordindexnull('ab', NULL) AS findwordindexnull_null
FROM rdb$database;

SELECT stringlistitem('"name=Joe","age=5"', 'age') AS stringlistitem_age,
       stringlistitem('"name=Joe","age=5"', 'zip') AS stringlistitem_missing,
       stringlistitem('"name=Joe","age=5', 'age') AS stringlistitem_unclosed,
       stringlistitem(NULL, 'age') AS stringlistitem_null,
       propercase('o''neil mcDONALD') AS propercase_1,
       propercase('élan ÄRGER') AS propercase_latin1,
       '[' || propercase('') || ']' AS propercase_empty,
       propercase(NULL) AS propercase_null
FROM rdb$database;

SELECT '[' || linewrap('aaa bbb ccc', 0, 6) || ']' AS linewrap_1,
       '[' || linewrap('aaa bbb ccc', 4, 6) || ']' AS linewrap_2,
       '[' || linewrap('aaa bbb ccc', 8, 6) || ']' AS linewrap_3,
       linewrap('abcdefgh', 0, 3) AS linewrap_hard,
       '[' || linewrap('abc', 5, 3) || ']' AS linewrap_past_end,
       '[' || linewrap('abc', -1, 3) || ']' AS linewrap_negative,
       linewrap('abc', 0, NULL) AS linewrap_null
FROM rdb$database;
