#!/usr/bin/env perl
# A client nobody here wrote: Perl DBI with DBD::Firebird over TCP, every value a bound parameter,
# through both forms. Each answer is held against a value computed here, in Perl.
#   clients.pl PORT LEGACY_DB UDR_DB [UDR_ROLE]
# The user and password come from ISC_USER and ISC_PASSWORD; the UDR database is attached with
# UDR_ROLE when given (the grants there go to a role). Each database has a table client_blobs
# (id INTEGER, body BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1, ubody ... UTF8) the user may change.
#
# What the README says of bound parameters, held here: in the legacy form the server describes a
# CSTRING argument to the client as a CHAR of its declared size, and DBD::Firebird pads a bound
# text with blanks to that size, so each bound text is cast: f(CAST(? AS VARCHAR(n))). In the UDR
# form a bare parameter is described as NOT NULL, and DBD::Firebird refuses to bind NULL to it,
# so a parameter that may be NULL is cast: f(CAST(? AS TIMESTAMP)).
use strict;
use warnings;
use utf8;
use DBI;
use Digest::MD5 qw(md5_hex);
use Encode qw(encode decode);
use IO::Handle;
use POSIX ();

my ($port, $legacy_db, $udr_db, $udr_role) = @ARGV;
die "usage: clients.pl PORT LEGACY_DB UDR_DB [UDR_ROLE]\n" unless $udr_db;
binmode STDOUT, ':encoding(UTF-8)';

my ($passed, $failed) = (0, 0);
sub check {
    my ($what, $got, $want) = @_;
    if ((defined $got ? "=$got" : 'NULL') eq (defined $want ? "=$want" : 'NULL')) {
        $passed++;
        return;
    }
    $failed++;
    my $show = sub { defined $_[0] ? (length $_[0] > 80 ? substr($_[0], 0, 80) . '... (' . length($_[0]) . ' characters)' : "'$_[0]'") : 'NULL' };
    print "not ok - $what\n#   got:      ", $show->($got), "\n#   expected: ", $show->($want), "\n";
}

