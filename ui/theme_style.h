#pragma once

#include <QColor>
#include <QProxyStyle>

class QStyleOptionMenuItem;

// The style under the themes' style sheet: Fusion, except for the items of pop-up menus, which
// it draws itself. A style sheet that styles menu items draws a checkable item's picture in place
// of its check mark, so a ticked "Autorun on startup" looked exactly like an unticked one. Here
// every item of a menu that holds checkable items has a column for its indicator, left of the
// picture: a box, ticked when on, for an item of its own; a circle, with a dot when chosen, for
// one of an exclusive group. The panel and the separators stay the style sheet's.
class ThemeStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // The colours and corner radius an item is drawn with: the theme's, after its shifts.
    struct MenuLook {
        QColor text;
        QColor highlight;
        QColor highlightText;
        QColor highlightBorder;
        QColor disabledText;
        int radius = 0;
    };

    ThemeStyle();

    void setMenuLook(const MenuLook &look) { m_look = look; }
    const MenuLook &menuLook() const { return m_look; }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;

private:
    void drawMenuItem(const QStyleOptionMenuItem &item, QPainter *painter,
                      const QWidget *widget) const;

    MenuLook m_look;
};
