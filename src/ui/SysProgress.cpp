#include "ui/SysProgress.h"

#include "link/SerialPort.h"
#include "ui/LinkText.h"
#include "ui/WrapLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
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
    // A new text nearly every turn while lines arrive: the label shapes each once.
    m_ctlText = RegisterControl(kText, new CWrapLabel(QStringLiteral("Reading....."), this));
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

    m_pFlush = new QTimer(this);
    m_pFlush->setSingleShot(true);
    m_pFlush->setInterval(0);
    connect(m_pFlush, &QTimer::timeout, this, &CSysProgress::FlushDisplay);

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

void CSysProgress::scheduleFlush()
{
    if (!m_pFlush->isActive())
        m_pFlush->start();
}

void CSysProgress::showText(int ticks, bool setting)
{
    m_pendingCaption = setting ? Caption::Reading : Caption::Processing;
    m_pendingIcon = setting ? 1 : 0;
    m_nShowTicks = ticks;
    m_bHideWhenIdle = 0;
    m_bShowPending = true;
    scheduleFlush();
}

void CSysProgress::ShowLine(int ticks, QByteArrayView line)
{
    m_pendingKind = TextKind::Line;
    // Nearly every line comes here and only the last of a turn is shown: the buffer of
    // the one before is reused.
    m_pendingLine.resize(0);
    m_pendingLine.append(line.data(), line.size());
    showText(ticks, line.startsWith('$'));
}

void CSysProgress::ShowLine(int ticks, const QString& text)
{
    m_pendingKind = TextKind::Plain;
    m_pendingPlain = text;
    showText(ticks, text.startsWith(QLatin1Char('$')));
}

void CSysProgress::ShowWait(int ticks)
{
    m_pendingIcon = 0;
    m_pendingKind = TextKind::LastCommand;
    m_pendingLine = g_strLastCommand;
    m_nShowTicks = ticks;
    m_bHideWhenIdle = 0;
    m_bShowPending = true;
    scheduleFlush();
}

void CSysProgress::ShowDone()
{
    // A visible popup stays three more ticks; a hidden one stays hidden.
    m_pendingKind = TextKind::LastCommand;
    m_pendingLine = g_strLastCommand;
    m_bHideWhenIdle = 1;
    m_nShowTicks = 3;
    scheduleFlush();
}

void CSysProgress::FlushDisplay()
{
    m_pFlush->stop();
    if (m_pendingCaption != Caption::Keep)
        setWindowTitle(m_pendingCaption == Caption::Reading ? m_strReading : m_strProcessing);
    if (m_pendingIcon >= 0)
        m_ctlIcon->setVisible(m_pendingIcon == 1);
    switch (m_pendingKind) {
    case TextKind::Keep:
        break;
    case TextKind::Line:
        m_ctlText->setText(DisplayLine(m_pendingLine));
        break;
    case TextKind::Plain:
        m_ctlText->setText(DisplayText(m_pendingPlain));
        break;
    case TextKind::LastCommand:
        m_ctlText->setText(m_strProgress + DisplayLine(m_pendingLine));
        break;
    }
    if (m_bShowPending && !isVisible()) {
        // Centred on the main window as it is now: when the popup was made, the main
        // window did not have its size yet, and the popup would sit on its top bar.
        adjustSize();
        CenterWindow(parentWidget());
        show();
    }
    m_pendingCaption = Caption::Keep;
    m_pendingIcon = -1;
    m_pendingKind = TextKind::Keep;
    m_pendingLine.resize(0);
    m_pendingPlain.clear();
    m_bShowPending = false;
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
    // What was asked before this tick is on screen before the tick acts on it.
    FlushDisplay();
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
