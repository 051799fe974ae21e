/*
 * Makes a plain-text label behave like a link and reports its use through activated(), leaving
 * what that opens to the connected code. The hover and focus handlers share updateUnderline().
 */
#include "link_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent)
{
    // Plain text keeps Qt from reading markup in the address, so it shows exactly as given.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setForegroundRole(QPalette::Link);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    updateUnderline();
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    m_hovered = false;
    updateUnderline();
    QLabel::leaveEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent *event)
{
    updateUnderline();
    QLabel::focusInEvent(event);
}

void LinkLabel::focusOutEvent(QFocusEvent *event)
{
    updateUnderline();
    QLabel::focusOutEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the link and let go elsewhere opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit activated();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        emit activated();
        return;
    default: QLabel::keyPressEvent(event);
    }
}

void LinkLabel::updateUnderline()
{
    // Worked out from both states each time: when the mouse leaves a label that still has the
    // focus, false || true keeps the underline.
    QFont f = font();
    f.setUnderline(m_hovered || hasFocus());
    setFont(f);
}
