#!/usr/bin/python3
"""Qt's QIBASE driver (Debian's libqt5sql5-ibase, through PyQt5) over TCP, every value a bound
parameter, through both forms and over UTF8, ISO8859_1 and (asked for) NONE connections. Each
answer is held against a value computed here, in Python, or against the error the server gives.

    /usr/bin/python3 clients_qt.py PORT LEGACY_DB UDR_DB [UDR_ROLE]

The user and password come from ISC_USER and ISC_PASSWORD; the UDR database is attached with
UDR_ROLE when given. Debian's PyQt5 is built for Debian's python3, hence /usr/bin/python3.

What the README's client table says of this driver, held here:
  - it fills a text parameter to the size the server describes, so in the legacy form a bare text
    arrives padded with blanks to the CSTRING's size (`stringlength(?)` of 'hello' is 8191);
  - it writes a value where the server describes a parameter as NOT NULL, which is every bare
    parameter of the UDR form: a NULL arrives as 0, '' or 1858-11-17, without an error;
  - a parameter cast to its type takes a value and NULL in both forms; over a single-byte
    connection a text longer than its cast is cut to it without an error;
  - over UTF8 no text parameter takes more than 8191 characters; a blob parameter or an ISO8859_1
    connection takes longer texts;
  - it has no NONE connection: asked for one, it attaches as UNICODE_FSS;
  - encryptmd5 digests the bytes of the connection's character set.
"""
import hashlib
import os
import re
import sys

from PyQt5.QtCore import QCoreApplication, qInstallMessageHandler
from PyQt5.QtSql import QSqlDatabase, QSqlQuery

if len(sys.argv) < 4:
    sys.exit('usage: clients_qt.py PORT LEGACY_DB UDR_DB [UDR_ROLE]')
port, legacy_db, udr_db = sys.argv[1:4]
udr_role = sys.argv[4] if len(sys.argv) > 4 else ''
app = QCoreApplication(sys.argv[:1])
# The driver's warnings, kept to be checked instead of printed.
warnings = []
qInstallMessageHandler(lambda kind, context, message: warnings.append(message))

passed = failed = 0


class Refused:
    """An error whose message matches the pattern."""

    def __init__(self, pattern):
        self.pattern = pattern

    def __repr__(self):
        return 'refused like /%s/' % self.pattern


def show(v):
    if isinstance(v, str) and len(v) > 80:
        return repr(v[:80]) + '... (%d characters)' % len(v)
    return repr(v)


def check(what, got, want):
    global passed, failed
    if isinstance(want, Refused):
        ok = isinstance(got, tuple) and re.search(want.pattern, got[1]) is not None
    else:
        ok = not isinstance(got, tuple) and got == want
    if ok:
        passed += 1
        return
    failed += 1
    print('not ok - %s\n#   got:      %s\n#   expected: %s' % (what, show(got), show(want)))


connections = {}


def connection(form, charset):
    key = (form, charset)
    if key not in connections:
        db = QSqlDatabase.addDatabase('QIBASE', '%s-%s' % key)
        db.setHostName('127.0.0.1')
        db.setPort(int(port))
        db.setDatabaseName(legacy_db if form == 'legacy' else udr_db)
        db.setUserName(os.environ['ISC_USER'])
        db.setPassword(os.environ['ISC_PASSWORD'])
        options = 'ISC_DPB_LC_CTYPE=' + charset
        if form == 'udr' and udr_role:
            options += ';ISC_DPB_SQL_ROLE_NAME=' + udr_role
        db.setConnectOptions(options)
        if not db.open():
            sys.exit('cannot attach %s over %s: %s' % (form, charset, db.lastError().text()))
        connections[key] = db
    return connections[key]


def outcome(db, sql, *binds):
    """The answer (None for NULL), or ('refused', message). The driver reports some errors only at
    the fetch."""
    q = QSqlQuery(db)
    if not q.prepare('SELECT %s FROM rdb$database' % sql):
        return ('refused', q.lastError().text())
    for b in binds:
        q.addBindValue(b)
    if not q.exec_() or not q.next():
        return ('refused', q.lastError().text() or 'no row')
    v = None if q.isNull(0) else q.value(0)
    q.finish()
    return v


