#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class Ajustes;
class Cuenta;
class Preferencias;

// The diagnostic report for the staff: facts of the program, this computer, the download engine
// (with a search run exactly as VirtualDJ's engine plugin runs it) and the plugin folders in
// VirtualDJ's homes, one a line; and the engine check once per run, which sends that report by itself
// when the engine fails (at most once a day for each reason, unless switched off). Both go to POST
// "/app/comentario". No secret travels: in the tails of the engine's files, the value of every key
// that names one is blanked out.
class Informe : public QObject
{
    Q_OBJECT
public:
    struct Entorno
    {
        Cuenta& cuenta;
        Preferencias& preferencias;
        Ajustes& ajustes;
    };
    struct Envio
    {
        bool ok = false;
        // Why it failed, for the member.
        std::optional<QString> mensaje;
    };

    static constexpr std::chrono::seconds kUnDia{86400};
    static constexpr qsizetype kLargoClave = 60;
    static constexpr qsizetype kLargoError = 80;

    static Informe& shared();
    explicit Informe(Entorno entorno, QObject* parent = nullptr);

    // The report's lines. Files are read and folders listed in the background; the engine's runs wait
    // for its turns, one after another: up to about a minute.
    QCoro::Task<QString> armar();
    // Builds the report and sends it with the comment.
    QCoro::Task<Envio> enviar(QString comentario, bool automatico);

    // Once per run: tests the engine as the plugin runs it and reports a failure by itself.
    QCoro::Task<> chequeoMotor();
    // One automatic report for `motivo`, unless switched off, signed out or sent within a day for
    // the same reason; true when one is on its way.
    bool automatico(const QString& motivo);

    // The reason to report for the engine's answer to the test search; nothing when it is healthy or
    // the service declined the search for this account.
    static std::optional<QString> motivoDe(const QString& salida);
    // The settings key that stamps the last report for `motivo`.
    static QString claveAuto(const QString& motivo);
    // The last `n` pieces of the file split at line feeds, or "(no existe)".
    static QString cola(const QString& ruta, int n);
    // `texto` with the value of every key naming a secret (token, access, refresh, password, secret,
    // cookie, authorization) replaced by "…".
    static QString sinSecretos(const QString& texto);
    // The fixed test search of the build.
    static QString consultaPrueba();

    static inline const QString kSinMotor = QStringLiteral("El motor no está instalado o le falta el Python");
    static inline const QString kNoContesta = QStringLiteral("El motor no contesta (es el «No arrancó el motor» del plugin)");
    static inline const QString kSinResultados = QStringLiteral("El motor contesta sin resultados");

Q_SIGNALS:
    // An automatic report is on its way, for this reason.
    void automaticoEnCamino(const QString& motivo);

private:
    Entorno m_e;
};
