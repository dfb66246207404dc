#include "tools/PageComm.h"

#include "app/PageLink.h"
#include "app/PageRegistry.h"
#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"
#include "link/Gbk.h"
#include "link/RegSetting.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Wire.h"
#include "platform/Prompts.h"
#include "tools/DebugToolDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

int g_bIrNextOn = 1;

namespace
{

constexpr const char* kSection = "Buttons";

constexpr kit::Control kControls[] = {
    { .id = CPageComm::kLabelRecv, .kind = kit::Kind::Label, .key = "CommRecv" },
    { .id = CPageComm::kCheckAutoClear, .kind = kit::Kind::Check, .key = "CommBtnAutoClr" },
    { .id = CPageComm::kLabelSend, .kind = kit::Kind::Label, .key = "CommSent" },
    { .id = CPageComm::kBtnClear, .kind = kit::Kind::Button, .key = "CommBtnClr", .icon = 173 },
    { .id = CPageComm::kBtnSend, .kind = kit::Kind::Button, .key = "CommBtnSend", .icon = 176 },
    { .id = CPageComm::kBtnWave, .kind = kit::Kind::Button, .key = "DOWNLOAD_WAV" },
    { .id = CPageComm::kBtnText, .kind = kit::Kind::Button, .key = "DOWNLOAD_FSP", .hidden = true },
    { .id = 1034, .kind = kit::Kind::Button, .key = "LKEY", .icon = 179, .hidden = true },
    { .id = 1035, .kind = kit::Kind::Button, .key = "ERASEKEY", .icon = 173, .hidden = true },
    { .id = 1053, .kind = kit::Kind::Button, .key = "LSIREN", .icon = 319, .hidden = true },
};

// Names of the six test profiles: the device models and test modes they stand for.
const char* const kProfiles[CPageComm::kProfileCount] = {
    "Basic",
    "Basic with ADC",
    "Multimedia with voice",
    "Multimedia",
    "Basic with ADC and external temperature",
    "Remote learning",
};

} // namespace

