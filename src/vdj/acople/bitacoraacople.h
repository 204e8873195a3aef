#pragma once

#include <QString>
#include <QThreadPool>

// The tempo coupling's own log, "Vireluna-acople.log" in ~/Library/Logs: one line per event, the
// UTC time to the second, a space and the text. Lines are written in order on a thread of their
// own, so a tick never waits for the disk; write errors are ignored.
class BitacoraAcople
{
public:
    BitacoraAcople();
    ~BitacoraAcople();
    BitacoraAcople(const BitacoraAcople&) = delete;
    BitacoraAcople& operator=(const BitacoraAcople&) = delete;

    static QString archivo();
    // While coupled the log grows by up to 27 lines a second: once a run, before its first line,
    // only the last kGuardadas lines are kept.
    static constexpr qsizetype kGuardadas = 4000;
    void recortar();
    void anotar(const QString& texto);
    // Returns once every line asked for so far is written.
    void esperar();

private:
    QThreadPool m_escritor;
};
