#pragma once

#include "bets/ChipStream.h"
#include "core/AChipFunc.h"
#include "core/Progress.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace qdg::test {

// Compact texts of every record.
inline std::vector<std::string> Texts(TChipStream& s) {
    std::vector<std::string> out;
    EXPECT_TRUE(s.GetTexts(out, false));
    return out;
}

// Every record; a failed read fails the test.
inline TArrBinChipF All(TChipStream& s) {
    TArrBinChipF out;
    const TStatus st = s.ReadAll(out);
    EXPECT_TRUE(st) << st.Message();
    return out;
}

// Loads `file`: the stream's ChipTotal, or -1 when the load is refused.
inline std::int64_t Loaded(TChipStream& s, const std::string& file) {
    return s.LoadFromFile(file) ? s.ChipTotal() : -1;
}

// The records as compact lines, each ended by `separator`.
inline std::string Text(TChipStream& s, std::string_view separator = "\r\n") {
    std::string out;
    const TStatus st = s.GetText(out, separator);
    EXPECT_TRUE(st) << st.Message();
    return out;
}

// Every single bet a list of records stands for (a set: order and duplicates dropped).
inline std::set<std::string> SinglesOf(const TArrBinChipF& records) {
    std::set<std::string> out;
    for (const TBinChip& r : records) {
        for (int i = 0; i < kSingleBetCount; ++i) {
            TBinChip single = TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(i));
            bool inside = true;
            for (std::size_t p = 0; p < 8; ++p)
                inside = inside && (single[p] & r[p]);
            if (inside) out.insert(TAChipFunc::ChipToFsText(single));
        }
    }
    return out;
}

// Progress that cancels once the position reaches `at`.
class TCancelAt final : public TSilentProgress {
public:
    explicit TCancelAt(std::int64_t at) : at_(at) {}
    void SetPos(std::int64_t pos, bool hide = false) override {
        TSilentProgress::SetPos(pos, hide);
        if (pos >= at_ && at_ >= 0) Cancel();
    }

private:
    std::int64_t at_;
};

// A block file in memory on a disk of `capacity` bytes: writes past it fail,
// as on a full disk.
class TSmallDisk final : public TBlockFile {
public:
    explicit TSmallDisk(std::int64_t capacity) : capacity_(capacity) {}
    TStatus ReadAt(std::int64_t offset, void* data, std::size_t size) override {
        return file_->ReadAt(offset, data, size);
    }
    TStatus WriteAt(std::int64_t offset, const void* data, std::size_t size) override {
        if (offset + static_cast<std::int64_t>(size) > capacity_) return TStatus::Error("No space left on device");
        return file_->WriteAt(offset, data, size);
    }
    TStatus Truncate(std::int64_t size) override { return file_->Truncate(size); }
    std::int64_t Size() override { return file_->Size(); }

private:
    std::int64_t capacity_;
    std::unique_ptr<TBlockFile> file_ = TBlockFile::InMemory();
};

// A block file in memory whose reads fail at or past `FailFrom` once it is
// set, as on a disk with a bad sector.
class TBadSector final : public TBlockFile {
public:
    std::int64_t FailFrom = -1; // -1: every read succeeds
    TStatus ReadAt(std::int64_t offset, void* data, std::size_t size) override {
        if (FailFrom >= 0 && offset + static_cast<std::int64_t>(size) > FailFrom)
            return TStatus::Error("Input/output error");
        return file_->ReadAt(offset, data, size);
    }
    TStatus WriteAt(std::int64_t offset, const void* data, std::size_t size) override {
        return file_->WriteAt(offset, data, size);
    }
    TStatus Truncate(std::int64_t size) override { return file_->Truncate(size); }
    std::int64_t Size() override { return file_->Size(); }

private:
    std::unique_ptr<TBlockFile> file_ = TBlockFile::InMemory();
};

} // namespace qdg::test