QString ChunkDecoder::decode(QByteArrayView chunk)
{
    QByteArray bytes = m_pending + chunk.toByteArray();
    m_pending.clear();
    // Walk the characters: a GBK lead byte takes the next byte with it, so a lead byte
    // that ends the chunk waits for the rest of its character.
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x81 && b <= 0xFE) {
            if (i + 1 == bytes.size()) {
                m_pending = bytes.right(1);
                bytes.chop(1);
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    return gbk::toUnicode(bytes);
}

const QList<CPageComm::Test>& CPageComm::Tests()
{
    // The bytes as they go on the wire: one percent sign each.
    static const QList<Test> tests = {
        { 1009, "ATF", { "%ATF\r" }, true },
        { 1010, "SM1", { "%SM1\r" }, true },
        { 1012, "测AD", { "%TESTADC\r" }, true },
        { 1013, "内温", { "%TMPC\r" }, true },
        { 1014, "CNMMSC", { "%CNMMSC\r" }, true },
        { 1015, "eV1527", { "%RFDECODER0\r" }, false },
        { 1016, "PT2262", { "%RFDECODER1\r" }, false },
        { 1017, "信号", { "%ATAT+CSQ\r" }, false },
        { 1018, "电压", { "%VOLTAGE\r" }, false },
        { 1019, "外温", { "%ETMPC\r" }, false },
        { 1021, "SD卡", { "%SYSSDMOUNT1\r%SYSSDMEM\r" }, false },
        { 1022, "联通3G", { "%UNI3GMMSC\r" }, false },
        { 1030, "短信测试", {}, true, Number::Sms },
        { 1031, "GPIO测试", { "%TEST\r" }, true },
        { 1032, "语音测试", {}, true, Number::Call },
        { 1033, "全面测试Modem", { "%TMODEM\r" }, true },
        { 1034, "学习遥控器", { "%LKEY\r" }, true },
        { 1035, "清除遥控器", { "%EKEY\r" }, true },
        { 1036, "彩信测试", {}, true, Number::Mms },
        { 1037, "测试Moff", { "%TMOFF\r" }, true },
        { 1038, "快速启动Modem", { "%MINIT\r" }, true },
        { 1039, "打开调试", { "%MECHO1\r", "%MMEXP1\r", "%ATATE1\r" }, true },
        { 1040, "挂机", { "%ATATH\r" }, true },
        { 1041, "关闭调试", { "%MECHO0\r", "%MMEXP0\r" }, true },
        { 1042, "测试电池", { "%TESTPOW\r" }, true },
        { 1043, "测试摄像头", { "%TESTDSC\r" }, true },
        { 1044, "国外MMSC", {}, false },
        { 1045, "PDU模式", { "%GSMPDU1\r" }, false },
        { 1046, "TXT模式", { "%GSMPDU0\r" }, false },
        { 1047, "中国MMSC", {}, false },
        { 1048, "i2c Flash", { "%IICTESTFLASH\r" }, false },
        { 1050, "关闭模块", { "%SHUTM\r" }, false },
        { 1051, "开启模块", { "%STARTM\r" }, false },
        { 1052, "视频电话", {}, false, Number::Video },
        { 1053, "学习警号", { "%LSIREN\r" }, true },
        { 1449, "全自动测试", {}, false },
    };
    return tests;
}

CPageComm::CPageComm()
{
    CRegSetting reg;
    m_strSmsNumber = reg.GetLocalNum();
    m_strCallNumber = reg.GetSvrPort();
    m_strMmsNumber = reg.GetIpAddress();

    kit::createControls(*this, this, kControls);
    m_editRecv = RegisterControl(kEditRecv, new QPlainTextEdit(this));
    m_editSend = RegisterControl(kEditSend, new QPlainTextEdit(this));
    m_editRecv->setUndoRedoEnabled(false);
    m_editSend->setTabChangesFocus(true);
    m_editSend->setFixedHeight(m_editSend->fontMetrics().height() * 4);

    // The test controls sit in a plain panel: the frame of the debug buttons stays hidden
    // whichever buttons a profile shows.
    auto* debug = new QWidget(this);
    auto* grid = new QGridLayout(debug);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(RegisterControl(kGroupDebug, new QGroupBox(QStringLiteral("调试工具"), debug)), 0, 2);
    auto* profileLabel = RegisterControl(kLabelProfile, new QLabel(QStringLiteral("产品类型"), debug));
    auto* profiles = RegisterControl(kComboProfile, new QComboBox(debug));
    for (const char* name : kProfiles)
        profiles->addItem(QString::fromUtf8(name));
    profiles->setCurrentIndex(-1);
    profileLabel->setBuddy(profiles);
    RegisterControl(kComboUnused, new QComboBox(debug));
    grid->addWidget(profileLabel, 0, 0);
    grid->addWidget(profiles, 0, 1);
    int cell = 0;
    const auto place = [&](QWidget* w) {
        grid->addWidget(w, 1 + cell / 6, cell % 6);
        ++cell;
    };
    for (const int id : { kEditSmsNumber, kEditCallNumber, kEditMmsNumber, kEditVideoNumber }) {
        auto* edit = RegisterControl(id, new QLineEdit(debug));
        edit->setAccessibleName(QStringLiteral("number %1").arg(id));
        place(edit);
    }
    for (const Test& t : Tests()) {
        QWidget* button = GetDlgItem(t.id);
        if (!button)
            button = RegisterControl(t.id, new QPushButton(QString::fromUtf8(t.caption), debug));
        else
            button->setParent(debug);
        place(button);
        MapCommand(t.id, [this, id = t.id] { OnTest(id); });
    }
    place(RegisterControl(kBtnInfrared, new QPushButton(QStringLiteral("开红外"), debug)));
    place(RegisterControl(kBtnClearHidden, new QPushButton(QStringLiteral("清空"), debug)));
    place(RegisterControl(kBtnAllCommands, new QPushButton(QStringLiteral("所有指令"), debug)));

    auto* recvRow = new QHBoxLayout;
    recvRow->addWidget(GetDlgItem(kLabelRecv), 1);
    recvRow->addWidget(GetDlgItem(kCheckAutoClear));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(GetDlgItem(kBtnWave));
    buttons->addWidget(GetDlgItem(kBtnText));
    buttons->addStretch(1);
    buttons->addWidget(GetDlgItem(kBtnClear));
    buttons->addWidget(GetDlgItem(kBtnSend));
    auto* body = new QVBoxLayout(this);
    body->addLayout(recvRow);
    body->addWidget(m_editRecv, 1);
    body->addWidget(GetDlgItem(kLabelSend));
    body->addWidget(m_editSend);
    body->addLayout(buttons);
    body->addWidget(debug);

    MapCommand(kBtnSend, &CPageComm::OnSend);
    MapCommand(kBtnClear, &CPageComm::ClearReceiveView);
    MapCommand(kBtnClearHidden, &CPageComm::ClearReceiveView);
    MapCommand(kCheckAutoClear, &CPageComm::OnAutoClear);
    MapCommand(kBtnInfrared, &CPageComm::OnInfrared);
    MapCommand(kBtnWave, &CPageComm::OnDownloadWav);
    MapCommand(kBtnText, &CPageComm::OnDownloadFsp);
    // Precise: a piece's pause must not end early.
    m_uploadTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_uploadTimer, &QTimer::timeout, this, &CPageComm::OnUploadRound);
    connect(profiles, &QComboBox::activated, this, [this] { OnProfile(); });

    m_counters = [this] {
        if (const CVarnexDlg* main = theApp.m_pMainWnd)
            return Counters { main->m_nRxPos, main->m_nRxLen, main->m_nRxTotal };
        return Counters { 0, 0, m_pLink ? m_pLink->Receive().m_nRxTotal : 0 };
    };
}

