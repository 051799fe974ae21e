/*
 * Draws and measures the ordinary items of pop-up menus and hands every other element to Fusion.
 * Both overrides ask the same filter whether an item is theirs, so an item is measured and painted
 * by the same side. Measuring adds up borders, padding and leading columns from the shared
 * constants, and painting walks through the same amounts from left to right, so a change to one
 * must be matched in the other. Colours and corner radius come from `m_look`, which has to be set
 * before a menu is painted.
 */
#include "theme_style.h"

#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

// An item's box, as the style sheet gave menu items before: a one-pixel border (seen when the
// item is highlighted) and room inside it, the most on the right for a submenu's arrow.
constexpr int ItemBorder = 1;
constexpr int PaddingLeft = 6;
constexpr int PaddingRight = 22;
constexpr int PaddingVertical = 4;
// The indicator column, and the gaps after it and after the picture column.
constexpr int IndicatorSize = 13;
constexpr int IndicatorGap = 6;
constexpr int PictureGap = 4;
// Between an item's text and its shortcut.
constexpr int ShortcutGap = 12;
constexpr int ArrowSize = 8;

// The items this style draws: those of pop-up menus, but for separators (the style sheet's) and
// the scrollers and tear-off handles (the base style's). A combo box's list keeps its own look.
const QStyleOptionMenuItem *drawnItem(const QStyleOption *option, const QWidget *widget)
{
    // The cast also gives null for a null widget, so an item without a menu goes to the base
    // style.
    if (!qobject_cast<const QMenu *>(widget))
        return nullptr;
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!item)
        return nullptr;
    switch (item->menuItemType) {
    case QStyleOptionMenuItem::Normal:
    case QStyleOptionMenuItem::DefaultItem:
    case QStyleOptionMenuItem::SubMenu: return item;
    default: return nullptr;
    }
}

// The width of the columns before an item's text: the indicator's in a menu that holds checkable
// items, the picture's in one that holds pictures.
int leadingWidth(const QStyleOptionMenuItem &item)
{
    // Both columns depend on the whole menu, not on this item, so all texts start at the same
    // place. With checkable items and 16-pixel pictures the width is 13 + 6 + 16 + 4 = 39.
    // drawMenuItem() advances `x` by the same steps.
    int width = 0;
    if (item.menuHasCheckableItems)
        width += IndicatorSize + IndicatorGap;
    if (item.maxIconWidth > 0)
        width += item.maxIconWidth + PictureGap;
    return width;
}

// A box with a tick when on, or a circle with a dot when chosen, in `colour`.
void drawIndicator(QPainter *painter, const QRect &area, bool exclusive, bool on,
                   const QColor &colour)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the one-pixel pen on pixel centres: a 13-pixel area gives
    // a box 12 wide.
    const QRectF box = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(colour, 1.0));
    painter->setBrush(Qt::NoBrush);
    if (exclusive) {
        painter->drawEllipse(box);
        if (on) {
            // For a box 12 wide the inset is 3.24, which leaves a dot about 5.5 across.
            const qreal inset = box.width() * 0.27;
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour);
            painter->drawEllipse(box.adjusted(inset, inset, -inset, -inset));
        }
    } else {
        painter->drawRoundedRect(box, 2.0, 2.0);
        if (on) {
            const qreal w = box.width(), h = box.height();
            const QPointF tick[] = {box.topLeft() + QPointF(w * 0.2, h * 0.52),
                                    box.topLeft() + QPointF(w * 0.42, h * 0.74),
                                    box.topLeft() + QPointF(w * 0.8, h * 0.27)};
            painter->setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawPolyline(tick, 3);
        }
    }
    painter->restore();
}

} // namespace

