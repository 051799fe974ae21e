#pragma once

#include "core/services.h"

#include <QString>
#include <QWidget>

#include <memory>

class QTimer;

namespace Ui {
class MessageWindow;
}

// The small window a reminder pops up: title, text, a 32 x 32 icon, an optional sound and an
// optional automatic close. It stays above other windows without taking the focus, carries its
// own taskbar entry, and deletes itself however it is closed. Any number may be open at once.
// The values are handed over before the window is shown and read once, on the first show.
class MessageWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MessageWindow(const Services &services, QWidget *parent = nullptr);
    ~MessageWindow() override;

    void setTitle(const QString &title) { m_title = title; }
    void setText(const QString &text) { m_text = text; }
    void setIconIndex(quint8 icon) { m_iconIndex = icon; }
    void setSoundIndex(quint8 sound) { m_soundIndex = sound; }
    void setSoundOn(bool soundOn) { m_soundOn = soundOn; }
    void setCloseSeconds(qint32 closeSecs) { m_closeSecs = closeSecs; }

    void closeWindow();
    void closeOnTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUpWindow();
    void showContents();

    std::unique_ptr<Ui::MessageWindow> ui;
    Services m_services;
    QTimer *m_closeTimer;
    bool m_shown = false;

    bool m_soundOn = false;
    qint32 m_closeSecs = 0;
    QString m_text;
    QString m_title;
    quint8 m_iconIndex = 0;
    quint8 m_soundIndex = 0;
};
