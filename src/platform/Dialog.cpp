/*
 * Implements the dialog layer over QDialog in which controls are addressed by integer id. Controls
 * live in a hash from id to a guarded pointer, and every text, check and combo call looks the id
 * up and acts according to the widget's Qt class. DataExchange moves values between members and
 * controls in one direction per UpdateData pass, through the virtual DoDataExchange. Button
 * clicks, posted commands, Enter, Esc, accept and reject all lead into OnCommand, OnOK or
 * OnCancel, and OnCommand first passes an optional global gate. Window timers map the caller's id
 * to Qt's timer id.
 */
#include "platform/Dialog.h"

#include "platform/PlainText.h"
#include "platform/Prompts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimerEvent>

// ---- DataExchange ----

void DataExchange::text(int id, QString& value)
{
    if (!m_dialog.HasDlgItem(id))
        return;
    if (m_save)
        value = m_dialog.GetDlgItemText(id);
    else
        m_dialog.SetDlgItemText(id, value);
}

void DataExchange::multiLineText(int id, QString& value)
{
    if (!m_dialog.HasDlgItem(id))
        return;
    if (m_save) {
        value = m_dialog.GetDlgItemText(id);
        // Turning CR LF into LF and then every LF into CR LF makes "a\r\nb" and "a\nb" both
        // "a\r\nb", never "a\r\r\nb".
        value.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    } else {
        // Converts a copy, so the member keeps its CR LF while the edit shows LF.
        QString shown = value;
        m_dialog.SetDlgItemText(id, shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
}

void DataExchange::check(int id, int& value)
{
    if (!m_dialog.HasDlgItem(id))
        return;
    if (m_save)
        value = m_dialog.IsDlgButtonChecked(id);
    else
        m_dialog.CheckDlgButton(id, value);
}

void DataExchange::check(int id, bool& value)
{
    // Goes through the int overload; a tristate box read back as 2 becomes true.
    int state = value ? 1 : 0;
    check(id, state);
    value = state != 0;
}

void DataExchange::comboIndex(int id, int& value)
{
    if (!m_dialog.HasDlgItem(id))
        return;
    if (m_save)
        value = m_dialog.ComboGetCurSel(id);
    else
        m_dialog.ComboSetCurSel(id, value);
}

void DataExchange::radio(std::span<const int> ids, int& value)
{
    int index = 0;
    if (m_save) {
        int found = -1;
        for (int id : ids) {
            // Only a state of exactly 1 counts, and the first such button wins; a tristate box at
            // 2 is skipped.
            if (m_dialog.IsDlgButtonChecked(id) == 1) {
                found = index;
                break;
            }
            ++index;
        }
        value = found;
        return;
    }
    // When loading, a value of -1 or one outside the group clears every button.
    for (int id : ids)
        m_dialog.CheckDlgButton(id, index++ == value ? 1 : 0);
}

// ---- CDialog ----

namespace
{

// The dialog a control belongs to: a page's controls are the page's, not its window's.
const CDialog* owningDialog(const QWidget* control)
{
    // Starts at the parent and stops at the nearest CDialog, so a button on a page embedded in a
    // window belongs to the page.
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (auto* dialog = qobject_cast<const CDialog*>(w))
            return dialog;
    }
    return nullptr;
}

} // namespace

CDialog::CDialog(QWidget* parent)
    : QDialog(parent)
{
}

CDialog::~CDialog()
{
    // Stops the timers still registered so none outlives the dialog.
    for (int qtId : std::as_const(m_timers))
        killTimer(qtId);
}

bool CDialog::Create(QWidget* parent)
{
    // Keeps the current flags and adds Qt::Window, so the dialog is a separate window owned by
    // parent.
    setParent(parent, windowFlags() | Qt::Window);
    hide();
    m_bCreated = true;
    return OnInitDialog();
}

bool CDialog::CreateChild(QWidget* parent)
{
    // Replaces the flags with Qt::Widget so the dialog is embedded in parent as an ordinary child.
    setParent(parent, Qt::Widget);
    hide();
    m_bCreated = true;
    return OnInitDialog();
}

int CDialog::DoModal()
{
    // Resets the result so the previous run's end code does not carry over.
    setResult(IDCANCEL);
    // Without a parent the window would be nobody's, and under a window manager it
    // could open behind the window that waits for it.
    QPointer<QWidget> adopted;
    if (!parentWidget()) {
        QWidget* owner = Prompts::owner(nullptr);
        // Adopting the dialog itself or one of its own descendants would make a parent cycle.
        if (owner && owner != this && !isAncestorOf(owner)) {
            setParent(owner, windowFlags());
            adopted = owner;
        }
    }
    // Raised before OnInitDialog, so IsRunningModal is already true there; a counter allows nested
    // runs.
    ++m_nModalDepth;
    OnInitDialog();
    const int result = Prompts::instance().runModal(*this);
    --m_nModalDepth;
    // The QPointer is null if the owner was destroyed meanwhile, and a parent changed during the
    // run is left alone.
    if (adopted && parentWidget() == adopted)
        setParent(nullptr, windowFlags());
    return result;
}

void CDialog::EndDialog(int result)
{
    done(result);
}

bool CDialog::IsRunningModal() const
{
    // isModal also covers a dialog shown modally without DoModal.
    return m_nModalDepth > 0 || isModal();
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.failed();
}

void CDialog::DoDataExchange(DataExchange&) { }

void CDialog::OnOK()
{
    // A page is not a window.
    if (!isWindow())
        return; // a page ignores Enter
    // A failed exchange keeps the window open with its edits as they are.
    if (!UpdateData(true))
        return;
    if (IsRunningModal())
        EndDialog(IDOK);
    else
        hide();
}

void CDialog::OnCancel()
{
    if (!isWindow())
        return; // a page ignores Esc
    if (IsRunningModal())
        EndDialog(IDCANCEL);
    else
        hide();
}

void CDialog::accept()
{
    OnOK();
}

void CDialog::reject()
{
    OnCancel();
}

void CDialog::keyPressEvent(QKeyEvent* event)
{
    // Keypad and Shift are tolerated, so keypad Enter and Shift+Enter act as plain Enter; Ctrl or
    // Alt combinations go to QDialog.
    const bool plain = (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == 0;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Enter presses the focused button, else the dialog's default button when it
        // has one, else it is OK.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
            focused && focused->isEnabled() && owningDialog(focused) == this) {
            focused->click();
            event->accept();
            return;
        }
        // findChildren searches all descendants, so the owner check keeps an embedded page's
        // default button out.
        const auto buttons = findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            if (button->isDefault() && button->isVisible() && button->isEnabled() && owningDialog(button) == this) {
                button->click();
                event->accept();
                return;
            }
        }
        OnOK();
        event->accept(); // never reaches the window around a page
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        OnCancel();
        event->accept();
        return;
    }
    // Other keys keep QDialog's handling.
    QDialog::keyPressEvent(event);
}

