// The call frame: result blocks, text limits, the guard against exceptions, blob reading/writing.
#include "support.h"
#include "tarvo/case_tables.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <new>
#include <stdexcept>

using namespace std::string_literals;

using namespace tarvo_test;

// malloc_usable_size may report more than was requested, so the block size is checked as a lower
// bound, not for equality.
TEST(Frame, EveryResultIsOneFullSizeBlock)
{
    int* i = tarvo::int_result(-7);
    ASSERT_NE(i, nullptr);
    EXPECT_GE(malloc_usable_size(i), tarvo::kResultSize);
    EXPECT_EQ(take(i), -7);
    double* d = tarvo::double_result(2.5);
    ASSERT_NE(d, nullptr);
    EXPECT_GE(malloc_usable_size(d), tarvo::kResultSize);
    EXPECT_EQ(take(d), 2.5);
}

TEST(Frame, TextResultIsCutAtTheLimit)
{
    EXPECT_EQ(take_text(tarvo::text_result("")), "");
    EXPECT_EQ(take_text(tarvo::text_result("abc")), "abc");
    const std::string big(40000, 'x');
    EXPECT_EQ(take_text(tarvo::text_result(big))->size(), tarvo::kMaxText);
}

TEST(Frame, TextBuilderNeverPassesTheLimit)
{
    tarvo::TextBuilder b;
    ASSERT_TRUE(b.ok());
    b.append("ab").append('c').append(3, 'd');
    EXPECT_EQ(b.view(), "abcddd");
    // Shortening moves the end of the text back, so the appends below continue after "ab".
    b.truncate(2);
    EXPECT_EQ(b.view(), "ab");
    // This offers 100000 more characters, far past the limit. The size check shows the text is
    // filled right up to kMaxText, and the final 'y' shows that the 'z' appends on a full builder
    // are dropped without replacing anything.
    for (int i = 0; i < 1000; ++i) b.append(std::string(100, 'y'));
    b.append('z').append(5, 'z');
    EXPECT_TRUE(b.full());
    const auto text = take_text(b.release());
    EXPECT_EQ(text->size(), tarvo::kMaxText);
    EXPECT_EQ(text->back(), 'y');
}

TEST(Frame, AbandonedBuilderObtainsNoResultBlock)
{
    // A result block cannot be given back inside the server, so a builder whose function returns
    // NULL after all must not have taken one (LeakSanitizer would report it here).
    tarvo::TextBuilder b;
    b.append("never handed to the server");
    EXPECT_EQ(b.view(), "never handed to the server");
}

TEST(Frame, GuardTurnsExceptionsIntoNull)
{
    // A lambda that only throws would deduce void, so the pointer return type is spelled out to
    // give guarded a null to return.
    EXPECT_EQ(tarvo::guarded([]() -> char* { throw std::bad_alloc(); }), nullptr);
    EXPECT_EQ(tarvo::guarded([]() -> int* { throw std::runtime_error("x"); }), nullptr);
    EXPECT_EQ(take(tarvo::guarded([] { return tarvo::int_result(5); })), 5);
}

TEST(Frame, AnyNull)
{
    int a = 1;
    double b = 2;
    EXPECT_FALSE(tarvo::any_null(&a, &b));
    EXPECT_TRUE(tarvo::any_null(&a, static_cast<const double*>(nullptr)));
}

// stored is what the blob holds, segment the piece size it is delivered in, and text what
// read_blob_text must return: cut at the first NUL, without trailing blanks and line ends.
struct BlobReadCase {
    std::string stored;
    unsigned short segment;
    std::string text;
};

TEST(BlobIo, ReadsTheWholeBlobInAnySegmentation)
{
    const std::string big(100000, 'q');
    // Line ends inside the text survive: "a\r\nb\r\n" loses only its last pair. The s suffix on
    // "ab\0cd" keeps the bytes after the NUL; a plain literal would end there and the case would
    // prove nothing. Segments of 7 leave a short last piece of 5 bytes from 100000.
    const BlobReadCase cases[] = {
        {"", 80, ""},
        {"abc", 1, "abc"},
        {"abc  \n\t ", 2, "abc"},
        {"a\r\nb\r\n", 3, "a\r\nb"},
        {"ab\0cd"s, 80, "ab"},
        {"   ", 80, ""},
        {big + "  ", 65535, big},
        {big, 7, big},
    };
    for (const auto& c : cases) {
        MemoryBlob blob(c.stored, c.segment);
        EXPECT_EQ(tarvo::read_blob_text(blob.get()), c.text) << c.stored.size() << " bytes";
    }
}

