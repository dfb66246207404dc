/*
 * Builds a scrolling form of group boxes for digital inputs and outputs. Each input has a type
 * list and three check boxes; each output has a type list. The form also holds a state list and an
 * options group with edits for the siren time, the counter period and six timings. DoDataExchange
 * binds the type lists, the urgent and sound boxes, the options and the edits to member arrays. A
 * type of -1 means no item is chosen. Save and Reload both send only the dump request, and the
 * export writes only a heading line.
 */
#include "pages/io/PageGPIO.h"

#include "app/PageRegistry.h"
#include "pages/io/ScrollRequest.h"
#include "pages/kit/Wire.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace
{

using P = CPageGPIO;

// The type items as the form holds them; the item index is the type value.
const char* const kInputTypes[] = {
    "0:禁用",
    "1:断开时报警(Edge型)",
    "2:断开状态持续报警(Level型)",
    "3:闭合时报警(Edge型)",
    "4:闭合状态持续报警(Level型)",
};
// Output type items; as with the inputs, the item index is the type value.
const char* const kOutputTypes[] = {
    "0:禁用",
    "1:继电器驱动输出",
    "2:警号接口",
    "3:报警拍照接口",
    "4:长鸣警号",
};
// One label per timing edit; the array size is kTimingCount.
const char* const kTimingLabels[P::kTimingCount] = {
    "Trolley Solenold1 ms:",
    "Trolley Solenold2 ms:",
    "Trolley park ms:",
    "Trolley Solenold sleep ms:",
    "Trolley buzzer ms:",
    "Trolley finish(fan) ms:",
};

// The item and caption literals are UTF-8 and hold non-ASCII text, so they are converted as UTF-8.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QComboBox* typeList(const char* const* items, int count, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (int i = 0; i < count; ++i)
        combo->addItem(text(items[i]));
    // Starts with no item chosen, matching the -1 the members are filled with.
    combo->setCurrentIndex(-1);
    return combo;
}

} // namespace

