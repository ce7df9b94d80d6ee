<?php
// PHP's PDO_Firebird (Debian's php8.2-interbase) over TCP, every value a bound parameter, through
// both forms and over UTF8, NONE and ISO8859_1 connections. Each answer is held against a value
// computed here, in PHP, or against the error the server or the driver gives.
//   php clients_pdo.php PORT LEGACY_DB UDR_DB [UDR_ROLE]
// The user and password come from ISC_USER and ISC_PASSWORD; the UDR database is attached with
// UDR_ROLE when given.
//
// What the README's client table says of this driver, held here:
//   - it binds a text with its own length, so a bare text parameter of the legacy form gets the
//     text itself (no padding to the declared CSTRING size);
//   - it refuses a NULL for a parameter the server describes as NOT NULL, which is every bare
//     parameter of the UDR form ("Parameter requires non-null value");
//   - a parameter cast to its type takes a value and NULL in both forms;
//   - over UTF8 no text parameter takes more than 8191 characters; a blob parameter or a
//     single-byte connection takes longer texts;
//   - over NONE the single-byte functions get the UTF-8 bytes as they come, the UTF-8 ones check them;
//   - encryptmd5 digests the bytes of the connection's character set.

[, $port, $legacyDb, $udrDb, $udrRole] = $argv + [null, null, null, null, null];
if ($udrDb === null) {
    fwrite(STDERR, "usage: clients_pdo.php PORT LEGACY_DB UDR_DB [UDR_ROLE]\n");
    exit(2);
}

$passed = 0;
$failed = 0;

function show($outcome): string
{
    [$kind, $v] = $outcome;
    if ($kind === 'refused') {
        return "refused: $v";
    }
    if ($v === null) {
        return 'NULL';
    }
    $s = (string)$v;
    return strlen($s) > 80 ? "'" . substr($s, 0, 80) . "'... (" . strlen($s) . ' bytes)' : "'$s'";
}

// want is ['value', v] for an answer or ['refused', regex] for an error whose message matches.
function check(string $what, array $got, array $want): void
{
    global $passed, $failed;
    $ok = $got[0] === $want[0] && ($want[0] === 'refused'
        ? preg_match($want[1], $got[1]) === 1
        : ($got[1] === null ? $want[1] === null : $want[1] !== null && (string)$got[1] === (string)$want[1]));
    if ($ok) {
        $passed++;
        return;
    }
    $failed++;
    echo "not ok - $what\n#   got:      ", show($got), "\n#   expected: ",
        $want[0] === 'refused' ? "refused like $want[1]" : show($want), "\n";
}

function value($v): array { return ['value', $v]; }
function refused(string $regex): array { return ['refused', $regex]; }

function connection(string $form, string $charset): PDO
{
    global $port, $legacyDb, $udrDb, $udrRole;
    static $open = [];
    $key = "$form/$charset";
    if (!isset($open[$key])) {
        $dsn = "firebird:dbname=127.0.0.1/$port:" . ($form === 'legacy' ? $legacyDb : $udrDb) . ";charset=$charset"
            . ($form === 'udr' && $udrRole ? ";role=$udrRole" : '');
        $open[$key] = new PDO($dsn, getenv('ISC_USER'), getenv('ISC_PASSWORD'), [PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION]);
    }
    return $open[$key];
}

function outcome(PDO $pdo, string $sql, array $binds): array
{
    try {
        $st = $pdo->prepare("SELECT $sql FROM rdb\$database");
        $st->execute($binds);
        $v = $st->fetchColumn();
        $st->closeCursor();
        return ['value', $v];
    } catch (PDOException $e) {
        return ['refused', str_replace("\n", ' ', $e->getMessage())];
    }
}

function utf8_chars(string $s): int { return (int)iconv_strlen($s, 'UTF-8'); }
function utf16_units(string $s): int { return intdiv(strlen(iconv('UTF-8', 'UTF-16LE', $s)), 2); }
function latin1(string $utf8): string { return iconv('UTF-8', 'ISO-8859-1', $utf8); }
function is_latin1(string $utf8): bool { return @iconv('UTF-8', 'ISO-8859-1', $utf8) !== false; }
// The single-byte case table on bytes: ASCII and the Latin-1 letters whose capital is in Latin-1
// (not ß, not ÿ).
function latin1_upper_bytes(string $bytes): string
{
    $lower = implode('', array_map('chr', array_merge(range(0x61, 0x7a), range(0xe0, 0xf6), range(0xf8, 0xfe))));
    $upper = implode('', array_map('chr', array_merge(range(0x41, 0x5a), range(0xc0, 0xd6), range(0xd8, 0xde))));
    return strtr($bytes, $lower, $upper);
}
function latin1_upper(string $utf8): string { return iconv('ISO-8859-1', 'UTF-8', latin1_upper_bytes(latin1($utf8))); }