void CDialog::registerControl(int id, QWidget* control)
{
    // A null control unregisters the id.
    if (!control) {
        m_controls.remove(id);
        return;
    }
    m_controls.insert(id, control);
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setTextFormat(Qt::PlainText);
    // Qt would make the first push button of a dialog its default button; here only
    // a button made default on purpose is, and Enter elsewhere is OK.
    if (auto* push = qobject_cast<QPushButton*>(control))
        push->setAutoDefault(false);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::clicked, this, &CDialog::onControlClicked, Qt::UniqueConnection);
}

void CDialog::onControlClicked()
{
    // Looked up at click time: the control may have been registered again under another id.
    const int id = GetDlgCtrlID(qobject_cast<QWidget*>(sender()));
    // A control no longer registered has id 0 and its click is dropped.
    if (id != 0)
        OnCommand(id);
}

QWidget* CDialog::GetDlgItem(int id) const
{
    // The guarded pointer becomes null once the widget is deleted, so a destroyed control reads as
    // absent.
    return m_controls.value(id).data();
}

int CDialog::GetDlgCtrlID(const QWidget* control) const
{
    if (!control)
        return 0;
    // A linear scan; if one widget is registered under two ids, either id may be returned.
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        if (it.value().data() == control)
            return it.key();
    }
    return 0;
}

void CDialog::SetDlgItemText(int id, const QString& text)
{
    QWidget* w = GetDlgItem(id);
    if (!w)
        return;
    if (auto* label = qobject_cast<QLabel*>(w))
        SetPlainText(label, text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->setPlainText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A non-editable list ignores the text; an item must be selected instead.
        if (combo->isEditable())
            combo->setEditText(text);
    } else
        w->setWindowTitle(text);
}

QString CDialog::GetDlgItemText(int id) const
{
    QWidget* w = GetDlgItem(id);
    if (!w)
        return {};
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(w))
        return rich->toPlainText();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    return w->windowTitle();
}

void CDialog::CheckDlgButton(int id, int check)
{
    QWidget* w = GetDlgItem(id);
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        // Tristate mode is turned on for 2 and never turned off, so later 0 or 1 calls keep it.
        if (check == 2)
            box->setTristate(true);
        // Any nonzero value other than 2 checks the box.
        box->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->isCheckable()) {
            // A radio button in an exclusive group cannot be cleared directly.
            const bool exclusive = button->autoExclusive();
            // Lifting auto-exclusivity lets a radio button be unchecked, which an exclusive group
            // would refuse; the old setting is restored right after.
            button->setAutoExclusive(false);
            button->setChecked(check != 0);
            button->setAutoExclusive(exclusive);
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (group->isCheckable())
            group->setChecked(check != 0);
    }
}

int CDialog::IsDlgButtonChecked(int id) const
{
    QWidget* w = GetDlgItem(id);
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->checkState() == Qt::PartiallyChecked ? 2 : box->isChecked() ? 1 : 0;
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->isChecked() ? 1 : 0;
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->isCheckable() && group->isChecked() ? 1 : 0;
    return 0;
}

