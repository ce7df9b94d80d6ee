"""The hostile but legal argument values of the sweep, per declared type.

Every value is an SQL expression that the server evaluates to that value, and each is stored once
in the template database (a table per type; texts as blobs of the argument's character set, so
that texts longer than a VARCHAR still reach a CSTRING(32767) argument). A value marked hot is one
of the few most hostile of its type: the sweep also calls every function with hot values in all of
its arguments at once.

Texts are Python strings of the characters the server holds, blobs Python bytes; `Rep(s, n)` is
s repeated to n characters, written in SQL as an RPAD of a blob so that no literal grows beyond a
few bytes. The template checks that the server's lengths of every text and blob are the ones
computed here, by which texts are matched to declared sizes.
"""

from dataclasses import dataclass

PRINTABLE = set(range(0x20, 0x7F))


@dataclass(frozen=True)
class Rep:
    """A part of a text: `unit` repeated and cut to `length` characters. The server stores it in
    segments of some 30 000 bytes, or of one unit each with `tiny_segments`."""
    unit: object          # str for texts, bytes for blobs
    length: int
    tiny_segments: bool = False

    def pad(self, max_chars):
        """Characters of the repeated unit written at once: whole units, at most max_chars."""
        n = len(self.unit)
        return max(n, min(self.length, max_chars) // n * n)

    def value(self):
        reps = -(-self.length // len(self.unit))
        return (self.unit * reps)[:self.length]


@dataclass
class Value:
    sql: str              # the expression, valid in any statement of a UTF8 connection
    label: str            # short description for listings
    chars: int = 0        # characters (texts) or bytes (blobs)
    size: int = 0         # bytes
    hot: bool = False


# ---- numbers, dates and times -------------------------------------------------------------------

HOT_INTS = {0, -1, 2147483647, -2147483648}
INTEGERS = [0, 1, -1, 2, -2, 3, 4, 7, 10, 12, 13, 24, 31, 32, 53, 59, 60, 99, 100, 255, 256, 1000,
            1582, 9999, 10000, 32767, 32768, 65535, 65536, 86400, 1000000, 1073741824,
            2147483646, 2147483647, -2147483647, -2147483648]
SMALLINTS = [0, 1, -1, 2, 12, 100, 255, 32767, -32767, -32768]
BIGINTS = [0, 1, -1, 2147483647, 2147483648, -2147483648, -2147483649, 4294967296,
           9007199254740993, 1000000000000000, 9223372036854775807, -9223372036854775807,
           -9223372036854775808]


def integer_values():
    return [Value("NULL", "NULL", hot=True)] + [Value(str(v), str(v), hot=v in HOT_INTS) for v in INTEGERS]


def smallint_values():
    hot = {0, 32767, -32768}
    return [Value("NULL", "NULL", hot=True)] + [
        Value("CAST(%d AS SMALLINT)" % v, str(v), hot=v in hot) for v in SMALLINTS]


def bigint_values():
    hot = {0, 9223372036854775807, -9223372036854775808}
    return [Value("NULL", "NULL", hot=True)] + [
        Value("CAST(%d AS BIGINT)" % v, str(v), hot=v in hot) for v in BIGINTS]


def double_values():
    # The server reads a literal as mantissa times a power of ten and refuses powers below
    # 1e-308, so the subnormals are computed.
    special = [
        ("-CAST(0 AS DOUBLE PRECISION)", "-0", True),
        ("POWER(2e0, -1074)", "5e-324", True),
        ("-POWER(2e0, -1074)", "-5e-324", False),
        ("POWER(2e0, -1022)", "2.2250738585072014e-308", False),
        ("1.7976931348623157e308", "1.7976931348623157e308", False),
        ("-1.7976931348623157e308", "-1.7976931348623157e308", False),
        ("1e308", "1e308", True),
        ("-1e308", "-1e308", True),
    ]
    plain = [0.0, 1.0, -1.0, 0.5, -0.5, 1.5, 2.5, -2.5, 2.675, 0.005, 0.125, 0.9999999999999999,
             23.9999999, 59.99999, 86400.0, 100.0, 12.5, 3.141592653589793, 123456789.98765432,
             1e-5, 1e-15, 1e-308, 1e15, -1e15, 1e16, 4503599627370497.0, 2147483647.5,
             -2147483648.5, 2147483648.0, 4294967296.0, 1e20, 1e154, 1e300, -1e300]
    out = [Value("NULL", "NULL", hot=True)]
    for x in plain:
        text = repr(x)
        out.append(Value(text if "e" in text else text + "e0", text, hot=x == 0.0))
    out += [Value(sql, label, hot=hot) for sql, label, hot in special]
    return out


TIMESTAMPS = [
    ("0001-01-01 00:00:00", True), ("9999-12-31 23:59:59.9999", True), ("9999-12-31 00:00:00", False),
    ("0001-12-31 23:59:59", False), ("1000-01-01 12:00:00", False), ("1582-10-04 23:59:59", False),
    ("1582-10-15 00:00:00", False), ("1858-11-16 23:59:59.9999", False), ("1858-11-17 00:00:00", False),
    ("1899-12-31 23:59:59", False), ("1900-01-01 00:00:00", False), ("1900-03-01 00:00:00", False),
    ("1970-01-01 00:00:00", False), ("2000-02-29 12:00:00", False), ("2010-03-28 02:30:00", False),
    ("2010-10-31 02:30:00", False), ("2020-12-31 23:59:59", False), ("2024-12-30 08:00:00", False),
    ("2026-12-24 10:00:00", False), ("2038-01-19 03:14:08", False), ("2100-02-28 00:00:00", False),
]
DATES = ["0001-01-01", "9999-12-31", "1582-10-04", "1582-10-15", "1858-11-16", "1858-11-17",
         "1899-12-31", "1900-01-01", "1970-01-01", "2000-02-29", "2020-12-31", "2024-12-30",
         "2026-12-24"]
TIMES = ["00:00:00", "23:59:59.9999", "00:00:00.0001", "12:00:00", "12:30:45.5000", "23:59:30",
         "06:00:00"]


def timestamp_values():
    return [Value("NULL", "NULL", hot=True)] + [
        Value("TIMESTAMP '%s'" % t, t, hot=hot) for t, hot in TIMESTAMPS]


def date_values():
    return [Value("NULL", "NULL", hot=True)] + [
        Value("DATE '%s'" % d, d, hot=d in ("0001-01-01", "9999-12-31")) for d in DATES]


def time_values():
    return [Value("NULL", "NULL", hot=True)] + [
        Value("TIME '%s'" % t, t, hot=t in ("00:00:00", "23:59:59.9999")) for t in TIMES]


# ---- texts --------------------------------------------------------------------------------------

# Characters of every kind a text function meets: blanks, words, separators, line breaks, quotes.
PLAIN = ["", " ", "a", "A", "abc", "Hello World", "  padded  ", "\t\r\n", "line1\nline2\r\nline3\r",
         "a,b;c d", ",,;;", "'", "\"", "\\", "a b  c   d    e"]
CONTROL = ["".join(map(chr, range(1, 32))) + "\x7f", "\x01", "\x1b[31mred\x1b[0m", "a\x00b"]
# Numbers as text: signs alone, beyond every integer type, beyond double, other bases and numerals.
NUMBERS = ["0", "-1", "+1", "007", "3.14", "3,14", "1e308", "1e-400", "2147483648", "-2147483649",
           "99999999999999999999999999999999", "0x7FFFFFFF", "NaN", "-inf", " 42 ", "+", ".", "1e",
           "ffff", "101010", "MMMMCMXCIX", "IIIIIIIIIIII", "0000000000000"]
# Check-digit, carrier and UUID texts, well-formed and not.
CODES = ["978-3-16-148410-0", "3-16-148410-X", "0317-8471", "4006381333931", "1Z999AA10123456784",
         "*CODE39*", "ABC-123 $/+%", "00000000-0000-0000-0000-000000000000",
         "6ba7b810-9dad-11d1-80b4-00c04fd430c8", "{6ba7b810-9dad-11d1-80b4-00c04fd430c8}",
         "ZZZZZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZZZZZZZZZ", "-" * 36, "______________________", "g" * 22]
# Clock, date and period texts.
CLOCKS = ["00:00", "23:59:59", "24:00", "12:00 AM", "7:30", "99:99:99", "-1:-1", "PM", ":", "1:2:3:4:5",
          "31.12.9999", "-24855:03:14:08", "99999999:99:99:99", "::::"]
# printf and strftime conversions: widths and precisions beyond any buffer, writes through %n,
# reads through %s, the locale's alternative forms.
PRINTF = ["%", "%%", "%n", "%s", "%99999d", "%2147483647Y", "%E", "%O", "%s%s%s%s%s",
          "%d %i %u %x %c %e %f %g %a %p", "%*d", "%-2147483648d", "%.2147483647f", "%lld %hhn %Lf",
          "%1$s %2$n", "%0999d", "%.32767f", "%32768d", "x%cy",
          "%Ec %EC %Ex %EX %Ey %EY %Od %Oe %OH %OI %Om %OM %OS %Ou %OU %OV %Ow %OW %Oy",
          "%a %A %b %B %c %C %d %D %e %F %g %G %h %H %I %j %k %l %m %M %n %p %P %r %R %s %S %t %T "
          "%u %U %V %w %W %x %X %y %Y %z %Z %+ %%"]
# ICU date pattern letters, quoting that never ends, the day-period letters B and b.
ICU_PATTERNS = ["B", "b", "'B'", "''", "'", "yMdHmsSEBbGzVUQ", "BBBBB", "GGGGG yyyy MMMMM dddd EEEEEE",
                "zzzz ZZZZZ VVVV vvvv XXXXX OOOO", "QQQQQ qqqqq LLLLL cccccc eeeee", "U r W w D F g A",
                "'quoted ''text'' '", "'unterminated", "dd.MM.yyyy B", "bbbb h:mm"]
# Locale names: bogus for ICU (a first field of 12 bytes and more, empty keywords), odd, valid;
# the language codes of the name tables.
LOCALES = ["aaaaaaaaaaaaaaaa", "aaaaaaaaaaaa", "@=", "de@calendar=", "__@=;-x", "@a=b;c", "root",
           "th_TH_TRADITIONAL", "ja_JP@calendar=japanese", "th_TH@calendar=buddhist;numbers=thai",
           "de-DE-u-ca-buddhist-nu-thai", "en-US-u-ca-islamic-umalqura", "sr-Latn-RS", "x-private", "und",
           "i-klingon", "en_US_POSIX", "de", "DE", "fr", "us", "w2", "??", "C", "en_US.UTF-8",
           "he_IL@calendar=hebrew", "a" * 200, "en@calendar=" + "a" * 100, "_" * 40]
LONG = [Rep("B", 1000), Rep("%n", 1000), Rep("a ", 5000), Rep("word, word; word\n", 3000), Rep("a,", 4000)]

LATIN1 = ["".join(map(chr, range(0x80, 0x100))), "\xc3", "\xc3\xa4", "\xff\xfe",
          "\xc4pfel \xd6l \xdcberma\xdf", "\xff\xb5\xdf", "\xa0\xad", "\xe4" * 6, "\x80\x81\x9f"]
UNICODE = ["\xe4" * 6, "\xe4\u20ac\U0001F600", "\U0001F600", "e\u0301", "\u202eRTL\u202c\ufeff", "\ufffd",
           "\xdf\ufb00\u0130\u0390", "\u0345\u01c5\u03a3\u03c2", "\xa0\u2003\u3000",
           "\u65e5\u672c\u8a9e\u30c6\u30ad\u30b9\u30c8", "\U0001D518\U0001D52B\U0010FFFD\U000E0001",
           "Gr\xfc\xdfe aus K\xf6ln", "\u0645\u0631\u062d\u0628\u0627", "de_\xe4\xe4@calendar=\U0001F600",
           Rep("\U0001F600", 2000), Rep("\xdf", 3000), Rep("\ufdfa", 1000)]
CYRILLIC = ["\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440",
            bytes(range(0xC0, 0x100)).decode("cp1251"), "\u0402\u0403\u201a\u0453\u201e\u2026",
            Rep("\u0416", 3000)]
GENERIC = PLAIN + CONTROL + NUMBERS + CODES + CLOCKS + PRINTF + ICU_PATTERNS + LOCALES + LONG
HOT_TEXTS = {"", "a", "B", "aaaaaaaaaaaaaaaa", "%n", "\U0001F600"}

# What each character set takes and how its bytes are written.
CODECS = {"ISO8859_1": "latin-1", "NONE": "latin-1", "WIN1251": "cp1251", "UTF8": "utf-8",
          "UNICODE_FSS": "utf-8", "ASCII": "ascii", "OCTETS": "latin-1"}
BYTES_PER_CHAR = {"UTF8": 4, "UNICODE_FSS": 3}


def _literal(charset, s):
    data = s.encode(CODECS[charset])
    if all(b in PRINTABLE for b in data):
        return "_%s '%s'" % (charset, s.replace("'", "''"))
    return "_%s x'%s'" % (charset, data.hex().upper())


def _plain_literal(s):
    return "'%s'" % s.replace("'", "''")


def _label(s, limit=40):
    shown = s if len(s) <= limit else s[:limit] + "..."
    return repr(shown) + ("" if len(s) <= limit else " (%d chars)" % len(s))


def text_value(charset, parts, hot=False):
    """The Value of the concatenated parts in `charset`, or None if it cannot hold them."""
    if not isinstance(parts, (list, tuple)):
        parts = [parts]
    codec = CODECS[charset]
    whole = "".join(p.value() if isinstance(p, Rep) else p for p in parts)
    try:
        data = whole.encode(codec)
    except UnicodeEncodeError:
        return None
    sql = []
    for p in parts:
        if isinstance(p, Rep):
            pad = p.pad(30000 // BYTES_PER_CHAR.get(charset, 1))
            sql.append("RPAD(CAST('' AS BLOB SUB_TYPE TEXT CHARACTER SET %s), %d, RPAD(_%s '', %d, %s))"
                       % (charset, p.length, charset, pad, _literal(charset, p.unit)))
        elif p or len(parts) == 1:
            sql.append(_literal(charset, p))
    expr = " || ".join(sql)
    if len(parts) == 1 and not isinstance(parts[0], Rep) and all(b in PRINTABLE for b in data) \
            and charset != "NONE":
        expr = _plain_literal(whole)      # plain ASCII reads best in a reproducing statement
    if isinstance(parts[0], Rep) and len(parts) == 1:
        label = "%r x %d" % (parts[0].unit[:12], parts[0].length)
    else:
        label = _label(whole)
    return Value(expr, label, chars=len(whole), size=len(data), hot=hot)


def text_values(charset):
    """The text pool of one character set (before the values sized for a declared length)."""
    pool = GENERIC + {"ISO8859_1": LATIN1, "NONE": LATIN1, "WIN1251": CYRILLIC}.get(charset, UNICODE)
    out = [Value("NULL", "NULL", hot=True)]
    for item in pool:
        v = text_value(charset, item, hot=isinstance(item, str) and item in HOT_TEXTS)
        if v is not None:
            out.append(v)
    if charset == "NONE":
        # Raw bytes: UTF-8 of other scripts and byte strings that are no UTF-8 at all.
        for raw in ["\xe4\u20ac\U0001F600".encode("utf-8"), b"\xc3(", b"\xed\xa0\x80", b"\xf4\x90\x80\x80",
                    b"\xff\xfe\xfd"]:
            out.append(text_value("NONE", raw.decode("latin-1")))
    return out


def sized_text_values(charset, length):
    """Texts at the declared length (and one beyond it, which the server refuses)."""
    wide = {"UTF8": "\U0001F600", "UNICODE_FSS": "\u20ac", "WIN1251": "\u0416"}.get(charset, "\xe4")
    items = [([Rep("a", length)], True), ([Rep(" ", length)], False),
             ([Rep("Hello World\r\n", length)], False), ([Rep(wide, length)], charset == "UTF8"),
             ([Rep("B", length)], False), ([Rep("%n", length)], False), ([Rep("a", length + 1)], False)]
    if length > 2:
        items.append((["'", Rep("B", length - 2), "'"], False))
        # Near misses on a text or blob of 'a's, exact and in the other case: a search that compares
        # window by window takes the length of the text times that of the pattern.
        items += [([Rep("a", length - 1), "b"], False), (["b", Rep("a", length - 1)], False),
                  ([Rep("A", length - 1), "B"], False)]
    out = []
    for parts, hot in items:
        v = text_value(charset, parts, hot=hot)
        if v is not None:
            out.append(v)
    return out


# ---- blobs --------------------------------------------------------------------------------------

def blob_value(parts, label, hot=False):
    sql = []
    size = 0
    for p in parts:
        if isinstance(p, Rep):
            unit = "x'%s'" % p.unit.hex().upper()
            if not p.tiny_segments:
                unit = "RPAD(x'', %d, %s)" % (p.pad(30000), unit)
            sql.append("RPAD(CAST('' AS BLOB SUB_TYPE BINARY), %d, %s)" % (p.length, unit))
            size += p.length
        else:
            sql.append("CAST(x'%s' AS BLOB SUB_TYPE BINARY)" % p.hex().upper() if p else
                       "CAST('' AS BLOB SUB_TYPE BINARY)")
            size += len(p)
    return Value(" || ".join(sql), label, chars=size, size=size, hot=hot)


def blob_values():
    utf8 = "Gr\xfc\xdfe \U0001F600 \u65e5\u672c\u8a9e\n".encode("utf-8")
    return [
        Value("NULL", "NULL", hot=True),
        blob_value([b""], "empty", hot=True),
        blob_value([b"a"], "'a'"),
        blob_value([b"Hello World"], "'Hello World'"),
        blob_value([Rep(b"The quick brown fox\njumps over the lazy dog\r\n", 4096)], "4 KB of words and lines"),
        blob_value([Rep(b"Hello World, Gr\xfc\xdfe aus K\xf6ln\n", 1048576)], "1 MB of words and lines", hot=True),
        blob_value([Rep(b"a", 70000)], "70 000 x 'a'", hot=True),
        blob_value([Rep(b"a", 1048576)], "1 MB of 'a'"),
        blob_value([Rep(b"ab", 70000, tiny_segments=True)], "70 000 bytes in segments of 2"),
        blob_value([Rep(b"\n", 70000)], "70 000 line breaks"),
        blob_value([Rep(b"line\r", 20000)], "lines ending in CR"),
        blob_value([Rep(b"a\x00b\x00\n", 5000)], "texts with NULs"),
        blob_value([b"text with trailing blanks", Rep(b" ", 5000)], "trailing blanks"),
        blob_value([Rep(b" ", 40000)], "40 000 blanks"),
        blob_value([Rep(b"word ", 70000)], "one line of 70 000 bytes"),
        blob_value([Rep(utf8, 30000)], "UTF-8 text with 4-byte characters"),
        blob_value([Rep(b"\xff\xfe\xc3(\x80", 3000)], "bytes that are no UTF-8"),
        blob_value([Rep(bytes(range(1, 256)), 2550)], "every byte but NUL"),
        blob_value([Rep(b"x", 32767)], "32 767 x 'x'"),
        blob_value([Rep(b"x", 32768)], "32 768 x 'x'"),
        blob_value([Rep(b"x", 65535)], "65 535 x 'x'"),
        blob_value([Rep(b"x", 65536)], "65 536 x 'x'"),
    ]
