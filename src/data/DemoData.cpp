/*
 * Builds demonstration lottery issues from league results already stored in FT_FixtureDesk. It
 * groups played matches into weekends, picks four per weekend and gives each pick an issue number.
 * From exponentially decayed team strengths it derives Poisson goal rates, and from those the
 * odds, a simulated prize pool and four sample tips, all written into the FL_ tables inside one
 * transaction. Matches are folded into the strengths in date order, before each issue's first day.
 * So every issue's odds use only earlier results, and the issues must be visited in chronological
 * order.
 */
#include "data/DemoData.h"

#include "core/AChipFunc.h"
#include "core/ChipTypes.h"
#include "data/Database.h"
#include "data/LotIssue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

namespace qdg {

namespace {

// One played match as read by BuildDemo; Day is the day number, or 0 when the column was not
// stored as a real.
struct TMatch {
    std::int64_t Id, Type;
    double Day;
    std::int64_t Host, Visit;
    int HomeGoals, AwayGoals;
};

// Exponentially weighted goals for and against per team, from matches before a day.
struct TStrength {
    double For = 0, Against = 0, Weight = 0;
};

constexpr double kMargin = 1.10; // the bookmaker keeps about a tenth
// Per-match decay of past goals: a match 23 matches back keeps about half its weight (0.97^23 ≈
// 0.50).
constexpr double kDecay = 0.97;

// P(goals = 0, 1, 2, 3 or more) of a Poisson mean.
std::array<double, 4> GoalDistribution(double mean) {
    // The first three terms come from the Poisson recurrence p(k+1) = p(k)·mean/(k+1); the rest
    // becomes the "3 or more" bucket. For mean 1.0 that gives 0.368, 0.368, 0.184 and 0.080.
    std::array<double, 4> p{};
    double term = std::exp(-mean), sum = 0;
    for (int k = 0; k < 3; ++k) {
        p[static_cast<std::size_t>(k)] = term;
        sum += term;
        term *= mean / (k + 1);
    }
    // The clamp at zero keeps rounding from making the last bucket slightly negative when the mean
    // is tiny.
    p[3] = std::max(0.0, 1.0 - sum);
    return p;
}

std::string Odds(double probability) {
    char buf[32];
    // Fair odds divided by the margin, printed with two decimals. For p = 0.5 this is 1/(0.5·1.1)
    // = 1.818, giving "1.82". The 1e-4 floor avoids dividing by zero, and the clamp keeps results
    // within 1.01 to 500.
    std::snprintf(buf, sizeof buf, "%.2f", std::clamp(1.0 / (std::max(probability, 1e-4) * kMargin), 1.01, 500.0));
    return buf;
}

// One match cell's tip for a tipster style: a single digit, or two digits in ascending order
// wrapped in parentheses, such as "(02)".
std::string CodesText(const std::array<double, 4>& p, std::mt19937_64& rng, int style) {
    // Codes by likelihood, most likely first.
    std::array<int, 4> order = {0, 1, 2, 3};
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return p[static_cast<std::size_t>(a)] > p[static_cast<std::size_t>(b)]; });
    std::uniform_real_distribution<double> unit(0, 1);
    std::string codes;
    switch (style) {
    case 0: // steady: the two most likely codes
        codes = {static_cast<char>('0' + order[0]), static_cast<char>('0' + order[1])};
        break;
    case 1: // upsets: the most likely code and a long shot
        // Picks the third or the fourth most likely code with equal chance.
        codes = {static_cast<char>('0' + order[0]), static_cast<char>('0' + order[2 + (unit(rng) < 0.5)])};
        break;
    case 2: // balanced: one code, a second one now and then
        codes = {static_cast<char>('0' + order[unit(rng) < 0.8 ? 0 : 1])};
        // The second code is whichever of the two most likely codes was not picked first.
        if (unit(rng) < 0.4) codes += static_cast<char>('0' + order[codes[0] - '0' == order[0] ? 1 : 0]);
        break;
    default: // a coin thrower
        codes = {static_cast<char>('0' + static_cast<int>(rng() % 4))};
        break;
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    // Sorting and removing duplicates yields a single digit with no parentheses when both picks
    // agree, as the default style always does.
    return codes.size() > 1 ? "(" + codes + ")" : codes;
}

const char* kTipsters[] = {"样例·稳健型", "样例·冷门型", "样例·均衡型", "样例·随机型"};

} // namespace