CPageComm::~CPageComm()
{
    // A close during an upload: the window and its link go away with the page, so the
    // session only stops its timer and lets go of the file.
    m_uploadTimer.stop();
    m_uploadFile.close();
}

bool CPageComm::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    m_strRecvCaption = GetDlgItemText(kLabelRecv);
    SetDlgItemAccessibleName(kEditRecv, m_strRecvCaption.trimmed());
    SetDlgItemAccessibleName(kEditSend, GetDlgItemText(kLabelSend));

    for (const int id : { kComboProfile, kLabelProfile, kGroupDebug, kEditSmsNumber, kEditCallNumber, kEditMmsNumber,
             kEditVideoNumber, kBtnText, kComboUnused, kBtnInfrared, kBtnClearHidden, kBtnAllCommands })
        ShowDlgItem(id, false);
    for (const Test& t : Tests())
        ShowDlgItem(t.id, false);
    ShowBasicTests(false);
    ShowDlgItem(1012, false);
    ShowMediaTests(false);
    ShowRemoteTests(false);

    SetDlgItemText(kEditSmsNumber, m_strSmsNumber);
    SetDlgItemText(kEditCallNumber, m_strCallNumber);
    SetDlgItemText(kEditMmsNumber, m_strMmsNumber);
    SetDlgItemText(kEditVideoNumber, m_strVideoNumber);
    CheckDlgButton(kCheckAutoClear, m_bAutoClear);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::TypeWriter);
    m_editRecv->setFont(font);
    m_editSend->setFont(font);

    m_pDebugTool = new CDebugToolDlg(this);
    m_pDebugTool->Create(this);
    return true;
}

void CPageComm::ReadControls()
{
    m_strSend = m_editSend->toPlainText();
    m_strSmsNumber = GetDlgItemText(kEditSmsNumber);
    m_strCallNumber = GetDlgItemText(kEditCallNumber);
    m_strMmsNumber = GetDlgItemText(kEditMmsNumber);
    m_strVideoNumber = GetDlgItemText(kEditVideoNumber);
    m_nProfile = ComboGetCurSel(kComboProfile);
    m_bAutoClear = IsDlgButtonChecked(kCheckAutoClear);
}