$texts = ['abc', 'abc   ', '', '   ', '  lead', 'Grüße aus Köln', 'Grüße aus Köln €', '日本語 😀 ok'];
// name, SQL with {} for the bound text, which texts it takes, the expected answer.
$textCalls = [
    ['encryptmd5', 'encryptmd5({})', fn($t) => true, fn($t) => md5($t)],
    ['stringlength', 'stringlength({})', 'is_latin1', 'utf8_chars'],
    ['"UPPER"', '"UPPER"({})', 'is_latin1', 'latin1_upper'],
    ['u_stringlength', 'u_stringlength({})', fn($t) => true, 'utf16_units'],
];

foreach (['legacy', 'udr'] as $form) {
    $utf8 = connection($form, 'UTF8');
    $none = connection($form, 'NONE');
    $iso = connection($form, 'ISO8859_1');

    // Bare text parameters: the text as it is in both forms.
    foreach ($textCalls as [$name, $sql, $takes, $want]) {
        foreach (array_filter($texts, $takes) as $t) {
            foreach (['?', 'CAST(? AS VARCHAR(8191))'] as $arg) {
                check("$form $name($arg) of '$t'", outcome($utf8, str_replace('{}', $arg, $sql), [$t]), value($want($t)));
            }
        }
    }
    check("$form encryptmd5(?) of 'Hello, World'", outcome($utf8, 'encryptmd5(?)', ['Hello, World']), value(md5('Hello, World')));
    check("$form stringlength(?) of 'hello'", outcome($utf8, 'stringlength(?)', ['hello']), value(5));

    // NULL: bare in the legacy form, refused bare in the UDR form, cast in both.
    $nullCalls = ['dayofmonth(?)', 'encryptmd5(?)', 'stringlength(?)', 'u_stringlength(?)', 'zahlrunden(?, 2)'];
    foreach ($nullCalls as $sql) {
        check("$form $sql with NULL", outcome($utf8, $sql, [null]),
              $form === 'legacy' ? value(null) : refused('/Parameter requires non-null value/'));
    }
    foreach (['dayofmonth(CAST(? AS TIMESTAMP))', 'encryptmd5(CAST(? AS VARCHAR(100)))', 'stringlength(CAST(? AS VARCHAR(100)))',
              'u_stringlength(CAST(? AS VARCHAR(100)))', 'zahlrunden(CAST(? AS DOUBLE PRECISION), 2)'] as $sql) {
        check("$form $sql with NULL", outcome($utf8, $sql, [null]), value(null));
    }
    // Other types, bare and cast.
    foreach (['?', 'CAST(? AS TIMESTAMP)'] as $arg) {
        check("$form dayofmonth($arg)", outcome($utf8, "dayofmonth($arg)", ['2010-03-04 05:06:07']), value(4));
    }
    foreach (['?, ?', 'CAST(? AS DOUBLE PRECISION), CAST(? AS INTEGER)'] as $args) {
        check("$form zahlrunden($args)", outcome($utf8, "zahlrunden($args)", [2.675, 2]), value(2.68));
    }
    // A text longer than its cast is refused, never cut.
    foreach (['UTF8' => $utf8, 'ISO8859_1' => $iso] as $cs => $pdo) {
        check("$form $cs stringlength(CAST(? AS VARCHAR(10))) of 20 characters",
              outcome($pdo, 'stringlength(CAST(? AS VARCHAR(10)))', [str_repeat('a', 20)]), refused('/expected length 10, actual 20/'));
    }

    // Over UTF8 a text parameter holds at most 8191 characters (32765 bytes at 4 a character).
    // (20000 bytes: past 32767 bytes the driver itself fails, below.)
    $long = str_repeat('a', 20000);
    foreach (['stringlength(?)', 'u_stringlength(?)', 'stringlength(CAST(? AS VARCHAR(8191) CHARACTER SET ISO8859_1))'] as $sql) {
        check("$form UTF8 $sql of 20000 characters", outcome($utf8, $sql, [$long]), refused('/string right truncation.*expected length 8191/'));
    }
    check("$form UTF8 CAST(? AS VARCHAR(20000)) fails at prepare",
          outcome($utf8, 'stringlength(CAST(? AS VARCHAR(20000)))', [$long]), refused('/Implementation limit exceeded/'));
    // ... a blob parameter takes it, up to the function's own text size,
    check("$form UTF8 stringlength(CAST(? AS BLOB SUB_TYPE TEXT)) of 20000 characters",
          outcome($utf8, 'stringlength(CAST(? AS BLOB SUB_TYPE TEXT))', [$long]), value(20000));
    check("$form UTF8 blobsize(CAST(? AS BLOB SUB_TYPE TEXT)) of 20000 characters",
          outcome($utf8, 'blobsize(CAST(? AS BLOB SUB_TYPE TEXT))', [$long]), value(strlen($long)));
    $wide = str_repeat('ü', 20000);
    check("$form UTF8 stringlength(CAST(? AS BLOB SUB_TYPE TEXT)) of 20000 two-byte characters",
          outcome($utf8, 'stringlength(CAST(? AS BLOB SUB_TYPE TEXT))', [$wide]), value(20000));
    // ... and so does a single-byte connection, with a cast.
    foreach (['NONE' => [$none, $long], 'ISO8859_1' => [$iso, latin1($wide)]] as $cs => [$pdo, $t]) {
        check("$form $cs stringlength(CAST(? AS VARCHAR(20000))) of 20000 characters",
              outcome($pdo, 'stringlength(CAST(? AS VARCHAR(20000)))', [$t]), value(20000));
    }

    // Over NONE the single-byte functions take the UTF-8 bytes as Latin-1 characters; the UTF-8
    // functions take them as UTF-8 and refuse bytes that are not.
    check("$form NONE stringlength(?) of 'Müller'", outcome($none, 'stringlength(?)', ['Müller']), value(strlen('Müller')));
    check("$form NONE \"UPPER\"(?) of '中文 ok' changes the bytes", outcome($none, '"UPPER"(?)', ['中文 ok']),
          value(latin1_upper_bytes('中文 ok')));
    check("$form UTF8 \"UPPER\"(?) of '中文 ok'", outcome($utf8, '"UPPER"(?)', ['中文 ok']), refused('/Cannot transliterate character/'));
    check("$form NONE u_stringlength(?) of 'Müller'", outcome($none, 'u_stringlength(?)', ['Müller']), value(6));
    check("$form NONE u_stringlength(?) of Latin-1 bytes", outcome($none, 'u_stringlength(?)', [latin1('Müller')]),
          refused('/Malformed string/'));

    // encryptmd5 digests the text in the connection's character set; a cast to UTF8 makes it the
    // UTF-8 digest over any connection.
    $g = 'Grüße';
    check("$form UTF8 encryptmd5(?) of '$g'", outcome($utf8, 'encryptmd5(?)', [$g]), value(md5($g)));
    check("$form ISO8859_1 encryptmd5(?) of '$g'", outcome($iso, 'encryptmd5(?)', [latin1($g)]), value(md5(latin1($g))));
    check("$form ISO8859_1 encryptmd5(CAST(? AS VARCHAR(100) CHARACTER SET UTF8)) of '$g'",
          outcome($iso, 'encryptmd5(CAST(? AS VARCHAR(100) CHARACTER SET UTF8))', [latin1($g)]), value(md5($g)));
    check("$form NONE encryptmd5(?) of '$g'", outcome($none, 'encryptmd5(?)', [$g]), value(md5($g)));
}

