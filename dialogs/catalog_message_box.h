#pragma once

#include "core/catalog_messages.h"
#include "core/codes.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The box that shows one catalogue message, in the application's current theme: the kind's
// caption and the style's icon for it, the text word-wrapped at half the screen's width, and the
// buttons side by side at the bottom, centred on the screen. Its result is the answer: Yes (6),
// No (7) or OK (1) for the buttons; Enter presses Yes or OK; Esc answers No in a Yes/No box and
// OK in an OK box; closing it by the frame answers Cancel (2).
class CatalogMessageBox : public QDialog
{
    Q_OBJECT
public:
    // `detail`, when given, is a paragraph of its own under the message's text.
    explicit CatalogMessageBox(const CatalogMessage &message, QWidget *parent = nullptr,
                               const QString &detail = {});

    // The text as the box shows it: each carriage return a line break.
    static QString displayText(const QString &text);

public slots:
    // Closing the box any way but a button or a key (the frame's close button) is a cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *addAnswerButton(const QString &text, CatalogAnswer answer);
    void sizeText(int wrapWidth);

    QLabel *m_icon;
    QLabel *m_text;
    CatalogAnswer m_escapeAnswer;
};

// Shows catalogue message `id` and returns at once, with the box (nullptr when the catalogue
// does not hold it: nothing is shown and `answered` gets None at once). Over `parent` the
// box blocks that window alone; with no parent it blocks nothing. When the user answers (Yes, No,
// OK, or Cancel for the frame's close button) `answered` gets the answer and the box deletes
// itself; a box that goes with its parent answers nothing.
CatalogMessageBox *showCatalogMessage(CatalogId id, QWidget *parent,
                                      std::function<void(CatalogAnswer)> answered,
                                      const QString &detail = {});
