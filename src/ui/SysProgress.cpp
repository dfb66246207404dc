#include "ui/SysProgress.h"

#include "link/SerialPort.h"
#include "ui/LinkText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

CSysProgress::CSysProgress(CurrentPageProvider* mainWindow, QWidget* parent)
    : CDialog(parent)
    , m_pMainWindow(mainWindow)
{
    // A tool window over the main window that never takes the keyboard focus: it
    // comes up on every received line while the user may be typing.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
        | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);

    m_ctlIcon = RegisterControl(kIcon, new QLabel(this));
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    m_ctlIcon->setFixedSize(iconSize, iconSize);
    SetReadingIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ctlText = RegisterControl(kText, new QLabel(QStringLiteral("Reading....."), this));
    m_ctlText->setWordWrap(true);
    m_ctlText->setMinimumWidth(280);
    m_ctlProgress = RegisterControl(kProgress, new QProgressBar(this));
    m_ctlProgress->setTextVisible(false);

    auto* row = new QHBoxLayout;
    row->addWidget(m_ctlIcon, 0, Qt::AlignTop);
    row->addWidget(m_ctlText, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(m_ctlProgress);

    m_strProgress = LanguageText(QStringLiteral("SYSMSG"), QStringLiteral("PROGRESS"));
    m_strReading = LanguageText(QStringLiteral("SYSMSG"), QStringLiteral("READING"));
    m_strProcessing = LanguageText(QStringLiteral("SYSMSG"), QStringLiteral("PROCESSING"));
}

void CSysProgress::SetReadingIcon(const QIcon& icon)
{
    m_ctlIcon->setPixmap(icon.pixmap(m_ctlIcon->size()));
}

bool CSysProgress::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetTimer(kTimerId, kTimerMs);
    m_ctlProgress->setRange(1, 100);
    m_ctlProgress->setValue(1);
    return true;
}

void CSysProgress::showText(int ticks, bool setting, const QString& text)
{
    setWindowTitle(setting ? m_strReading : m_strProcessing);
    m_ctlIcon->setVisible(setting);
    m_ctlText->setText(text);
    m_nShowTicks = ticks;
    m_bHideWhenIdle = 0;
    show();
}

void CSysProgress::ShowLine(int ticks, QByteArrayView line)
{
    showText(ticks, line.startsWith('$'), DisplayLine(line));
}

void CSysProgress::ShowLine(int ticks, const QString& text)
{
    showText(ticks, text.startsWith(QLatin1Char('$')), DisplayText(text));
}

void CSysProgress::ShowWait(int ticks)
{
    m_ctlIcon->hide();
    m_ctlText->setText(m_strProgress + DisplayLine(g_strLastCommand));
    m_nShowTicks = ticks;
    m_bHideWhenIdle = 0;
    show();
}

void CSysProgress::ShowDone()
{
    // A visible popup stays three more ticks; a hidden one stays hidden.
    m_ctlText->setText(m_strProgress + DisplayLine(g_strLastCommand));
    m_bHideWhenIdle = 1;
    m_nShowTicks = 3;
}

bool CSysProgress::EnablePageButtons(bool enable)
{
    CDialog* page = m_pMainWindow ? m_pMainWindow->GetCurrentPage() : nullptr;
    if (!page)
        return false;
    m_nPageTicks = kPageBusyTicks;
    enablePageControls(*page, enable);
    return true;
}

void CSysProgress::enablePageControls(CDialog& page, bool enable)
{
    for (int id : kPageBusyControls)
        page.EnableDlgItem(id, enable);
}

void CSysProgress::stepProgress()
{
    // The bar is decorative: it moves by one step a tick and starts over at its end.
    constexpr int step = 2;
    int next = m_ctlProgress->value() + step;
    if (next > m_ctlProgress->maximum())
        next = m_ctlProgress->minimum();
    m_ctlProgress->setValue(next);
}

void CSysProgress::OnTimer(int id)
{
    if (id != kTimerId) {
        CDialog::OnTimer(id);
        return;
    }
    if (m_nShowTicks != 0) {
        stepProgress();
        if (--m_nShowTicks == 0) {
            m_ctlProgress->setValue(1);
            hide();
        }
    } else if (m_bHideWhenIdle) {
        hide();
    }
    if (m_nPageTicks != 0 && --m_nPageTicks == 0) {
        // The count keeps running while a page is shown, so the shown page's buttons
        // come back every kPageBusyTicks ticks.
        if (CDialog* page = m_pMainWindow ? m_pMainWindow->GetCurrentPage() : nullptr) {
            m_nPageTicks = kPageBusyTicks;
            enablePageControls(*page, true);
        }
    }
}