CPageGPIO::CPageGPIO()
    : m_sender(*this, kDefaultWaitRounds)
    , m_scroller(*this)
{
    // -1 means no chosen type, so the first exchange leaves the combo boxes blank.
    m_nInputType.fill(-1);
    m_nOutputType.fill(-1);
    QWidget* form = m_scroller.content();
    const auto group
        = [&](int id, const char* caption) { return RegisterControl(id, new QGroupBox(text(caption), form)); };
    const auto label = [&](int id, const QString& caption, QWidget* parent) {
        return RegisterControl(id, new QLabel(caption, parent));
    };

    // Inputs: a type list and three boxes per input, under column labels.
    QGroupBox* inputs = group(kGroupInputs, "输入配置");
    auto* in = new QGridLayout(inputs);
    // Column labels sit in row 0, columns 2 to 4; each input takes row i + 1.
    in->addWidget(label(kLabelUrgent, text("24小时防区"), inputs), 0, 2);
    in->addWidget(label(kLabelSound, text("声音报警"), inputs), 0, 3);
    in->addWidget(label(kLabelCounter, text("计数器"), inputs), 0, 4);
    for (int i = 0; i < kInputCount; ++i) {
        QLabel* name = label(kLabelInputType[i], text("%1路报警类型").arg(i), inputs);
        QComboBox* type = RegisterControl(kCboInputType[i], typeList(kInputTypes, 5, inputs));
        name->setBuddy(type);
        in->addWidget(name, i + 1, 0);
        in->addWidget(type, i + 1, 1);
        // Box ids are consecutive from each first id, so input 2's sound box is kFirstChkSound +
        // 2.
        const int boxes[] = { kFirstChkUrgent + i, kFirstChkSound + i, kFirstChkCounter + i };
        const int heads[] = { kLabelUrgent, kLabelSound, kLabelCounter };
        for (int b = 0; b < 3; ++b) {
            auto* box = RegisterControl(boxes[b], new QCheckBox(inputs));
            // The box's name is its column heading plus the input number. The heading labels must
            // already exist for GetDlgItemText to read them.
            box->setAccessibleName(GetDlgItemText(heads[b]) + QStringLiteral(" %1").arg(i));
            in->addWidget(box, i + 1, b + 2);
        }
    }

    // Outputs: a type list per output; the last three are hidden.
    QGroupBox* outputs = group(kGroupOutputs, "输出配置");
    auto* out = new QGridLayout(outputs);
    for (int o = 0; o < kOutputCount; ++o) {
        QLabel* name = label(kLabelOutputType[o], text("%1路输出类型").arg(o), outputs);
        QComboBox* type = RegisterControl(kCboOutputType[o], typeList(kOutputTypes, 5, outputs));
        name->setBuddy(type);
        out->addWidget(name, o, 0);
        out->addWidget(type, o, 1);
        // Outputs from kShownOutputs onward keep their controls but are hidden.
        name->setVisible(o < kShownOutputs);
        type->setVisible(o < kShownOutputs);
    }
    out->setRowStretch(kOutputCount, 1);

    QGroupBox* state = group(kGroupState, "当前状态");
    auto* stateList = RegisterControl(kListState, new QListWidget(state));
    stateList->setAccessibleName(state->title());
    (new QVBoxLayout(state))->addWidget(stateList);

    // Other settings: the options, the counter report and the six timings.
    QGroupBox* other = group(kGroupOther, "其他设置");
    auto* opts = new QGridLayout(other);
    int row = 0;
    // row++ moves each option to the next grid row; the checks span both columns.
    opts->addWidget(RegisterControl(kChkKeepOutputs, new QCheckBox(text("输出状态断电记忆"), other)), row++, 0, 1, 2);
    opts->addWidget(
        RegisterControl(kChkInput1Button, new QCheckBox(text("1路输入作为布防撤防按钮"), other)), row++, 0, 1, 2);
    // Each call adds a label and an edit side by side on the next row, with the edit as the
    // label's buddy.
    const auto edit = [&](int labelId, const QString& caption, int editId) {
        QLabel* name = label(labelId, caption, other);
        auto* field = RegisterControl(editId, new QLineEdit(other));
        name->setBuddy(field);
        opts->addWidget(name, row, 0);
        opts->addWidget(field, row++, 1);
    };
    edit(kLabelSirenTime, text("长鸣警号持续时间(分钟)"), kEditSirenTime);
    edit(kLabelCounterPeriod, text("计数器上报周期(秒)"), kEditCounterPeriod);
    opts->addWidget(
        RegisterControl(kChkCounterOnChange, new QCheckBox(text("计数器变化时才传输数据"), other)), row++, 0, 1, 2);
    // Timing edits and labels take consecutive ids from kFirstEditTiming and kFirstLabelTiming.
    for (int t = 0; t < kTimingCount; ++t)
        edit(kFirstLabelTiming + t, text(kTimingLabels[t]), kFirstEditTiming + t);

    // Enter does nothing on a page: its Save is no default button.
    auto* save = RegisterControl(kBtnSave, new QPushButton(text("保存"), form));
    save->setAutoDefault(false);
    auto* reload = RegisterControl(kBtnReload, new QPushButton(text("刷新"), form));

    // Inputs span two rows in column 0. Outputs sit above the state list in column 1, other
    // settings in column 2 and the buttons in column 3. Column 4 and row 2 take the spare space.
    auto* grid = new QGridLayout(form);
    grid->addWidget(inputs, 0, 0, 2, 1);
    grid->addWidget(outputs, 0, 1);
    grid->addWidget(state, 1, 1);
    grid->addWidget(other, 0, 2, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(reload);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 3, 2, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(2, 1);

    MapCommand(kBtnSave, &CPageGPIO::OnSave);
    MapCommand(kBtnReload, &CPageGPIO::Reload);
}

bool CPageGPIO::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The scroller is set up only after the base initialisation.
    m_scroller.setup();
    return true;
}

