#include "notice_placement.h"

#include <algorithm>

namespace {

// Moves `left` so that [left, left + length) lies within [low, high) when it can; a balloon
// longer than the room starts at `low`, so its beginning (the title) stays on the screen.
int clampInto(int left, int length, int low, int high)
{
    return std::max(low, std::min(left, high - length));
}

} // namespace

QPoint noticeBalloonPosition(const QSize &balloon, const QRect &trayIcon, const QRect &screen,
                             const QRect &available, int margin)
{
    const QRect room = available.adjusted(margin, margin, -margin, -margin);
    int x = 0;
    int y = 0;
    if (!trayIcon.isEmpty()) {
        const QPoint centre = trayIcon.center();
        const bool right = centre.x() >= screen.center().x();
        const bool bottom = centre.y() >= screen.center().y();
        x = right ? trayIcon.right() + 1 - balloon.width() : trayIcon.left();
        y = bottom ? trayIcon.top() - margin - balloon.height() : trayIcon.bottom() + 1 + margin;
    } else {
        const bool panelTop = available.top() > screen.top();
        const bool panelBottom = available.bottom() < screen.bottom();
        const bool panelLeft = available.left() > screen.left();
        const bool panelRight = available.right() < screen.right();
        const bool left = panelLeft && !panelRight;
        const bool top = panelTop && !panelBottom;
        x = left ? room.left() : room.right() + 1 - balloon.width();
        y = top ? room.top() : room.bottom() + 1 - balloon.height();
    }
    return {clampInto(x, balloon.width(), room.left(), room.right() + 1),
            clampInto(y, balloon.height(), room.top(), room.bottom() + 1)};
}
