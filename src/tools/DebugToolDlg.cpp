/*
 * Builds the test console. The constructor registers a heading label, a result list, a log text
 * and a clear button under their IDs and arranges them: label on top, list and log side by side,
 * button at the right. OnInitDialog gives the list its two columns and white-on-black look and
 * makes the heading large and red. ClearLog empties both panes.
 */
#include "tools/DebugToolDlg.h"

#include "ui/ListCtrl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDebugToolDlg::CDebugToolDlg(QWidget* parent)
    : CDialog(parent)
{
    setWindowTitle(QStringLiteral("测试信息提示"));
    // RegisterControl returns the widget, so it is kept in a member and can still be found by its
    // ID.
    m_label = RegisterControl(kLabel, new QLabel(QStringLiteral("语言"), this));
    m_list = RegisterControl(kList, new CListCtrl(this));
    m_editLog = RegisterControl(kEditLog, new QPlainTextEdit(this));
    m_btnClear = RegisterControl(kBtnClear, new QPushButton(QStringLiteral("清除"), this));
    m_list->setAccessibleName(QStringLiteral("测试项目"));
    m_editLog->setAccessibleName(QStringLiteral("测试信息提示"));

    auto* panes = new QHBoxLayout;
    // Equal stretch gives the list and the log the same width.
    panes->addWidget(m_list, 1);
    panes->addWidget(m_editLog, 1);
    auto* body = new QVBoxLayout(this);
    body->addWidget(m_label);
    body->addLayout(panes, 1);
    body->addWidget(m_btnClear, 0, Qt::AlignRight);

    MapCommand(kBtnClear, &CDebugToolDlg::ClearLog);
}

bool CDebugToolDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    QFont font(QStringLiteral("SimHei"));
    // Lists a second CJK family for systems that lack SimHei.
    font.setFamilies({ QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC") });
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    m_list->setFont(font);
    m_list->InsertColumn(0, QStringLiteral("测试项目"), LVCFMT_LEFT, 100);
    m_list->InsertColumn(1, QStringLiteral("结果"), LVCFMT_LEFT, 100);
    QPalette colours = m_list->palette();
    colours.setColor(QPalette::Text, Qt::white);
    colours.setColor(QPalette::Base, Qt::black);
    m_list->setPalette(colours);
    QFont heading = m_label->font();
    heading.setPointSize(32);
    m_label->setFont(heading);
    m_label->setStyleSheet(QStringLiteral("color: red"));
    return true;
}

void CDebugToolDlg::ClearLog()
{
    m_editLog->clear();
    // Only the rows go; the two columns from OnInitDialog stay.
    m_list->DeleteAllItems();
}
