/*
 * Tests of the bet stream: how records are added, expanded into single bets, combined back,
 * deleted, sorted and paged, and how stream, text, report and media files load, save or are
 * refused. Each test builds a TChipStream over a temporary file or an in-memory block file and
 * drives it through its public methods. It then checks the records as texts together with the
 * header's three counters: bets in all, records, and compound records. The helpers just below
 * build the exact bytes a stream file should hold, so saved and loaded files can be compared byte
 * for byte.
 */
#include "bets/ChipStream.h"

#include "core/ChipExpand.h"
#include "core/Encoding.h"
#include "support/StreamHelpers.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

using test::TCancelAt;
using test::Texts;
using test::TTempDir;

// Builds the 32-byte stream header with the three given counters; bytes EncodeHeader leaves unset
// stay zero, so a file written by the stream can be compared with it exactly.
std::string HeaderBytes(std::int32_t total, std::int32_t recs, std::int32_t fs) {
    std::string h(32, '\0');
    stream::THeader header;
    header.ChipTotal = total;
    header.RecCount = recs;
    header.FsCount = fs;
    stream::EncodeHeader(header, reinterpret_cast<std::uint8_t*>(h.data()));
    return h;
}

// The records of `bets` as the stream stores them: 8 bytes per bet text, the record size RecSize
// reports.
std::string RecordBytes(std::initializer_list<const char*> bets) {
    std::string out;
    for (const char* b : bets) {
        TBinChip c = TAChipFunc::TextToChip(b);
        out.append(reinterpret_cast<const char*>(c.data()), 8);
    }
    return out;
}

// A stream on a new file writes its header at once: after the stream closes, the file is that
// header with every counter at zero and no record after it.
TEST(ChipStreamTest, NewFileIsAnEmptyHeader) {
    TTempDir dir;
    {
        TChipStream s(dir.File("~CurTZ.tmp"));
        ASSERT_TRUE(s.OpenStatus());
        EXPECT_EQ(s.RecSize(), 8);
    }
    EXPECT_EQ(test::ReadBytes(dir.File("~CurTZ.tmp")), HeaderBytes(0, 0, 0));
}

TEST(ChipStreamTest, AddExpandAndCounters) {
    TChipStream s(TBlockFile::InMemory());
    // One compound record of 2 x 2 choices counts 4 bets, 1 record and 1 compound record;
    // expanding turns it into 4 single records and no compound one, in the order listed.
    EXPECT_TRUE(s.AddText("(01)0(23)00000"));
    EXPECT_EQ(s.ChipTotal(), 4);
    EXPECT_EQ(s.RecCount(), 1);
    EXPECT_EQ(s.FsCount(), 1);
    ASSERT_TRUE(s.ExpandChips());
    EXPECT_EQ(s.ChipTotal(), 4);
    EXPECT_EQ(s.RecCount(), 4);
    EXPECT_EQ(s.FsCount(), 0);
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"00200000", "00300000", "10200000", "10300000"}));
    // Expanding single bets changes nothing; a record with an empty position disappears.
    ASSERT_TRUE(s.ExpandChips());
    EXPECT_EQ(s.RecCount(), 4);
    EXPECT_TRUE(s.AddText("**######"));
    EXPECT_TRUE(s.AddText("*0000000"));
    // Starting from the 4 singles, one added record vanishes and the other expands to 4 bets, so
    // records and bets both reach 4 + 4 = 8.
    ASSERT_TRUE(s.ExpandChips());
    EXPECT_EQ(s.RecCount(), 8);
    EXPECT_EQ(s.ChipTotal(), 8);
}

TEST(ChipStreamTest, CancelledExpansionRestoresTheRecordsExactly) {
    TTempDir dir;
    TChipStream s(dir.File("s.zsf"));
    for (const char* t : {"(01)0(23)00000", "(0123)(0123)000000", "(12)1111111"})
        EXPECT_TRUE(s.AddText(t));
    EXPECT_TRUE(s.Flush());
    const std::string before = test::ReadBytes(dir.File("s.zsf"));
    // The three records hold 4 + 16 + 2 = 22 bets. A cancel partway through expansion must leave
    // the flushed bytes, the record count and the total exactly as before the call.
    TCancelAt cancel(2);
    EXPECT_FALSE(s.ExpandChips(&cancel));
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(test::ReadBytes(dir.File("s.zsf")), before);
    EXPECT_EQ(s.RecCount(), 3);
    EXPECT_EQ(s.ChipTotal(), 22);
}

