#pragma once

#include "core/services.h"

#include <QString>
#include <QWidget>

#include <memory>

class QTimer;

namespace Ui {
class TFrmMsg;
}

// The small window a reminder pops up: title, text, a 32 x 32 icon, an optional sound and an
// optional automatic close. It stays above other windows without taking the focus, carries its
// own taskbar entry, and deletes itself however it is closed. Any number may be open at once.
// The values are handed over before the window is shown and read once, on the first show.
class TFrmMsg : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmMsg(const Services &services, QWidget *parent = nullptr);
    ~TFrmMsg() override;

    void SetMsgTitle(const QString &Title) { FTitle = Title; }
    void SetMsgText(const QString &Text) { FText = Text; }
    void SetMsgIcon(quint8 Icon) { FIcon = Icon; }
    void SetMsgSound(quint8 Sound) { FSound = Sound; }
    void SetMsgSoundOn(bool SoundOn) { FSoundOn = SoundOn; }
    void SetMsgCloseSecs(qint32 CloseSecs) { FCloseSecs = CloseSecs; }

    void BtnCloseClick();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();

    std::unique_ptr<Ui::TFrmMsg> ui;
    Services m_services;
    QTimer *Timer1;
    bool m_shown = false;

    bool FSoundOn = false;
    qint32 FCloseSecs = 0;
    QString FText;
    QString FTitle;
    quint8 FIcon = 0;
    quint8 FSound = 0;
};