void CPageGPIO::DoDataExchange(DataExchange& dx)
{
    // Counter boxes are not bound here. The urgent and sound boxes use the same consecutive ids as
    // the constructor.
    for (int i = 0; i < kInputCount; ++i) {
        dx.comboIndex(kCboInputType[i], m_nInputType[i]);
        dx.check(kFirstChkUrgent + i, m_bUrgent[i]);
        dx.check(kFirstChkSound + i, m_bSound[i]);
    }
    for (int o = 0; o < kOutputCount; ++o)
        dx.comboIndex(kCboOutputType[o], m_nOutputType[o]);
    dx.check(kChkKeepOutputs, m_bKeepOutputs);
    dx.check(kChkInput1Button, m_bInput1Button);
    dx.check(kChkCounterOnChange, m_bCounterOnChange);
    dx.text(kEditSirenTime, m_strSirenTime);
    dx.text(kEditCounterPeriod, m_strCounterPeriod);
    for (int t = 0; t < kTimingCount; ++t)
        dx.text(kFirstEditTiming + t, m_strTiming[t]);
}

// The index is ignored, and so are rows other than those listed.
void CPageGPIO::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    switch (row) {
    case RouteRow::C37:
        SetInputType(text);
        break;
    case RouteRow::C38:
        SetOutputType(text);
        break;
    case RouteRow::C39:
        SetIoState(text);
        break;
    case RouteRow::C41:
        SetUrgentFlag(text);
        break;
    case RouteRow::C42:
        SetSoundFlag(text);
        break;
    case RouteRow::C43:
        SetCounterFlag(text);
        break;
    default:
        break;
    }
}

void CPageGPIO::SetInputType(QByteArrayView text)
{
    (void)text;
}

void CPageGPIO::SetOutputType(QByteArrayView text)
{
    (void)text;
}

void CPageGPIO::SetIoState(QByteArrayView text)
{
    (void)text;
}

void CPageGPIO::SetUrgentFlag(QByteArrayView text)
{
    (void)text;
}

void CPageGPIO::SetSoundFlag(QByteArrayView text)
{
    (void)text;
}

void CPageGPIO::SetCounterFlag(QByteArrayView text)
{
    (void)text;
}

void CPageGPIO::ResetControls() { }

void CPageGPIO::Reload()
{
    // The doubled percent sign is format escaping, so one percent sign goes out.
    m_sender.Write(wire::format("%%DUMP_GPIO\r"));
}

void CPageGPIO::OnSave()
{
    // No setting is sent: the page only asks for the device's values.
    m_sender.PostPageBusy();
    m_sender.Write(wire::format("%%DUMP_GPIO\r"));
}

void CPageGPIO::ExportScript(CStdioFile& file)
{
    // Writes the comment heading to the script file.
    SendLine(1, wire::format("\r\n//Page Digital inputs config\r\n"), &file, 0);
}

void CPageGPIO::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    (void)toFile;
    (void)line;
    (void)file;
    (void)rounds;
}

void CPageGPIO::SetPair(int first, int second)
{
    (void)first;
    (void)second;
}

void CPageGPIO::SetPairText(int id, const QString& text)
{
    (void)id;
    (void)text;
}

void CPageGPIO::Refresh() { }

// Gives 0 when the id has no check box as well as when the box is unchecked.
int CPageGPIO::IsBoxChecked(int id) const
{
    const auto* box = GetDlgItemAs<QCheckBox>(id);
    return box && box->isChecked() ? 1 : 0;
}

void CPageGPIO::SetControlText(int id, const QString& text)
{
    // Guarded so an unknown id changes nothing.
    if (HasDlgItem(id))
        SetDlgItemText(id, text);
}

// Hands the scroller's bar for the given orientation to io::scrollRequestPosition, along with the
// scroll code and track value.
int CPageGPIO::ScrollPosition(int orientation, int code, int track) const
{
    return io::scrollRequestPosition(m_scroller.bar(orientation), code, track);
}

// Registers the page under PageId::GPIO.
GWX_REGISTER_PAGE(CPageGPIO, PageId::GPIO)