TEST(ChipStreamTest, DeleteRangeMovesTheTailDown) {
    TTempDir dir;
    TChipStream s(dir.File("s.zsf"));
    for (const char* t : {"00000000", "11111111", "22222222", "33333333", "01230123"})
        EXPECT_TRUE(s.AddText(t));
    std::int64_t removed = -1;
    // DeleteRange takes the first and last index, both included: records 1 and 2 go, the later
    // records move down, and the file shrinks to the header plus 3 records of 8 bytes.
    EXPECT_TRUE(s.DeleteRange(1, 2, &removed));
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"00000000", "33333333", "01230123"}));
    EXPECT_EQ(s.ChipTotal(), 3);
    EXPECT_EQ(s.RecCount(), 3);
    EXPECT_EQ(test::ReadBytes(dir.File("s.zsf")).size(), 32u + 24u);
    EXPECT_TRUE(s.DeleteRange(2, 1, &removed)); // last before first: nothing
    EXPECT_EQ(removed, 0);

    // Compound records: their bets and the header's compound count go with them.
    TChipStream c(TBlockFile::InMemory());
    for (const char* t : {"(01)0000000", "11111111", "(012)2222222", "(01)(01)000000"})
        EXPECT_TRUE(c.AddText(t));
    ASSERT_EQ(c.FsCount(), 3);
    // Deleting records 1..2 removes 1 + 3 bets and one compound record, leaving records of 2 and 4
    // bets: total 6, compound count 3 - 1 = 2.
    EXPECT_TRUE(c.DeleteRange(1, 2, &removed));
    EXPECT_EQ(removed, 1 + 3);
    EXPECT_EQ(c.ChipTotal(), 2 + 4);
    EXPECT_EQ(c.FsCount(), 2);
}

TEST(ChipStreamTest, RecordIndexRange) {
    TChipStream s(TBlockFile::InMemory());
    EXPECT_TRUE(s.AddText("00000000"));
    EXPECT_TRUE(s.AddText("11111111"));
    // Seek positions run from 0 to RecCount, the end counting as a place to append; replacing
    // needs an existing record, so it stops at RecCount - 1.
    EXPECT_TRUE(s.SeekRecOk(0));
    EXPECT_TRUE(s.SeekRecOk(2)); // the append position
    EXPECT_FALSE(s.SeekRecOk(3));
    EXPECT_FALSE(s.SeekRecOk(-1));
    EXPECT_TRUE(s.ReplaceText(1, "22222222"));
    EXPECT_EQ(s.ReplaceText(3, "22222222").Message(), kRangeErrorText);
    EXPECT_EQ(s.ReplaceText(2, "22222222").Message(), kRangeErrorText) << "the append position holds no record";
    EXPECT_FALSE(s.ReplaceChip(-1, TBinChip{}));
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"00000000", "22222222"}));
}

TEST(ChipStreamTest, PagesOfAThousand) {
    TChipStream s(TBlockFile::InMemory());
    EXPECT_EQ(s.PageCount(), 0);
    TArrBinChipF chips;
    // 1001 distinct single bets from the first 1001 indices. A page holds 1000 texts, so 1000
    // records fill one page and the 1001st opens a second page that holds only it.
    for (int i = 0; i < 1001; ++i)
        chips.push_back(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(i)));
    EXPECT_TRUE(s.WriteAll(TArrBinChipF(chips.begin(), chips.begin() + 1000), 1000));
    EXPECT_EQ(s.PageCount(), 1);
    EXPECT_TRUE(s.WriteAll(chips, 1001));
    EXPECT_EQ(s.PageCount(), 2);
    std::vector<std::string> page;
    // Pages count from 1, and a page past the last comes back empty rather than failing.
    EXPECT_TRUE(s.GetPage(page, 2));
    EXPECT_EQ(page, (std::vector<std::string>{" 1001=00033220"}));
    EXPECT_TRUE(s.GetPage(page, 1));
    ASSERT_EQ(page.size(), 1000u);
    // Each page text is a space, the record's 1-based number, "=" and the bet.
    EXPECT_EQ(page[0], " 1=00000000");
    EXPECT_TRUE(s.GetPage(page, 3));
    EXPECT_TRUE(page.empty());
}

