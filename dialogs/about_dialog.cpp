/*
 * Fills the About dialog from the product constants and built-in pictures, and answers its link
 * and its two buttons. The constructor does all the set-up; afterwards the link leads to
 * openHomePage, the acknowledgements button to showAcknowledgements, and OK closes the dialog. The
 * shell, paths and prompter are kept as references, so they must outlive the dialog.
 */
#include "about_dialog.h"

#include "ui_about_dialog.h"

#include "core/codes.h"
#include "core/product.h"
#include "core/system.h"
#include "ui/pictures.h"
#include "ui/prompter.h"
#include "ui/window_frame.h"

#include <QLoggingCategory>
#include <QToolTip>

Q_DECLARE_LOGGING_CATEGORY(lcDialogs)

AboutDialog::AboutDialog(IShell &shell, const AppPaths &paths, IPrompter &prompter, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::AboutDialog>()), m_shell(shell), m_paths(paths),
      m_prompter(prompter)
{
    // Set before setupUi so that the controls are created under a parent that already has this
    // font.
    useWindowFont(this);
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("About %1").arg(QLatin1String(Product::Name)));
    ui->clockPicture->setPixmap(loadBuiltInPicture(QStringLiteral(":/ui/about-clock.png")));
    ui->namePicture->setPixmap(loadBuiltInPicture(QStringLiteral(":/ui/about-name.png")));
    ui->versionLabel->setText(QLatin1String(Product::Version));
    ui->authorLabel->setText(QLatin1String(Product::Author));
    ui->dateLabel->setText(QLatin1String(Product::ReleaseDate));
    ui->websiteLink->setText(QLatin1String(Product::HomePage));
    ui->websiteLink->setAccessibleDescription(
        QStringLiteral("Opens %1 in the web browser").arg(QLatin1String(Product::HomePage)));
    connect(ui->websiteLink, &LinkLabel::activated, this, &AboutDialog::openHomePage);
    connect(ui->acknowledgementsButton, &QPushButton::clicked, this,
            &AboutDialog::showAcknowledgements);
    connect(ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
    setUpWindowFrame(this, WindowKind::Dialog, TaskbarEntry::Hidden);

    for (QLabel *caption :
         {ui->versionCaption, ui->authorCaption, ui->dateCaption, ui->websiteCaption})
        caption->setFont(pixelFont(font(), 11, true));
    ui->dedicationLabel->setFont(pixelFont(font(), 13));
    // A fixed green on a light theme; on a dark one the same hue, lighter.
    QPalette green = ui->dedicationLabel->palette();
    // Lightness runs from 0 to 255, so 128 is the middle: a window colour of #202020 has lightness
    // 32 and gets the lighter green.
    green.setColor(QPalette::WindowText, palette().color(QPalette::Window).lightness() < 128
                                             ? QColor(0x5F, 0xD0, 0x5F)
                                             : QColor(0x00, 0x80, 0x00));
    ui->dedicationLabel->setPalette(green);
    // The link keeps its width from its text, so the pointing hand shows over the text only.
    ui->websiteLink->adjustSize();
    // The keyboard starts on OK rather than on the link or the acknowledgements button.
    ui->okButton->setFocus();
}

// Defined here, where Ui::AboutDialog is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
AboutDialog::~AboutDialog() = default;

void AboutDialog::openHomePage()
{
    QString error;
    if (openDocument(m_shell, m_paths, DocumentKind::HomePage, {}, &error))
        return;
    // Told beside the link, without a box to dismiss.
    qCWarning(lcDialogs).noquote() << error;
    // The point is the link's bottom left corner, turned into screen coordinates as showText
    // expects, so the message appears just under the link.
    QToolTip::showText(ui->websiteLink->mapToGlobal(QPoint(0, ui->websiteLink->height())), error,
                       ui->websiteLink);
}

void AboutDialog::showAcknowledgements()
{
    m_prompter.ask(CatalogId::Acknowledgements, this);
}
