#pragma once

#include "core/config.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

class ISoundPlayer;
class QLabel;

// What the Clock and Other tools pages share. The controls only hold values: load() shows
// settings, store() writes them back, and what the user does (not what load() sets) emits
// changed(). Each skin list keeps a preview beside it, and each Play button plays the sound
// chosen in its list.
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The Play buttons play through this player; until it is set they play nothing.
    void setSoundPlayer(ISoundPlayer &sound) { m_sound = &sound; }
    // Shows `config`'s fields of this page; a value out of range is brought into range.
    virtual void load(const Config &config) = 0;
    // Writes this page's fields into `config`; every other field keeps its value.
    virtual void store(Config &config) const = 0;

signals:
    // The user changed a control (or a default was loaded): the window has unsaved changes.
    void changed();

protected:
    using SkinPicture = QPixmap (*)(quint8 index);

    // `preview` shows the picture of the skin chosen in `skins`, whoever chooses it, starting
    // now. A list without a selection leaves its preview as it was.
    void addSkinPreview(QComboBox *skins, QLabel *preview, SkinPicture picture);
    // Brings every preview in line with its list, for Qt signals a change only when the value
    // differs from the one before.
    void showPreviews();
    // `play` shows the Play picture and plays the sound chosen in `sounds`. Playing is no edit:
    // it leaves the change flag alone.
    void addPlayButton(QAbstractButton *play, const QComboBox *sounds);

    // Selects entry `index` of a table-filled list; an index beyond the table selects the last
    // entry.
    static void selectEntry(QComboBox *combo, int index)
    {
        combo->setCurrentIndex(std::min(index, combo->count() - 1));
    }
    // A check box's or radio button's state as a stored flag byte.
    static quint8 flag(const QAbstractButton *button) { return button->isChecked() ? 1 : 0; }

private:
    struct SkinPreview {
        QComboBox *skins;
        QLabel *preview;
        SkinPicture picture;
    };
    void showPreview(const SkinPreview &skin);

    QList<SkinPreview> m_previews;
    ISoundPlayer *m_sound = nullptr;
};
