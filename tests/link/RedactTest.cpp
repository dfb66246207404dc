#include "link/Redact.h"

#include <gtest/gtest.h>

namespace
{

TEST(RedactTest, EverySecretIsMaskedWhereverItStandsAndTheRestKept)
{
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        // The device password, and what only looks like it.
        { "%PW123456\r", "%PW******\r" },
        { "%pw654321\r", "%pw******\r" },
        { "%PW 123456\r\n", "%PW ******\r\n" },
        { "%PW\r", "%PW\r" },
        { "%PW1\r%PW22\r", "%PW******\r%PW******\r" },
        { "%PWDREBIND1\r", "%PWDREBIND1\r" },
        { "$SYSPWDBIND 1", "$SYSPWDBIND 1" },
        // SIM codes, sent and answered.
        { "%PIN1234\r", "%PIN******\r" },
        { "%PUK12345678\r", "%PUK******\r" },
        { "$PINC 1234", "$PINC ******" },
        { "$PUKC 12345678", "$PUKC ******" },
        // Link passwords.
        { "%M2MPWD gprs-secret\r", "%M2MPWD ******\r" },
        { "$M2M_PWD gprs-secret", "$M2M_PWD ******" },
        { "%HTTPPOSTPWDpost-secret\r", "%HTTPPOSTPWD******\r" },
        { "$M2M_HTTP_PWD post-secret", "$M2M_HTTP_PWD ******" },
        { "%MMSPWDmms\r", "%MMSPWD******\r" },
        { "%MWIFIPWDap-secret\r", "%MWIFIPWD******\r" },
        { "$MWIFI_AP_PWD ap-secret", "$MWIFI_AP_PWD ******" },
        { "$MWIFI_AP_SSID Office", "$MWIFI_AP_SSID Office" },
        // The MQTT password is one field after its channel.
        { "%GMQTT_PWD2=mqtt-secret\r", "%GMQTT_PWD2=******\r" },
        { "%GMQTT_PWD2=\r", "%GMQTT_PWD2=\r" },
        { "$M2MD_MQTTPWD2 mqtt-secret", "$M2MD_MQTTPWD2 ******" },
        { "%GMQTT_USR2=admin\r", "%GMQTT_USR2=admin\r" },
        // The Wi-Fi key is the fourth field: row, security and name stay readable.
        { "%WIFIAPSET1,3,Office,wifi-secret\r", "%WIFIAPSET1,3,Office,******\r" },
        { "%WIFIAPSET0,0,Guest,\r", "%WIFIAPSET0,0,Guest,\r" },
        { "%WIFIAPSET0,0,Guest\r", "%WIFIAPSET0,0,Guest\r" },
        { "$WIFI_AP1,3,Office,wifi-secret,x", "$WIFI_AP1,3,Office,******" },
        { "$WIFI_EN 1", "$WIFI_EN 1" },
        // Anywhere in a line, and lines without secrets.
        { "echo %PIN1234\r\n%DUMPS\r", "echo %PIN******\r\n%DUMPS\r" },
        { "%DUMPS\r", "%DUMPS\r" },
        { "123456", "123456" },
        { "%", "%" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RedactForDisplay(c.line), QByteArray(c.shown)) << c.line;
}

TEST(RedactTest, AddedWordsAreMaskedToo)
{
    // The table is global: a fresh word for each run keeps repeated runs honest.
    static int run = 0;
    const QByteArray word = "T" + QByteArray::number(++run) + "PWD";
    EXPECT_EQ(RedactForDisplay("%" + word + " abc,def\r"), "%" + word + " abc,def\r");
    AddRedactedWord("%" + word);
    AddRedactedWord("$" + word);
    EXPECT_EQ(RedactForDisplay("%" + word + " abc,def\r"), "%" + word + " ******\r");
    EXPECT_EQ(RedactForDisplay("$" + word + " abc"), "$" + word + " ******");
    EXPECT_EQ(RedactForDisplay("%PW1\r"), "%PW******\r");
}

} // namespace
