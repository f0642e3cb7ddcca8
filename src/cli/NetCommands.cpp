/*
 * Registers the "net" command group and runs its subcommands against the data service and the
 * purchase service. All subcommands write into one shared TNetCliOptions, and each callback hands
 * it to a Run function. Most Run functions open the database and read the settings file, build an
 * HTTP client and a TDataService through CliWorkbench, and print "key=value" lines to ctx.Out.
 * Errors go to ctx.Err and set ctx.ExitCode. The purchase commands instead build a TPurchaseRun,
 * and they sign in with a password read from standard input before any balance request or order.
 */
#include "cli/CliApp.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/TerminalProgress.h"

#include "config/ExtIniFile.h"
#include "config/LotteryInit.h"
#include "config/SettingsKeys.h"
#include "core/Encoding.h"
#include "core/Layout.h"
#include "core/ProgramContext.h"
#include "core/ShareFunc.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/LotIssue.h"
#include "net/WebUser.h"
#include "plugins/PluginRegistry.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <istream>
#include <ostream>

namespace qdg::cli {

namespace {

// One instance is shared by every net subcommand, and CLI11 fills only the fields of the
// subcommand that was parsed. All other fields keep the defaults shown here, so Multiple stays 1
// and every amount stays 0.
struct TNetCliOptions {
    std::string Url, Db, From, To;
    bool Smart = false;
    bool AcceptPlugins = false;
    // The purchase commands.
    std::string User, Results, Issue, Memo;
    bool PasswordStdin = false, Yes = false, FullGuarantee = false;
    int Multiple = 1, Privacy = 0, Rebate = 0;
    // Share and Guarantee are whole currency units. RunBuy scales their total by 10000 before
    // comparing it with the balance the service reports.
    std::int64_t Share = 0, Guarantee = 0;
};

// The settings file of the program's data folder, read afresh by each command.
std::string SettingsFile() {
    return TLayout::Current().SettingsFile();
}

// --url, else the data service of the settings.
std::string BaseUrl(const TNetCliOptions& opt) {
    // An explicit --url wins outright. Otherwise the settings are reopened on each call: the
    // daturl list is split with the default data URL, and SelectDataUrl picks an entry using the
    // uslast integer.
    if (!opt.Url.empty()) return opt.Url;
    const TExtIniFile ini(SettingsFile());
    return SelectDataUrl(SplitDataUrls(ReadSetting(ini, keys::DatUrl), ReadSetting(ini, keys::DefaultDataUrl)),
                         ReadIntSetting(ini, keys::UsLast));
}

// Returns a new client on every call, built from the proxy and network options in the settings as
// they are at that moment.
THttpClient Client() {
    TExtIniFile ini(SettingsFile());
    return THttpClient(TNetOptions::FromSettings(ini));
}

// Returns whatever UserError returns, so a bool function can end with "return Failed(...)", as
// SignIn does.
bool Failed(TCommandContext& ctx, const TStatus& st) {
    return UserError(ctx, "qdg-cli: " + st.Message());
}

void PrintProblems(TCommandContext& ctx, const std::vector<std::string>& problems) {
    for (const std::string& p : problems)
        ctx.Err << "qdg-cli: " << p << "\n";
    // The exit code changes only if at least one problem was printed. An empty list leaves the
    // earlier ctx.ExitCode untouched.
    if (!problems.empty()) ctx.ExitCode = kExitUserError;
}

void RunUpdateCheck(TCommandContext& ctx, const TNetCliOptions& opt) {
    THttpClient http = Client();
    // The workbench's answers are fixed up front. The second one is the plug-in consent RunOdds
    // ties to --accept-plugins, and it is false here.
    TFixedAnswers answers(false, false);
    // An update check needs neither a database nor the settings object, so both are passed as null
    // and only the service is used.
    TDataService service = CliWorkbench(nullptr, nullptr, answers).Service(http, BaseUrl(opt));
    TUpdateInfo info;
    if (TStatus st = service.CheckUpdate(info); !st) {
        Failed(ctx, st);
        return;
    }
    ctx.Out << "result=" << info.Result << "\nver=" << info.Ver << "\nurl=" << info.Url << "\nmsg=" << info.Msg << "\n";
}

void RunIssues(TCommandContext& ctx, const TNetCliOptions& opt) {
    TdmLottery dm;
    if (!OpenDatabase(ctx, dm, opt.Db)) return;
    THttpClient http = Client();
    TFixedAnswers answers(false, false);
    const TWorkbench bench = CliWorkbench(&dm, nullptr, answers);
    TDataService service = bench.Service(http, BaseUrl(opt));
    TDataService::TIssueReport report;
    // A failed status means the download itself failed. Otherwise the report's Info and Problems
    // decide what is printed below.
    if (TStatus st = bench.DownloadIssues(service, dm, report, CliProgress()); !st) {
        Failed(ctx, st);
        return;
    }
    // A non-empty Info replaces the counters entirely and still ends the run as a user error.
    if (!report.Info.empty()) {
        ctx.Out << report.Info << "\n";
        ctx.ExitCode = kExitUserError;
        return;
    }
    ctx.Out << "files=" << report.Files << "\napplied=" << report.Applied << "\nstatements=" << report.Statements
            << "\nexisting=" << report.Existing << "\nfailed=" << report.Problems.size() << "\n";
    // The summary lists what failed; only a run without failures says success.
    if (report.Problems.empty()) {
        ctx.Out << report.Summary() << "\n";
    } else {
        ctx.Err << "qdg-cli: " << report.Summary() << "\n";
        ctx.ExitCode = kExitUserError;
    }
}

// Shared by "rules" and "matches". The path selects the script on the service, and success or
// failure is the final verdict line printed.
void RunScriptCommand(TCommandContext& ctx, const TNetCliOptions& opt, const char* path, const char* success,
                      const char* failure) {
    TdmLottery dm;
    if (!OpenDatabase(ctx, dm, opt.Db)) return;
    THttpClient http = Client();
    TFixedAnswers answers(false, false);
    const TWorkbench bench = CliWorkbench(&dm, nullptr, answers);
    TDataService service = bench.Service(http, BaseUrl(opt));
    TdmLottery::TScriptResult result;
    const TStatus st = bench.RunScript(service, dm, path, result, CliProgress());
    if (!st) {
        Failed(ctx, st);
        return;
    }
    ctx.Out << "statements=" << result.Ran << "\nexisting=" << result.Existing << "\nfailed=" << result.Failed.size()
            << "\n";
    // Each failed statement goes to stderr with its line number and reason, and these lines come
    // before the verdict.
    for (const auto& [line, why] : result.Failed)
        ctx.Err << "qdg-cli: 第 " << line << " 行：" << why << "\n";
    // With nothing stored, the failure text is printed. If something was stored, the success text
    // is printed, but any failed statement still makes the exit a user error.
    if (result.Stored() < 1) {
        ctx.Out << failure << "\n";
        ctx.ExitCode = kExitUserError;
        return;
    }
    ctx.Out << success << "\n";
    if (!result.Failed.empty()) ctx.ExitCode = kExitUserError;
}

void RunOdds(TCommandContext& ctx, const TNetCliOptions& opt) {
    // Accepts exactly two shapes: --smart alone, or both --from and --to without --smart. Tracing
    // the cases: smart with no dates passes; smart with a date gives true==true and fails; no
    // smart and no dates gives false==false and fails; only --from fails on the second clause;
    // both dates without smart pass.
    if (opt.Smart == (!opt.From.empty() || !opt.To.empty()) || (!opt.Smart && (opt.From.empty() || opt.To.empty()))) {
        UserError(ctx, "qdg-cli: net odds wants --from YYYYMMDD --to YYYYMMDD, or --smart");
        return;
    }
    TdmLottery dm;
    if (!OpenDatabase(ctx, dm, opt.Db)) return;
    // --accept-plugins is the user's consent to every plug-in the list names.
    TFixedAnswers answers(false, opt.AcceptPlugins);
    TExtIniFile ini(SettingsFile());
    TWorkbench bench = CliWorkbench(&dm, &ini, answers);
    // The day number is floored to a whole day, so a current value of 45000.75 becomes 45000. That
    // whole day is both the smart range's anchor and the value FinishOdds receives.
    const int today = static_cast<int>(std::floor(TDatabase::NowDayNumber()));
    int start = 0, end = 0;
    if (opt.Smart) {
        bench.OddsRange(TUpdateRange::Smart, today, start, end);
    } else if (!YmdToDay(opt.From, start) || !YmdToDay(opt.To, end)) {
        UserError(ctx, "qdg-cli: 日期应写作 YYYYMMDD（例如 20250501）");
        return;
    } else if (start > end) {
        UserError(ctx, "qdg-cli: 对不起，开始日期在结束日期之后！");
        return;
    }
    // The HTTP client is built only after every local check has passed, so bad arguments never
    // reach the network.
    THttpClient http = Client();
    TDataService service = bench.Service(http, BaseUrl(opt));
    TOddsOutcome outcome = bench.UpdateOdds(service, dm, start, end, CliProgress());
    if (!outcome.Status) {
        Failed(ctx, outcome.Status);
        return;
    }
    const TDataService::TOddsReport& report = outcome.Report;
    // Prints the range actually used, which under --smart is the one OddsRange chose, followed by
    // one tab-separated line per downloaded file.
    ctx.Out << "from=" << DayToYmd(start) << "\nto=" << DayToYmd(end) << "\nfiles=" << report.Records.size()
            << "\napplied=" << report.Applied << "\nstatements=" << report.Statements
            << "\nexisting=" << report.Existing << "\n";
    for (const TUpdateRecord& r : report.Records)
        ctx.Out << "file\t" << r.DataType << "\t" << PrintableText(r.Url) << "\t" << PrintableText(r.LocalPath) << "\n";
    // Runs after the file list is printed. The plug-in lines below are read from outcome.Finish
    // after this call.
    bench.FinishOdds(outcome, today);
    for (const TDllFltInfo& info : outcome.Finish.Registered)
        ctx.Out << "plugin\t" << info.Name << "\t" << info.File << "\n";
    // The congratulation line appears only for a whole run. The report's problems are printed
    // after it in every case, and any of them makes the exit a user error.
    if (outcome.Whole()) ctx.Out << "恭喜，本次赔率及媒体数据下载成功！\n";
    PrintProblems(ctx, report.Problems);
}

void RunNews(TCommandContext& ctx, const TNetCliOptions& opt) {
    THttpClient http = Client();
    TFixedAnswers answers(false, false);
    TDataService service = CliWorkbench(nullptr, nullptr, answers).Service(http, BaseUrl(opt));
    std::string text;
    if (TStatus st = service.News(text); !st) {
        Failed(ctx, st);
        return;
    }
    ctx.Out << PrintableText(text) << "\n";
}

// The purchase service's base: --url, else "payurl", else the data service's + "pay/".
std::string PayBase(const TNetCliOptions& opt) {
    // If --url is absent and the payurl setting is empty, the data service base B becomes B +
    // "pay/". BaseUrl reopens the settings for that lookup.
    if (!opt.Url.empty()) return opt.Url;
    const TExtIniFile ini(SettingsFile());
    const std::string pay = ReadSetting(ini, keys::PayUrl);
    return pay.empty() ? BaseUrl(opt) + "pay/" : pay;
}

// Signs in with the password read from standard input (never from the command line, where the
// process list would show it); false after the message.
bool SignIn(TCommandContext& ctx, const TNetCliOptions& opt, TWebUser& web, TCurUserInfo& user) {
    // Without --password-stdin the command stops here, before any network traffic.
    if (!opt.PasswordStdin)
        return UserError(ctx, "qdg-cli: the password is read from standard input: --password-stdin");
    std::string password;
    // Only one line is read. If there is no input stream, the password stays empty and is still
    // passed to Login.
    if (ctx.In) std::getline(*ctx.In, password);
    // Strips trailing CR and LF characters, so a line ending "pw\r\n" or "pw\r" becomes "pw".
    while (!password.empty() && (password.back() == '\r' || password.back() == '\n'))
        password.pop_back();
    if (TStatus st = web.Login(opt.User, password, user); !st) return Failed(ctx, st);
    return true;
}

// The client of one purchase command, with the settings' proxy and site identifier.
struct TPurchaseRun {
    TExtIniFile Ini{SettingsFile()};
    THttpClient Http{TNetOptions::FromSettings(Ini)};
    TWebUser Web;
    // Web gets the purchase base from PayBase, which may reread the settings, and the site
    // identifier from the paysid setting.
    explicit TPurchaseRun(const TNetCliOptions& opt) : Web(Http, PayBase(opt), ReadSetting(Ini, keys::PaySid)) {}
};

// Serves both "login" and "balance". Only when balance is true is the balance requested after
// signing in, and it is then printed through FormatMoney.
void RunLogin(TCommandContext& ctx, const TNetCliOptions& opt, bool balance) {
    TPurchaseRun run(opt);
    TCurUserInfo user;
    if (!SignIn(ctx, opt, run.Web, user)) return;
    ctx.Out << "user=" << PrintableText(user.UserName) << "\nnickname=" << PrintableText(user.NickName) << "\n";
    if (!balance) return;
    std::int64_t money = 0;
    if (TStatus st = run.Web.GetBalance(user, money); !st) {
        Failed(ctx, st);
        return;
    }
    ctx.Out << "balance=" << FormatMoney(money) << "\n";
}

// All local work comes first: open the database, load and expand the result file, and check the
// order. Only then does it touch the network: check the pay URL, sign in, fetch the balance, print
// the summary, and buy only with --yes.
void RunBuy(TCommandContext& ctx, const TNetCliOptions& opt, bool joint) {
    TdmLottery dm;
    if (!OpenDatabase(ctx, dm, opt.Db)) return;
    TChipStream stream(WorkFile());
    if (!LoadStream(ctx, stream, opt.Results)) return;
    // Compound records are expanded into single bets before GetTexts collects the bet lines that
    // go into the order.
    if (TStatus st = stream.ExpandChips(CliProgress()); !st) {
        UserError(ctx, "qdg-cli: " + st.Message());
        return;
    }
    TOrder order;
    order.Issue = opt.Issue;
    order.Multiple = opt.Multiple;
    order.Privacy = opt.Privacy;
    if (TStatus st = stream.GetTexts(order.Bets, false); !st) {
        UserError(ctx, "qdg-cli: " + st.Message());
        return;
    }
    order.Share = opt.Share;
    order.Guarantee = opt.Guarantee;
    // The whole rest, worked out only from amounts within their limits (CheckOrder names any other).
    if (opt.FullGuarantee)
        order.Guarantee = order.Multiple >= 1 && order.Multiple <= 99 && opt.Share >= 0 && opt.Share <= order.Amount()
                              ? order.Amount() - opt.Share
                              : 0;
    order.Rebate = opt.Rebate;
    order.Memo = opt.Memo;
    // The whole order is checked against today's day number before any purchase client is created,
    // for joint and agent purchases alike.
    if (TStatus st = CheckOrder(dm, order, joint, TDatabase::NowDayNumber()); !st) {
        Failed(ctx, st);
        return;
    }
    TPurchaseRun run(opt);
    if (TStatus st = CheckPayUrl(run.Web.Base()); !st) {
        Failed(ctx, st);
        return;
    }
    TCurUserInfo user;
    if (!SignIn(ctx, opt, run.Web, user)) return;
    std::int64_t balance = 0;
    if (TStatus st = run.Web.GetBalance(user, balance); !st) {
        Failed(ctx, st);
        return;
    }
    // A joint purchase pays the share plus the guarantee, while an agent purchase pays the full
    // amount. For example, an amount of 100 with share 10 and --full-guarantee gives a guarantee
    // of 90 and a payment of 100.
    const std::int64_t pay = joint ? order.Share + order.Guarantee : order.Amount();
    ctx.Out << "issue=" << order.Issue << "\nbets=" << order.Bets.size() << "\nmultiple=" << order.Multiple
            << "\namount=" << order.Amount() << "\n";
    if (joint) ctx.Out << "share=" << order.Share << "\nguarantee=" << order.Guarantee << "\n";
    // The balance is in units of 1/10000 of the currency. A balance of 1200000 with a payment of
    // 100 prints balance_after of 200000 in those units.
    ctx.Out << "balance=" << FormatMoney(balance) << "\nbalance_after=" << FormatMoney(balance - pay * 10000) << "\n";
    // A balance exactly equal to the payment is enough. Only a shortfall stops the run.
    if (balance < pay * 10000) {
        UserError(ctx, "qdg-cli: 对不起，您的帐户余额不足，无法完成本次投注！");
        return;
    }
    // Without --yes the run ends after the summary and balance lines, having bought nothing and
    // leaving the exit code unchanged.
    if (!opt.Yes) {
        ctx.Out << "nothing bought: add --yes to buy\n";
        return;
    }
    TRetRecord reply;
    // "hemai" goes to BuyTogether and "buy" goes to BuyAgent. Both fill reply, which is printed
    // before the status is judged.
    const TStatus st = joint ? run.Web.BuyTogether(user, order, reply) : run.Web.BuyAgent(user, order, reply);
    // The service's code only when it answered; otherwise the reason alone.
    if (reply.Valid)
        ctx.Out << "code=" << reply.Code << "\nresult=" << PrintableText(reply.Result)
                << "\nmsg=" << PrintableText(reply.Msg) << "\n";
    if (!st) {
        Failed(ctx, st);
        return;
    }
    ctx.Out << (joint ? "发起合买投注成功，感谢使用！" : "代购投注成功，感谢使用！") << "方案编号："
            << PrintableText(reply.Result) << "\n";
}

} // namespace

// The shared_ptr copied into every lambda keeps the options alive for as long as the callbacks
// exist. ctx is captured by reference, so it must outlive the parse.
void AddNetCommands(CLI::App& app, TCommandContext& ctx) {
    auto opt = std::make_shared<TNetCliOptions>();
    CLI::App* net = app.add_subcommand("net", "The data service: update check, issue and draw download, odds and "
                                              "media update, game-rule and match scripts, news");
    // Exactly one subcommand must follow "net". A bare "net" is rejected by CLI11.
    net->require_subcommand(1);
    // Adds --url and, when db is true, --db. payCommon differs only in the help text, which
    // describes the purchase service's base instead of the data service's.
    const auto common = [opt](CLI::App* c, bool db) {
        c->add_option("--url", opt->Url, "the data service's base address (default: the settings' daturl/uslast)");
        if (db)
            c->add_option("--db", opt->Db,
                          "database file (default: the program's Data/qdg.db, see FILES in qdg-cli(1))");
    };
    const auto payCommon = [opt](CLI::App* c, bool db) {
        c->add_option("--url", opt->Url,
                      "the purchase service's base address, below which login.jsp, balance.jsp, daigou.jsp and "
                      "hemai.jsp lie (default: the settings' payurl, else the data service's + pay/)");
        if (db)
            c->add_option("--db", opt->Db,
                          "database file (default: the program's Data/qdg.db, see FILES in qdg-cli(1))");
    };
    CLI::App* check =
        net->add_subcommand("update-check", "asks whether a newer program exists (result, ver, url, msg)");
    common(check, false);
    check->callback([&ctx, opt] { RunUpdateCheck(ctx, *opt); });
    CLI::App* issues = net->add_subcommand("issues", "downloads and applies the issue and draw statements");
    common(issues, true);
    issues->callback([&ctx, opt] { RunIssues(ctx, *opt); });
    CLI::App* odds = net->add_subcommand("odds", "the odds and media update for a date range");
    common(odds, true);
    odds->add_option("--from", opt->From, "first day, YYYYMMDD");
    odds->add_option("--to", opt->To, "last day, YYYYMMDD");
    odds->add_flag("--smart", opt->Smart, "from the day after the last update to today");
    odds->add_flag("--accept-plugins", opt->AcceptPlugins,
                   "download and register filter plug-ins the list names (https only); without it they are listed "
                   "and skipped");
    odds->callback([&ctx, opt] { RunOdds(ctx, *opt); });
    CLI::App* rules = net->add_subcommand("rules", "downloads and applies the game-rule script");
    common(rules, true);
    rules->callback([&ctx, opt] {
        RunScriptCommand(ctx, *opt, kRuleScriptPath, "恭喜，彩票玩法在线升级成功！",
                         "对不起，更新彩票玩法失败！可能您的彩票玩法已经更新，或者服务器未提供最新数据下载！");
    });
    CLI::App* matches = net->add_subcommand("matches", "downloads and applies the league match and score script");
    common(matches, true);
    matches->callback([&ctx, opt] {
        RunScriptCommand(ctx, *opt, kMatchScriptPath, "恭喜，联赛对阵及比分数据更新成功！",
                         "对不起，更新联赛对阵及比分数据失败！可能您的联赛对阵及比分数据已经更新，或者服务器未"
                         "提供最新数据下载！");
    });
    CLI::App* news = net->add_subcommand("news", "prints the news line's text");
    common(news, false);
    news->callback([&ctx, opt] { RunNews(ctx, *opt); });

    // The purchase service (--url: its base, else the settings' payurl).
    const auto member = [opt](CLI::App* c) {
        // --user is required on both login-style commands. The flag only allows the password to be
        // read and never carries it.
        c->add_option("--user", opt->User, "member name")->required();
        c->add_flag("--password-stdin", opt->PasswordStdin, "read the password from standard input (required)");
    };
    CLI::App* login = net->add_subcommand("login", "signs in to the purchase service");
    payCommon(login, false);
    member(login);
    login->callback([&ctx, opt] { RunLogin(ctx, *opt, false); });
    CLI::App* balance = net->add_subcommand("balance", "the member's balance");
    payCommon(balance, false);
    member(balance);
    balance->callback([&ctx, opt] { RunLogin(ctx, *opt, true); });
    // Order options shared by "buy" and "hemai". RESULTS is positional, and --issue must be on
    // sale according to CheckOrder.
    const auto order = [opt](CLI::App* c) {
        c->add_option("RESULTS", opt->Results, "a result file (compound records are expanded)")->required();
        c->add_option("--issue", opt->Issue, "the issue bought (on sale in the database)")->required();
        c->add_option("--multiple", opt->Multiple, "1-99 (default 1)");
        c->add_option("--privacy", opt->Privacy, "0 公开, 1 保密, 2 截止后公开, 3 隐身 (合买: 仅对跟单者公开)");
        c->add_flag("--yes", opt->Yes, "buy; without it only the summary is printed");
    };
    CLI::App* buy = net->add_subcommand("buy", "buys a result file on behalf (代购)");
    payCommon(buy, true);
    member(buy);
    order(buy);
    buy->callback([&ctx, opt] { RunBuy(ctx, *opt, false); });
    CLI::App* hemai = net->add_subcommand("hemai", "starts a joint purchase (发起合买) of a result file");
    payCommon(hemai, true);
    member(hemai);
    order(hemai);
    // Only "hemai" has --share and the guarantee options. If --full-guarantee is given and the
    // amounts are within their limits, it overrides --guarantee in RunBuy.
    hemai->add_option("--share", opt->Share, "own share, whole currency units (at least 1 % of the amount)")
        ->required();
    hemai->add_option("--guarantee", opt->Guarantee, "guarantee, whole currency units");
    hemai->add_flag("--full-guarantee", opt->FullGuarantee, "guarantee the whole rest (amount - share)");
    hemai->add_option("--rebate", opt->Rebate, "rebate 0-10");
    hemai->add_option("--memo", opt->Memo, "the invitation text (one line, 200 characters at most)");
    hemai->callback([&ctx, opt] { RunBuy(ctx, *opt, true); });
}

} // namespace qdg::cli