// The proxy style takes ownership of the Fusion instance it is given.
ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (element == CE_MenuItem) {
        if (const QStyleOptionMenuItem *item = drawnItem(option, widget)) {
            drawMenuItem(*item, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize ThemeStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                   const QWidget *widget) const
{
    if (type == CT_MenuItem) {
        if (const QStyleOptionMenuItem *item = drawnItem(option, widget)) {
            // With 100 pixels of content in a menu that has checkable items but no pictures, this
            // is 2 + 6 + 19 + 100 + 22 = 149, or 161 with a shortcut.
            int width =
                2 * ItemBorder + PaddingLeft + leadingWidth(*item) + size.width() + PaddingRight;
            if (item->text.contains(QLatin1Char('\t')))
                width += ShortcutGap;
            // The indicator sets the least height: content 10 high still gives 13 + 2 * 5 = 23.
            const int height =
                std::max(size.height(), IndicatorSize) + 2 * (ItemBorder + PaddingVertical);
            return {width, height};
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void ThemeStyle::drawMenuItem(const QStyleOptionMenuItem &item, QPainter *painter,
                              const QWidget *widget) const
{
    const bool enabled = item.state & State_Enabled;
    // A disabled item never counts as selected, so the pointer or keyboard resting on it brings up
    // no highlight.
    const bool selected = enabled && (item.state & State_Selected);
    const QColor colour =
        !enabled ? m_look.disabledText : (selected ? m_look.highlightText : m_look.text);
    // Every part is placed left to right, then mirrored for a right-to-left menu.
    auto visual = [&item](const QRect &r) { return visualRect(item.direction, item.rect, r); };

    painter->save();
    if (selected) {
        // Smoothing is needed only for rounded corners; a radius of 0 gives a plain rectangle with
        // hard edges.
        painter->setRenderHint(QPainter::Antialiasing, m_look.radius > 0);
        painter->setPen(QPen(m_look.highlightBorder, ItemBorder));
        painter->setBrush(m_look.highlight);
        const QRectF frame = QRectF(item.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->drawRoundedRect(frame, m_look.radius, m_look.radius);
    }

    // Takes off what sizeFromContents() added around the content. An item 200 wide starting at 0
    // has its inner area from 7 to 176.
    const QRect inner =
        item.rect.adjusted(ItemBorder + PaddingLeft, ItemBorder + PaddingVertical,
                           -(ItemBorder + PaddingRight), -(ItemBorder + PaddingVertical));
    int x = inner.left();
    if (item.menuHasCheckableItems) {
        if (item.checkType != QStyleOptionMenuItem::NotCheckable) {
            QRect box(0, 0, IndicatorSize, IndicatorSize);
            box.moveCenter(QPoint(x + IndicatorSize / 2, inner.center().y()));
            drawIndicator(painter, visual(box), item.checkType == QStyleOptionMenuItem::Exclusive,
                          item.checked, colour);
        }
        // Advances for items without an indicator too, or their text would be out of line with the
        // checkable ones.
        x += IndicatorSize + IndicatorGap;
    }
    if (item.maxIconWidth > 0) {
        if (!item.icon.isNull()) {
            const QIcon::Mode mode =
                !enabled ? QIcon::Disabled : (selected ? QIcon::Active : QIcon::Normal);
            const int extent = pixelMetric(PM_SmallIconSize, &item, widget);
            const QPixmap picture =
                item.icon.pixmap(QSize(extent, extent), painter->device()->devicePixelRatio(), mode,
                                 item.checked ? QIcon::On : QIcon::Off);
            // The pixmap is counted in device pixels, so its logical size is used: 32 pixels at a
            // ratio of 2 fill a 16-pixel target.
            QRect target(QPoint(), picture.deviceIndependentSize().toSize());
            target.moveCenter(QRect(x, inner.top(), item.maxIconWidth, inner.height()).center());
            painter->drawPixmap(visual(target), picture);
        }
        x += item.maxIconWidth + PictureGap;
    }

    QString text = item.text;
    QString shortcut;
    // A menu item carries its shortcut after a tab: "Open\tCtrl+O" becomes "Open" and "Ctrl+O".
    // Without a tab the shortcut stays empty.
    if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
        shortcut = text.mid(tab + 1);
        text.truncate(tab);
    }
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
    if (!styleHint(SH_UnderlineShortcut, &item, widget))
        flags |= Qt::TextHideMnemonic;
    // The rectangles are mirrored by `visual`, but the alignment inside them has to be turned
    // separately.
    flags |= visualAlignment(item.direction, Qt::AlignLeft);
    QFont font = item.font;
    if (item.menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);
    painter->setFont(font);
    painter->setPen(colour);
    // QRect::right() is the last pixel inside, hence the + 1. With `inner` ending at 176, `x` at
    // 26 and 40 reserved for shortcuts, the text gets 177 - 26 - 40 = 111 pixels, and the shortcut
    // column runs from 137 to 176.
    const QRect textArea(x, inner.top(), inner.right() + 1 - x - item.reservedShortcutWidth,
                         inner.height());
    painter->drawText(visual(textArea), flags, text);
    if (!shortcut.isEmpty()) {
        const QRect shortcutArea(textArea.right() + 1, inner.top(), item.reservedShortcutWidth,
                                 inner.height());
        painter->drawText(visual(shortcutArea), flags, shortcut);
    }

    if (item.menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The item is const, so the arrow gets a copy whose rectangle and palette can be changed.
        QStyleOptionMenuItem arrow = item;
        QRect area(0, 0, ArrowSize, ArrowSize);
        // Centres the arrow in the right padding, outside `inner`, where neither text nor shortcut
        // is placed.
        area.moveCenter(QPoint(inner.right() + PaddingRight / 2, inner.center().y()));
        arrow.rect = visual(area);
        // Sets each of the text roles, so the arrow matches the item's text whichever of them the
        // base style paints with.
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            arrow.palette.setColor(role, colour);
        drawPrimitive(item.direction == Qt::RightToLeft ? PE_IndicatorArrowLeft
                                                        : PE_IndicatorArrowRight,
                      &arrow, painter, widget);
    }
    painter->restore();
}
