#include "filters/FilterRun.h"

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
                             const std::string& beforeText, TProgress* progress) {
    TFilterRunResult result;
    // The bets as they were stay in memory, so a cancelled run can put them back.
    const stream::THeader before = stream.Header();
    const TArrBinChipF original = stream.ReadAll();
    if (!stream.ExpandChips(progress)) {
        result.Cancelled = true;
        result.Text = kRunCancelled;
        return result;
    }
    const TArrBinChipF expanded = before.FsCount == 0 ? TArrBinChipF{} : stream.ReadAll();
    const TArrBinChipF& input = before.FsCount == 0 ? original : expanded;
    stream.Clear();
    removed.Clear();

    const auto total = static_cast<std::int64_t>(input.size());
    if (progress) {
        progress->SetInfo("正在进行过滤处理，请稍等 ...");
        progress->SetMax(total);
        progress->SetPos(0);
    }
    TCurBet bet;
    for (std::int64_t i = 0; i < total; ++i) {
        if (progress && (i + 1) % 500 == 0) {
            progress->SetPos(i + 1);
            if (progress->Cancelled()) {
                stream.Restore(before, original);
                removed.Clear();
                result.Cancelled = true;
                result.Text = kRunCancelled;
                return result;
            }
        }
        bet.Set(input[static_cast<std::size_t>(i)]);
        (factory.JudgeBet(bet) ? removed : stream).AppendRecord(bet.Packed);
    }
    for (TChipStream* s : {&stream, &removed}) {
        s->Flush();
        s->Recount();
        s->SetChipTotal(s->RecCount());
        s->SetFsCount(0);
        s->WriteHeader();
    }
    if (progress) progress->SetPos(total, true);
    result.Completed = true;
    result.Kept = stream.ChipTotal();
    result.Removed = removed.ChipTotal();
    result.Text = FilterResultText(beforeText, result.Kept);
    return result;
}

} // namespace qdg
