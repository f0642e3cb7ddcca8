#include "filters/FilterRun.h"

#include "bets/StreamFormat.h"
#include "core/AChipFunc.h"
#include "core/ChipExpand.h"
#include "core/Encoding.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>

namespace qdg {

std::string FilterResultText(const std::string& beforeText, std::int64_t after) {
    std::string text = "过滤前为：" + beforeText + " 注。\r\n过滤后为：" + std::to_string(after) + " 注。\r\n\r\n";
    if (after == 0)
        text += "特别提醒：请检查您的过滤条件设置是否正确！\r\n原因分析：您可以使用过滤校验功能对过滤条件进行检验！";
    else
        text += "特别提醒：\r\n使用过滤功能后将不能保证您中奖,\r\n投注结果是否中奖将取决于你的过滤条件！";
    return text;
}

namespace {

// The checks before a run, and the chain prepared; false with the reason in `result`.
bool ReadyToRun(const TChipStream& stream, TFilterFactory& factory, const TAskContinue& ask, TFilterRunResult& result) {
    if (stream.RecCount() == 0) {
        result.Text = kRunNoBets;
        return false;
    }
    if (factory.Count() == 0) {
        result.Text = kRunNoFilters;
        return false;
    }
    if (!factory.PrepareAll(ask)) {
        result.Text = kRunPrepareFailed;
        return false;
    }
    return true;
}

} // namespace

TFilterRunResult RunFilter(TChipStream& stream, TFilterFactory& factory, TChipStream& removed,
                           const std::string& beforeText, TProgress* progress, const TAskContinue& ask) {
    TFilterRunResult result;
    if (!ReadyToRun(stream, factory, ask, result)) return result;
    return SplitStream(stream, factory, removed, beforeText, progress);
}

TFilterRunResult RunFilterToFiles(TChipStream& input, TFilterFactory& factory, const std::string& keptFile,
                                  const std::string& removedFile, const std::string& beforeText, TFileSystem& fs,
                                  TProgress* progress, const TAskContinue& ask) {
    TFilterRunResult result;
    if (!ReadyToRun(input, factory, ask, result)) return result;
    return FilterToFiles(input, TBetJudge{&factory, nullptr, "正在进行过滤处理，请稍等 ..."}, keptFile, removedFile,
                         beforeText, fs, progress);
}

namespace {

// Up to this many records (64 MB) a run keeps its input in memory; a larger
// one goes through an unnamed scratch file, so memory stays bounded.
constexpr std::int32_t kMemoryRecords = 8 << 20;
constexpr std::int64_t kChunk = 8192;
// A chunk of records plus the expansion of one compound record.
constexpr std::size_t kMaxPiece = kChunk + kSingleBetCount;

// Calls `fn` (answering a status, whose failure ends the walk) with the
// single bets of the records `chunks` hands over a chunk at a time, compound
// records expanded, at most kMaxPiece at a time.
template <class Chunks, class Fn> TStatus ExpandPieces(bool compound, const Chunks& chunks, Fn&& fn) {
    if (!compound) return chunks(fn);
    std::vector<TBinChip> singles;
    singles.reserve(kMaxPiece);
    TStatus st = chunks([&](const TBinChip* records, std::size_t n) -> TStatus {
        for (std::size_t i = 0; i < n; ++i) {
            ForEachExpanded(records[i], 0, [&singles](const TBinChip& b) { singles.push_back(b); });
            if (singles.size() >= static_cast<std::size_t>(kChunk)) {
                if (TStatus piece = fn(singles.data(), singles.size()); !piece) return piece;
                singles.clear();
            }
        }
        return TStatus();
    });
    if (st && !singles.empty()) st = fn(singles.data(), singles.size());
    return st;
}

// The run's input: the records as they were, read back a chunk at a time with
// compound records expanded into single bets.
class TRunInput {
public:
    TRunInput(TBlockFile& records, bool compound) : records_(records), compound_(compound) {}

    std::int64_t Records() const { return records_.Size() / static_cast<std::int64_t>(stream::kRecordSize); }

