#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace qdg::cli {

// Everything qdg-cli prints passes here: names, issue numbers and messages
// come from the database and the network, and a control character among them
// (an escape sequence) must never reach the user's terminal. Tabs and line
// feeds stay; the rest is filtered as PrintableText does.
class TPrintableBuf : public std::streambuf {
public:
    explicit TPrintableBuf(std::ostream& target) : target_(target) {}
    ~TPrintableBuf() override;
    TPrintableBuf(const TPrintableBuf&) = delete;
    TPrintableBuf& operator=(const TPrintableBuf&) = delete;

    // Writes what was held back for the next chunk (the end of the output).
    void Finish();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    void Flush(bool final);

    std::ostream& target_;
    std::string pending_, filtered_;
};

// An ostream over a TPrintableBuf.
class TPrintableStream : public std::ostream {
public:
    explicit TPrintableStream(std::ostream& target) : std::ostream(nullptr), buf_(target) { rdbuf(&buf_); }
    void Finish() { buf_.Finish(); }

private:
    TPrintableBuf buf_;
};

} // namespace qdg::cli