namespace
{

// The characters at which the view's document starts a new line (the CR is gone before).
int lineBreaks(const QString& text)
{
    int breaks = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        breaks += u == u'\n' || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1;
    }
    return breaks;
}

void appendAtEnd(QPlainTextEdit& view, const QString& text)
{
    QTextCursor cursor(view.document());
    // Inside an edit block the cursor does not lay out the last line to find its own
    // place on screen, which for a long line costs more than the insertion itself.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    cursor.endEditBlock();
}

} // namespace

void CPageComm::AppendReceived(const char* data, int count)
{
    if (!data || count <= 0)
        return;
    QByteArray chunk(data, std::min(count, kChunkMax));
    chunk.replace('\0', ' ');
    QString text = m_decoder.decode(chunk);
    // The view breaks lines at LF; a CR before it is the device's line end, not text.
    text.remove(QLatin1Char('\r'));
    if (text.isEmpty())
        return;
    if (!m_editRecv->isVisible()) {
        // The widget's own work (layout, scrolling) is for the user's eyes only; a page
        // no one sees keeps the text and the count of lines the view would hold.
        m_strPending += text;
        m_nPendingBreaks += lineBreaks(text);
        const int lines = (m_bPendingClear ? 1 : m_editRecv->blockCount()) + m_nPendingBreaks;
        if (m_bAutoClear && lines >= kAutoClearLines) {
            m_bPendingClear = true;
            m_strPending.resize(0); // keeps its room for the next lines
            m_nPendingBreaks = 0;
        }
        return;
    }
    CatchUp();
    appendAtEnd(*m_editRecv, text);
    m_editRecv->verticalScrollBar()->setValue(m_editRecv->verticalScrollBar()->maximum());
    if (m_bAutoClear && m_editRecv->blockCount() >= kAutoClearLines)
        m_editRecv->clear();
}

void CPageComm::CatchUp()
{
    if (m_bPendingClear)
        m_editRecv->clear();
    if (!m_strPending.isEmpty()) {
        appendAtEnd(*m_editRecv, m_strPending);
        m_editRecv->verticalScrollBar()->setValue(m_editRecv->verticalScrollBar()->maximum());
    }
    m_bPendingClear = false;
    m_strPending.clear();
    m_nPendingBreaks = 0;
}

void CPageComm::showEvent(QShowEvent* event)
{
    CatchUp();
    CDialog::showEvent(event);
}

void CPageComm::ClearReceiveView()
{
    m_bPendingClear = false;
    m_strPending.clear();
    m_nPendingBreaks = 0;
    m_editRecv->clear();
}

void CPageComm::Write(QByteArrayView bytes)
{
    if (bytes.isEmpty() || !m_pLink)
        return;
    m_pLink->Write(bytes);
}

bool CPageComm::LineFree()
{
    // Taken and given back at once, as the command gate does.
    const DeviceTransaction probe(m_pLink);
    return bool(probe);
}

bool CPageComm::RefusedByUpload()
{
    // The upload holds the line, so the probe is refused and says so.
    return IsUploading() && !LineFree();
}

void CPageComm::OnSend()
{
    if (RefusedByUpload())
        return;
    const Counters c = m_counters();
    SetDlgItemText(kLabelRecv, m_strRecvCaption + QStringLiteral("R%1/S%2/t%3").arg(c.pos).arg(c.len).arg(c.total));
    ReadControls();
    QString text = m_strSend;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (text.startsWith(QLatin1Char('%')))
        text += QStringLiteral("\r\n");
    // As typed: the installer's raw line to the device, never a format.
    Write(gbk::fromUnicode(text));
}

void CPageComm::OnAutoClear()
{
    ReadControls();
}