    // Calls `fn` with the single bets, at most kMaxPiece at a time; a failed
    // read (or `fn` answering false: Cancelled) ends the walk.
    template <class Fn> TStatus Walk(Fn&& fn) {
        const auto chunks = [this](const auto& piece) -> TStatus {
            std::vector<TBinChip> in(kChunk);
            const std::int64_t count = Records();
            for (std::int64_t first = 0; first < count; first += kChunk) {
                const std::int64_t n = std::min(kChunk, count - first);
                if (TStatus st = records_.ReadAt(first * static_cast<std::int64_t>(stream::kRecordSize), in.data(),
                                                 static_cast<std::size_t>(n) * stream::kRecordSize);
                    !st)
                    return st;
                if (TStatus st = piece(in.data(), static_cast<std::size_t>(n)); !st) return st;
            }
            return TStatus();
        };
        return ExpandPieces(compound_, chunks, [&fn](const TBinChip* b, std::size_t n) {
            return fn(b, n) ? TStatus() : TStatus::Cancelled(kRunCancelled);
        });
    }

private:
    TBlockFile& records_;
    bool compound_;
};

} // namespace

TFilterRunResult SplitStream(TChipStream& stream, const TFilterFactory& factory, TChipStream& removed,
                             const std::string& beforeText, TProgress* progress, TSplitPath path) {
    return SplitStream(stream, TBetJudge{&factory, nullptr, "正在进行过滤处理，请稍等 ..."}, removed, beforeText,
                       progress, path);
}

TFilterRunResult SplitStream(TChipStream& stream, const TBetJudge& judge, TChipStream& removed,
                             const std::string& beforeText, TProgress* progress, TSplitPath path) {
    TFilterRunResult result;
    // The records as they were: the run reads its input from this copy and
    // puts it back on a cancel or a failure.
    const stream::THeader before = stream.Header();
    TStatus st;
    std::unique_ptr<TBlockFile> copy =
        before.RecCount <= kMemoryRecords ? TBlockFile::InMemory() : TBlockFile::Scratch(st);
    if (!copy) copy = TBlockFile::InMemory();
    auto failed = [&result](const TStatus& why) {
        result.Status = why;
        result.Text = std::string(kRunWriteFailed) + " (" + why.Message() + ")";
        return result;
    };
    // After the copy is whole, a failure or a cancel puts the bets back from it.
    auto restore = [&]() {
        TStatus back = stream.RestoreFrom(before, *copy);
        if (TStatus cleared = removed.Clear(); back && !cleared) back = std::move(cleared);
        if (progress) progress->SetPos(0, true);
        return back;
    };
    auto fail = [&](const TStatus& why) {
        const TStatus back = restore();
        failed(why);
        if (!back) result.Text += std::string(kRunNotRestored) + back.Message();
        return result;
    };
    if (TStatus f = stream.Flush(); !f) return failed(f);
    if (TStatus c = stream.CopyRecordsTo(*copy); !c) return failed(c);
    TRunInput input(*copy, before.FsCount != 0);

    // How many single bets: refused up front beyond the header's count.
    std::int64_t total = input.Records();
    if (before.FsCount != 0) {
        total = 0;
        if (TStatus c = input.Walk([&total](const TBinChip*, std::size_t n) {
                total += static_cast<std::int64_t>(n);
                return true;
            });
            !c)
            return fail(c);
        if (total > INT32_MAX) return fail(TStatus::Format(kTooManyBets));
    }
    // The kept bets stay in the stream: its header's reserved bytes with them,
    // as the run straight to files keeps them.
    if (TStatus c = stream.ClearKeepingReserved(); !c) return fail(c);
    if (TStatus c = removed.Clear(); !c) return fail(c);
    if (progress) {
        progress->SetInfo(judge.Info);
        progress->SetMax(total);
        progress->SetPos(0);
    }
    // Many records: the verdict of every bet index is built once, column by
    // column, and each record looks its verdict up by its index. Records
    // that are not single bets (a damaged file) are judged one by one.
    std::vector<std::uint8_t> verdict;
    const bool wholeSet =
        judge.Chain && (path == TSplitPath::WholeSet || (path == TSplitPath::Auto && total >= kWholeSetMinRecords));
    TStatus marked;
    if (wholeSet)
        judge.Chain->JudgeAll(
            TNeededIndices([&input, &marked](const std::function<void(const TBinChip*, std::size_t)>& fn) {
                marked = input.Walk([&fn](const TBinChip* b, std::size_t n) {
                    fn(b, n);
                    return true;
                });
            }),
            verdict);
    if (!marked) return fail(marked);

    // Each record is copied to both buffers and only one of them advances:
    // whether a bet stays is not predictable, a branch on it would be.
    // Every entry is written before it is read: no need to clear 1.5 MB per run.
    const auto keep = std::make_unique_for_overwrite<TBinChip[]>(kMaxPiece);
    const auto drop = std::make_unique_for_overwrite<TBinChip[]>(kMaxPiece);
    const auto indices = std::make_unique_for_overwrite<std::uint32_t[]>(kMaxPiece);
    TCurBet bet;
    std::int64_t done = 0, untilProgress = 499;
    bool cancelled = false;
    TStatus appended;
    const TStatus walked = input.Walk([&](const TBinChip* records, std::size_t count) {
        if (wholeSet) SingleBetIndices(records, count, indices.get());
        std::size_t kept = 0, dropped = 0;
        for (std::size_t j = 0; j < count; ++j) {
            if (--untilProgress < 0) {
                untilProgress = 499;
                if (progress) {
                    progress->SetPos(done + static_cast<std::int64_t>(j) + 1);
                    if (progress->Cancelled()) {
                        cancelled = true;
                        return false;
                    }
                }
            }
            bool removes;
            if (wholeSet && indices[j] != kNotSingle) {
                removes = verdict[indices[j]] != 0;
            } else {
                bet.Set(records[j]);
                removes = judge.Chain ? judge.Chain->JudgeBet(bet) : judge.Removes(bet);
            }
            keep[kept] = records[j];
            drop[dropped] = records[j];
            kept += !removes;
            dropped += removes;
        }
        appended = stream.AppendRecords(keep.get(), kept);
        if (appended) appended = removed.AppendRecords(drop.get(), dropped);
        done += static_cast<std::int64_t>(count);
        return appended.Ok();
    });
    if (cancelled) {
        if (TStatus back = restore(); !back) {
            failed(back);
            result.Text = std::string(kRunCancelled) + kRunNotRestored + back.Message();
            return result;
        }
        result.Cancelled = true;
        result.Text = kRunCancelled;
        return result;
    }
    // A full disk: the bets go back as they were (as far as the disk lets
    // them), and the run says it failed.
    if (!appended) return fail(appended);
    if (!walked) return fail(walked);
    for (TChipStream* s : {&stream, &removed}) {
        TStatus w = s->Flush();
        if (w) w = s->Recount();
        s->SetChipTotal(s->RecCount());
        s->SetFsCount(0);
        if (w) w = s->WriteHeader();
        if (!w) return fail(w);
    }
    if (progress) progress->SetPos(total, true);
    result.Completed = true;
    result.Kept = stream.ChipTotal();
    result.Removed = removed.ChipTotal();
    result.Text = FilterResultText(beforeText, result.Kept);
    return result;
}

namespace {

// The single bets of a stream a chunk at a time, compound records expanded.
template <class Fn> TStatus WalkSingles(TChipStream& stream, Fn&& fn) {
    return ExpandPieces(
        stream.FsCount() != 0, [&stream](const auto& piece) { return stream.ForEachChunk(piece); }, fn);
}

// The code bits of four positions from their byte of a bet index (the first
// position the most significant digit), in position order.
constexpr std::array<std::array<std::uint8_t, 4>, 256> kQuads = [] {
    std::array<std::array<std::uint8_t, 4>, 256> quads{};
    for (unsigned q = 0; q < 256; ++q)
        for (unsigned p = 0; p < 4; ++p)
            quads[q][p] = static_cast<std::uint8_t>(1u << ((q >> (2 * (3 - p))) & 3u));
    return quads;
}();

} // namespace

TBinChip ChipOfIndex(std::uint32_t index) {
    TBinChip chip;
    std::memcpy(chip.data(), kQuads[(index >> 8) & 0xFF].data(), 4);
    std::memcpy(chip.data() + 4, kQuads[index & 0xFF].data(), 4);
    return chip;
}

TNeededIndices NeededOf(const std::vector<std::uint32_t>& occurs) {
    return TNeededIndices([&occurs](const std::function<void(const TBinChip*, std::size_t)>& fn) {
        std::vector<TBinChip> present;
        present.reserve(kChunk);
        for (std::uint32_t i = 0; i < kSingleBetCount; ++i) {
            if (occurs[i] == 0) continue;
            present.push_back(ChipOfIndex(i));
            if (present.size() == static_cast<std::size_t>(kChunk)) {
                fn(present.data(), present.size());
                present.clear();
            }
        }
        if (!present.empty()) fn(present.data(), present.size());
    });
}

namespace {

// One pass over the single bets of a flushed stream: each index counted into
// `occurs` (kSingleBetCount entries), records that are no single bet into
// `odd`; `also` sees each piece's indices and may stop the pass.
template <class Fn>
TStatus CountPass(TChipStream& stream, std::vector<std::uint32_t>& occurs, std::int64_t& odd, Fn&& also) {
    const auto indices = std::make_unique_for_overwrite<std::uint32_t[]>(kMaxPiece);
    return WalkSingles(stream, [&](const TBinChip* b, std::size_t n) {
        SingleBetIndices(b, n, indices.get());
        for (std::size_t i = 0; i < n; ++i) {
            if (indices[i] == kNotSingle)
                ++odd;
            else
                ++occurs[indices[i]];
        }
        return also(indices.get(), n);
    });
}

} // namespace

TStatus CountSingleBets(TChipStream& stream, std::vector<std::uint32_t>& occurs, std::int64_t& odd) {
    occurs.assign(kSingleBetCount, 0);
    odd = 0;
    if (TStatus st = stream.Flush(); !st) return st;
    return CountPass(stream, occurs, odd, [](const std::uint32_t*, std::size_t) { return TStatus(); });
}

TFilterRunResult FilterToFiles(TChipStream& input, const TBetJudge& judge, const std::string& keptFile,
                               const std::string& removedFile, const std::string& beforeText, TFileSystem& fs,
                               TProgress* progress) {
    TFilterRunResult result;
    auto failed = [&result](const TStatus& why) {
        result.Status = why;
        result.Text = std::string(kRunWriteFailed) + " (" + why.Message() + ")";
        if (why.Kind() == TErrorKind::Cancelled) {
            result.Cancelled = true;
            result.Text = kRunCancelled;
        }
        return result;
    };
    if (TStatus st = input.Flush(); !st) return failed(st);

    // One pass: how often each bet index occurs. The chain then judges the
    // distinct bets only, and the counts of both files are known before
    // their headers are written. A small run judges bet by bet instead.
    // Up to kMemoryRecords bets the pass keeps their indices (2 bytes each),
    // from which the files are written without reading the input again.
    std::vector<std::uint32_t> occurs(kSingleBetCount, 0);
    const auto indices = std::make_unique_for_overwrite<std::uint32_t[]>(kMaxPiece);
    std::vector<std::uint16_t> sequence;
    bool inMemory = true;
    if (input.FsCount() == 0 && input.RecCount() <= kMemoryRecords)
        sequence.reserve(static_cast<std::size_t>(input.RecCount()));
    std::int64_t total = 0, odd = 0; // odd: records that are no single bet (a damaged file)
    TCurBet bet;
    if (TStatus st = CountPass(input, occurs, odd,
                               [&](const std::uint32_t* piece, std::size_t n) {
                                   total += static_cast<std::int64_t>(n);
                                   inMemory = inMemory && odd == 0 && total <= kMemoryRecords;
                                   if (inMemory) sequence.insert(sequence.end(), piece, piece + n);
                                   return total > INT32_MAX ? TStatus::Format(kTooManyBets) : TStatus();
                               });
        !st)
        return failed(st);
    if (!inMemory) std::vector<std::uint16_t>().swap(sequence);
    const bool wholeSet = judge.Chain && total >= kWholeSetMinRecords;
    std::vector<std::uint8_t> verdict(kSingleBetCount, 0);
    auto judgeOne = [&](const TBinChip& b) {
        bet.Set(b);
        return judge.Chain ? judge.Chain->JudgeBet(bet) : judge.Removes(bet);
    };
    if (wholeSet) {
        judge.Chain->JudgeAll(NeededOf(occurs), verdict);
    } else {
        for (std::uint32_t i = 0; i < kSingleBetCount; ++i)
            if (occurs[i] != 0) verdict[i] = judgeOne(ChipOfIndex(i)) ? 1 : 0;
    }
    std::int64_t removedCount = 0;
    for (std::uint32_t i = 0; i < kSingleBetCount; ++i)
        removedCount += verdict[i] ? occurs[i] : 0;
    // Records that are no single bet are judged as TCurBet::Set reads them, in each pass that meets them.
    if (odd > 0) {
        const TStatus st = WalkSingles(input, [&](const TBinChip* b, std::size_t n) {
            SingleBetIndices(b, n, indices.get());
            for (std::size_t i = 0; i < n; ++i)
                if (indices[i] == kNotSingle && judgeOne(b[i])) ++removedCount;
            return TStatus();
        });
        if (!st) return failed(st);
    }
    const std::int64_t keptCount = total - removedCount;

    const std::int64_t steps = removedFile.empty() ? total : 2 * total;
    if (progress) {
        progress->SetInfo(judge.Info);
        progress->SetMax(steps);
        progress->SetPos(0);
    }
    std::int64_t done = 0;
    // One file's content: the bets whose verdict is `removes`, after the
    // header (a stream) or as compact lines (".txt").
    auto source = [&](bool removes, std::int64_t count, const std::string& fileName) -> TChunkSource {
        const bool text = FileExtLower(fileName) == ".txt";
        return [&, removes, count, text](const TChunkPut& put) -> TStatus {
            if (!text) {
                stream::THeader h;
                if (!removes) h.Reserved = input.Header().Reserved; // what the kept stream carries on
                h.ChipTotal = h.RecCount = static_cast<std::int32_t>(count);
                std::string header(stream::kHeaderSize, '\0');
                stream::EncodeHeader(h, reinterpret_cast<std::uint8_t*>(header.data()));
                if (TStatus st = put(header); !st) return st;
            }
            std::vector<TBinChip> out(kMaxPiece);
            std::string lines;
            // The chosen bets of one piece, put out; the entry of a bet not chosen is overwritten.
            const auto emit = [&](std::size_t n, const auto& removesAt, const auto& chipAt) -> TStatus {
                if (progress) {
                    progress->SetPos(done);
                    if (progress->Cancelled()) return TStatus::Cancelled(kRunCancelled);
                }
                done += static_cast<std::int64_t>(n);
                std::size_t k = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    out[k] = chipAt(i);
                    k += removesAt(i) == removes;
                }
                if (!text)
                    return put(std::string_view(reinterpret_cast<const char*>(out.data()), k * stream::kRecordSize));
                lines.clear();
                for (std::size_t i = 0; i < k; ++i) {
                    lines += TAChipFunc::ChipToFsText(out[i]);
                    lines += "\r\n";
                }
                return put(Utf8ToGb(lines));
            };
            if (inMemory) {
                for (std::size_t first = 0; first < sequence.size(); first += kChunk) {
                    const std::uint16_t* at = sequence.data() + first;
                    const auto n = std::min<std::size_t>(kChunk, sequence.size() - first);
                    if (TStatus st = emit(
                            n, [&](std::size_t i) { return verdict[at[i]] != 0; },
                            [&](std::size_t i) { return ChipOfIndex(at[i]); });
                        !st)
                        return st;
                }
                return TStatus();
            }
            return WalkSingles(input, [&](const TBinChip* b, std::size_t n) -> TStatus {
                SingleBetIndices(b, n, indices.get());
                return emit(
                    n,
                    [&](std::size_t i) { return indices[i] != kNotSingle ? verdict[indices[i]] != 0 : judgeOne(b[i]); },
                    [&](std::size_t i) { return b[i]; });
            });
        };
    };
    std::vector<std::pair<std::string, TChunkSource>> files;
    if (!removedFile.empty()) files.emplace_back(removedFile, source(true, removedCount, removedFile));
    files.emplace_back(keptFile, source(false, keptCount, keptFile));
    if (TStatus st = fs.WriteAtomicAll(files); !st) return failed(st);
    if (progress) progress->SetPos(steps, true);
    result.Completed = true;
    result.Kept = keptCount;
    result.Removed = removedCount;
    result.Text = FilterResultText(beforeText, keptCount);
    return result;
}

std::string UnpreparedStatement(const std::string& question) {
    const std::string ask = "，忽略并继续吗？";
    const std::size_t at = question.find(ask);
    if (at == std::string::npos) return question;
    const std::string_view why = TrimView(std::string_view(question).substr(at + ask.size()));
    std::string text = question.substr(0, at);
    if (!why.empty()) {
        text += "：";
        text += why;
    }
    return text;
}

} // namespace qdg
