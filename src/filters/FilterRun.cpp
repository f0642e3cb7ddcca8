#include "filters/FilterRun.h"

#include <algorithm>

namespace qdg {

std::string FilterResultText(const std::string& beforeText, std::int64_t after) {
    std::string text = "过滤前为：" + beforeText + " 注。\r\n过滤后为：" + std::to_string(after) + " 注。\r\n\r\n";
    if (after == 0)
        text += "特别提醒：请检查您的过滤条件设置是否正确！\r\n原因分析：您可以使用过滤校验功能对过滤条件进行检验！";
    else
        text += "特别提醒：\r\n使用过滤功能后将不能保证您中奖,\r\n投注结果是否中奖将取决于你的过滤条件！";
    return text;
}

TFilterRunResult RunFilter(TChipStream& stream, TFilterFactory& factory, TChipStream& removed,
                           const std::string& beforeText, TProgress* progress, const TAskContinue& ask) {
    TFilterRunResult result;
    if (stream.RecCount() == 0) {
        result.Text = kRunNoBets;
        return result;
    }
    if (factory.Count() == 0) {
        result.Text = kRunNoFilters;
        return result;
    }
    if (!factory.PrepareAll(ask)) {
        result.Text = kRunPrepareFailed;
        return result;
    }
    return SplitStream(stream, factory, removed, beforeText, progress);
}

TFilterRunResult SplitStream(TChipStream& stream, const TFilterFactory& factory, TChipStream& removed,
                             const std::string& beforeText, TProgress* progress, TSplitPath path) {
    TFilterRunResult result;
    // The bets as they were stay in memory, so a cancelled run can put them back.
    const stream::THeader before = stream.Header();
    const TArrBinChipF original = stream.ReadAll();
    if (!stream.ExpandChips(progress)) {
        if (!stream.Ok()) {
            result.Status = stream.LastError();
            result.Text = std::string(kRunWriteFailed) + " (" + result.Status.Message() + ")";
            return result;
        }
        result.Cancelled = true;
        result.Text = kRunCancelled;
        return result;
    }
    const TArrBinChipF expanded = before.FsCount == 0 ? TArrBinChipF{} : stream.ReadAll();
    stream.ResetError();
    removed.ResetError();
    const TArrBinChipF& input = before.FsCount == 0 ? original : expanded;
    stream.Clear();
    removed.Clear();

    const auto total = static_cast<std::int64_t>(input.size());
    if (progress) {
        progress->SetInfo("正在进行过滤处理，请稍等 ...");
        progress->SetMax(total);
        progress->SetPos(0);
    }
    // Many records: the verdict of every bet index is built once, column by
    // column, and each record looks its verdict up by its index. Records
    // that are not single bets (a damaged file) are judged one by one.
    std::vector<std::uint8_t> verdict;
    const bool wholeSet =
        path == TSplitPath::WholeSet || (path == TSplitPath::Auto && total >= kWholeSetMinRecords);
    if (wholeSet) factory.JudgeAll(TNeededIndices(input), verdict);

    // Each record is copied to both buffers and only one of them advances:
    // whether a bet stays is not predictable, a branch on it would be.
    constexpr std::size_t kBuffer = 8192;
    std::vector<TBinChip> keep(kBuffer), drop(kBuffer);
    std::vector<std::uint32_t> indices(kBuffer);
    std::size_t kept = 0, dropped = 0;
    TCurBet bet;
    std::int64_t untilProgress = 499;
    for (std::int64_t start = 0; start < total; start += static_cast<std::int64_t>(kBuffer)) {
        const TBinChip* records = input.data() + start;
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(kBuffer, total - start));
        if (wholeSet) SingleBetIndices(records, count, indices.data());
        for (std::size_t j = 0; j < count; ++j) {
            if (--untilProgress < 0) {
                untilProgress = 499;
                if (progress) {
                    progress->SetPos(start + static_cast<std::int64_t>(j) + 1);
                    if (progress->Cancelled()) {
                        stream.Restore(before, original);
                        removed.Clear();
                        result.Cancelled = true;
                        result.Text = kRunCancelled;
                        return result;
                    }
                }
            }
            bool removes;
            if (wholeSet && indices[j] != kNotSingle) {
                removes = verdict[indices[j]] != 0;
            } else {
                bet.Set(records[j]);
                removes = factory.JudgeBet(bet);
            }
            keep[kept] = records[j];
            drop[dropped] = records[j];
            kept += !removes;
            dropped += removes;
        }
        // At most kBuffer records went in since the buffers were last emptied.
        stream.AppendRecords(keep.data(), kept);
        removed.AppendRecords(drop.data(), dropped);
        kept = dropped = 0;
    }
    for (TChipStream* s : {&stream, &removed}) {
        s->Flush();
        s->Recount();
        s->SetChipTotal(s->RecCount());
        s->SetFsCount(0);
        s->StoreHeader();
    }
    // A full disk: the bets go back as they were (as far as the disk lets
    // them), and the run says it failed.
    for (TChipStream* s : {&stream, &removed})
        if (!s->Ok()) {
            result.Status = s->LastError();
            result.Text = std::string(kRunWriteFailed) + " (" + result.Status.Message() + ")";
            stream.ResetError();
            stream.Restore(before, original);
            removed.Clear();
            if (progress) progress->SetPos(total, true);
            return result;
        }
    if (progress) progress->SetPos(total, true);
    result.Completed = true;
    result.Kept = stream.ChipTotal();
    result.Removed = removed.ChipTotal();
    result.Text = FilterResultText(beforeText, result.Kept);
    return result;
}

} // namespace qdg
