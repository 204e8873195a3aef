#pragma once

#include "base/vecino.h"

#include <QDateTime>
#include <QFile>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The record of what the program did and whether its last run ended cleanly: the action log
// "acciones.log", the run marker "sesion-abierta.json" (present at start = the last run did not end
// cleanly) and the pending report "cierre-pendiente.txt".
// The report of a run that did not end cleanly.
class InformeCierre
{
public:
    virtual ~InformeCierre() = default;
    // Builds the report from the marker the run left.
    virtual QString armar(const QJsonObject& anterior) = 0;
    // Asks the member about the pending report (2.5 s after start).
    virtual void quizasPreguntar() = 0;
};

class Cierre : public QObject
{
    Q_OBJECT
public:
    static Cierre& shared();
    // The pending report is cut to this many characters when written (the report is far shorter),
    // and a file larger than kMaximoPendiente bytes, more than so many characters take in UTF-8, is
    // not read.
    static constexpr qsizetype kLargoPendiente = 64 * 1024;
    static constexpr qint64 kMaximoPendiente = 4 * kLargoPendiente;
    // The program has one, shared(); tests build their own to start and stop it more than once.
    explicit Cierre(QObject* parent = nullptr);
    ~Cierre() override;

    const std::optional<QString>& pendiente() const { return m_pendiente; }
    // What the marker of a run that did not end cleanly held, when this start found one.
    const std::optional<QJsonObject>& anterior() const { return m_anterior; }
    bool abierto() const { return m_archivo.isOpen(); }

    QString marca() const;
    QString registro() const;
    QString guardado() const;

    // The report of an unclean exit; until its part is there the marker's content is kept in
    // anterior() only.
    Vecino<InformeCierre> informe{"Cierre.informe", Parte::informes};

    void alArrancar();
    void alCerrar();
    void anotar(const QString& texto);
    // Forgets the pending report, in memory and in "cierre-pendiente.txt" (sent, or "Ahora no").
    void descartar();

    // The log line of `texto` at `momento`, without the line feed.
    static QString linea(const QDateTime& momento, const QString& texto);

Q_SIGNALS:
    void pendienteChanged();

private:
    void recortarRegistro();
    void fijarPendiente(const std::optional<QString>& texto);

    std::optional<QString> m_pendiente;
    std::optional<QJsonObject> m_anterior;
    QFile m_archivo;
    QDateTime m_inicio;
};