def latin1_only(t):
    return all(ord(c) < 256 for c in t)


def latin1_upper(t):
    """The single-byte case table: ASCII and the Latin-1 letters whose capital is in Latin-1."""
    return ''.join(c.upper() if ('a' <= c <= 'z' or 'à' <= c <= 'þ') and c != '÷' else c for c in t)


def utf16_units(t):
    return len(t.encode('utf-16-le')) // 2


def md5(b):
    return hashlib.md5(b).hexdigest()


def padded_digest(t):
    """The digest of the text padded with blanks to the declared CSTRING(32767)."""
    b = t.encode()
    return md5(b + b' ' * (32767 - len(b)))


texts = ['abc', 'abc   ', '', '   ', '  lead', 'Grüße aus Köln', 'Grüße aus Köln €', '日本語 😀 ok']
# name, SQL with {} for the bound text, which texts it takes, the answer to the text itself.
text_calls = [
    ('encryptmd5', 'encryptmd5({})', lambda t: True, lambda t: md5(t.encode())),
    ('stringlength', 'stringlength({})', latin1_only, len),
    ('"UPPER"', '"UPPER"({})', latin1_only, latin1_upper),
    ('u_stringlength', 'u_stringlength({})', lambda t: True, utf16_units),
]
# In the legacy form a bare text arrives padded to the declared size: 8191 characters over UTF8.
padded = {
    'encryptmd5': padded_digest,
    'stringlength': lambda t: 8191,
    '"UPPER"': lambda t: latin1_upper(t).ljust(8191),
    'u_stringlength': lambda t: utf16_units(t) + 8191 - len(t),
}

