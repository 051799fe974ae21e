#pragma once

#include <QColor>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QApplication;
class ThemeStyle;

// The program's look: five colour themes on the Fusion style (see ThemeStyle), each turned into
// a QPalette and an application style sheet, with a hue and a brightness shift applied to every
// colour of the theme. Applying re-colours every open window at once. The themes' colours are the
// table in themes.cpp, the style sheet the resources theme*.qss; the engine writes no files.
// A QFrame with the dynamic property themeRole = "panel" is drawn as a tinted panel (the setup
// window's column of page buttons, for example).
class ThemeEngine : public QObject
{
    Q_OBJECT
public:
    enum ThemeClass { Luna = 0, Highlight = 1, Lines = 2, Flat = 3, XP = 4 };
    static constexpr int ThemeCount = 5;

    explicit ThemeEngine(QObject *parent = nullptr);

    // The display names, in index order, for the themes dialog.
    static QString themeName(int index);

    int themeClass() const { return m_themeClass; }
    // 0..4 select a theme; any other value leaves the current one.
    void setThemeClass(int index);
    int deltaHue() const { return m_deltaHue; }
    void setDeltaHue(int delta); // -100..100, clamped
    int deltaBrightness() const { return m_deltaBrightness; }
    void setDeltaBrightness(int delta); // -100..100, clamped

    // The colours of the current theme after the shifts.
    QPalette palette() const;
    QString styleSheet() const;
    // A theme colour by role name (e.g. "window", "accent"), shifted; for custom drawing.
    // An unknown name gives an invalid colour.
    QColor color(const QString &role) const;
    // Every role name that color() knows.
    static QStringList roleNames();

    // Installs the program's style (Fusion, with menu items of its own: theme_style.h) once and
    // applies palette and style sheet to the application; done again automatically after every
    // change while `app` is set.
    void attach(QApplication *app);
    // Which widgets can do without the theme, asked as each is made ready to show (polished,
    // QEvent::Polish) and as it shows (QEvent::Show).
    using Exemption = std::function<bool(const QWidget *widget, QEvent::Type moment)>;
    // Attaches to `app` when the first widget that `exempt` does not excuse is polished or shown:
    // before it is sized and painted, so its first size and look are the theme's. A session that
    // shows only exempt widgets (the clock) never loads the style sheet machinery, nor its memory.
    void attachOnFirstUse(QApplication *app, Exemption exempt);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The shift applied to one colour: hue by delta*1.8 degrees, lightness by delta percent.
    static QColor shifted(const QColor &c, int deltaHue, int deltaBrightness);

signals:
    void changed();

private:
    void resolveColours();
    void apply();

    int m_themeClass = Luna;
    int m_deltaHue = 0;
    int m_deltaBrightness = 0;
    QApplication *m_app = nullptr;
    QPointer<ThemeStyle> m_style; // the application's style while attached; the application owns it
    QApplication *m_waitingApp = nullptr; // attachOnFirstUse() is waiting for a widget
    Exemption m_exempt;
    QList<QColor> m_colours; // every role of the current theme, shifted
};
