// The blob reader under any content, segment size and claimed total length, and the blob writer
// with what it read.
#include "fuzz_input.h"
#include "memory_blob.h"
#include "tarvo/blob.h"

#include <algorithm>
#include <cstdlib>

using tarvo_test::MemoryBlob;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    const auto segment = static_cast<unsigned short>(in.number<std::uint8_t>() % 200 + 1);
    // The claimed length may disagree with what the reader delivers, in either direction.
    const int claimed_extra = in.number<std::int8_t>();
    MemoryBlob blob(in.text(), segment);
    blob.claim_length(static_cast<long long>(blob.length()) + claimed_extra);
    std::string text;
    try {
        text = tarvo::read_blob_text(blob.get());
    } catch (const tarvo::CallFailed&) {
        // The reading ended before the claimed length: only a record that claims more may say so.
        if (claimed_extra <= 0) std::abort();
        return 0;
    }
    if (text.size() > static_cast<std::size_t>(blob.get()->blob_total_length)) std::abort();
    tarvo::write_blob_bytes(blob.get(), text);
    if (blob.written_size() != text.size()) std::abort();
    return 0;
}
