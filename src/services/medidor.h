#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class Cuenta;

// Today's downloads of the member as the service counts them: those under the daily cap, those
// without one, the cap, and when the cap resets. Only shown; the service enforces it. Nothing is
// asked in the Ostrial edition. Main thread only.
class Medidor : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kCadaRefresco{300};

    static Medidor& shared();
    Medidor(Cuenta& cuenta, bool ostrial, QObject* parent = nullptr);
    explicit Medidor(Cuenta& cuenta, QObject* parent = nullptr);

    // A reply of the service has been taken since the member signed in.
    bool listo() const { return m_listo; }
    qint64 sinLimite() const { return m_sinLimite; }
    qint64 conLimite() const { return m_conLimite; }
    // The daily cap; 0 or less: none.
    qint64 tope() const { return m_tope; }
    const std::optional<QDateTime>& reinicia() const { return m_reinicia; }
    // The weekend pass: downloads used of it, and its size; 0 without a pass.
    qint64 paseUsadas() const { return m_paseUsadas; }
    qint64 paseTope() const { return m_paseTope; }

    // Asks for the counters, one request at a time: any number of calls during one lead to exactly
    // one more.
    void refrescar();
    // A refresh now and one every five minutes for the rest of the run; the timer starts once.
    void arrancar();
    // The time left from `ahora` until the reset: "2 h 5 min", "59 min", "0 min" once past, empty
    // while unknown.
    QString faltaParaReinicio(const QDateTime& ahora) const;

Q_SIGNALS:
    // Any of the counters changed.
    void cambiado();

private:
    QCoro::Task<> pedir();
    QCoro::Task<> latir();
    void alCambiarSesion();

    Cuenta& m_cuenta;
    bool m_ostrial;
    bool m_listo = false;
    qint64 m_sinLimite = 0;
    qint64 m_conLimite = 0;
    qint64 m_tope = 0;
    qint64 m_paseUsadas = 0;
    qint64 m_paseTope = 0;
    std::optional<QDateTime> m_reinicia;
    bool m_pidiendo = false;
    bool m_otraVez = false;
    bool m_latiendo = false;
    // Moves at each sign-out: a reply for the member who left is dropped.
    quint64 m_sesion = 0;
};
