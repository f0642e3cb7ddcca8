#pragma once

class QCoreApplication;

namespace qdg::ui {

// Loads Qt's own Chinese texts (standard buttons, file and input dialogs)
// and makes Chinese the default locale where the system's is another (sizes
// and dates in those dialogs): the program speaks Chinese whatever the
// system's language. False when the translations are not installed; the
// program then still runs, in English buttons.
bool InstallQtTranslations(QCoreApplication& app);

} // namespace qdg::ui