// A line that is no bet refuses the file: it used to end the reading, and
// the bets after it were dropped without a word.
TEST(ChipStreamTest, TextFilesReadSinglesFirstAndRefuseALineThatIsNoBet) {
    TTempDir dir;
    // Six bets: the two plain lines one each, the spaced compound line four, the 7-character line
    // none; blank lines and surrounding spaces are ignored. Singles come first, then the 2
    // compound records (the 4-bet one and the empty-position one).
    const std::string body = "10230310\r\n  (01)0(23)00000 \r\n\r\n1023031\r\n33333333\r\n";
    // The same body loads alike as .txt, as .zc and with an upper-case extension.
    for (const char* name : {"a.txt", "a.zc", "A.TXT"}) {
        test::WriteBytes(dir.File(name), body);
        TChipStream s(TBlockFile::InMemory());
        EXPECT_EQ(test::Loaded(s, dir.File(name)), 6) << name;
        // The 7-character line keeps an empty eighth position: it stands for no bet.
        EXPECT_EQ(Texts(s), (std::vector<std::string>{"10230310", "1023031#", "33333333", "(01)0(23)00000"})) << name;
        EXPECT_EQ(s.FsCount(), 2);
    }
    // The second line is no bet, so the whole file is refused and nothing is loaded, not even the
    // valid line before it.
    test::WriteBytes(dir.File("cut.txt"), "01230123\r\nhello\r\n11111111\r\n22222222\r\n");
    TChipStream s(TBlockFile::InMemory());
    // The refusal names the line and what stands there.
    EXPECT_EQ(s.LoadFromFile(dir.File("cut.txt")).Message(), std::string(kOpenFailed) + "\r\n第 2 行“hello”不是投注。");
    EXPECT_EQ(s.RecCount(), 0);
}

// A file with CR-only line ends used to load as one bet with no warning.
TEST(ChipStreamTest, EveryLineEndEndsALine) {
    TTempDir dir;
    std::string lf, cr, crlf;
    // 96 distinct bets spread over the index range in steps of 677, written with LF, CR and CRLF
    // line ends; every variant must load all 96 in the same order.
    for (int i = 0; i < 96; ++i) {
        const std::string bet = TAChipFunc::ChipToText(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(i * 677)));
        lf += bet + "\n";
        cr += bet + "\r";
        crlf += bet + "\r\n";
    }
    std::vector<std::string> first;
    for (const auto& [name, body] : {std::pair{"lf.txt", lf}, {"cr.txt", cr}, {"crlf.txt", crlf}}) {
        test::WriteBytes(dir.File(name), body);
        TChipStream s(TBlockFile::InMemory());
        EXPECT_EQ(test::Loaded(s, dir.File(name)), 96) << name;
        if (first.empty()) first = Texts(s);
        EXPECT_EQ(Texts(s), first) << name;
    }
}

TEST(ChipStreamTest, SavedFilesLoadBackByteForByte) {
    TTempDir dir;
    TChipStream s(TBlockFile::InMemory());
    // 4 + 16 + 1 = 21 bets in 3 records, 2 of them compound: the counters the saved header must
    // carry.
    for (const char* t : {"(01)0(23)00000", "(0123)(0123)000000", "12301230"})
        EXPECT_TRUE(s.AddText(t));
    ASSERT_TRUE(s.SaveToFile(dir.File("r.zsf")));
    ASSERT_TRUE(s.SaveToFile(dir.File("r.txt")));
    ASSERT_TRUE(s.SaveToFile(dir.File("r.zc"))); // ".zc" saves raw
    EXPECT_EQ(test::ReadBytes(dir.File("r.txt")), "(01)0(23)00000\r\n(0123)(0123)000000\r\n12301230\r\n");
    // .zsf and .zc save the same raw stream, while .txt writes one bet text per CRLF-ended line.
    EXPECT_EQ(test::ReadBytes(dir.File("r.zsf")), test::ReadBytes(dir.File("r.zc")));
    EXPECT_EQ(test::ReadBytes(dir.File("r.zsf")),
              HeaderBytes(21, 3, 2) + RecordBytes({"(01)0(23)00000", "(0123)(0123)000000", "12301230"}));

    // Loading the saved stream and saving it again gives the same bytes, with no repair warning.
    TChipStream back(TBlockFile::InMemory());
    ASSERT_EQ(test::Loaded(back, dir.File("r.zsf")), 21);
    EXPECT_TRUE(back.LastWarning().empty());
    ASSERT_TRUE(back.SaveToFile(dir.File("again.zsf")));
    EXPECT_EQ(test::ReadBytes(dir.File("again.zsf")), test::ReadBytes(dir.File("r.zsf")));

    // Reserved header bytes written by another tool are carried through.
    std::string foreign = test::ReadBytes(dir.File("r.zsf"));
    // The upper-case .ZSF loads as a stream file too, and the changed header byte must survive
    // into f2.zsf.
    foreign[20] = 'Q';
    test::WriteBytes(dir.File("f.ZSF"), foreign);
    ASSERT_EQ(test::Loaded(back, dir.File("f.ZSF")), 21);
    ASSERT_TRUE(back.SaveToFile(dir.File("f2.zsf")));
    EXPECT_EQ(test::ReadBytes(dir.File("f2.zsf")), foreign);

    // A text list of single bets loads and saves back to the same bytes.
    test::WriteBytes(dir.File("singles.txt"), "00000000\r\n12301230\r\n");
    ASSERT_EQ(test::Loaded(back, dir.File("singles.txt")), 2);
    ASSERT_TRUE(back.SaveToFile(dir.File("singles2.txt")));
    EXPECT_EQ(test::ReadBytes(dir.File("singles2.txt")), "00000000\r\n12301230\r\n");
}