void CDialog::EnableDlgItem(int id, bool enable)
{
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(enable);
}

void CDialog::ShowDlgItem(int id, bool show)
{
    if (QWidget* w = GetDlgItem(id))
        w->setVisible(show);
}

bool CDialog::IsDlgItemEnabled(int id) const
{
    QWidget* w = GetDlgItem(id);
    return w && w->isEnabled();
}

bool CDialog::IsDlgItemVisible(int id) const
{
    QWidget* w = GetDlgItem(id);
    // isHidden reads the control's own flag, so a control on a hidden page still counts as
    // visible.
    return w && !w->isHidden();
}

void CDialog::ComboResetContent(int id)
{
    if (auto* combo = GetDlgItemAs<QComboBox>(id))
        combo->clear();
}

int CDialog::ComboAddString(int id, const QString& text)
{
    auto* combo = GetDlgItemAs<QComboBox>(id);
    if (!combo)
        return -1;
    combo->addItem(text);
    // The item is appended, so the returned index is the last one.
    return combo->count() - 1;
}

int CDialog::ComboGetCount(int id) const
{
    auto* combo = GetDlgItemAs<QComboBox>(id);
    return combo ? combo->count() : -1;
}

int CDialog::ComboGetCurSel(int id) const
{
    auto* combo = GetDlgItemAs<QComboBox>(id);
    return combo ? combo->currentIndex() : -1;
}

int CDialog::ComboSetCurSel(int id, int index)
{
    auto* combo = GetDlgItemAs<QComboBox>(id);
    if (!combo)
        return -1;
    // Example: index 5 in a four-item list clears the selection and returns -1.
    if (index < 0 || index >= combo->count()) {
        combo->setCurrentIndex(-1);
        return -1;
    }
    combo->setCurrentIndex(index);
    return index;
}

QString CDialog::ComboGetLBText(int id, int index) const
{
    auto* combo = GetDlgItemAs<QComboBox>(id);
    if (!combo || index < 0 || index >= combo->count())
        return {};
    return combo->itemText(index);
}

void CDialog::SetDlgItemToolTip(int id, const QString& tip)
{
    SetPlainToolTip(GetDlgItem(id), tip);
}

void CDialog::SetDlgItemBuddy(int labelId, int controlId)
{
    auto* label = GetDlgItemAs<QLabel>(labelId);
    if (label)
        label->setBuddy(GetDlgItem(controlId));
}

void CDialog::SetDlgItemAccessibleName(int id, const QString& name)
{
    if (QWidget* w = GetDlgItem(id))
        w->setAccessibleName(name);
}

namespace
{
// Shared by every dialog in the process.
CDialog::CommandGate g_commandGate = nullptr;
CDialog::PostObserver g_postObserver;
} // namespace

void CDialog::PostCommand(int id)
{
    // The observer sees the command at once, before the queued call runs.
    if (g_postObserver)
        g_postObserver(*this, id);
    // With this as the context object, the queued call is dropped if the dialog is destroyed
    // first.
    QMetaObject::invokeMethod(
        this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

void CDialog::SetPostObserver(PostObserver observer)
{
    g_postObserver = std::move(observer);
}

void CDialog::SetCommandGate(CommandGate gate)
{
    g_commandGate = gate;
}

void CDialog::OnCommand(int id)
{
    // The gate applies to clicks, posted commands and direct calls alike, IDOK and IDCANCEL
    // included.
    if (g_commandGate && !g_commandGate(*this, id))
        return;
    if (id == IDOK) {
        OnOK();
        return;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return;
    }
    const auto it = m_commands.constFind(id);
    if (it != m_commands.cend() && *it)
        (*it)();
}

void CDialog::MapCommand(int id, std::function<void()> handler)
{
    // An empty handler removes the mapping instead of storing it.
    if (handler)
        m_commands.insert(id, std::move(handler));
    else
        m_commands.remove(id);
}

void CDialog::SetTimer(int id, int ms)
{
    // Setting an id again replaces its timer; startTimer returns 0 on failure, and then nothing is
    // registered.
    KillTimer(id);
    const int qtId = startTimer(ms);
    if (qtId != 0)
        m_timers.insert(id, qtId);
}

void CDialog::KillTimer(int id)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    killTimer(*it);
    m_timers.erase(it);
}

void CDialog::OnTimer(int) { }

void CDialog::timerEvent(QTimerEvent* event)
{
    // Events of timers not started through SetTimer go to QDialog.
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        if (it.value() == event->timerId()) {
            OnTimer(it.key());
            return;
        }
    }
    QDialog::timerEvent(event);
}

void CDialog::CenterWindow(QWidget* owner)
{
    if (!owner)
        owner = parentWidget();
    QRect area;
    if (owner)
        area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    // Example: a 200x100 frame on an 800x600 owner at (100,100) gets top-left (400,350); a child
    // widget converts that point into its parent's coordinates.
    move(isWindow() ? frame.topLeft() : parentWidget()->mapFromGlobal(frame.topLeft()));
}
