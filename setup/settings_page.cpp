/*
 * Ties skin lists to their previews and Play buttons to their sound lists; m_previews remembers
 * the pairings so that showPreviews() can redraw them without a signal.
 */
#include "settings_page.h"

#include "core/resource_names.h"
#include "ui/pictures.h"

#include <QLabel>

void SettingsPage::addSkinPreview(QComboBox *skins, QLabel *preview, SkinPicture picture)
{
    const SkinPreview skin{skins, preview, picture};
    m_previews << skin;
    // The lambda copies skin, because the local is gone when the signal fires.
    connect(skins, &QComboBox::currentIndexChanged, this, [this, skin] { showPreview(skin); });
    showPreview(skin);
}

void SettingsPage::showPreviews()
{
    for (const SkinPreview &skin : std::as_const(m_previews))
        showPreview(skin);
}

void SettingsPage::showPreview(const SkinPreview &skin)
{
    const int index = skin.skins->currentIndex();
    // Without a selection the index is -1, which the cast would turn into 255.
    if (index >= 0)
        skin.preview->setPixmap(skin.picture(quint8(index)));
}

void SettingsPage::addPlayButton(QAbstractButton *play, const QComboBox *sounds)
{
    play->setIcon(builtInIcon(QStringLiteral(":/ui/btn-play.png")));
    connect(play, &QAbstractButton::clicked, this, [this, sounds] {
        if (m_sound)
            playSound(*m_sound, quint8(sounds->currentIndex()));
    });
}