// A stream file with bad bytes, the total and record count the load must end with, and whether it
// must warn that the header was repaired.
struct TDamageCase {
    const char* Name;
    std::string Bytes;
    std::int32_t Total, Recs;
    bool Repaired;
};

TEST(ChipStreamTest, DamagedStreamFilesLoadWithARepairedHeader) {
    // 4 bets in 3 records, one of them compound: 1 + 2 + 1.
    const std::string recs = RecordBytes({"00000000", "(01)1111111", "22222222"});
    // In every case the counters follow the records, not the header. Cutting the records to 20
    // bytes leaves 2 whole 8-byte records and 4 stray bytes, so 1 + 2 = 3 bets in 2 records. A
    // record with an empty position counts no bet but stays a record: total 2 in 3.
    const TDamageCase cases[] = {
        {"intact", HeaderBytes(4, 3, 1) + recs, 4, 3, false},
        {"truncated record", HeaderBytes(4, 3, 1) + recs + "\x01\x02\x03", 4, 3, true},
        {"counts disagree", HeaderBytes(99, 7, 0) + recs, 4, 3, true},
        {"negative compound count", HeaderBytes(4, 3, -5) + recs, 4, 3, true},
        {"cut short", HeaderBytes(4, 3, 1) + recs.substr(0, 20), 3, 2, true},
        {"empty position", HeaderBytes(2, 3, 0) + RecordBytes({"00000000", "0000000#", "22222222"}), 2, 3, true},
    };
    TTempDir dir;
    for (const TDamageCase& c : cases) {
        test::WriteBytes(dir.File("d.zsf"), c.Bytes);
        TChipStream s(TBlockFile::InMemory());
        EXPECT_EQ(test::Loaded(s, dir.File("d.zsf")), c.Total) << c.Name;
        EXPECT_EQ(s.RecCount(), c.Recs) << c.Name;
        EXPECT_EQ(s.LastWarning().empty(), !c.Repaired) << c.Name << ": " << s.LastWarning();
        EXPECT_EQ(test::All(s).size(), static_cast<std::size_t>(c.Recs)) << c.Name;
        EXPECT_NE(s.FsCount(), 0) << c.Name; // each holds a record that is not a single bet
    }
    // Three bytes are too short for a header: the load fails and the record added before survives;
    // a missing file reports not found and also changes nothing.
    test::WriteBytes(dir.File("short.zsf"), "abc");
    TChipStream s(TBlockFile::InMemory());
    EXPECT_TRUE(s.AddText("00000000"));
    EXPECT_FALSE(s.LoadFromFile(dir.File("short.zsf")));
    EXPECT_EQ(s.RecCount(), 1); // a file that is not a stream leaves the stream alone
    EXPECT_TRUE(s.LoadFromFile(dir.File("missing.zsf")).IsNotFound());
    EXPECT_EQ(s.RecCount(), 1);
}

