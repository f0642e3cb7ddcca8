// Validation, coverage, filter models, batch filtering, the 24-bet selection, recall and
// hit query, opened from the main window.
#include "main/MainWindowFixture.h"

#include "filters/FilterDialogModel.h"

namespace qdg::ui {
namespace {

// An open validation window keeps the chain it was opened with: changing
// the rows and running the filter leaves it alone until it is opened again.
TEST_F(MainWindowTest, AnOpenValidationWindowKeepsItsOwnChain) {
    ASSERT_TRUE(window->Entry()->SetEntryText("(0123)(0123)(0123)(0123)(0123)(01)00"));
    Trigger("actChip");
    TickCommonRow(6, "10", "14"); // 进球和值
    Trigger("actFltValidateOne");
    auto* validate = window->findChild<TfrmFltValidate*>();
    ASSERT_NE(validate, nullptr);
    validate->BetEdit()->setText(QStringLiteral("21331203"));
    window->Filters()->Common()->RowBox(6)->setChecked(false);
    TickCommonRow(7, "0", "8"); // another row, then the main run rebuilds its chain
    Trigger("actFilter");
    ASSERT_TRUE(validate->Validate(0));
    EXPECT_NE(validate->Browser()->toPlainText().indexOf(QStringLiteral("进球和值")), -1);
    Trigger("actFltValidateOne"); // opened again: the rows as they are now
    ASSERT_TRUE(validate->Validate(0));
    EXPECT_EQ(validate->Browser()->toPlainText().indexOf(QStringLiteral("进球和值")), -1);
}

// The four validations from the filter menu on the rows' chain, the report
// window's PDF export, and the coverage report after a shrink.
TEST_F(MainWindowTest, ValidationAndCoverageReports) {
    ASSERT_TRUE(window->Entry()->SetEntryText("(0123)(0123)(0123)(0123)(0123)(01)00"));
    Trigger("actChip");
    TickCommonRow(6, "10", "14"); // 进球和值

    Trigger("actFltValidateOne");
    auto* validate = window->findChild<TfrmFltValidate*>();
    ASSERT_NE(validate, nullptr);
    EXPECT_TRUE(validate->isVisible());
    validate->BetEdit()->setText(QStringLiteral("2133"));
    ASSERT_TRUE(validate->Validate(0));
    EXPECT_EQ(validate->Browser()->toPlainText().indexOf(QStringLiteral("进球和值")), -1)
        << "2133#### has no code at its last places: no single bet to validate";
    validate->BetEdit()->setText(QStringLiteral("21331203"));
    ASSERT_TRUE(validate->Validate(0));
    EXPECT_NE(validate->Browser()->toPlainText().indexOf(QStringLiteral("21331203")), -1);
    validate->resize(900, 600);
    test::Shoot(validate, "validate-one");
    ASSERT_TRUE(validate->ExportPdf(fx.Dir.File("report.pdf")));
    EXPECT_EQ(test::ReadBytes(fx.Dir.File("report.pdf")).substr(0, 5), "%PDF-");
    if (test::ShotsWanted()) {
        EXPECT_TRUE(validate->ExportPdf(qgetenv("QDG_SCREENSHOT_DIR").toStdString() + "/validate-one.pdf"));
    }

    // Before any run there are no removed bets.
    Trigger("actFltValidateRemoved");
    EXPECT_FALSE(validate->Validate(2));
    EXPECT_NE(answers.LastText().find("过滤结果为空"), std::string::npos);
    Trigger("actFilter");
    const int kept = std::stoi(Count());
    Trigger("actFltValidateRemoved");
    ASSERT_TRUE(validate->Validate(2));
    // "错" once in the header's "总容错", then once per failed condition.
    EXPECT_EQ(validate->Browser()->toPlainText().count(QStringLiteral("错")) - 1, 2048 - kept)
        << "each removed bet fails its one condition";
    Trigger("actFltValidateBefore");
    validate->ShowAllBox(1)->setChecked(false);
    ASSERT_TRUE(validate->Validate(1));
    EXPECT_EQ(validate->Browser()->toPlainText().count(QStringLiteral("错")), 1) << "the kept bets all pass";

    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '21331203' WHERE LotIssue = '26100'"));
    Trigger("actFltValidateHistory");
    auto* history = window->findChild<TfrmHisFltValidate*>();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->ToBox()->currentText().toStdString(), test::kSampleIssue);
    EXPECT_EQ(history->FromBox()->currentText().toStdString(), "26100") << "the list is shorter than 30";
    ASSERT_TRUE(history->Validate());
    EXPECT_NE(history->Browser()->toPlainText().indexOf(QStringLiteral("21331203")), -1);
    test::Shoot(history, "validate-history");
    history->close();
    validate->close();

