#pragma once

#include "install/cierre.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class Avisos;
class Cuenta;

// The report of a run that did not end cleanly: what that run was, what this computer is, the last
// lines of the action log and the crash report that run left. The signed-in member is asked whether
// to send it to the staff (POST "/app/comentario"); "Ahora no" drops it for good, a failed send keeps
// it for the next start or the next sign-in.
class ReporteCierre : public QObject, public InformeCierre
{
    Q_OBJECT
    Q_PROPERTY(bool preguntar READ preguntar NOTIFY preguntarChanged)
    Q_PROPERTY(bool enviando READ enviando NOTIFY enviandoChanged)
public:
    static constexpr qsizetype kLargo = 58000;
    static constexpr qsizetype kLineasRegistro = 120;
    static constexpr qsizetype kLargoFalloCrudo = 30000;
    static constexpr int kMarcos = 45;
    // A crash report written a little before the run's recorded start still belongs to it.
    static constexpr std::chrono::seconds kMargen{5};

    ReporteCierre(Cierre& cierre, Cuenta& cuenta, Avisos& avisos, QObject* parent = nullptr);

    bool preguntar() const { return m_preguntar; }
    bool enviando() const { return m_enviando; }

    QString armar(const QJsonObject& anterior) override;
    // Asks only with a pending report, no question open, no send running, and a member signed in
    // with a normal session.
    void quizasPreguntar() override;
    // The question's two answers; both close it.
    void mandar();
    void descartar();

    // The summary of the newest crash report in `carpeta` written since `desde`; nothing when there is
    // none or it cannot be read.
    static std::optional<QString> informeDeFallo(const QDateTime& desde, const QString& carpeta);
    // The summary of one crash report's text: the two JSON parts of a structured report, or else the
    // start of the text as it is.
    static QString resumenDeFallo(const QString& nombre, const QString& texto);

Q_SIGNALS:
    void preguntarChanged();
    void enviandoChanged();

private:
    void setPreguntar(bool v);
    void setEnviando(bool v);

    Cierre& m_cierre;
    Cuenta& m_cuenta;
    Avisos& m_avisos;
    bool m_preguntar = false;
    bool m_enviando = false;
};
