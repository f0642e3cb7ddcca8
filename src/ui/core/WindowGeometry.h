#pragma once

class QWidget;

namespace qdg::ui {

// Remembers a window's size and position in the settings file (section
// "窗口位置", key the window's object name): restored when it first shows,
// stored whenever it hides. The one shell every window and dialog uses for it;
// a restored window is moved back onto a screen it no longer fits.
void RememberGeometry(QWidget* window);

// Gives a window its first size: `preferred`, within the available screen
// less a window manager's frame. A remembered size replaces it when shown.
void FitFirstSize(QWidget* window, int width, int height);

} // namespace qdg::ui