// A bound text of more than 32767 bytes kills the PHP process (the driver hands the client library
// a length that does not fit its 16-bit field), in both forms; the server and the other
// connections go on. Tried in a PHP process of its own.
foreach (['legacy', 'udr'] as $form) {
    $child = sprintf('$p = new PDO(%s, getenv("ISC_USER"), getenv("ISC_PASSWORD"), [PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION]);'
        . ' $s = $p->prepare("SELECT stringlength(?) FROM rdb\\$database"); $s->execute([str_repeat("a", 40000)]);'
        . ' echo "answered\n";',
        var_export("firebird:dbname=127.0.0.1/$port:" . ($form === 'legacy' ? $legacyDb : $udrDb) . ';charset=UTF8'
            . ($form === 'udr' && $udrRole ? ";role=$udrRole" : ''), true));
    // No core file of the crash is left behind.
    $proc = proc_open(['/bin/sh', '-c', 'ulimit -c 0; exec "$0" -r "$1"', PHP_BINARY, $child], [1 => ['pipe', 'w'], 2 => ['pipe', 'w']], $pipes);
    $out = stream_get_contents($pipes[1]) . stream_get_contents($pipes[2]);
    fclose($pipes[1]);
    fclose($pipes[2]);
    $status = proc_close($proc);
    check("$form a bound text of 40000 bytes ends the PHP process", value(trim($out) === '' && $status !== 0 ? 'killed' : "exit $status: $out"), value('killed'));
    check("$form the server answers after it", outcome(connection($form, 'UTF8'), 'stringlength(?)', ['hello']), value(5));
}

echo "PDO_Firebird: $passed passed, $failed failed\n";
exit($failed ? 1 : 0);
