// The simulated device's end of a pseudo-terminal: the tool opens the other end as its
// serial port. The simulator keeps the other end open itself, raw, so that its settings
// hold and what it sends waits there until a tool reads it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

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
    // Lets output leave no faster than a serial line of this many bytes per second
    // would carry it (0: as fast as the terminal takes it).
    void setPace(int bytesPerSecond);
    // Closes the line: the tool's end reads a hang-up.
    void hangUp();

signals:
    void received(const QByteArray& bytes);
    void hungUp();

private:
    void onReadable();
    void onWritable();
    void flush();
    qsizetype paceAllowance();

    using Clock = std::chrono::steady_clock;

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_pending;
    int m_pace = 0;
    // With a pace: when the bytes already written would have left a real line.
    Clock::time_point m_lineClock;
    QTimer m_paceTimer;
};

} // namespace sim
