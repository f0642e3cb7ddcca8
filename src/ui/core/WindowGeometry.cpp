/*
 * Sizes windows before their first show and keeps their geometry in the settings file through an
 * event filter. The filter is a child of the window, so it is deleted together with it.
 */
#include "ui/core/WindowGeometry.h"

#include "core/SettingsBase.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "workbench/Workbench.h"

#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QSize>
#include <QWidget>

namespace qdg::ui {

namespace {

constexpr const char* kSection = "窗口位置";

TSettingsBase* Settings() {
    TProgramContext* ctx = Bench().Context();
    return ctx ? ctx->IniFile.get() : nullptr;
}

class TGeometryKeeper final : public QObject {
public:
    explicit TGeometryKeeper(QWidget* window) : QObject(window), window_(window) {}

    // Returns false for every event, so the window still handles it; nothing happens without a
    // settings file or an object name.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        TSettingsBase* ini = Settings();
        const std::string key = S(window_->objectName());
        if (!ini || key.empty()) return false;
        // Restores only on the first show. A hide before that show writes nothing, so the stored
        // value is never overwritten before it has been read.
        if (event->type() == QEvent::Show && !restored_) {
            restored_ = true;
            const std::string saved = ini->ReadString(kSection, key, "");
            if (!saved.empty()) window_->restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(saved)));
        } else if (event->type() == QEvent::Hide && restored_) {
            // The temporary writer's destructor runs at the end of this statement and gives its
            // one-time warning if the write failed.
            TSettingsWriter(window_).Text(kSection, key, window_->saveGeometry().toBase64().toStdString());
        }
        return false;
    }

private:
    QWidget* window_;
    bool restored_ = false;
};

} // namespace

void FitFirstSize(QWidget* window, int width, int height) {
    constexpr int kFrameWidth = 12, kFrameHeight = 40; // a typical title bar and border
    QSize size(width, height);
    // Example: asking for 1600 by 1000 on a 1366 by 768 available area gives 1354 by 728.
    if (const QScreen* s = window->screen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight));
    window->resize(size);
}

void RememberGeometry(QWidget* window) {
    window->installEventFilter(new TGeometryKeeper(window));
}

} // namespace qdg::ui
