#include "task_editor.h"

#include "ui_task_editor.h"

#include "core/codes.h"
#include "core/message_sink.h"
#include "core/resource_names.h"
#include "ui/dialog_opening.h"
#include "ui/pictures.h"
#include "ui/window_frame.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include <algorithm>

namespace {

// The number of characters of `text`: a character outside the Basic Multilingual Plane is one,
// though it takes two UTF-16 units.
qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

// Chooses entry `index` of `combo`, or the nearest entry when there is no such entry.
void chooseNearest(QComboBox *combo, int index)
{
    if (combo->count() > 0)
        combo->setCurrentIndex(std::clamp(index, 0, combo->count() - 1));
}

// Refuses an edit that makes the text longer than `limit` characters, as a full field refuses a
// key. Counted in characters, so one outside the Basic Multilingual Plane counts once and is
// never cut in half. A longer text put in by the program (a task from a file) stays until the
// user edits it, and can always be shortened.
class CharacterLimit : public QValidator
{
public:
    CharacterLimit(int limit, QObject *parent) : QValidator(parent), m_limit(limit) {}
    State validate(QString &input, int &) const override
    {
        return characterCount(input) <= std::max<qsizetype>(m_limit, m_current) ? Acceptable
                                                                                : Invalid;
    }
    // The text the field now holds.
    void takeText(const QString &text) { m_current = characterCount(text); }

private:
    qsizetype m_limit;
    qsizetype m_current = 0;
};

void checkOnly(QButtonGroup *group, int id)
{
    // A value outside the group checks no button: an exclusive group cannot be emptied.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(group->id(button) == id);
    group->setExclusive(true);
}

} // namespace

// At most four bytes a character and a line break after each string: whatever is typed, a task's
// "Str" file stays far below the size at which it would no longer be read.
constexpr qint64 LongestTypedStrFile =
    4 * qint64(TaskEditor::NameLimit + TaskEditor::FileNameLimit + TaskEditor::TitleLimit +
               TaskEditor::TextLimit) +
    4 * 2;
static_assert(LongestTypedStrFile <= TaskStringsFileLimit / 2);

TaskEditor::TaskEditor(ISoundPlayer &sound, IMessageSink &messages, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TaskEditor>()), m_sound(sound), m_messages(messages),
      m_frequencies(new QButtonGroup(this)), m_actions(new QButtonGroup(this)),
      m_chooseFile(&TaskEditor::openFileDialog)
{
    useWindowFont(this);
    ui->setupUi(this);
    setUpControls();
    fillLists();
    connectControls();
    // Done last: setting up the controls gives some of them their inherited font back.
    setUpWindowFrame(this, WindowKind::Dialog);
}

void TaskEditor::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // A change of theme polishes every widget again, and the style sheet hands the controls inside
    // the group boxes the application's font; they get the editor's own back once all are done.
    if (event->type() == QEvent::StyleChange)
        QTimer::singleShot(0, this, [this] { keepWindowFontOnControls(this); });
}

TaskEditor::~TaskEditor() = default;

void TaskEditor::setUpControls()
{
    m_messageSound = {ui->messageSoundCheck, ui->messageSoundCombo, ui->messagePlayButton};
    m_run = {.action = ui->runRadio,
             .sound = {ui->runSoundCheck, ui->runSoundCombo, ui->runPlayButton},
             .messageCheck = ui->runMessageCheck,
             .messageButton = ui->runMessageButton,
             .leadSpin = ui->runLeadSpin,
             .leadLabel = ui->runLeadLabel};
    m_shutDown = {.action = ui->shutDownRadio,
                  .sound = {ui->shutSoundCheck, ui->shutSoundCombo, ui->shutPlayButton},
                  .messageCheck = ui->shutMessageCheck,
                  .messageButton = ui->shutMessageButton,
                  .leadSpin = ui->shutLeadSpin,
                  .leadLabel = ui->shutLeadLabel};
    const QIcon play = builtInIcon(QStringLiteral(":/ui/btn-play.png"));
    for (const SoundControls &sound : {m_messageSound, m_run.sound, m_shutDown.sound})
        sound.play->setIcon(play);
    ui->browseButton->setIcon(builtInIcon(QStringLiteral(":/ui/btn-browse.png")));

    const std::pair<QRadioButton *, Frequency> frequencies[] = {
        {ui->onceRadio, Frequency::Once},       {ui->hourlyRadio, Frequency::Hourly},
        {ui->dailyRadio, Frequency::Daily},     {ui->weeklyRadio, Frequency::Weekly},
        {ui->monthlyRadio, Frequency::Monthly}, {ui->yearlyRadio, Frequency::Yearly}};
    for (const auto &[button, frequency] : frequencies)
        m_frequencies->addButton(button, int(frequency));
    m_actions->addButton(ui->messageRadio, int(TaskAction::Message));
    m_actions->addButton(ui->runRadio, int(TaskAction::Run));
    m_actions->addButton(ui->shutDownRadio, int(TaskAction::ShutDown));
    ui->backButton->hide();
    ui->actionPages->setCurrentWidget(ui->messageGroup);
}