// Rebuilds issues from scratch on each call. Counts are reset first and are zeroed again whenever
// a write fails. Issues that already exist under the same number are replaced, not duplicated.
TStatus BuildDemo(TdmLottery& dm, const TDemoOptions& options, TDemoCounts& counts) {
    counts = {};
    std::vector<std::vector<TDbValue>> rows;
    if (TStatus st = dm.QueryRows(
            "SELECT MatchID, MatchType, MatchDate, HostTeam, VisitTeam, Winning, Losing FROM FT_FixtureDesk "
            "WHERE Winning >= 0 AND Losing >= 0 ORDER BY MatchDate, MatchID",
            {}, rows);
        !st)
        return st;
    std::vector<TMatch> matches;
    for (const auto& r : rows) {
        TMatch m{std::get<std::int64_t>(r[0]),
                 std::get<std::int64_t>(r[1]),
                 std::holds_alternative<double>(r[2]) ? std::get<double>(r[2]) : 0.0,
                 std::get<std::int64_t>(r[3]),
                 std::get<std::int64_t>(r[4]),
                 static_cast<int>(std::get<std::int64_t>(r[5])),
                 static_cast<int>(std::get<std::int64_t>(r[6]))};
        matches.push_back(m);
    }
    // Without any played match there is nothing to price, so nothing is written.
    if (matches.empty()) return TStatus::Error("no played matches: import league results first");

    // Weekends: day 0 (1899-12-30) was a Saturday, so Saturday and Sunday share day / 7.
    std::map<long, std::vector<std::size_t>> weekends;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const long day = static_cast<long>(matches[i].Day);
        // Saturday is 7n and Sunday is 7n+1, so both map to week n. For example, day 45 000 (45000
        // % 7 = 4) is skipped as a weekday.
        if (day % 7 <= 1) weekends[day / 7].push_back(i);
    }
    std::vector<std::vector<std::size_t>> picks;
    std::mt19937_64 rng(options.Seed);
    for (auto& [week, list] : weekends) {
        // A weekend needs four matches for an issue. The shuffle picks them at random from the
        // seed, so the same seed and data give the same issues.
        if (list.size() < 4) continue;
        std::shuffle(list.begin(), list.end(), rng);
        std::vector<std::size_t> four(list.begin(), list.begin() + 4);
        // Sorting the indices puts the four matches in date order, so four[0] holds the issue's
        // earliest day.
        std::sort(four.begin(), four.end());
        picks.push_back(four);
    }
    // Keeps only the most recent Issues weekends; the map already holds them in ascending week
    // order.
    if (options.Issues > 0 && static_cast<int>(picks.size()) > options.Issues)
        picks.erase(picks.begin(), picks.end() - options.Issues);

    std::map<std::int64_t, TStrength> strength;
    std::size_t learned = 0; // matches folded into the strengths so far: all before the issue
    double homeAvg = 1.5, awayAvg = 1.2;
    std::map<int, int> serial;
    std::array<double, 3> carried{}; // funds nobody won, kept for the next issue
    double buyAll = 0;
    TTransaction transaction(dm.Db());
    // A failed BEGIN, such as another writer holding the lock past the wait, ends the build before
    // any statement runs.
    if (!transaction.Begun()) return transaction.Begun();
    for (const auto& four : picks) {
        const double firstDay = std::floor(matches[four[0]].Day);
        // Matches are sorted by date, so this pointer only moves forward. Matches on the issue's
        // own first day and later are not folded yet.
        while (learned < matches.size() && matches[learned].Day < firstDay) {
            const TMatch& m = matches[learned++];
            for (auto [team, scored, conceded] :
                 {std::tuple{m.Host, m.HomeGoals, m.AwayGoals}, std::tuple{m.Visit, m.AwayGoals, m.HomeGoals}}) {
                TStrength& s = strength[team];
                s.For = s.For * kDecay + scored;
                s.Against = s.Against * kDecay + conceded;
                s.Weight = s.Weight * kDecay + 1;
            }
            // The league home and away averages drift slowly from their 1.5 and 1.2 starting
            // values, by 0.1% per match.
            homeAvg = homeAvg * 0.999 + m.HomeGoals * 0.001;
            awayAvg = awayAvg * 0.999 + m.AwayGoals * 0.001;
        }
        int year = 0, month = 0;
        std::sscanf(TDatabase::FormatDate(firstDay).c_str(), "%d-%d", &year, &month);
        char issue[16];
        // Issue number is the year and a three-digit serial within that year, such as "2024001"
        // for the year's first issue.
        std::snprintf(issue, sizeof issue, "%d%03d", year, ++serial[year]);

        std::string result, bet310, betScore, betJqs;
        std::array<std::array<double, 4>, 8> goalProbs{};
        for (std::size_t k = 0; k < 4; ++k) {
            const TMatch& m = matches[four[k]];
            // A side's scoring and conceding against the average of all its
            // matches, home and away alike; the home factor enters once, through
            // the home and away averages.
            const double overall = (homeAvg + awayAvg) / 2;
            auto rate = [&](std::int64_t team, bool attack) {
                const TStrength& s = strength[team];
                const double prior = 5; // matches' worth of league average for sides with little history
                // A side with no history gets rate exactly 1: (0 + 5·overall)/(0 + 5)/overall.
                return ((attack ? s.For : s.Against) + prior * overall) / (s.Weight + prior) / overall;
            };
            // Expected home goals: the home average scaled by the host's attack and the visitor's
            // defence; la mirrors this for the visitors.
            const double lh = homeAvg * rate(m.Host, true) * rate(m.Visit, false);
            const double la = awayAvg * rate(m.Visit, true) * rate(m.Host, false);
            const auto ph = GoalDistribution(lh), pa = GoalDistribution(la);
            goalProbs[2 * k] = ph;
            goalProbs[2 * k + 1] = pa;
            // Win/draw/loss from the goal distributions up to 10 goals.
            double win = 0, draw = 0, loss = 0;
            for (int h = 0; h <= 10; ++h)
                for (int a = 0; a <= 10; ++a) {
                    // Joint probability of an h:a score with independent Poisson goals. Scores
                    // above 10 are dropped, so the three sums total slightly under 1.
                    const double p = std::exp(-lh) * std::pow(lh, h) / std::tgamma(h + 1) * std::exp(-la) *
                                     std::pow(la, a) / std::tgamma(a + 1);
                    (h > a ? win : h == a ? draw : loss) += p;
                }
            bet310 += (k ? "#" : "") + Odds(win) + "#" + Odds(draw) + "#" + Odds(loss);
            // Dividing by the total rescales the truncated probabilities so each match adds
            // exactly 1 across the three odds shares.
            const double whole = win + draw + loss;
            counts.OddsShares[0] += win / whole;
            counts.OddsShares[1] += draw / whole;
            counts.OddsShares[2] += loss / whole;
            ++(m.HomeGoals > m.AwayGoals    ? counts.ResultShares[0]
               : m.HomeGoals == m.AwayGoals ? counts.ResultShares[1]
                                            : counts.ResultShares[2]);
            static const char* kLabels[] = {"1:0", "2:0", "2:1", "3:0", "3:1", "3:2", "0:0", "1:1",
                                            "2:2", "3:3", "0:1", "0:2", "1:2", "0:3", "1:3", "2:3"};
            std::string scores;
            for (const char* label : kLabels) {
                // Each label is "h:a" with single digits, so characters 0 and 2 index the home and
                // away goal buckets.
                const double p =
                    ph[static_cast<std::size_t>(label[0] - '0')] * pa[static_cast<std::size_t>(label[2] - '0')];
                scores += std::string(scores.empty() ? "" : ",") + label + "-" + Odds(p);
            }
            betScore += (k ? ";" : "") + scores;
            // The drawn line holds two codes per match, home then away, each capped at 3, giving 8
            // characters for 4 matches.
            result += static_cast<char>('0' + std::min(m.HomeGoals, 3));
            result += static_cast<char>('0' + std::min(m.AwayGoals, 3));
        }
        // Eight goal-count groups in match order (home then away for each match), each with odds
        // for 0, 1, 2 and 3+ goals.
        for (std::size_t p = 0; p < 8; ++p) {
            betJqs += p ? ";" : "";
            for (std::size_t c = 0; c < 4; ++c)
                betJqs += (c ? "," : "") + Odds(goalProbs[p][c]);
        }

        // The pool (see DemoData.h): winners from the drawn line's popularity.
        std::uniform_int_distribution<int> sale(2000000, 9000000);
        const std::int64_t sales = sale(rng);
        // Tickets are sales halved.
        const double tickets = static_cast<double>(sales) / 2;
        // Popularity per match cell, normalised per match: a line's is the product.
        std::array<std::array<double, 16>, 4> popular{};
        for (std::size_t k = 0; k < 4; ++k) {
            double z = 0;
            // Cell index is home code·4 + away code. Raising its probability to kFavouriteBias and
            // then normalising gives the share of the public backing that score.
            for (std::size_t cell = 0; cell < 16; ++cell)
                z += popular[k][cell] =
                    std::pow(goalProbs[2 * k][cell / 4] * goalProbs[2 * k + 1][cell % 4], kFavouriteBias);
            for (double& q : popular[k])
                q /= z;
        }
        const auto popularity = [&popular](const std::string& line) {
            double q = 1;
            for (std::size_t k = 0; k < 4; ++k)
                q *= popular[k][static_cast<std::size_t>((line[2 * k] - '0') * 4 + (line[2 * k + 1] - '0'))];
            // Mixes the product of cell shares with an even spread over kSingleBetCount lines for
            // quick picks.
            return (1 - kQuickPicks) * q + kQuickPicks / kSingleBetCount;
        };
        // The public's share on the draw, its 24 neighbours and the 252 lines two codes away.
        double near1 = 0, near2 = 0;
        for (std::size_t a = 0; a < 8; ++a)
            for (char ca = '0'; ca <= '3'; ++ca) {
                if (ca == result[a]) continue;
                std::string one = result;
                one[a] = ca;
                near1 += popularity(one);
                // Starting b after a keeps each pair of changed positions counted once: 28 pairs ×
                // 9 code choices = 252 lines.
                for (std::size_t b = a + 1; b < 8; ++b)
                    for (char cb = '0'; cb <= '3'; ++cb) {
                        if (cb == result[b]) continue;
                        std::string two = one;
                        two[b] = cb;
                        near2 += popularity(two);
                    }
            }
        // Winner counts are Poisson draws with mean tickets × the public's share of the winning
        // lines.
        const auto winners = [&rng, tickets](double share) {
            std::poisson_distribution<std::int64_t> draw(tickets * share);
            return draw(rng);
        };
        const std::int64_t count1 = winners(popularity(result)), count2 = winners(near1), count3 = winners(near2);
        const double fund = kPrizeShare * static_cast<double>(sales);
        std::array<double, 3> funds{fund * kFirstShare + carried[0], fund * kSecondShare + carried[1],
                                    fund * kThirdShare + carried[2]};
        const std::array<std::int64_t, 3> counted{count1, count2, count3};
        std::array<std::int64_t, 3> bonus{};
        for (std::size_t r = 0; r < 3; ++r) {
            // A prize with no winners pays nothing and its whole fund carries to the next issue.
            // Otherwise the fund is split evenly, and the first prize is capped at kFirstCap.
            bonus[r] = counted[r] > 0 ? static_cast<std::int64_t>(funds[r] / static_cast<double>(counted[r])) : 0;
            if (r == 0) bonus[r] = std::min(bonus[r], kFirstCap);
            carried[r] = counted[r] > 0 ? 0 : funds[r];
        }
        // Return per unit staked for buying every line once. The sum counts the first prize and
        // the 24 one-code neighbours' second prizes.
        buyAll += static_cast<double>(bonus[0] + 24 * bonus[1]) / (2.0 * kSingleBetCount);
        const std::string issueText = issue;
        // Any failed statement abandons the whole demo: the transaction rolls back.
        TStatus st;
        // Each statement runs only while the previous ones succeeded, so the first error is the
        // one returned.
        for (const char* table : {"FL_Issue", "FL_Player", "FL_Bet310", "FL_MediaCommend"})
            if (st) st = dm.Exec(std::string("DELETE FROM ") + table + " WHERE LotIssue = ?", {issueText});
        // EndTime is 20:00 on the day before the issue's first match.
        if (st)
            st = dm.Exec("INSERT INTO FL_Issue (LotIssue, EndTime, Result, Sale, Count1, Count2, Count3, Bonus1, "
                         "Bonus2, Bonus3, "
                         "Memo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {issueText, firstDay - 1 + 20.0 / 24, result, sales, count1, count2, count3, bonus[0],
                          bonus[1], bonus[2], std::string("演示数据")});
        for (std::size_t k = 0; k < 4; ++k) {
            const TMatch& m = matches[four[k]];
            // Team names are looked up from FT_Teams by id inside the insert.
            if (st)
                st = dm.Exec(
                    "INSERT INTO FL_Player (LotIssue, ItemID, HostTeam, VisitTeam, MatchID) VALUES (?, ?, "
                    "(SELECT TeamSimpName FROM FT_Teams WHERE TeamID = ?), (SELECT TeamSimpName FROM FT_Teams WHERE "
                    "TeamID = ?), ?)",
                    {issueText, std::int64_t(k + 1), m.Host, m.Visit, m.Id});
        }
        if (st)
            st = dm.Exec("INSERT INTO FL_Bet310 (LotIssue, Bet310, BetScore, BetJqs) VALUES (?, ?, ?, ?)",
                         {issueText, bet310, betScore, betJqs});
        // The odds and tip counters rise even when a write has failed; the failure check below
        // then clears all counts.
        ++counts.Odds;
        for (int style = 0; style < 4; ++style) {
            std::string tip;
            for (std::size_t p = 0; p < 8; ++p)
                tip += CodesText(goalProbs[p], rng, style);
            if (st)
                st = dm.Exec(
                    "INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, FsCount) VALUES (?, ?, ?, ?)",
                    {issueText, std::string(kTipsters[style]), tip, std::int64_t{TAChipFunc::TextChipCount(tip)}});
            ++counts.Tips;
        }
        // Returning here skips Commit, so the transaction's destructor rolls back every issue
        // written so far.
        if (!st) {
            counts = {};
            return st;
        }
        ++counts.Issues;
    }
    // A failed COMMIT leaves nothing stored, so the counts are cleared to match.
    if (TStatus st = transaction.Commit(); !st) {
        counts = {};
        return st;
    }
    // Shares become averages per match, each set of three summing to 1. The buy-all return becomes
    // an average per issue.
    if (counts.Issues > 0) {
        counts.BuyAllReturn = buyAll / counts.Issues;
        const double results = counts.ResultShares[0] + counts.ResultShares[1] + counts.ResultShares[2];
        for (std::size_t i = 0; i < 3; ++i) {
            counts.OddsShares[i] /= results;
            counts.ResultShares[i] /= results;
        }
    }
    // Runs only after a successful commit, so the statistics cover the stored issues.
    return TLotIssue(dm).StatNew(); // hit counts, odds sums and ranks of the drawn issues
}

} // namespace qdg