for form in ('legacy', 'udr'):
    utf8 = connection(form, 'UTF8')
    iso = connection(form, 'ISO8859_1')

    for name, sql, takes, want in text_calls:
        for t in filter(takes, texts):
            bare = padded[name](t) if form == 'legacy' else want(t)
            check('%s %s(?) of %r' % (form, name, t), outcome(utf8, sql.format('?'), t), bare)
            check('%s %s(CAST(? AS VARCHAR(8191))) of %r' % (form, name, t),
                  outcome(utf8, sql.format('CAST(? AS VARCHAR(8191))'), t), want(t))
    check(form + " encryptmd5(?) of 'Hello, World'", outcome(utf8, 'encryptmd5(?)', 'Hello, World'),
          padded_digest('Hello, World') if form == 'legacy' else md5(b'Hello, World'))

    # NULL: bare, it is NULL in the legacy form and a zero value in the UDR form; cast, NULL in both.
    for sql, zero in (('dayofmonth(?)', 17), ('encryptmd5(?)', md5(b'')), ('stringlength(?)', 0),
                      ('u_stringlength(?)', 0), ('zahlrunden(?, 2)', 0.0)):
        check('%s %s with NULL' % (form, sql), outcome(utf8, sql, None), None if form == 'legacy' else zero)
    for sql in ('dayofmonth(CAST(? AS TIMESTAMP))', 'encryptmd5(CAST(? AS VARCHAR(100)))',
                'stringlength(CAST(? AS VARCHAR(100)))', 'u_stringlength(CAST(? AS VARCHAR(100)))',
                'zahlrunden(CAST(? AS DOUBLE PRECISION), 2)'):
        check('%s %s with NULL' % (form, sql), outcome(utf8, sql, None), None)
    for arg in ('?', 'CAST(? AS TIMESTAMP)'):
        check('%s dayofmonth(%s)' % (form, arg), outcome(utf8, 'dayofmonth(%s)' % arg, '2010-03-04 05:06:07'), 4)
    for args in ('?, ?', 'CAST(? AS DOUBLE PRECISION), CAST(? AS INTEGER)'):
        check('%s zahlrunden(%s)' % (form, args), outcome(utf8, 'zahlrunden(%s)' % args, 2.675, 2), 2.68)

    # A text longer than its cast: refused over UTF8, cut without an error over ISO8859_1.
    check(form + ' UTF8 stringlength(CAST(? AS VARCHAR(10))) of 20 characters',
          outcome(utf8, 'stringlength(CAST(? AS VARCHAR(10)))', 'a' * 20), Refused('expected length 10, actual 20'))
    check(form + ' ISO8859_1 stringlength(CAST(? AS VARCHAR(10))) of 20 characters is cut',
          outcome(iso, 'stringlength(CAST(? AS VARCHAR(10)))', 'a' * 20), 10)

    # Over UTF8 a text parameter holds at most 8191 characters.
    long = 'ü' * 20000
    for sql in ('stringlength(?)', 'u_stringlength(?)', 'stringlength(CAST(? AS VARCHAR(8191) CHARACTER SET ISO8859_1))'):
        check('%s UTF8 %s of 20000 characters' % (form, sql), outcome(utf8, sql, long),
              Refused('string right truncation.*expected length 8191'))
    check(form + ' UTF8 CAST(? AS VARCHAR(20000)) fails at prepare',
          outcome(utf8, 'stringlength(CAST(? AS VARCHAR(20000)))', long), Refused('Implementation limit exceeded'))
    # ... a blob parameter takes it, up to the function's own text size,
    check(form + ' UTF8 stringlength(CAST(? AS BLOB SUB_TYPE TEXT)) of 20000 characters',
          outcome(utf8, 'stringlength(CAST(? AS BLOB SUB_TYPE TEXT))', long), 20000)
    check(form + ' UTF8 blobsize(CAST(? AS BLOB SUB_TYPE TEXT)) of 20000 characters',
          outcome(utf8, 'blobsize(CAST(? AS BLOB SUB_TYPE TEXT))', long), len(long.encode()))
    # ... and so does an ISO8859_1 connection, with a cast.
    check(form + ' ISO8859_1 stringlength(CAST(? AS VARCHAR(20000))) of 20000 characters',
          outcome(iso, 'stringlength(CAST(? AS VARCHAR(20000)))', long), 20000)

    # The driver turns a character that ISO8859_1 lacks into '?', without an error.
    check(form + " ISO8859_1 \"UPPER\"(CAST(? AS VARCHAR(100))) of '中文 ok'",
          outcome(iso, '"UPPER"(CAST(? AS VARCHAR(100)))', '中文 ok'), '?? OK')
    check(form + " UTF8 \"UPPER\"(?) of '中文 ok'", outcome(utf8, '"UPPER"(CAST(? AS VARCHAR(100)))', '中文 ok'),
          Refused('Cannot transliterate character'))

    # encryptmd5 digests the text in the connection's character set; a cast to UTF8 makes it the
    # UTF-8 digest over any connection.
    g = 'Grüße'
    check('%s UTF8 encryptmd5 of %r' % (form, g), outcome(utf8, 'encryptmd5(CAST(? AS VARCHAR(100)))', g), md5(g.encode()))
    check('%s ISO8859_1 encryptmd5 of %r' % (form, g), outcome(iso, 'encryptmd5(CAST(? AS VARCHAR(100)))', g),
          md5(g.encode('latin-1')))
    check('%s ISO8859_1 encryptmd5(CAST(? AS VARCHAR(100) CHARACTER SET UTF8)) of %r' % (form, g),
          outcome(iso, 'encryptmd5(CAST(? AS VARCHAR(100) CHARACTER SET UTF8))', g), md5(g.encode()))

# No NONE connection: the driver warns "Unsupported encoding: NONE" and attaches as UNICODE_FSS.
attachment_charset = ('(SELECT TRIM(c.rdb$character_set_name) FROM mon$attachments a JOIN rdb$character_sets c'
                      ' ON c.rdb$character_set_id = a.mon$character_set_id WHERE a.mon$attachment_id = CURRENT_CONNECTION)')
check('a NONE connection asked for', outcome(connection('udr', 'NONE'), attachment_charset), 'UNICODE_FSS')
check('the driver says so', [w for w in warnings if 'Unsupported encoding: NONE' in w] != [], True)

for db in connections.values():
    db.close()
print('QIBASE: %d passed, %d failed' % (passed, failed))
sys.exit(1 if failed else 0)