void TaskEditor::fillLists()
{
    // Item i of each list is the stored index i.
    for (QComboBox *combo : {ui->messageSoundCombo, ui->runSoundCombo, ui->shutSoundCombo})
        combo->addItems(ResourceTables::sounds());
    ui->messageIconCombo->addItems(ResourceTables::messageIcons());
    for (quint8 month = 1; month <= 12; ++month)
        ui->monthCombo->addItem(monthName(month));
    for (int year = TaskFirstYear; year <= TaskLastYear; ++year)
        ui->yearCombo->addItem(QString::number(year));
    for (QComboBox *combo : {ui->messageSoundCombo, ui->runSoundCombo, ui->shutSoundCombo,
                             ui->messageIconCombo, ui->monthCombo, ui->yearCombo})
        combo->setCurrentIndex(-1);
}

void TaskEditor::connectControls()
{
    connect(ui->dayCombo, &QComboBox::currentIndexChanged, this, &TaskEditor::showWeekday);
    connect(ui->monthCombo, &QComboBox::currentIndexChanged, this, &TaskEditor::chooseMonth);
    connect(ui->yearCombo, &QComboBox::currentIndexChanged, this, &TaskEditor::chooseYear);
    connect(m_actions, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            chooseAction(id);
    });

    connectSound(m_messageSound);
    connect(ui->closeAfterCheck, &QCheckBox::toggled, this, &TaskEditor::switchCloseAfter);
    connect(ui->messageIconCombo, &QComboBox::currentIndexChanged, this,
            &TaskEditor::showChosenIcon);
    connect(ui->backButton, &QPushButton::clicked, this, &TaskEditor::goBackFromMessage);
    connect(ui->browseButton, &QToolButton::clicked, this, &TaskEditor::browseForFile);
    connectAdvance(m_run);
    connectAdvance(m_shutDown);
    connect(ui->previewButton, &QPushButton::clicked, this, &TaskEditor::showPreview);
    connect(ui->okButton, &QPushButton::clicked, this, &TaskEditor::accept);

    limitLength(ui->taskNameEdit, NameLimit);
    limitLength(ui->fileNameEdit, FileNameLimit);
    limitLength(ui->titleEdit, TitleLimit);
    limitLength(ui->textEdit, TextLimit);
}

void TaskEditor::limitLength(QLineEdit *edit, int limit)
{
    auto *validator = new CharacterLimit(limit, edit);
    edit->setValidator(validator);
    connect(edit, &QLineEdit::textChanged, validator, &CharacterLimit::takeText);
}

void TaskEditor::setTask(const Task &task)
{
    m_task = task;
    m_loaded = false;
    if (isVisible())
        loadTask();
}

void TaskEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded)
        loadTask();
}

void TaskEditor::loadTask()
{
    m_loaded = true;
    const Task &task = m_task;
    ui->taskNameEdit->setText(task.TaskName);
    // Year, then month (which rebuilds the day list for that month and year), then day; a stored
    // value outside a list chooses its nearest entry.
    {
        const QSignalBlocker blockYear(ui->yearCombo);
        const QSignalBlocker blockMonth(ui->monthCombo);
        chooseNearest(ui->yearCombo, task.Year - TaskFirstYear);
        chooseNearest(ui->monthCombo, task.Month - 1);
    }
    chooseMonth();
    chooseNearest(ui->dayCombo, task.Day - 1);
    showWeekday();
    ui->hourSpin->setValue(task.Hour);
    ui->minuteSpin->setValue(task.Minute);
    checkOnly(m_frequencies, int(task.Frequency));
    checkOnly(m_actions, int(task.Action));

    ui->titleEdit->setText(task.MsgTitle);
    ui->textEdit->setText(task.MsgText);
    chooseNearest(ui->messageSoundCombo, task.MsgSound);
    ui->messageSoundCheck->setChecked(task.MsgSoundOn);
    chooseNearest(ui->messageIconCombo, task.MsgIcon);
    ui->closeAfterCheck->setChecked(task.MsgCloseSecs != 0);
    // With "Close after" off the spin keeps what it shows.
    if (task.MsgCloseSecs != 0)
        ui->closeSecondsSpin->setValue(int(std::clamp<qint32>(
            task.MsgCloseSecs, ui->closeSecondsSpin->minimum(), ui->closeSecondsSpin->maximum())));
    ui->fileNameEdit->setText(task.FileName);
    chooseNearest(ui->runSoundCombo, task.RunSound);
    ui->runSoundCheck->setChecked(task.RunSoundOn);
    ui->runLeadSpin->setValue(int(std::clamp<qint32>(task.RunLeadMins, 0, 10)));
    ui->runMessageCheck->setChecked(task.RunMsgOn);
    chooseNearest(ui->shutSoundCombo, task.ShutSound);
    ui->shutSoundCheck->setChecked(task.ShutSoundOn);
    ui->shutLeadSpin->setValue(int(std::clamp<qint32>(task.ShutLeadMins, 0, 10)));
    ui->shutMessageCheck->setChecked(task.ShutMsgOn);

    // Qt reports a change only when there is one: bring every dependent control in line.
    switchSound(m_messageSound, m_messageSound.check->isChecked());
    switchCloseAfter(ui->closeAfterCheck->isChecked());
    showChosenIcon();
    for (const AdvanceControls *advance : {&m_run, &m_shutDown}) {
        switchSound(advance->sound, advance->sound.check->isChecked());
        switchAdvanceMessage(*advance, advance->messageCheck->isChecked());
    }
    chooseAction(int(task.Action));
}