// A result file is read only when it is what it claims; anything else is
// refused and the stream stays as it was. Random bytes used to load as bets
// in every format, and a damaged media file as bets with an empty position.
TEST(ChipStreamTest, DamagedFilesAreRefusedAndChangeNothing) {
    // 4000 seeded random bytes, the same on every run, tried under each file extension.
    std::mt19937 rng(5);
    std::string noise(4000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    std::string wideRecords = HeaderBytes(1, 1, 0);
    // A header claiming a record size other than 8 is refused.
    wideRecords[stream::kRecSizeOffset] = 16; // a record size of 16
    const std::pair<const char*, std::string> cases[] = {
        {"noise.zsf", noise},
        {"noise.txt", noise},
        {"noise.zc", noise},
        {"noise.jsm", noise},
        {"wide.zsf", wideRecords + RecordBytes({"00000000"})},
        {"highbits.zsf", HeaderBytes(1, 1, 0) + std::string("\x01\x01\x01\x01\x01\x01\x01\x31", 8)},
        {"sixteen.zsf", HeaderBytes(1, 1, 0) + std::string("\x01\x01\x01\x10\x01\x01\x01\x01", 8)},
        {"words.txt", "hello world, this is not a bet list\r\n"},
        {"badline.txt", "00000000\r\n0123x123\r\n"},
        {"emptyposition.jsm", "1|media|0(12)#00000|x\r\n"},
        {"sevenpositions.jsm", "1|media|0123012|x\r\n"},
    };
    TTempDir dir;
    // Each stream holds one compound record of 2 bets before the load; after a refusal its text
    // and total must be unchanged, and the message starts with kOpenFailed whatever the reason.
    for (const auto& [name, bytes] : cases) {
        test::WriteBytes(dir.File(name), bytes);
        TChipStream s(TBlockFile::InMemory());
        EXPECT_TRUE(s.AddText("(01)1111111"));
        EXPECT_EQ(s.LoadFromFile(dir.File(name)).Message().substr(0, std::strlen(kOpenFailed)), kOpenFailed) << name;
        EXPECT_EQ(Texts(s), (std::vector<std::string>{"(01)1111111"})) << name;
        EXPECT_EQ(s.ChipTotal(), 2) << name;
    }
    // An empty text file is an empty result, not a damaged one.
    test::WriteBytes(dir.File("empty.txt"), "");
    TChipStream s(TBlockFile::InMemory());
    // An empty text file loads as zero bets and counts as a success.
    EXPECT_EQ(test::Loaded(s, dir.File("empty.txt")), 0);
}

// Totals beyond the header's 32-bit count are refused instead of wrapping to a
// negative ChipTotal.
TEST(ChipStreamTest, TotalsBeyondTheHeaderAreRefused) {
    TTempDir dir;
    const int records = 32769; // 32769 x 65536 bets pass 2^31 - 1
    // In all three formats each of the 32769 records holds 65536 bets; the zsf header claims a
    // total of 0, so the refusal comes from the records themselves.
    std::string zsf = HeaderBytes(0, records, records);
    std::string txt, jsm;
    for (int i = 0; i < records; ++i) {
        zsf += std::string(8, '\x0F');
        txt += "********\r\n";
        jsm += std::to_string(i) + "|m|(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)|x\r\n";
    }
    for (const auto& [name, bytes] : {std::pair{"all.zsf", zsf}, {"all.txt", txt}, {"all.jsm", jsm}}) {
        test::WriteBytes(dir.File(name), bytes);
        TChipStream s(TBlockFile::InMemory());
        EXPECT_EQ(s.LoadFromFile(dir.File(name)).Message(), kTooManyBets) << name;
        // A refused load leaves no record behind.
        EXPECT_EQ(s.RecCount(), 0) << name;
    }
    // One record fewer fits.
    test::WriteBytes(dir.File("fits.zsf"), HeaderBytes(0, 2, 2) + std::string(16, '\x0F'));
    TChipStream s(TBlockFile::InMemory());
    EXPECT_EQ(test::Loaded(s, dir.File("fits.zsf")), 2 * 65536);
}

// An expansion whose single bets would pass the header's count is refused
// before anything is expanded (it used to grow memory without bound), and so
// is a bet added past that count.
TEST(ChipStreamTest, ExpansionBeyondTheHeaderIsRefusedUpFront) {
    TChipStream s(TBlockFile::InMemory());
    const TBinChip all = TAChipFunc::TextToChip("********");
    for (int i = 0; i < 32769; ++i)
        s.AppendRecord(all);
    // The compound count is set by hand to match the 32769 appended records before flushing.
    s.SetFsCount(32769);
    EXPECT_TRUE(s.Flush());
    // Expanding would make 32769 x 65536 bets, past 2^31 - 1, so it is refused and the records
    // stay as they are.
    EXPECT_EQ(s.ExpandChips().Message(), kTooManyBets);
    EXPECT_EQ(s.RecCount(), 32769);

    TChipStream added(TBlockFile::InMemory());
    for (int i = 0; i < 32767; ++i)
        ASSERT_TRUE(added.AddChip(all));
    // 32767 x 65536 = 2147418112 bets already; one more record of 65536 would reach 2^31, one past
    // the largest 32-bit count, so the add is refused and the total stays.
    EXPECT_EQ(added.AddText("(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)").Message(), kTooManyBets);
    EXPECT_EQ(added.ChipTotal(), 32767 * 65536);
}

// A report whose one line holds many bets reads them all (in linear time:
// bench_readers measures it).
TEST(ChipStreamTest, LongReportLinesReadEveryBet) {
    TTempDir dir;
    std::string line;
    // 20000 numbered bets on a single line after the title line, encoded as GB text like the
    // program's reports; the last bet read must be the 20000th.
    for (int i = 1; i <= 20000; ++i)
        line += " " + std::to_string(i) + ": " +
                TAChipFunc::ChipToText(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(i))) + "  ";
    test::WriteBytes(dir.File("long.txt"), Utf8ToGb("足球进球彩票 投注结果\r\n") + line + "\r\nend\r\n");
    TChipStream s(TBlockFile::InMemory());
    EXPECT_EQ(test::Loaded(s, dir.File("long.txt")), 20000);
    EXPECT_EQ(Texts(s)[19999], TAChipFunc::ChipToText(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(20000))));
}

