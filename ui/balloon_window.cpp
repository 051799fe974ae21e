#include "balloon_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTextLayout>
#include <QToolButton>

namespace {

QLabel *textLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(font);
    // Never rich text: a title or text with tags shows them as they are. The lines are broken
    // here rather than by the label, which cannot break a word longer than its width.
    label->setTextFormat(Qt::PlainText);
    label->setText(BalloonWindow::brokenIntoLines(text, font, BalloonWindow::MaxTextWidth));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setVisible(!text.isEmpty());
    return label;
}

} // namespace

BalloonWindow::BalloonWindow(const QString &title, const QString &text, NoticeKind kind,
                             int timeoutMs, QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus)
{
    // A tool tip's window is on top and out of the taskbar, and the window manager neither
    // places it nor gives it the focus: the user's window keeps the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("noticeBalloon"));
    setWindowTitle(QLatin1String(WindowTitle));
    setAccessibleName(title);
    setAccessibleDescription(text);
    // The tooltip's colours (the style sheet adds its edge); the labels follow the background.
    setBackgroundRole(QPalette::ToolTipBase);
    setFrameShape(QFrame::Box);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("noticeIcon"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(kind == NoticeKind::Error ? QStyle::SP_MessageBoxCritical
                                                                 : QStyle::SP_MessageBoxInformation,
                                       nullptr, this)
                        .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);

    QFont bold = font();
    bold.setBold(true);
    QLabel *titleLabel = textLabel(title, bold, this);
    titleLabel->setObjectName(QStringLiteral("noticeTitle"));
    QLabel *bodyLabel = textLabel(text, font(), this);
    bodyLabel->setObjectName(QStringLiteral("noticeText"));

    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeNotice"));
    close->setText(QStringLiteral("\u00d7"));
    close->setAccessibleName(QStringLiteral("Close notice"));
    close->setToolTip(QStringLiteral("Close notice"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &QWidget::close);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(10, 8, 4, 10);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(4);
    layout->addWidget(icon, 0, 0, 2, 1);
    layout->addWidget(titleLabel, 0, 1);
    layout->addWidget(bodyLabel, 1, 1);
    layout->addWidget(close, 0, 2, Qt::AlignTop);
    layout->setRowStretch(1, 1);
    // Exactly as large as the text needs.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(timeoutMs);
    connect(&m_closeTimer, &QTimer::timeout, this, &QWidget::close);
}

QString BalloonWindow::brokenIntoLines(const QString &text, const QFont &font, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    for (const QString &paragraph : normalised.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The spaces a line was broken at stay behind: they would only widen it.
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (part.endsWith(u' '))
                part.chop(1);
            lines << part;
            any = true;
        }
        layout.endLayout();
        if (!any)
            lines << QString(); // an empty line of its own
    }
    return lines.join(u'\n');
}

void BalloonWindow::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    if (!m_closeTimer.isActive())
        m_closeTimer.start();
}

void BalloonWindow::mousePressEvent(QMouseEvent *event)
{
    // A click anywhere on it dismisses it, as on the desktop's own notices.
    if (event->button() == Qt::LeftButton)
        close();
}
