/*
 * Shows a filter's stored settings as editable multi-line text in a plain input dialog and writes
 * the edited text back into the stored form. Cancelling leaves the stored text untouched.
 */
#include "ui/filters/PlainFilterEditor.h"

#include "filters/Filter.h"
#include "ui/core/QtText.h"

#include <QInputDialog>

namespace qdg::ui {

bool EditFilterSettingsPlain(QWidget* parent, const std::string& kind, std::string& stored) {
    bool ok = false;
    QString lines = Q(TFilter::StoredToLines(stored));
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString text = QInputDialog::getMultiLineText(
        parent, Q(kind), QStringLiteral("过滤条件（每行一个条件；容错行如 E|0-2）："), lines, &ok);
    if (!ok) return false;
    text = text.trimmed().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    stored = TFilter::LinesToStored(S(text));
    return true;
}

} // namespace qdg::ui