    // The coverage report of a 中8保7 free shrink of all the bets.
    Trigger("actChip");
    window->findChild<QAction*>(QStringLiteral("actResultFreeShrink101"))->trigger();
    test::WhenModal([&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        const QString text = w->findChild<QTextBrowser*>()->toPlainText();
        EXPECT_NE(text.indexOf(QStringLiteral("保证：中8保7")), -1) << text.toStdString();
        EXPECT_NE(text.indexOf(QStringLiteral("原投注全部满足中8保7")), -1);
        w->resize(700, 520);
        test::Shoot(w, "coverage");
        w->close();
    });
    Trigger("actCoverReport");

    // After an undo the results are no longer the shrunk ones: the bets before
    // the shrink are no reference for them (it used to report 中8保0).
    Trigger("actUnDo");
    answers.Push(QMessageBox::No);
    Trigger("actCoverReport");
    EXPECT_NE(answers.LastText().find("没有可以比较的缩水前投注结果"), std::string::npos) << answers.LastText();
    EXPECT_FALSE(std::filesystem::exists(fx.Context.DataDir + "~ShrinkOrig.tmp"));
}

// "加入模型管家" stores the rows' chain; "模型管家" loads it back into the
// rows (never the bets) and shows its detail.
TEST_F(MainWindowTest, FilterModelsStoreAndLoadTheRows) {
    ASSERT_TRUE(window->Entry()->SetEntryText("0(12)2(01)32(23)(02)"));
    Trigger("actChip");
    TickCommonRow(6, "10", "14");
    window->Filters()->RowBox(3)->setChecked(true);
    window->Filters()->RowEdit(3)->setText(QStringLiteral("K|进球和值:YnYnYnYn:0~6"));
    test::WhenModal([](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(input, nullptr);
        input->setTextValue(QStringLiteral(" 周末 "));
        input->accept();
    });
    Trigger("actAddToModel");
    EXPECT_EQ(answers.LastText(), "过滤模型保存成功，感谢使用！");
    test::WhenModal([](QWidget* w) {
        static_cast<QInputDialog*>(w)->setTextValue(QStringLiteral("周末"));
        static_cast<QInputDialog*>(w)->accept();
    });
    Trigger("actAddToModel");
    EXPECT_EQ(answers.LastText(), "模型名称已经存在，请输入其他的模型名称加入！");

    window->Filters()->ClearAllRows();
    const std::string count = Count();
    test::WhenModal([](QWidget* w) {
        auto* models = qobject_cast<TfrmFltModels*>(w);
        ASSERT_NE(models, nullptr);
        ASSERT_EQ(models->List()->topLevelItemCount(), 1);
        EXPECT_EQ(models->List()->topLevelItem(0)->text(0).toStdString(), "周末");
        models->Import(); // nothing selected
        models->List()->setCurrentItem(models->List()->topLevelItem(0));
        test::Shoot(models, "models");
        models->Import();
    });
    Trigger("actFltModel");
    EXPECT_TRUE(window->Filters()->Common()->RowBox(6)->isChecked());
    EXPECT_TRUE(window->Filters()->RowBox(3)->isChecked());
    EXPECT_EQ(window->Filters()->RowEdit(3)->text().toStdString(), "K|进球和值:YnYnYnYn:0~6");
    EXPECT_EQ(Count(), count) << "the bets stay";

    TFltModels models(fx.Data);
    const std::int32_t id = models.GetModelID("周末");
    TfrmFltModelDetail detail(nullptr, "周末", models.GetModelText(id));
    ASSERT_EQ(detail.List()->topLevelItemCount(), 2);
    EXPECT_EQ(detail.List()->topLevelItem(1)->text(1).toStdString(), "号码和值过滤");
    EXPECT_EQ(detail.List()->topLevelItem(1)->text(2).toStdString(), "共选择了1个条件");
    detail.show();
    test::Shoot(&detail, "model-detail");
}

// "批量过滤" over two projects with the batch tolerance, its validation
// report, and a list that names a missing project.
TEST_F(MainWindowTest, BatchFilteringOverProjects) {
    const auto project = [this](const char* name, const char* pattern) {
        const std::string file = fx.Dir.File(name);
        test::WriteBytes(file, Utf8ToGb(std::string("[过滤]\r\n定位过滤=D|") + pattern + "\r\n"));
        return file;
    };
    const std::string a = project("a.zcp", "0*******"), b = project("b.zcp", "*0******");
    fx.Context.LastBatFile = fx.Dir.File("LastBat.tmp");
    ASSERT_TRUE(window->Entry()->SetEntryText("(01)(01)000000"));
    Trigger("actChip");
    Trigger("actBatchFilter");
    auto* batch = window->findChild<TfrmBatchFlt*>();
    ASSERT_NE(batch, nullptr);
    batch->AddFiles({a, b});
    // One of the two may remove a bet: only 00000000 (removed by both) goes.
    batch->FileList()->item(0)->setCheckState(Qt::Checked);
    batch->FileList()->item(1)->setCheckState(Qt::Checked);
    batch->ToleranceBox()->setChecked(true);
    // An upside-down range cannot be typed: the other bound follows.
    batch->ToleranceMin()->setValue(5);
    EXPECT_EQ(batch->ToleranceMax()->value(), 5);
    batch->ToleranceMax()->setValue(2);
    EXPECT_EQ(batch->ToleranceMin()->value(), 2);
    batch->ToleranceMin()->setValue(0);
    batch->ToleranceMax()->setValue(1);
    batch->findChild<QPushButton*>(QStringLiteral("btnValidate"))->click();
    ASSERT_NE(batch->Validation(), nullptr);
    ASSERT_TRUE(batch->Validation()->Validate(1));
    const QString report = batch->Validation()->Browser()->toPlainText();
    EXPECT_EQ(report.count(QStringLiteral("滤除")), 1) << report.toStdString();
    test::Shoot(batch, "batch");
    batch->Validation()->resize(800, 500);
    test::Shoot(batch->Validation(), "batch-validate");
    batch->Validation()->close();
    ASSERT_TRUE(batch->Run());
    EXPECT_EQ(Count(), "3");
    EXPECT_EQ(batch->LastMessage().rfind("过滤前为：4 注。\r\n过滤后为：3 注。", 0), 0U);
    EXPECT_TRUE(window->Action("actUnDo")->isEnabled());

    batch->AddFiles({fx.Dir.File("gone.zcp")});
    EXPECT_FALSE(batch->Run());
    EXPECT_EQ(batch->LastMessage(), std::string(kBatchMissingFile) + fx.Dir.File("gone.zcp"));
    EXPECT_EQ(Count(), "3");
    batch->close();
    TBatchList last;
    ASSERT_TRUE(TBatchList::Load(fx.Dir.File("LastBat.tmp"), last)) << "the list is kept for the next opening";
    EXPECT_EQ(last.Projects.size(), 3U);
}

// "24注校验选注" from the results menu: the quick page keeps the bets with
// enough one-miss neighbours, the standard page counts shared positions.
TEST_F(MainWindowTest, NeighbourSelectionThinsTheResults) {
    ASSERT_TRUE(window->Entry()->SetEntryText("(01)(01)(01)00000"));
    Trigger("actChip");
    // Eight bets of a cube plus one far away: the cube's bets have 3 neighbours, the far one none.
    EXPECT_TRUE(stream.AddText("33333333"));
    test::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmValidate26*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->SetPage(3);
        dialog->ShowStatistics();
        EXPECT_NE(dialog->Report()->toPlainText().indexOf(QStringLiteral("符合条件注")), -1);
        dialog->FastMin()->setValue(3);
        EXPECT_EQ(dialog->Run(), 8);
        dialog->SetPage(0);
        dialog->ShotMin(7)->setValue(4);
        EXPECT_EQ(dialog->Run(), 0) << "no bet has 4 neighbours sharing 7 positions";
        test::Shoot(dialog, "validate26");
        dialog->close();
    });
    Trigger("actValidate26");
    EXPECT_EQ(Count(), "0");
    EXPECT_TRUE(window->Action("actUnDo")->isEnabled());
}