void CPageComm::OnTest(int id)
{
    if (RefusedByUpload())
        return;
    const auto it = std::find_if(Tests().begin(), Tests().end(), [id](const Test& t) { return t.id == id; });
    if (it == Tests().end())
        return;
    const Test& test = *it;
    QByteArray numbered;
    if (test.number != Number::None) {
        ReadControls();
        const QString* number = test.number == Number::Sms ? &m_strSmsNumber
            : test.number == Number::Call                  ? &m_strCallNumber
            : test.number == Number::Mms                   ? &m_strMmsNumber
                                                           : &m_strVideoNumber;
        if (test.number != Number::Video && number->isEmpty()) {
            Prompts::instance().message(this, QStringLiteral("请输入测试号!"));
            return;
        }
        switch (test.number) {
        case Number::Sms:
            numbered = wire::format("%%TMMSMS%s\r", *number);
            break;
        case Number::Call:
            numbered = wire::format("%%ATATD%s;\r", *number);
            break;
        case Number::Mms:
            numbered = wire::format("%%MSEND\"%s\"\r", *number);
            break;
        default:
            numbered = wire::format("%%VCALL%s\r", *number);
            break;
        }
    }
    if (test.clears)
        ClearReceiveView();
    for (const char* bytes : test.writes)
        Write(QByteArrayView(bytes));
    Write(numbered);
    if (id == kBtnAtf && m_pDebugTool)
        m_pDebugTool->ClearLog();
    if (id == 1048) {
        const QByteArray note = gbk::fromUnicode(QStringLiteral("测试Flash\r\n"));
        AppendReceived(note.constData(), int(note.size()));
    }
}

void CPageComm::OnInfrared()
{
    if (RefusedByUpload())
        return;
    Write(g_bIrNextOn == 1 ? QByteArrayView("%IFLEDON\r") : QByteArrayView("%IFLEDOFF\r"));
    g_bIrNextOn = g_bIrNextOn ? 0 : 1;
    SetDlgItemText(kBtnInfrared, g_bIrNextOn == 0 ? QStringLiteral("关红外") : QStringLiteral("开红外"));
}

void CPageComm::ShowGroup(std::initializer_list<int> ids, bool show)
{
    for (const int id : ids)
        ShowDlgItem(id, show);
}

void CPageComm::ShowBasicTests(bool show)
{
    ShowGroup({ 1009, 1010, 1031, 1033, 1030, 1251, 1037, 1042, 1032, 1252, 1040, 1013, 1018, 1017, 1019 }, show);
    ShowGroup({ 1530, 1048 }, false);
}

void CPageComm::ShowMediaTests(bool show)
{
    ShowGroup({ 1036, 1253, 1034, 1035, 1053, 1014, 1043, 1044, 1047, 1442, 1254, 1052, 1021, 1022 }, show);
}

void CPageComm::ShowVoiceTests(bool show)
{
    ShowGroup({ 1032, 1252, 1040, 1031, 1037, 1042, 1044, 1047 }, show);
}

void CPageComm::ShowRemoteTests(bool show)
{
    ShowGroup({ 1034, 1035, 1053, 1015, 1016 }, show);
}

void CPageComm::OnProfile()
{
    ReadControls();
    switch (m_nProfile) {
    case 0:
    case 1:
        ShowBasicTests(true);
        ShowDlgItem(1012, m_nProfile == 1);
        ShowMediaTests(false);
        ShowRemoteTests(false);
        break;
    case 2:
    case 3:
        ShowBasicTests(true);
        ShowDlgItem(1012, false);
        ShowMediaTests(true);
        ShowDlgItem(1013, false);
        ShowVoiceTests(m_nProfile == 2);
        break;
    case 4:
        ShowBasicTests(true);
        ShowDlgItem(1012, true);
        ShowMediaTests(false);
        ShowDlgItem(1019, true);
        ShowRemoteTests(false);
        break;
    case 5:
        ShowBasicTests(true);
        ShowDlgItem(1012, false);
        ShowMediaTests(false);
        ShowRemoteTests(true);
        break;
    default:
        break;
    }
}

void CPageComm::SaveSettings()
{
    ReadControls();
    CRegSetting reg;
    reg.SetLocalNum(m_strSmsNumber);
    reg.SetSvrPort(m_strCallNumber);
    reg.SetIpAddress(m_strMmsNumber);
}