Task TaskEditor::taskFromControls() const
{
    // Built over the task as given: Enabled and the reserved bytes pass through, and so does a
    // stored frequency or action outside the table while no button of its group is chosen.
    Task task = m_task;
    task.TaskName = ui->taskNameEdit->text();
    task.Year = quint16(TaskFirstYear + ui->yearCombo->currentIndex());
    task.Month = quint8(ui->monthCombo->currentIndex() + 1);
    task.Day = quint8(ui->dayCombo->currentIndex() + 1);
    task.Hour = quint8(ui->hourSpin->value());
    task.Minute = quint8(ui->minuteSpin->value());
    if (m_frequencies->checkedId() >= 0)
        task.Frequency = Frequency(m_frequencies->checkedId());
    if (m_actions->checkedId() >= 0)
        task.Action = TaskAction(m_actions->checkedId());
    task.MsgTitle = ui->titleEdit->text();
    task.MsgText = ui->textEdit->text();
    task.MsgSound = quint8(ui->messageSoundCombo->currentIndex());
    task.MsgSoundOn = ui->messageSoundCheck->isChecked() ? 1 : 0;
    task.MsgIcon = quint8(ui->messageIconCombo->currentIndex());
    task.MsgCloseSecs = ui->closeAfterCheck->isChecked() ? ui->closeSecondsSpin->value() : 0;
    task.FileName = ui->fileNameEdit->text();
    task.RunSound = quint8(ui->runSoundCombo->currentIndex());
    task.RunSoundOn = ui->runSoundCheck->isChecked() ? 1 : 0;
    task.RunLeadMins = ui->runLeadSpin->value();
    task.RunMsgOn = ui->runMessageCheck->isChecked() ? 1 : 0;
    task.ShutSound = quint8(ui->shutSoundCombo->currentIndex());
    task.ShutSoundOn = ui->shutSoundCheck->isChecked() ? 1 : 0;
    task.ShutLeadMins = ui->shutLeadSpin->value();
    task.ShutMsgOn = ui->shutMessageCheck->isChecked() ? 1 : 0;
    return task;
}

void TaskEditor::accept()
{
    m_task = taskFromControls();
    QDialog::accept();
}