// "过滤回溯" puts ticked removed bets back; "中奖查询" lists the winning
// singles with their prizes and refuses an incomplete query bet.
TEST_F(MainWindowTest, RecallAndHitQuery) {
    ASSERT_TRUE(window->Entry()->SetEntryText("(01)(01)000000"));
    Trigger("actChip");
    window->Filters()->RowBox(6)->setChecked(true); // 定位过滤
    window->Filters()->RowEdit(6)->setText(QStringLiteral("D|0*******"));
    Trigger("actFilter");
    ASSERT_EQ(Count(), "2");
    test::WhenModal([](QWidget* w) {
        auto* recall = qobject_cast<TfrmFltCallback*>(w);
        ASSERT_NE(recall, nullptr);
        ASSERT_EQ(recall->List()->count(), 2);
        EXPECT_EQ(recall->Recall(), 0);
        EXPECT_EQ(recall->LastMessage(), "对不起，请先选择您要回收的投注！");
        recall->Panel()->SetText("0(01)000000");
        recall->TickCovered();
        recall->List()->findItems(QStringLiteral("01000000"), Qt::MatchExactly).front()->setCheckState(Qt::Unchecked);
        EXPECT_EQ(recall->Recall(), 1);
        EXPECT_EQ(recall->LastMessage(), "本次总计回收投注数：1注");
        test::Shoot(recall, "recall");
        recall->close();
    });
    Trigger("actFltCallback");
    EXPECT_EQ(Count(), "3");

    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '10000000', Bonus1 = 500000, Bonus2 = 8000 "
                             "WHERE LotIssue = ?",
                             {std::string(test::kSampleIssue)}));
    fx.Context.CurIssue = test::kSampleIssue;
    test::WhenModal([](QWidget* w) {
        auto* query = qobject_cast<TfrmShotQuery*>(w);
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->BetEdit()->text().toStdString(), "10000000") << "the issue's draw";
        ASSERT_TRUE(query->Query());
        EXPECT_EQ(query->Hits().size(), 3U) << "10000000 (8), 11000000 and 00000000 (7)";
        EXPECT_NE(query->Summary().find("一等奖  1 个，共 500000 元"), std::string::npos) << query->Summary();
        EXPECT_NE(query->Summary().find("中 7 场  2 个，共 16000 元"), std::string::npos) << query->Summary();
        test::Shoot(query, "hit-query");
        query->BetEdit()->setText(QStringLiteral("1000"));
        EXPECT_FALSE(query->Query());
        query->LoadIssue("26102");
        EXPECT_EQ(query->StatusText().toStdString(), "第26102期尚未开奖，请输入要查询的号码。");
        query->close();
    });
    Trigger("actDataBouns");
}

