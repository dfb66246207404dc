// The dialog base every page, editor and auxiliary window derives from. It gives page
// code the vocabulary the algorithms are written in: controls addressed by integer id,
// Enter and Esc as OnOK/OnCancel, dialog data exchange, posted commands and window
// timers by id, and modal runs that go through Prompts so tests never block.
#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <span>

class CDialog;

// End codes of a modal run and the command ids of Enter and Esc.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// One pass of dialog data exchange: members to controls (saving() false) or controls
// to members (saving() true). A control that is not registered leaves its member as it is.
class DataExchange
{
public:
    DataExchange(CDialog& dialog, bool save)
        : m_dialog(dialog)
        , m_save(save)
    {
    }

    bool saving() const { return m_save; }
    CDialog& dialog() const { return m_dialog; }

    void text(int id, QString& value);
    // A multi-line edit: its lines are kept apart by CR LF in the member, as the
    // device's texts and the scripts have them.
    void multiLineText(int id, QString& value);
    void check(int id, int& value); // 0 clear, 1 ticked, 2 indeterminate
    void check(int id, bool& value);
    void comboIndex(int id, int& value); // -1: no selection
    // A group of radio buttons: value is the index in ids of the checked one, -1 for none.
    void radio(std::span<const int> ids, int& value);
    void radio(std::initializer_list<int> ids, int& value)
    {
        radio(std::span<const int>(ids.begin(), ids.size()), value);
    }

    // An exchange routine that finds a value it cannot take marks the pass failed;
    // UpdateData then reports false and the members keep what was taken so far.
    void fail() { m_failed = true; }
    bool failed() const { return m_failed; }

private:
    CDialog& m_dialog;
    bool m_save;
    bool m_failed = false;
};

class CDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CDialog(QWidget* parent = nullptr);
    ~CDialog() override;

    // Creation. Create makes a modeless window owned by parent (popups, consoles);
    // CreateChild makes a modeless child widget inside parent (pages). Both leave the
    // dialog hidden and run OnInitDialog once.
    bool Create(QWidget* parent);
    bool CreateChild(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }

    // Runs the dialog modally through Prompts (the real one shows it and waits; the
    // scripted one answers from its queue). OnInitDialog runs at every start. A dialog
    // made without a parent is owned by Prompts::owner() while it runs, so it opens on
    // top of the window it was opened from instead of behind it.
    int DoModal();
    void EndDialog(int result);
    bool IsRunningModal() const;

    // Called when the dialog is created or a modal run starts. The base exchanges the
    // members into the controls (UpdateData(false)) and returns true.
    virtual bool OnInitDialog();
    bool UpdateData(bool saveAndValidate = true);
    virtual void DoDataExchange(DataExchange& dx);

    // Enter and Esc (and the close box). A page (a child dialog) ignores both. A window
    // takes the controls into the members on OK; a modal run then ends with IDOK or
    // IDCANCEL, a modeless window hides.
    virtual void OnOK();
    virtual void OnCancel();

    // Controls by id. A registered button's click reaches OnCommand(id); a label shows
    // its text as plain text. Registering an id again replaces the control.
    template<class T> T* RegisterControl(int id, T* control)
    {
        registerControl(id, control);
        return control;
    }
    QWidget* GetDlgItem(int id) const;
    template<class T> T* GetDlgItemAs(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }
    bool HasDlgItem(int id) const { return GetDlgItem(id) != nullptr; }
    int GetDlgCtrlID(const QWidget* control) const; // 0 when not registered

    // Text of a label, button, group box, edit or combo box; an absent control gives an
    // empty text and takes nothing. A drop-down list takes no text (select an item).
    void SetDlgItemText(int id, const QString& text);
    QString GetDlgItemText(int id) const;
    void CheckDlgButton(int id, int check);
    int IsDlgButtonChecked(int id) const;
    void EnableDlgItem(int id, bool enable = true);
    void ShowDlgItem(int id, bool show = true);
    bool IsDlgItemEnabled(int id) const;
    bool IsDlgItemVisible(int id) const;

    // Combo boxes by id; every call on an absent control does nothing and returns -1.
    void ComboResetContent(int id);
    int ComboAddString(int id, const QString& text);
    int ComboGetCount(int id) const;
    int ComboGetCurSel(int id) const;
    int ComboSetCurSel(int id, int index); // an index out of range clears the selection
    QString ComboGetLBText(int id, int index) const;

    // Plain-text tool tip; an icon-only button is also named by it for assistive tools.
    void SetDlgItemToolTip(int id, const QString& tip);
    // The label names its control for assistive tools and moves the focus to it.
    void SetDlgItemBuddy(int labelId, int controlId);
    void SetDlgItemAccessibleName(int id, const QString& name);

    // Commands. PostCommand queues OnCommand(id) on the UI thread (after what is
    // already queued); a click on a registered button calls it at once. The base
    // OnCommand runs OnOK for IDOK, OnCancel for IDCANCEL, else the mapped handler.
    void PostCommand(int id);
    virtual void OnCommand(int id);
    // A filter every command passes before it reaches its handler: false drops it (the
    // program refuses a page's device commands while another operation holds the
    // device). None is installed by default.
    using CommandGate = bool (*)(CDialog& dialog, int id);
    static void SetCommandGate(CommandGate gate);
    // For tests: called with every command a dialog posts, as it is posted.
    using PostObserver = std::function<void(CDialog& dialog, int id)>;
    static void SetPostObserver(PostObserver observer);
    void MapCommand(int id, std::function<void()> handler);
    template<class T> void MapCommand(int id, void (T::*handler)())
    {
        T* self = static_cast<T*>(this);
        MapCommand(id, [self, handler] { (self->*handler)(); });
    }

    // Window timers by id: OnTimer(id) every ms milliseconds until KillTimer(id).
    void SetTimer(int id, int ms);
    void KillTimer(int id);
    virtual void OnTimer(int id);

    // Centres the window on owner (the parent window when none is given).
    void CenterWindow(QWidget* owner = nullptr);

public slots:
    void accept() override; // routed to OnOK, so buttons wired to accept() behave alike
    void reject() override; // routed to OnCancel (Esc, the close box)

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void registerControl(int id, QWidget* control);
    void onControlClicked();

    QHash<int, QPointer<QWidget>> m_controls;
    QHash<int, std::function<void()>> m_commands;
    QHash<int, int> m_timers; // our id -> Qt timer id
    bool m_bCreated = false;
    int m_nModalDepth = 0;
};
