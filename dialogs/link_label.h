#pragma once

#include <QLabel>

// A web address shown as a link: the theme's link colour and a pointing hand, underlined while
// the mouse is over it (or while it has the keyboard focus). A click, Enter or Space activates
// it; it takes the focus with Tab like a button.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

    bool isUnderlined() const { return font().underline(); }

signals:
    void activated();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateUnderline();

    bool m_hovered = false;
};