TEST(BlobIo, ReadStopsWhenTheServerDeliversNoMore)
{
    MemoryBlob blob("abcdef", 4);
    // Only 6 of the claimed 100 bytes arrive, and the read must throw, not pass off a partial text
    // as whole.
    blob.get()->blob_total_length = 100;   // the server ends the reading before the blob's end
    EXPECT_THROW(tarvo::read_blob_bytes(blob.get()), tarvo::CallFailed);
    MemoryBlob shorter("abcdef", 4);
    // 3 is below the segment size of 4, so the limit has to take effect inside the first segment.
    shorter.get()->blob_total_length = 3;  // claims less: no more than that is read
    EXPECT_EQ(tarvo::read_blob_bytes(shorter.get()), "abc");
}

TEST(BlobIo, NullBlobReadsAsEmpty)
{
    MemoryBlob blob = MemoryBlob::null_blob();
    EXPECT_TRUE(tarvo::blob_is_null(blob.get()));
    EXPECT_EQ(tarvo::read_blob_text(blob.get()), "");
}

TEST(BlobIo, WritesLongTextsInSegmentsAndEmptyAsOneEmptySegment)
{
    MemoryBlob out = MemoryBlob::result();
    tarvo::write_blob_bytes(out.get(), "");
    // One segment of length 0 is expected, which differs from no segment written at all.
    EXPECT_EQ(out.written_segments(), std::vector<std::size_t>{0});
    MemoryBlob big = MemoryBlob::result();
    const std::string text(150000, 'w');
    tarvo::write_blob_bytes(big.get(), text);
    EXPECT_EQ(big.written(), text);
    // 65535 is the largest length an unsigned short holds; 150000 - 2 * 65535 leaves 18930.
    EXPECT_EQ(big.written_segments(), (std::vector<std::size_t>{65535, 65535, 18930}));
}

TEST(CaseTables, ChangeOnlyLetters)
{
    EXPECT_EQ(tarvo::mapped(tarvo::StringUpTab, "abc xyz \xe0\xfe\xf0\xf7\xff 09"), "ABC XYZ \xc0\xde\xf0\xf7\xff 09");
    EXPECT_EQ(tarvo::mapped(tarvo::StringLoTab, "ABC XYZ \xc0\xde\xd0\xd7\xdf 09"), "abc xyz \xe0\xfe\xd0\xd7\xdf 09");
    int changed = 0;
    for (int c = 0; c < 256; ++c) changed += tarvo::StringUpTab[c] != c;
    // 26 ASCII letters plus 29 of the 32 bytes E0 to FF: F0, F7 and FF stay as they are, which
    // splits the range into runs of 16, 6 and 7.
    EXPECT_EQ(changed, 26 + 16 + 6 + 7);
}

TEST(BlobIo, AReaderThatKeepsDeliveringNothingCannotHangTheCall)
{
    // Unlike a blob that ends early, this one gives an empty result without throwing. If the
    // reader or the copier lost its stop condition, the test would hang instead of failing.
    MemoryBlob stuck = MemoryBlob::stalled(10, 3);   // "more to come", forever
    EXPECT_EQ(tarvo::read_blob_bytes(stuck.get()), "");
    MemoryBlob out = MemoryBlob::result();
    tarvo::copy_blob_segments(stuck.get(), out.get());
    EXPECT_EQ(out.written(), "");
}

TEST(Frame, AFailedCallNotesWhyForTheCallerThatCanReportIt)
{
    // Argument 1 clears the note and returns null; 0 reads it and leaves it in place. Clearing
    // first matters because an earlier test in the same process may have left a note.
    tarvo_call_failure(1);
    EXPECT_EQ(tarvo_call_failure(0), nullptr);
    EXPECT_EQ(tarvo::guarded([]() -> int* { throw std::bad_alloc(); }), nullptr);
    ASSERT_NE(tarvo_call_failure(0), nullptr);
    EXPECT_STREQ(tarvo_call_failure(0), "out of memory");
    // A later note replaces the earlier one, here "out of memory".
    tarvo::note_failure("the result blob would exceed %d bytes", 7);
    EXPECT_STREQ(tarvo_call_failure(0), "the result blob would exceed 7 bytes");
    EXPECT_EQ(tarvo_call_failure(1), nullptr);
    EXPECT_EQ(tarvo_call_failure(0), nullptr);
}
