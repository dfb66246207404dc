// The shared editor of one phone number or address. The caller fills the members, runs
// it modally and on IDOK reads them back; the dialog checks nothing and sends nothing.
// Only the number edit shows: the name and the two ability boxes stay hidden but pass
// their members through unchanged.
#pragma once

#include "platform/Dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CInputPhone : public CDialog
{
    Q_OBJECT

public:
    enum {
        kIcon = 133,
        kEditPhone = 1250,
        kEditName = 1251,
        kChkMms = 1622,
        kChkVpc = 1623,
        kLabelPhone = 1666,
        kLabelName = 1667,
    };

    explicit CInputPhone(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

    // Sets the text of a control of the dialog when it has one.
    void SetChildText(int id, const QString& text);

    int m_bHideAbilities = 0;
    QString m_strPhone;
    int m_bVpcAbility = 0;
    int m_bMmsAbility = 0;
    QString m_strName;
    QString m_strTitle;
    // The language file the captions come from.
    QString m_strLanguageFile;
};
