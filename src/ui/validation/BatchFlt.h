#pragma once

#include "project/BatchFilter.h"
#include "ui/core/DialogShell.h"

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace qdg::ui {

class TfrmFltValidate;
class TfrmProgress;

// What the two batch windows share: the tick list of files, the batch
// tolerance, the list files, the run and its validation window.
class TfrmBaseBatchFlt : public TfrmDialogShell {
    Q_OBJECT
public:
    // `ofBatches`: the entries are batch files ("批量批量方案过滤").
    TfrmBaseBatchFlt(QWidget* parent, bool ofBatches, TChipStream& results, TFilterEnv env);
    ~TfrmBaseBatchFlt() override;

    TBatchList List() const;
    void ShowList(const TBatchList& list);
    // "添加文件" with the files chosen; a file listed already is added again only when the user agrees.
    void AddFiles(const std::vector<std::string>& files);
    // The input checks of a run; the first failure's text, else empty.
    std::string CheckInput() const;
    // "批量过滤": the run over the current results; its text is shown.
    bool Run();
    // Called before a run (the main window keeps an undo snapshot) and after
    // it (the main window reloads the results).
    std::function<void()> BeforeRun;
    std::function<void()> ResultsChanged;
    QListWidget* FileList() const { return lstFileList_; }
    QCheckBox* ToleranceBox() const { return chkCanErr_; }
    QSpinBox* ToleranceMin() const { return edtCanErr1_; }
    QSpinBox* ToleranceMax() const { return edtCanErr2_; }
    const std::string& LastMessage() const { return lastMessage_; }
    TfrmFltValidate* Validation() const { return validate_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateCount();
    void MoveSelected(int step);
    void OpenValidation();
    std::string LastListFile() const;

    bool ofBatches_;
    TChipStream& results_;
    TFilterEnv env_;
    TfrmProgress* progress_;
    QListWidget* lstFileList_;
    QLabel* lblFileCount_;
    QCheckBox* chkCanErr_;
    QSpinBox* edtCanErr1_;
    QSpinBox* edtCanErr2_;
    TfrmFltValidate* validate_ = nullptr;
    std::unique_ptr<TBatchRun> validationRun_;
    std::string lastMessage_;
};

// "批量方案过滤": projects.
class TfrmBatchFlt : public TfrmBaseBatchFlt {
    Q_OBJECT
public:
    TfrmBatchFlt(QWidget* parent, TChipStream& results, TFilterEnv env)
        : TfrmBaseBatchFlt(parent, false, results, std::move(env)) {}
};

// "批量批量方案过滤": batch files.
class TfrmBatBatFlt : public TfrmBaseBatchFlt {
    Q_OBJECT
public:
    TfrmBatBatFlt(QWidget* parent, TChipStream& results, TFilterEnv env)
        : TfrmBaseBatchFlt(parent, true, results, std::move(env)) {}
};

} // namespace qdg::ui
