/*
 * Gives top-level windows their flags, attributes, icon, fixed size, position and taskbar entry.
 * setUpWindowFrame runs the steps in order: the kind first, then a dialog's own font is copied to
 * its controls, then the current size is frozen and used for centring. The window must therefore
 * have its controls and its final size before that call.
 */
#include "window_frame.h"

#include "ui/pictures.h"
#include "ui/taskbar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int WindowFontPixels = 11;

Qt::WindowFlags flagsOf(WindowKind kind)
{
    const Qt::WindowFlags caption = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (kind) {
    case WindowKind::Dialog: return Qt::Dialog | caption;
    case WindowKind::Window: return Qt::Window | caption;
    case WindowKind::Reminder: return Qt::Window | caption | Qt::WindowStaysOnTopHint;
    }
    return Qt::Window | caption;
}

const QScreen *screenOf(const QWidget *window)
{
    if (const QWidget *parent = window->parentWidget(); parent && parent->screen())
        return parent->screen();
    if (window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

void setWindowKind(QWidget *window, WindowKind kind)
{
    // Qt hides a visible window when its flags change, so the kind is set before the window is
    // shown.
    window->setWindowFlags(flagsOf(kind));
    // A window that deletes itself must be allocated with new, and plain pointers to it dangle
    // once it has closed.
    if (kind != WindowKind::Dialog)
        window->setAttribute(Qt::WA_DeleteOnClose);
    if (kind == WindowKind::Reminder)
        window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowIcon(appWindowIcon());
}

void setUpWindowFrame(QWidget *window, WindowKind kind, TaskbarEntry entry)
{
    setWindowKind(window, kind);
    // A dialog's fixed layout is measured for its own font; a window on the desktop's font
    // leaves its controls on it, and a reminder's window gives its texts fonts of their own and
    // leaves its buttons to the theme.
    if (kind == WindowKind::Dialog && window->testAttribute(Qt::WA_SetFont))
        keepWindowFontOnControls(window);
    window->setFixedSize(window->size());
    centreOnScreen(window);
    showTaskbarEntry(window, entry == TaskbarEntry::Shown);
}

void useWindowFont(QWidget *window)
{
    window->setFont(pixelFont(window->font(), WindowFontPixels));
}

QFont pixelFont(QFont font, int pixels, bool bold)
{
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void keepWindowFontOnControls(QWidget *window)
{
    const QFont font = window->font();
    // The search is recursive, so nested controls are reached too; child windows keep their own
    // fonts.
    for (QWidget *control : window->findChildren<QWidget *>())
        if (!control->isWindow())
            control->setFont(font);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    // On a free area of 1920 by 1040 at the origin the centre is (959, 519), so a 400 by 300
    // window moves to (759, 369).
    window->move(screen->availableGeometry().center() -
                 QPoint(window->width() / 2, window->height() / 2));
}
