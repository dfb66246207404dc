// Points XDG_CONFIG_HOME at a new empty folder for the life of one test, so each test
// starts from a first start on an empty store.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <cstdlib>

class FreshConfigHome
{
public:
    FreshConfigHome()
        : m_previous(qgetenv("XDG_CONFIG_HOME"))
    {
        setenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit().constData(), 1);
    }
    ~FreshConfigHome() { setenv("XDG_CONFIG_HOME", m_previous.constData(), 1); }
    FreshConfigHome(const FreshConfigHome&) = delete;
    FreshConfigHome& operator=(const FreshConfigHome&) = delete;

    QString path() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};
