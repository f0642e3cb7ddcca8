/*
 * Answers the workbench's yes/no questions with message boxes that default to No. Every question
 * goes through Ask, which shows the box on the application's thread and, when called from another
 * thread, blocks the caller until the box is answered.
 */
#include "ui/core/BoxQuestions.h"

#include "core/Encoding.h"
#include "ui/core/MessageBoxes.h"

#include <QApplication>
#include <QThread>

namespace qdg::ui {

bool TBoxQuestions::Ask(const std::string& text) {
    bool yes = false;
    const auto ask = [&] {
        yes = AskBox(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, owner_) == QMessageBox::Yes;
    };
    // From a worker thread, the blocking queued call returns only after `ask` has run, so `yes` is
    // set before it is returned.
    if (QThread::currentThread() == qApp->thread())
        ask();
    else
        QMetaObject::invokeMethod(qApp, ask, Qt::BlockingQueuedConnection);
    return yes;
}

bool TBoxQuestions::GoOnWithout(const std::string& question) {
    return Ask(question);
}

bool TBoxQuestions::InstallPlugin(const TUpdateRecord& record) {
    return Ask(InstallPluginQuestion(record));
}

std::string InstallPluginQuestion(const TUpdateRecord& record) {
    return "数据更新列表中有一个过滤插件：\r\n" + record.LocalPath + "\r\n来源：" + PrintableText(record.Url) +
           "\r\n\r\n插件是会在本程序中运行的代码，只应安装您信任的来源提供的插件。\r\n要下载并注册这个插件吗？";
}

} // namespace qdg::ui