TEST(ChipStreamTest, ReportFilesTakeThePiecesAfterColons) {
    TTempDir dir;
    const std::string report = Utf8ToGb("足球进球彩票 投注结果\r\n"
                                        "彩票名称：足球进球彩票\r\n"
                                        "  1: 1023-0310    2: (01)0(23)00000\r\n"
                                        "  3: 1111111  \r\n"
                                        "  4:33333333\r\n"
                                        "  5: 22222222\r\n");
    test::WriteBytes(dir.File("report.txt"), report);
    TChipStream s(TBlockFile::InMemory());
    // Total 1 + 1 + 4 = 6 from the pieces after colons; the title and name lines give none.
    // Singles again precede the compound record.
    EXPECT_EQ(test::Loaded(s, dir.File("report.txt")), 6);
    // Dashes removed, 7-character pieces skipped, the last line not examined.
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"10230310", "33333333", "(01)0(23)00000"}));
}

TEST(ChipStreamTest, MediaFilesAreReadFromTheLastLine) {
    TTempDir dir;
    // Lines are read from the end: "3|短|123" holds too short a bet and "no bar" and "head" are
    // skipped, so only the 足球报 and 体坛周报 lines give bets, 1 + 4 = 5.
    test::WriteBytes(dir.File("m.jsm"), Utf8ToGb("head\r\n1|体坛周报|(01)(01)000000|x\r\n2|足球报|12301230\r\n"
                                                 "no bar\r\n3|短|123\r\n"));
    TChipStream s(TBlockFile::InMemory());
    EXPECT_EQ(test::Loaded(s, dir.File("m.jsm")), 5);
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"12301230", "(01)(01)000000"}));

    // LoadMediaChips keeps the media name with each bet text, last line first. The .mdc form is
    // media|bet and also drops the too-short bet. A .txt path, here never written, gives an empty
    // list.
    TArrMediaChip media = TChipStream::LoadMediaChips(dir.File("m.jsm"));
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(media[0].Media, "足球报");
    EXPECT_EQ(media[1].Chip, "(01)(01)000000");

    test::WriteBytes(dir.File("m.mdc"), Utf8ToGb("新浪|(01)(01)000000\r\n网易|0123\r\n"));
    media = TChipStream::LoadMediaChips(dir.File("m.mdc"));
    ASSERT_EQ(media.size(), 1u);
    EXPECT_EQ(media[0].Media, "新浪");
    EXPECT_TRUE(TChipStream::LoadMediaChips(dir.File("m.txt")).empty());
}

