#include "window_launchers.h"

#include "reminder/frm_msg.h"

void ShowMessageWindow(const Services &services, const QString &Title, const QString &Text,
                       quint8 Icon, quint8 Sound, bool SoundOn, qint32 CloseSecs)
{
    // Nobody keeps the window: it deletes itself when closed.
    auto *form = new TFrmMsg(services);
    form->SetMsgTitle(Title);
    form->SetMsgText(Text);
    form->SetMsgIcon(Icon);
    form->SetMsgSound(Sound);
    form->SetMsgSoundOn(SoundOn);
    form->SetMsgCloseSecs(CloseSecs);
    form->show();
    // A later message lies above the earlier ones, even when one of them has the focus.
    form->raise();
}