sub latin1_only { !defined $_[0] || $_[0] !~ /[^\x00-\xff]/ }
# The single-byte case table: ASCII and the Latin-1 letters whose capital is in Latin-1 (not ß, ÿ).
sub latin1_upper { my $s = shift; $s =~ tr/a-z\x{e0}-\x{f6}\x{f8}-\x{fe}/A-Z\x{c0}-\x{d6}\x{d8}-\x{de}/; $s }
sub utf16_units { my $n = 0; $n += ord($_) > 0xFFFF ? 2 : 1 for split //, $_[0]; $n }
sub nullable { my $f = shift; sub { defined $_[0] ? $f->(@_) : undef } }
sub rtrim { my $s = shift; $s =~ s/\s+\z//; $s }

my @texts = ('abc', 'abc   ', '', '   ', '  lead', 'Grüße aus Köln', 'Grüße aus Köln €', "日本語 😀 ok", undef);

# name, SQL with {} where each bound text goes, which texts it takes, the expected answer.
my @text_calls = (
    ['encryptmd5', 'encryptmd5({})', sub { 1 }, nullable(sub { md5_hex(encode('UTF-8', $_[0])) })],
    ['stringlength', 'stringlength({})', \&latin1_only, nullable(sub { length $_[0] })],
    ['"UPPER"', '"UPPER"({})', \&latin1_only, nullable(\&latin1_upper)],
    ['u_upper', 'u_upper({})', sub { 1 }, nullable(sub { uc $_[0] })],
    ['u_stringlength', 'u_stringlength({})', sub { 1 }, nullable(\&utf16_units)],
);

# 200 KB of text: Latin-1 for the single-byte blob, with € and a character beyond the BMP for the
# UTF-8 one. Neither ends in white space, and no cut below falls on a blank.
my $latin1_body = rtrim(substr('Köln am Rhein, Grüße! ' x 10000, 0, 204800));
my $utf8_body = rtrim(substr('Köln 😀 kostet 5 €; ' x 12000, 0, 204800));

# Over UTF8 texts go in and come out as Perl characters; over a single-byte connection as bytes.
sub connect_form {
    my ($db, $role, $charset) = @_;
    $charset //= 'UTF8';
    my $dsn = "dbi:Firebird:db=$db;host=127.0.0.1;port=$port;ib_charset=$charset" . ($role ? ";ib_role=$role" : '');
    my $dbh = DBI->connect($dsn, $ENV{ISC_USER}, $ENV{ISC_PASSWORD},
                           {RaiseError => 1, PrintError => 0, AutoCommit => 1, ib_enable_utf8 => $charset eq 'UTF8'});
    $dbh->{LongReadLen} = 1_000_000;
    return $dbh;
}

sub value {
    my ($dbh, $sql, @binds) = @_;
    my ($v) = $dbh->selectrow_array("SELECT $sql FROM rdb\$database", undef, @binds);
    return $v;
}

# Attachments the process must end without detaching (the statements that failed to prepare on them).
my @never_detached;

for my $form (qw(legacy udr)) {
    my $dbh = connect_form($form eq 'legacy' ? $legacy_db : $udr_db, $form eq 'udr' ? $udr_role : undef);
    my $text_arg = $form eq 'legacy' ? 'CAST(? AS VARCHAR(8191))' : '?';

    for my $call (@text_calls) {
        my ($name, $sql, $takes, $want) = @$call;
        for my $t (grep { $takes->($_) } @texts) {
            my $arg = defined $t ? $text_arg : 'CAST(? AS VARCHAR(8191))';
            (my $bound = $sql) =~ s/\{\}/$arg/g;
            check("$form $name(" . (defined $t ? "'$t'" : 'NULL') . ")", value($dbh, $bound, $t), $want->($t));
        }
    }
    check("$form zahlrunden(?, ?)", value($dbh, 'zahlrunden(?, ?)', 2.675, 2), 2.68);
    check("$form dayofmonth(?)", value($dbh, 'dayofmonth(?)', '2010-03-04 05:06:07'), 4);
    check("$form dayofmonth(CAST(NULL))", value($dbh, 'dayofmonth(CAST(? AS TIMESTAMP))', undef), undef);
    if ($form eq 'legacy') {
        check("legacy encryptmd5(?) of 'abc' uncast is the digest of the padded text",
              value($dbh, 'encryptmd5(?)', 'abc') ne md5_hex('abc') ? 'padded' : 'exact', 'padded');
    } else {
        check("udr dayofmonth(?) refuses a bare NULL",
              eval { value($dbh, 'dayofmonth(?)', undef); 'bound' } || ($@ =~ /non-nullable parameter/ ? 'refused' : $@), 'refused');
    }

    # Over UTF8 a text parameter holds at most 8191 characters, and DBD::Firebird takes no blob
    # parameter in a SELECT; a single-byte connection takes longer texts with a cast.
    my $db = $form eq 'legacy' ? $legacy_db : $udr_db;
    my $role = $form eq 'udr' ? $udr_role : undef;
    my $refusal = sub { my ($on, $sql, @binds) = @_; my $v = eval { value($on, $sql, @binds); 'answered' }; $v // $@ };
    my $long = 'a' x 20000;
    check("$form UTF8 stringlength(CAST(? AS VARCHAR(8191))) of 20000 characters",
          $refusal->($dbh, 'stringlength(CAST(? AS VARCHAR(8191)))', $long) =~ /expected length 8191/ ? 'refused' : 'no', 'refused');
    # DBD::Firebird drops a statement whose prepare failed without releasing it in the client
    # library, and the client library (of Firebird 3 too) clears that statement's handle when
    # the attachment is detached, in memory Perl has freed by then (valgrind: an invalid write in
    # isc_detach_database), which now and then corrupts the client's heap. So the statements that
    # fail at prepare run on an attachment of their own that is never detached (see the end).
    my $unprepared = connect_form($db, $role);
    push @never_detached, $unprepared;
    check("$form UTF8 CAST(? AS VARCHAR(20000)) fails at prepare",
          $refusal->($unprepared, 'stringlength(CAST(? AS VARCHAR(20000)))', $long) =~ /Implementation limit exceeded/ ? 'refused' : 'no', 'refused');
    check("$form UTF8 a blob parameter in a SELECT",
          $refusal->($unprepared, 'stringlength(CAST(? AS BLOB SUB_TYPE TEXT))', $long) =~ /BLOB as an input param for SELECT is not allowed/ ? 'refused' : 'no', 'refused');
    my $none = connect_form($db, $role, 'NONE');
    check("$form NONE stringlength(CAST(? AS VARCHAR(20000))) of 20000 characters",
          value($none, 'stringlength(CAST(? AS VARCHAR(20000)))', $long), 20000);
    check("$form NONE stringlength(CAST(? AS VARCHAR(10))) of 20 characters is refused",
          (eval { value($none, 'stringlength(CAST(? AS VARCHAR(10)))', 'a' x 20); 1 } ? 'answered' : 'refused'), 'refused');
    # Over NONE the single-byte functions take UTF-8 bytes as Latin-1 characters.
    my $mueller = encode('UTF-8', 'Müller');
    check("$form NONE stringlength of 'Müller'", value($none, 'stringlength(CAST(? AS VARCHAR(100)))', $mueller), length $mueller);
    check("$form NONE u_stringlength of 'Müller'", value($none, 'u_stringlength(CAST(? AS VARCHAR(100)))', $mueller), 6);
    (my $upper_bytes = encode('UTF-8', '中文 ok')) =~ tr/a-z\xe0-\xf6\xf8-\xfe/A-Z\xc0-\xd6\xd8-\xde/;
    check("$form NONE \"UPPER\" of '中文 ok' changes the bytes",
          value($none, '"UPPER"(CAST(? AS VARCHAR(100)))', encode('UTF-8', '中文 ok')), $upper_bytes);
    $none->disconnect;
    # encryptmd5 digests the text in the connection's character set.
    my $iso = connect_form($db, $role, 'ISO8859_1');
    my $g = 'Grüße';
    check("$form UTF8 encryptmd5 of '$g'", value($dbh, 'encryptmd5(CAST(? AS VARCHAR(100)))', $g), md5_hex(encode('UTF-8', $g)));
    check("$form ISO8859_1 encryptmd5 of '$g'", value($iso, 'encryptmd5(CAST(? AS VARCHAR(100)))', encode('latin1', $g)),
          md5_hex(encode('latin1', $g)));
    check("$form ISO8859_1 encryptmd5(CAST(? AS VARCHAR(100) CHARACTER SET UTF8)) of '$g'",
          value($iso, 'encryptmd5(CAST(? AS VARCHAR(100) CHARACTER SET UTF8))', encode('latin1', $g)), md5_hex(encode('UTF-8', $g)));
    $iso->disconnect;

    # Blobs go in through a table (DBD::Firebird refuses a blob parameter in a SELECT), which the
    # administrator made for this client: it may change rows, not the schema.
    $dbh->do('DELETE FROM client_blobs');
    $dbh->do('INSERT INTO client_blobs VALUES (?, ?, ?)', undef, 1, $latin1_body, $utf8_body);
    $dbh->do('INSERT INTO client_blobs VALUES (?, ?, ?)', undef, 2, undef, undef);
    my $row = sub { my ($sql, $id, @binds) = @_; (my $s = $sql) =~ s/\{\}/$text_arg/g;
                    my ($v) = $dbh->selectrow_array("SELECT $s FROM client_blobs WHERE id = ?", undef, @binds, $id); $v };
    check("$form blobsize of 200 KB", $row->('blobsize(body)', 1), length $latin1_body);
    check("$form blobsize of 200 KB of UTF-8", $row->('blobsize(ubody)', 1), length encode('UTF-8', $utf8_body));
    my $cut = $form eq 'legacy' ? 32767 : 32765;
    check("$form blobaspchar of 200 KB, cast to a blob",
          $row->('CAST(blobaspchar(body) AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1)', 1),
          rtrim(substr($latin1_body, 0, $cut)));
    my $direct = eval { $row->('blobaspchar(body)', 1); 'fetched' } || ($@ =~ /string right truncation/ ? 'refused' : $@);
    check("$form blobaspchar of 200 KB over UTF8 is refused beyond 8191 characters", $direct, 'refused');
    check("$form blobreplacestring(body, ?, ?, 1, 0)",
          $row->('blobreplacestring(body, {}, {}, 1, 0)', 1, 'Rhein', 'Main'), rtrim($latin1_body =~ s/Rhein/Main/gr));
    check("$form u_blobreplacestring(ubody, ?, ?, 1, 0)",
          $row->('CAST(u_blobreplacestring(ubody, {}, {}, 1, 0) AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8)', 1, '€', 'EUR'),
          rtrim($utf8_body =~ s/€/EUR/gr));
    (my $update = 'UPDATE client_blobs SET ubody = u_blobreplacestring(ubody, {}, {}, 1, 1) WHERE id = ?') =~ s/\{\}/$text_arg/g;
    $dbh->do($update, undef, 'KÖLN', 'Wien', 1);
    check("$form UPDATE ... u_blobreplacestring with bound texts", $row->('ubody', 1), rtrim($utf8_body =~ s/Köln/Wien/gr));
    check("$form blobsize(NULL blob)", $row->('blobsize(body)', 2), undef);
    $dbh->disconnect;
}
print "$passed passed, $failed failed\n";
# Ends without destroying anything, so @never_detached is not detached: the server drops those
# attachments when the connection closes.
STDOUT->flush;
POSIX::_exit($failed ? 1 : 0);
