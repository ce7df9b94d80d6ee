-- The fast paths of the whole-text functions answer as their general paths and as the built-ins do:
-- ASCII case mapping, leading and trailing white space of one repeated byte, searches in repetitive text.
SELECT u_upper('Hello, World 42 [x] `y` {z} ~@') AS upper_ascii,
       u_lower('Hello, World 42 [x] `y` {z} ~@') AS lower_ascii,
       u_upper('') AS upper_empty,
       u_lower('ΑΣ a') AS lower_sigma_before_ascii,
       u_lower('ΑΣa') AS lower_sigma_inside_word,
       u_upper(rpad('', 700, 'The quick brown FOX. ')) = upper(rpad('', 700, 'The quick brown FOX. ')) AS upper_700_as_upper,
       u_lower(rpad('', 700, 'The quick brown FOX. ')) = lower(rpad('', 700, 'The quick brown FOX. ')) AS lower_700_as_lower,
       u_upper(rpad('', 600, 'abc ') || 'ä') = upper(rpad('', 600, 'abc ') || 'ä') AS upper_late_umlaut,
       char_length(u_lower(rpad('', 900, 'AbC'))) AS lower_900_length
FROM rdb$database;

SELECT char_length(rtrim('x' || rpad('', 700, ' '))) AS rtrim_blank_run,
       '[' || rtrim('a b' || rpad('', 300, ' ') || ascii_char(9) || rpad('', 40, ' ')) || ']' AS rtrim_broken_run,
       char_length(rtrim(rpad('', 900, ' '))) AS rtrim_only_blanks,
       rtrim('x' || rpad('', 500, ' ')) = trim(TRAILING FROM 'x' || rpad('', 500, ' ')) AS rtrim_as_trim
FROM rdb$database;

SELECT char_length(ltrim(rpad('', 700, ' ') || 'x ')) AS ltrim_blank_run,
       '[' || ltrim(rpad('', 300, ' ') || ascii_char(9) || rpad('', 40, ' ') || 'a b ') || ']' AS ltrim_broken_run,
       char_length(ltrim(rpad('', 900, ' '))) AS ltrim_only_blanks,
       ltrim(rpad('', 500, ' ') || 'x ') = trim(LEADING FROM rpad('', 500, ' ') || 'x ') AS ltrim_as_trim,
       '[' || lrtrim(rpad('', 333, ' ') || 'a b' || rpad('', 444, ' ')) || ']' AS lrtrim_blank_runs,
       char_length(lrtrim(rpad('', 800, ' '))) AS lrtrim_only_blanks
FROM rdb$database;

SELECT strpos('ab', rpad('', 900, 'b') || 'ab') AS strpos_after_run,
       strpos('ab', rpad('', 900, 'b')) AS strpos_run_miss,
       strpos('yy', rpad('', 800, 'xy') || 'yy') AS strpos_after_cycle,
       position('yy' IN rpad('', 800, 'xy') || 'yy') AS position_after_cycle,
       b_strpos('ab', CAST(rpad('', 900, 'b') || 'ab' AS BLOB SUB_TYPE TEXT)) AS b_strpos_after_run,
       b_strpos('ab', CAST(rpad('', 900, 'b') AS BLOB SUB_TYPE TEXT)) AS b_strpos_run_miss
FROM rdb$database;
