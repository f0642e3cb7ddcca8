/*
 * Buffers everything written, filters it through AppendPrintable once about 4096 bytes are pending
 * or on sync, and writes the result to the target stream. Trailing bytes that AppendPrintable
 * holds back wait for the next chunk, and Finish, also called by the destructor, replaces any that
 * remain with a single '?'.
 */
#include "cli/PrintableStream.h"

#include "core/Encoding.h"

namespace qdg::cli {

TPrintableBuf::~TPrintableBuf() {
    Finish();
}

void TPrintableBuf::Flush(bool final) {
    if (pending_.empty()) return;
    filtered_.clear();
    // held counts the bytes at the end of pending_ left for the next chunk. Every byte before them
    // has been filtered.
    const std::size_t held = AppendPrintable(pending_, filtered_, true);
    if (held > 0 && final) {
        filtered_ += '?';
        pending_.clear();
    } else {
        pending_.erase(0, pending_.size() - held);
    }
    target_.write(filtered_.data(), static_cast<std::streamsize>(filtered_.size()));
}

void TPrintableBuf::Finish() {
    Flush(true);
    target_.flush();
}

TPrintableBuf::int_type TPrintableBuf::overflow(int_type c) {
    // EOF is acknowledged without writing anything. With no put area set, every other single
    // character comes through here.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (pending_.size() >= 4096) Flush(false);
    return c;
}

std::streamsize TPrintableBuf::xsputn(const char* s, std::streamsize n) {
    pending_.append(s, static_cast<std::size_t>(n));
    if (pending_.size() >= 4096) Flush(false);
    return n;
}

int TPrintableBuf::sync() {
    Flush(false);
    target_.flush();
    return 0;
}

} // namespace qdg::cli
