// The simulated device's end of a pseudo-terminal: the tool opens the other end as its
// serial port. The simulator keeps the other end open itself, raw, so that its settings
// hold and what it sends waits there until a tool reads it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace sim
{

class SimDevice;

class SimTerminal : public QObject
{
    Q_OBJECT
public:
    explicit SimTerminal(QObject* parent = nullptr);
    ~SimTerminal() override;

    bool open(QString* error);
    bool isOpen() const { return m_master >= 0; }
    // The path a tool opens, such as /dev/pts/3.
    QString slavePath() const { return m_path; }

    // Wires a device to this line: its output is written here, what arrives goes to it,
    // and its hang-up fault closes the line.
    void attach(SimDevice* device);

    void write(const QByteArray& bytes);
    // Closes the line: the tool's end reads a hang-up.
    void hangUp();

signals:
    void received(const QByteArray& bytes);
    void hungUp();

private:
    void onReadable();
    void onWritable();
    void flush();

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_pending;
};

} // namespace sim
