// Every result-file reader on a few hundred mutations of small valid files:
// each case ends in a stream whose header agrees with its records, or in a
// refusal that leaves the stream as it was. Never a crash (the sanitizer
// build runs this too).
#include "bets/ChipStream.h"
#include "support/StreamHelpers.h"

#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "support/Mutations.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

std::string ValidStream() {
    TChipStream s(TBlockFile::InMemory());
    for (const char* bet : {"00000000", "(01)1111111", "2222(23)22", "33333333", "0(123)0(12)0000"})
        EXPECT_TRUE(s.AddText(bet));
    test::TTempDir dir;
    EXPECT_TRUE(s.SaveToFile(dir.File("v.zsf")));
    return test::ReadBytes(dir.File("v.zsf"));
}

void ExpectConsistent(TChipStream& s, const std::string& what) {
    std::int64_t total = 0;
    std::int32_t nonSingle = 0;
    const TArrBinChipF records = test::All(s);
    for (const TBinChip& r : records) {
        const int n = TAChipFunc::ChipCount(r);
        total += n;
        nonSingle += n != 1;
    }
    ASSERT_EQ(static_cast<std::int64_t>(records.size()), s.RecCount()) << what;
    ASSERT_EQ(total, s.ChipTotal()) << what;
    ASSERT_EQ(nonSingle == 0, s.FsCount() == 0) << what;
}

TEST(ReaderMutationTest, DamagedResultFilesLoadConsistentlyOrAreRefused) {
    const std::pair<const char*, std::string> fixtures[] = {
        {"m.zsf", ValidStream()},
        {"m.txt", "10230310\r\n(01)0(23)00000\r\n33333333\r\n1023031\r\n"},
        {"m.zc", "0,1,2,3,0,1,2,3\r\n01,1,2,3,0,1,2,3\r\n"},
        {"r.txt", Utf8ToGb("足球进球彩票 投注结果\r\n  1: 1023-0310    2: (01)0(23)00000\r\n  3:33333333\r\n结束\r\n")},
        {"m.jsm", Utf8ToGb("head\r\n1|体坛周报|(01)(01)000000|x\r\n2|足球报|12301230\r\n")},
    };
    std::mt19937 rng(20261213);
    test::TTempDir dir;
    for (const auto& [name, bytes] : fixtures) {
        for (int round = 0; round < 300; ++round) {
            const std::string mutated = test::Mutate(bytes, rng);
            test::WriteBytes(dir.File(name), mutated);
            TChipStream s(TBlockFile::InMemory());
            EXPECT_TRUE(s.AddText("(01)1111111"));
            const TStatus loaded = s.LoadFromFile(dir.File(name));
            const std::string what = std::string(name) + " round " + std::to_string(round);
            if (loaded) {
                ExpectConsistent(s, what);
            } else {
                ASSERT_EQ(s.RecCount(), 1) << what << ": " << loaded.Message();
                ASSERT_EQ(s.ChipTotal(), 2) << what;
            }
            // The media reader of the same bytes neither crashes nor keeps short bets.
            for (const TMediaChip& m : TChipStream::LoadMediaChips(dir.File(name)))
                ASSERT_GT(m.Chip.size(), 7u) << what;
        }
    }
}

} // namespace
} // namespace qdg