void TaskEditor::fillDays(int count)
{
    const QSignalBlocker block(ui->dayCombo);
    ui->dayCombo->clear();
    for (int day = 1; day <= count; ++day)
        ui->dayCombo->addItem(QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
    ui->dayCombo->setCurrentIndex(0);
}

void TaskEditor::chooseMonth()
{
    const int month = ui->monthCombo->currentIndex() + 1;
    if (month >= 1) {
        const int year = TaskFirstYear + std::max(0, ui->yearCombo->currentIndex());
        // Every change of month starts the day list at the 1st.
        fillDays(QDate(year, month, 1).daysInMonth());
    }
    showWeekday();
}

void TaskEditor::chooseYear()
{
    // Only February's length depends on the year; under any other month the day stays.
    if (ui->yearCombo->currentIndex() >= 0 && ui->monthCombo->currentIndex() == 1)
        fillDays(QDate::isLeapYear(TaskFirstYear + ui->yearCombo->currentIndex()) ? 29 : 28);
    showWeekday();
}

void TaskEditor::showWeekday()
{
    const int year = ui->yearCombo->currentIndex();
    const int month = ui->monthCombo->currentIndex();
    const int day = ui->dayCombo->currentIndex();
    if (year >= 0 && month >= 0 && day >= 0)
        ui->weekdayLabel->setText(weekdayName(TaskFirstYear + year, month + 1, day + 1));
}

void TaskEditor::bringToFront(QWidget *group)
{
    ui->actionPages->setCurrentWidget(group);
}

void TaskEditor::chooseAction(int action)
{
    switch (actionOf(TaskAction(action)).value_or(TaskAction::Message)) {
    case TaskAction::Message:
        bringToFront(ui->messageGroup);
        ui->backButton->hide();
        break;
    case TaskAction::Run: bringToFront(ui->runGroup); break;
    case TaskAction::ShutDown: bringToFront(ui->shutDownGroup); break;
    }
    updatePreview();
}

void TaskEditor::updatePreview()
{
    // A message can always be previewed; a run or shut-down task's only when it shows one.
    bool on = true;
    if (m_actions->checkedId() == int(TaskAction::Run))
        on = ui->runMessageCheck->isChecked();
    else if (m_actions->checkedId() == int(TaskAction::ShutDown))
        on = ui->shutMessageCheck->isChecked();
    ui->previewButton->setEnabled(on);
}

void TaskEditor::connectSound(const SoundControls &sound)
{
    connect(sound.check, &QCheckBox::toggled, this, [sound](bool on) { switchSound(sound, on); });
    connect(sound.play, &QAbstractButton::clicked, this, [this, sound] { playChosenSound(sound); });
}

void TaskEditor::switchSound(const SoundControls &sound, bool on)
{
    sound.list->setEnabled(on);
    sound.play->setEnabled(on);
}

void TaskEditor::playChosenSound(const SoundControls &sound)
{
    playSound(m_sound, quint8(sound.list->currentIndex()));
}

void TaskEditor::connectAdvance(const AdvanceControls &advance)
{
    connectSound(advance.sound);
    connect(advance.messageCheck, &QCheckBox::toggled, this,
            [this, advance](bool on) { switchAdvanceMessage(advance, on); });
    connect(advance.messageButton, &QAbstractButton::clicked, this,
            [this, advance] { setAdvanceMessage(advance); });
}

void TaskEditor::switchAdvanceMessage(const AdvanceControls &advance, bool on)
{
    advance.messageButton->setEnabled(on);
    advance.leadSpin->setEnabled(on);
    advance.leadLabel->setEnabled(on);
    updatePreview();
}

// The message group comes to the front, with a button named after the action to go back.
void TaskEditor::setAdvanceMessage(const AdvanceControls &advance)
{
    bringToFront(ui->messageGroup);
    ui->backButton->setText(advance.action->text());
    ui->backButton->setAccessibleName(QStringLiteral("Back to ") + advance.action->text());
    ui->backButton->show();
}

void TaskEditor::switchCloseAfter(bool on)
{
    ui->closeSecondsSpin->setEnabled(on);
    ui->secondsLabel->setEnabled(on);
}

void TaskEditor::showChosenIcon()
{
    ui->iconPreview->setPixmap(messageIconPicture(quint8(ui->messageIconCombo->currentIndex())));
}

void TaskEditor::goBackFromMessage()
{
    bringToFront(m_actions->checkedId() == int(TaskAction::Run) ? ui->runGroup : ui->shutDownGroup);
}

void TaskEditor::browseForFile()
{
    // The field belongs to this editor: a file chosen after the editor has gone goes nowhere.
    const QPointer<QLineEdit> field = ui->fileNameEdit;
    m_chooseFile(this, QStringLiteral("Select a program or document"),
                 [field](const QString &path) {
                     if (field && !path.isEmpty())
                         field->setText(path);
                 });
}

void TaskEditor::openFileDialog(QWidget *parent, const QString &caption,
                                const std::function<void(const QString &)> &chosen)
{
    // One browser at a time, over the editor alone; open mode takes only a file that exists.
    if (parent->findChild<QFileDialog *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto *dialog = new QFileDialog(parent, caption);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, dialog, chosen);
    openDialog(dialog);
}

void TaskEditor::showPreview()
{
    m_messages.showMessageWindow(
        ui->titleEdit->text(), ui->textEdit->text(), quint8(ui->messageIconCombo->currentIndex()),
        quint8(ui->messageSoundCombo->currentIndex()), ui->messageSoundCheck->isChecked(),
        ui->closeAfterCheck->isChecked() ? ui->closeSecondsSpin->value() : 0);
}