// The combine as written for the user: merges found by scanning down for the
// nearest equal record. Quadratic, obviously right, for comparing.
TArrBinChipF ReferenceCombine(TArrBinChipF x) {
    // For each position in turn, its values are set aside and the position set alike in every
    // record, so records equal elsewhere compare equal. Scanning down from the last record, one
    // that matches an earlier record ORs its saved value into that record and takes the last live
    // record's place, shrinking `a`. Then the merged values go back.
    for (std::size_t p = 0; p < 8; ++p) {
        std::vector<std::uint8_t> saved(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            saved[i] = x[i][p], x[i][p] = 15;
        std::size_t a = x.size();
        for (std::size_t cur = a - 1; cur >= 1; --cur) {
            for (std::size_t j = cur; j-- > 0;) {
                if (x[j] != x[cur]) continue;
                saved[j] |= saved[cur];
                x[cur] = x[a - 1];
                saved[cur] = saved[a - 1];
                --a;
                break;
            }
        }
        x.resize(a);
        for (std::size_t i = 0; i < a; ++i)
            x[i][p] = saved[i];
    }
    return x;
}

TEST(ChipStreamTest, CombineMatchesTheReferenceAndCoversTheSameBets) {
    TChipStream s(TBlockFile::InMemory());
    // The 16 singles of one 4 x 4 box combine back into that box; the total stays 16.
    EXPECT_TRUE(s.AddText("(0123)(0123)000000"));
    ASSERT_TRUE(s.ExpandChips());
    ASSERT_TRUE(s.CombineChips());
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"(0123)(0123)000000"}));
    EXPECT_EQ(s.ChipTotal(), 16);
    EXPECT_EQ(s.FsCount(), 15);

    // Random subsets of random boxes: dense enough to merge, small enough for
    // the quadratic reference.
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        TBinChip box;
        for (auto& m : box)
            m = static_cast<std::uint8_t>(1 + rng() % 15);
        TArrBinChipF singles;
        ExpandChipToArray(box, 0, singles);
        std::shuffle(singles.begin(), singles.end(), rng);
        singles.resize(std::min<std::size_t>(singles.size() * (3 + rng() % 7) / 10, 1200));
        if (singles.size() < 2) continue;
        EXPECT_TRUE(s.WriteAll(singles, static_cast<std::int64_t>(singles.size())));
        ASSERT_TRUE(s.CombineChips());
        // The stream's combine must give exactly the reference's records in its order and keep the
        // bet total; expanding again must give back the same set of singles.
        TArrBinChipF combined = test::All(s);
        ASSERT_EQ(combined, ReferenceCombine(singles)) << "round " << round;
        ASSERT_EQ(s.ChipTotal(), static_cast<std::int32_t>(singles.size()));
        ASSERT_TRUE(s.ExpandChips());
        TArrBinChipF back = test::All(s);
        std::sort(back.begin(), back.end());
        std::sort(singles.begin(), singles.end());
        ASSERT_EQ(back, singles);
    }
}

TEST(ChipStreamTest, CancelledCombineLeavesTheStream) {
    TChipStream s(TBlockFile::InMemory());
    EXPECT_TRUE(s.AddText("(0123)(0123)(0123)(0123)00(01)0"));
    ASSERT_TRUE(s.ExpandChips());
    const TArrBinChipF before = test::All(s);
    // The box expands to 4 x 4 x 4 x 4 x 2 = 512 singles; a cancel during the combine leaves those
    // singles untouched, with no compound record.
    TCancelAt cancel(1);
    EXPECT_FALSE(s.CombineChips(&cancel));
    EXPECT_EQ(test::All(s), before);
    EXPECT_EQ(s.FsCount(), 0);
}

TEST(ChipStreamTest, ResultUnionIsTheOrOfAllRecords) {
    TChipStream s(TBlockFile::InMemory());
    // The text starts non-empty, which shows ResultUnion clearing it for an empty stream; per
    // position it ORs the masks of all records, here merging the first and last positions.
    std::string text = "x";
    EXPECT_TRUE(s.ResultUnion(text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(s.AddText("00000000"));
    EXPECT_TRUE(s.AddText("(12)0000003"));
    EXPECT_TRUE(s.ResultUnion(text));
    EXPECT_EQ(text, "012,0,0,0,0,0,0,03");
}

TEST(ChipStreamTest, SortByBytesCountAndOdds) {
    TChipStream s(TBlockFile::InMemory());
    for (const char* t : {"(01)0000000", "33333333", "00000000", "(0123)1111111"})
        EXPECT_TRUE(s.AddText(t));
    // Tag 1 orders by the records' bytes; tag 22 puts the record with most bets first and 21 last,
    // and the total of 8 bets is kept.
    ASSERT_TRUE(s.SortChips(1));
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"00000000", "(01)0000000", "33333333", "(0123)1111111"}));
    ASSERT_TRUE(s.SortChips(22));
    ASSERT_EQ(Texts(s).size(), 4u); // a wrong count fails here, not by indexing past the end
    EXPECT_EQ(Texts(s)[0], "(0123)1111111");
    EXPECT_EQ(Texts(s)[1], "(01)0000000");
    ASSERT_TRUE(s.SortChips(21));
    EXPECT_EQ(Texts(s).back(), "(0123)1111111");
    EXPECT_EQ(s.ChipTotal(), 8);

    // Odds sorts expand first; without odds they stop there.
    EXPECT_FALSE(s.SortChips(24));
    EXPECT_EQ(s.RecCount(), 8);
    EXPECT_EQ(s.FsCount(), 0);
    // A key from the sum of each position's code: with it tag 27 puts the smallest sum first and
    // tag 28 the largest.
    TSortKeyFn bySum = [](const TBinChip& b) {
        std::int64_t sum = 0;
        for (std::uint8_t m : b)
            sum += TAChipFunc::MaskToCode(m);
        return sum * 10000;
    };
    ASSERT_TRUE(s.SortChips(27, nullptr, &bySum));
    EXPECT_EQ(Texts(s).front(), "00000000");
    EXPECT_EQ(Texts(s).back(), "33333333");
    ASSERT_TRUE(s.SortChips(28, nullptr, &bySum));
    EXPECT_EQ(Texts(s).front(), "33333333");
}