QString CPageComm::Message(const char* key)
{
    return m_ini.GetString(QLatin1String(key), QStringLiteral("SYSMSG"));
}

bool CPageComm::IsUploadName(const QString& name)
{
    // The name goes into the announcing command as it is: a line end or '%' would start
    // another command and a comma would shift the device's fields.
    if (name.isEmpty())
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char(',') && c != QLatin1Char('%');
    });
}

void CPageComm::OnDownloadWav()
{
    ChooseAndUpload(false);
}

void CPageComm::OnDownloadFsp()
{
    ChooseAndUpload(true);
}

void CPageComm::ChooseAndUpload(bool text)
{
    // Asked before the dialog, so a user is not refused after choosing a file. The line
    // is not held while the dialog is open: what the device starts meanwhile (the full
    // read after a login) goes ahead, and the upload asks again when it starts.
    if (!LineFree())
        return;
    ReadControls();
    const QString filter
        = text ? QStringLiteral("(*.txt) (*.txt);;(*.*) (*)") : QStringLiteral("(*.wav) (*.wav);;(*.*) (*)");
    const QString path = Prompts::instance().openFileName(this, QString(), filter, QString());
    if (!path.isEmpty())
        StartUpload(path, text);
}

void CPageComm::StartUpload(const QString& path, bool text)
{
    if (IsUploading() || !m_pLink)
        return;
    const QFileInfo info(path);
    m_uploadFile.setFileName(path);
    const bool fits = info.size() <= std::numeric_limits<qint32>::max();
    if ((!text && !IsUploadName(info.fileName())) || !fits
        || !m_uploadFile.open(text ? QIODevice::ReadOnly | QIODevice::Text : QIODevice::ReadOnly)) {
        Prompts::instance().message(this, Message("DOWNLOAD_OPEN_FAIL"));
        return;
    }
    if (!m_pLink->BeginTransaction(this)) {
        m_uploadFile.close();
        return;
    }
    m_bTextUpload = text;
    m_nUploadTotal = 0;
    m_nUploadSize = int(info.size());
    m_pLink->ShowProgress(m_nUploadSize, 0);
    m_pLink->ClearReceiveFlags();
    if (text)
        m_pLink->Write("%FSPLOAD\r");
    else
        m_pLink->Write(wire::format("%%mdfile=%s,%d,5\r", info.fileName(), int(info.size())));
    m_upload = Upload::WaitConnected;
    StartRounds(m_nConnectRoundMs);
}

void CPageComm::StartRounds(int roundMs)
{
    m_nRound = 0;
    // On a port that is not open the first round comes now, and ends the wait.
    m_uploadTimer.start(m_pLink->IsPortOpen() ? roundMs : 0);
}

void CPageComm::Status(const QString& text)
{
    m_pLink->SetStatusText(text);
}

void CPageComm::OnUploadRound()
{
    const ReceiveState rx = m_pLink->Receive();
    // No answer can come through a port that closed or went away: the wait ends now,
    // as it would once its rounds ran out. What already came still counts.
    const bool portGone = !m_pLink->IsPortOpen();
    switch (m_upload) {
    case Upload::WaitConnected:
        if (rx.m_bConnected) {
            Status(QStringLiteral("SYNC Connected %1").arg(0));
            m_pLink->ShowProgress(m_nUploadSize, 0);
            SendNextBlock();
        } else if (portGone || ++m_nRound >= 299) {
            EndUpload("DOWNLOAD_SYNC_FAIL", false);
        }
        break;
    case Upload::SendPieces:
        SendPiece();
        break;
    case Upload::WaitReceipt:
        // Any answer to the block ends the wait: the acknowledgement was cleared with
        // the other flags before it, so only this block's can stand here.
        if (rx.m_bRecvOk || rx.m_bAcked || rx.m_bCmdErr) {
            Status(QStringLiteral("Sent %1").arg(m_nUploadTotal));
            m_pLink->ShowProgress(m_nUploadSize, int(m_nUploadTotal));
            if (rx.m_bCmdErr)
                FinishBlocks(false);
            else
                SendNextBlock();
        } else if (portGone) {
            // The status line tells of the port; this was no time-out.
            FinishBlocks(false);
        } else if (++m_nRound >= 100) {
            Status(QStringLiteral("timeouts"));
            FinishBlocks(false);
        }
        break;
    case Upload::WaitDone:
        if (rx.m_bUploadOk) {
            Status(QStringLiteral("File upload Ok"));
            EndUpload(m_bTextUpload ? "DOWNLOAD_TXT_FSP_OK" : "DOWNLOAD_TXT_WAV_OK", true);
        } else if (portGone || rx.m_bCmdErr || (m_bTextUpload && rx.m_bAcked) || ++m_nRound >= 100) {
            EndUpload(m_bTextUpload ? "DOWNLOAD_FAIL" : "DOWNLOAD_SYNC_FAIL", false);
        }
        break;
    case Upload::Idle:
        m_uploadTimer.stop();
        break;
    }
}

