#include "window_launchers.h"

#include "reminder/message_window.h"

void showMessageWindow(const Services &services, const QString &title, const QString &text,
                       quint8 icon, quint8 sound, bool soundOn, qint32 closeSecs, ISnoozer *snoozer)
{
    // Nobody keeps the window: it deletes itself when closed.
    auto *form = new MessageWindow(services);
    form->setTitle(title);
    form->setText(text);
    form->setIconIndex(icon);
    form->setSoundIndex(sound);
    form->setSoundOn(soundOn);
    form->setCloseSeconds(closeSecs);
    form->setSnoozer(snoozer);
    form->show();
    // A later message lies above the earlier ones, even when one of them has the focus.
    form->raise();
}

void MessageWindowSink::showMessageWindow(const QString &title, const QString &text, quint8 icon,
                                          quint8 sound, bool soundOn, qint32 closeSecs)
{
    ::showMessageWindow(m_services, title, text, icon, sound, soundOn, closeSecs, m_snoozer);
}