TEST(ChipStreamTest, TextsRandomOrderAndWriteAll) {
    TChipStream s(TBlockFile::InMemory());
    // Three texts split at "|": 1 + 1 + 2 = 4 bets, one compound record.
    EXPECT_TRUE(s.SetText("00000000|11111111|(01)2222222", 4, "|"));
    EXPECT_EQ(s.RecCount(), 3);
    EXPECT_EQ(s.ChipTotal(), 4);
    EXPECT_EQ(s.FsCount(), 1);
    // Text puts the separator after every record, the last included; numbered texts carry the
    // 1-based index before "=".
    EXPECT_EQ(test::Text(s, ";"), "00000000;11111111;(01)2222222;");
    std::vector<std::string> numbered;
    EXPECT_TRUE(s.GetTexts(numbered, true));
    ASSERT_EQ(numbered.size(), 3u);
    EXPECT_EQ(numbered[2], "3=(01)2222222");

    std::mt19937_64 rng(3);
    const TArrBinChipF before = test::All(s);
    // RandomOrder only permutes: sorted, the records match the ones before, and the counters are
    // untouched.
    ASSERT_TRUE(s.RandomOrder(rng));
    TArrBinChipF after = test::All(s), sortedBefore = before;
    std::sort(after.begin(), after.end());
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(after, sortedBefore);
    EXPECT_EQ(s.ChipTotal(), 4); // total -1: counters stay

    // Clear empties the stream, and CheckNotEmpty then fails.
    EXPECT_TRUE(s.Clear());
    EXPECT_EQ(s.RecCount(), 0);
    EXPECT_FALSE(s.CheckNotEmpty());
}

// A block file whose writes fail, as on a full disk.
class TFullDisk final : public TBlockFile {
public:
    // Reads fail with "read", writes with "disk full", truncation succeeds and the size stays 0,
    // so each call that reaches the file reports the failure's message.
    TStatus ReadAt(std::int64_t, void*, std::size_t) override { return TStatus::Error("read"); }
    TStatus WriteAt(std::int64_t, const void*, std::size_t) override { return TStatus::Error("disk full"); }
    TStatus Truncate(std::int64_t) override { return {}; }
    std::int64_t Size() override { return 0; }
};

TEST(ChipStreamTest, WriteFailuresAreReported) {
    TChipStream s(std::make_unique<TFullDisk>());
    // Even the header written on opening fails, and OpenStatus keeps that status; AddText,
    // WriteAll and Clear return the same write message.
    EXPECT_EQ(s.OpenStatus().Message(), "disk full");
    EXPECT_EQ(s.AddText("00000000").Message(), "disk full");
    for (int i = 0; i < 10000; ++i) // more than the append buffer holds
        s.AppendRecord(TAChipFunc::TextToChip("11111111"));
    // The appends themselves return nothing; the failed writes surface through Flush.
    EXPECT_EQ(s.Flush().Message(), "disk full");
    TArrBinChipF all;
    EXPECT_EQ(s.ReadAll(all).Message(), "read");
    EXPECT_EQ(s.WriteAll({TAChipFunc::TextToChip("22222222")}, 1).Message(), "disk full");
    EXPECT_EQ(s.Clear().Message(), "disk full");
}

} // namespace
} // namespace qdg