void CPageComm::SendNextBlock()
{
    const QByteArray block = m_bTextUpload ? m_uploadFile.readLine(256) : m_uploadFile.read(256);
    if (block.isEmpty()) {
        FinishBlocks(true);
        return;
    }
    m_nUploadTotal += block.size();
    m_pLink->ShowProgress(m_nUploadSize, int(m_nUploadTotal));
    // Every flag is cleared before each block, so an old acknowledgement cannot stand
    // in for this block's receipt.
    m_pLink->ClearReceiveFlags();
    m_block = block;
    m_nPieceAt = 0;
    SendPiece();
}

void CPageComm::SendPiece()
{
    // A line goes out whole with its CR; a block of the sound file in 32-byte pieces.
    // Each piece is followed by a pause before the next piece or the receipt wait.
    if (m_nPieceAt < m_block.size()) {
        bool queued = true;
        if (m_bTextUpload) {
            queued = m_pLink->Write(wire::format("%s\r", wire::Raw { m_block }));
            m_nPieceAt = m_block.size();
        } else {
            const qsizetype size = std::min<qsizetype>(32, m_block.size() - m_nPieceAt);
            queued = m_pLink->Write(QByteArrayView(m_block).sliced(m_nPieceAt, size));
            m_nPieceAt += size;
        }
        if (!queued) {
            EndUpload(m_bTextUpload ? "DOWNLOAD_FAIL" : "DOWNLOAD_SYNC_FAIL", false);
            return;
        }
        m_upload = Upload::SendPieces;
        m_uploadTimer.start(kPieceGapMs);
        return;
    }
    const QByteArray note = wire::format("Write %dBytes\r\n", int(m_block.size()));
    AppendReceived(note.constData(), int(note.size()));
    m_upload = Upload::WaitReceipt;
    StartRounds(m_nReceiptRoundMs);
}

void CPageComm::FinishBlocks(bool atEnd)
{
    if (m_bTextUpload && atEnd)
        m_pLink->Write("\r");
    if (!atEnd && !m_bTextUpload) {
        // The wave upload stopped early: only a completion already seen counts.
        if (m_pLink->Receive().m_bUploadOk) {
            Status(QStringLiteral("File upload Ok"));
            EndUpload("DOWNLOAD_TXT_WAV_OK", true);
        } else {
            EndUpload("DOWNLOAD_SYNC_FAIL", false);
        }
        return;
    }
    // One last wait for the completion line, which may follow the last receipt.
    m_upload = Upload::WaitDone;
    StartRounds(m_nReceiptRoundMs);
}

void CPageComm::EndUpload(const char* messageKey, bool ok)
{
    (void)ok;
    m_uploadTimer.stop();
    m_upload = Upload::Idle;
    m_uploadFile.close();
    m_block.clear();
    m_pLink->EndProgress();
    m_pLink->EndTransaction();
    Prompts::instance().message(this, Message(messageKey));
}

GWX_REGISTER_PAGE(CPageComm, PageId::Comm)
