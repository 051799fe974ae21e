#include "catalog_message_box.h"

#include "ui/dialog_opening.h"
#include "ui/window_frame.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcDialogs, "chronelle.dialogs")

namespace {

QStyle::StandardPixmap iconOf(CatalogKind kind)
{
    switch (kind) {
    case CatalogKind::Confirmation: return QStyle::SP_MessageBoxQuestion;
    case CatalogKind::Error: return QStyle::SP_MessageBoxCritical;
    case CatalogKind::Information: return QStyle::SP_MessageBoxInformation;
    }
    return QStyle::SP_MessageBoxInformation;
}

// The screen the box belongs on: its parent's, else the primary one.
QScreen *screenFor(const QWidget *parent)
{
    if (parent && parent->screen())
        return parent->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

CatalogMessageBox::CatalogMessageBox(const CatalogMessage &message, QWidget *parent,
                                     const QString &detail)
    : QDialog(parent), m_icon(new QLabel(this)), m_text(new QLabel(this)),
      m_escapeAnswer(message.buttons == CatalogButtons::YesNo ? CatalogAnswer::No
                                                              : CatalogAnswer::Ok)
{
    setWindowTitle(catalogCaption(message.kind));
    // A title and a close button; a box of fixed size has nothing to minimise or maximise.
    setWindowKind(this, WindowKind::Dialog);

    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setPixmap(style()
                          ->standardIcon(iconOf(message.kind), nullptr, this)
                          .pixmap(QSize(iconSize, iconSize), devicePixelRatio()));
    m_icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_text->setObjectName(QStringLiteral("text"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setText(detail.isEmpty() ? displayText(message.text)
                                     : displayText(message.text) + QStringLiteral("\n\n") + detail);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *body = new QHBoxLayout;
    body->addWidget(m_icon, 0, Qt::AlignTop);
    body->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this));
    body->addWidget(m_text, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *first;
    if (message.buttons == CatalogButtons::YesNo) {
        first = addAnswerButton(QStringLiteral("&Yes"), CatalogAnswer::Yes);
        buttons->addWidget(first);
        buttons->addWidget(addAnswerButton(QStringLiteral("&No"), CatalogAnswer::No));
    } else {
        first = addAnswerButton(QStringLiteral("OK"), CatalogAnswer::Ok);
        buttons->addWidget(first);
    }
    buttons->addStretch(1);
    // Enter presses the first button, which also has the focus when the box opens.
    first->setDefault(true);
    first->setFocus();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this));
    layout->addLayout(buttons);
    // The box is as large as its contents, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The text's size depends on the font the style sheet gives it.
    ensurePolished();
    sizeText(screenFor(parent)->availableGeometry().width() / 2);
    adjustSize();
    centreOnScreen(this);
}

QString CatalogMessageBox::displayText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QPushButton *CatalogMessageBox::addAnswerButton(const QString &text, CatalogAnswer answer)
{
    auto *button = new QPushButton(text, this);
    button->setAutoDefault(true);
    // Wide enough to be an easy target whatever the caption's length.
    button->setMinimumWidth(qMax(button->sizeHint().width(), 80));
    connect(button, &QPushButton::clicked, this, [this, answer] { done(int(answer)); });
    return button;
}

// Gives the text label the size its text takes when wrapped at `wrapWidth` (no wider than the
// longest line needs), so that the box sizes itself around the text and nothing is clipped.
void CatalogMessageBox::sizeText(int wrapWidth)
{
    const QRect needed =
        m_text->fontMetrics().boundingRect(QRect(0, 0, wrapWidth, QWIDGETSIZE_MAX / 2),
                                           Qt::TextWordWrap | Qt::AlignLeft, m_text->text());
    const int width = qMin(needed.width(), wrapWidth);
    m_text->setFixedSize(width, m_text->heightForWidth(width));
}

void CatalogMessageBox::reject()
{
    done(int(CatalogAnswer::Cancel));
}

void CatalogMessageBox::keyPressEvent(QKeyEvent *event)
{
    // Esc answers without pressing a button: No in a Yes/No box, OK in an OK box. (QDialog would
    // reject, which here is the frame's cancel.)
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        done(int(m_escapeAnswer));
        return;
    }
    QDialog::keyPressEvent(event);
}

CatalogMessageBox *showCatalogMessage(CatalogId id, QWidget *parent,
                                      std::function<void(CatalogAnswer)> answered,
                                      const QString &detail)
{
    const std::optional<CatalogMessage> message = catalogMessage(id);
    if (!message) {
        qCWarning(lcDialogs) << "no catalogue message" << int(id);
        if (answered)
            answered(CatalogAnswer::None);
        return nullptr;
    }
    auto *box = new CatalogMessageBox(*message, parent, detail);
    QObject::connect(box, &QDialog::finished, box, [answered = std::move(answered)](int result) {
        if (answered)
            answered(catalogAnswerOf(result));
    });
    openDialog(box);
    return box;
}