// An inverted range is refused where it is set, with one message, in every
// window (they used to accept it and then remove every bet).
TEST_F(MainWindowTest, InvertedRangesAreRefusedEverywhere) {
    ASSERT_TRUE(window->Entry()->SetEntryText("(01)(01)(01)00000"));
    Trigger("actChip");
    ASSERT_EQ(Count(), "8");
    // The common rows cannot even be set upside down: the minimum follows the maximum down.
    TickCommonRow(6, "20", "18");
    EXPECT_EQ(window->Filters()->Common()->MinBox(6)->currentText().toStdString(), "18");
    EXPECT_TRUE(window->Filters()->Common()->RangeProblem().empty());
    window->Filters()->Common()->RowBox(6)->setChecked(false);

    // 24注校验选注: a row, the quick range and the tolerance.
    test::WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<TfrmValidate26*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->SetPage(0);
        dialog->ShotBox(5)->setChecked(true);
        dialog->ShotMin(5)->setValue(20);
        dialog->ShotMax(5)->setValue(3);
        EXPECT_EQ(dialog->Run(), -1);
        EXPECT_EQ(answers.LastText(), kRangeInverted);
        dialog->ShotBox(5)->setChecked(false);
        dialog->SetPage(2);
        dialog->FastMin()->setValue(5);
        dialog->FastMax()->setValue(2);
        EXPECT_EQ(dialog->Run(), -1);
        dialog->FastMin()->setValue(0);
        dialog->findChild<QCheckBox*>(QStringLiteral("chkCanErr"))->setChecked(true);
        dialog->findChild<QSpinBox*>(QStringLiteral("edtCanErr1"))->setValue(9999);
        dialog->findChild<QSpinBox*>(QStringLiteral("edtCanErr2"))->setValue(0);
        const std::size_t said = answers.Texts().size();
        EXPECT_EQ(dialog->Run(), -1);
        EXPECT_EQ(answers.Texts().size(), said + 1);
        EXPECT_EQ(answers.LastText(), std::string(kRangeInverted) + "\r\n（本级容错：9999 ～ 0）");
        dialog->close();
    });
    Trigger("actValidate26");
    EXPECT_EQ(Count(), "8");

    // 中奖查询: 8 ≤ 命中 ≤ 2.
    test::WhenModal([&](QWidget* w) {
        auto* query = qobject_cast<TfrmShotQuery*>(w);
        ASSERT_NE(query, nullptr);
        query->BetEdit()->setText(QStringLiteral("00000000"));
        query->findChild<QComboBox*>(QStringLiteral("cbxFW1"))->setCurrentText(QStringLiteral("8"));
        query->findChild<QComboBox*>(QStringLiteral("cbxFW2"))->setCurrentText(QStringLiteral("2"));
        EXPECT_FALSE(query->Query());
        EXPECT_EQ(answers.LastText(), kRangeInverted);
        query->close();
    });
    Trigger("actDataBouns");
}

// "投注结果统计" beside the main window: compound records are expanded
// first (after asking), the one window is reused, and it saves its table.

} // namespace
} // namespace qdg::ui
