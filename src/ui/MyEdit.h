// The edit of the main window's password box: Enter in it logs in, exactly as the
// login button does, and goes no further.
#pragma once

#include <QLineEdit>
#include <QPointer>

class CDialog;

class CMyEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum { kLoginCommand = 1268 };

    explicit CMyEdit(QWidget* parent = nullptr);

    // The window that gets the login command; by default the window the edit is in.
    void SetCommandTarget(CDialog* target);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<CDialog> m_target;
};
