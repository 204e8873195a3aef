#pragma once

// What the likes' tests share: a clock of their own, the core, a session of one member, the likes'
// side of the fake service, every note and warning written, and the store, opened once the
// temporary home holds the files a test wants.

#include "app/cuenta.h"
#include "app/llavero.h"
#include "app/servicio.h"
#include "services/megusta.h"
#include "support/archivos_prueba.h"
#include "support/escritorio_falso.h"
#include "support/esperar.h"
#include "support/http_crudo.h"
#include "support/notas.h"
#include "support/nucleo_prueba.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_megusta.h"
#include "support/sesion_prueba.h"
#include "support/temas.h"

#include <QFile>
#include <QUrlQuery>

#include <initializer_list>
#include <memory>

#ifndef Q_MOC_RUN
struct BancoMeGusta
{
    // A session of member `uid` (none: its token does not say; `dentro` false: signed out).
    explicit BancoMeGusta(ServicioFalso& servicio, std::optional<qint64> uid = 7, bool dentro = true)
        : m_servicio(servicio), web(servicio)
    {
        if (dentro)
            secretos.poner(Llavero::servicio(), Llavero::cuenta(), sesionDe(uid));
        cuenta = std::make_unique<Cuenta>();
        leida = QTest::qWaitFor([this] { return cuenta->leida(); }, prueba::kPlazoCuelgue);
    }
    BancoMeGusta(const BancoMeGusta&) = delete;
    BancoMeGusta& operator=(const BancoMeGusta&) = delete;
    ~BancoMeGusta()
    {
        mg.reset();
        cuenta.reset();
    }

    ServicioFalso& m_servicio;
    // Before the store, whose waits are on it.
    RelojFalso reloj;
    NucleoPrueba nucleo;
    SecretosMemoria secretos;
    ServicioMeGustaFalso web;
    NotasVistas notas{nucleo.avisos};
    std::unique_ptr<Cuenta> cuenta;
    bool leida = false;
    std::unique_ptr<MeGusta> mg;

    // Builds the store over what the home holds now, without reading its file.
    MeGusta& crear()
    {
        mg = std::make_unique<MeGusta>(*cuenta, nucleo.avisos, nucleo.estado, nucleo.red);
        return *mg;
    }
    // Builds it and waits until it read its file.
    bool abrir()
    {
        crear().cargar();
        return prueba::terminar(mg->esperarCarga()) == true;
    }
    static QString archivo() { return appSupport() + QStringLiteral("/me-gusta.json"); }
    static QString copia(qint64 miembro, const QString& numero = {})
    {
        return appSupport() + QStringLiteral("/me-gusta.cuenta-") + QString::number(miembro)
            + (numero.isEmpty() ? QString() : QStringLiteral(" (") + numero + u')') + QStringLiteral(".json");
    }
    void escribirDisco(const MeGusta::Disco& d) const { prueba::escribir(archivo(), d.codificar()); }
    // The file as the store left it, once its writes ended.
    MeGusta::Disco enDisco(bool* entero = nullptr)
    {
        if (mg && !prueba::terminar(mg->esperarGuardado()))
            return {};
        return MeGusta::Disco::leer(prueba::leer(archivo()), entero);
    }
    bool sincronizar() { return prueba::terminar(mg->sincronizar()); }

    // Signs out, then in again through the browser as member `uid`.
    bool entrarComo(qint64 uid)
    {
        EscritorioFalso escritorio;
        m_servicio.ruta(QStringLiteral("POST"), ServicioMeGustaFalso::kBase + QStringLiteral("/oauth/token"),
                        RespuestaFalsa::json({{QStringLiteral("access_token"), QString::fromLatin1(prueba::tokenDe(uid))}}));
        cuenta->salir();
        cuenta->entrar();
        if (escritorio.abiertas.isEmpty())
            return false;
        const auto items = QUrlQuery(escritorio.abiertas.last()).queryItems(QUrl::FullyDecoded);
        const quint16 puerto = static_cast<quint16>(QUrl(items.value(2).second).port());
        prueba::pedirCrudo(puerto, prueba::redireccion("state=" + items.value(3).second.toLatin1() + "&code=c"));
        return QTest::qWaitFor([this] { return cuenta->dentro(); }, prueba::kPlazoCuelgue) && cuenta->uid() == uid;
    }
};
#endif

namespace prueba {

inline Tema pool(const QString& id)
{
    return tema(Origen::pool, id, QStringLiteral("Tema ") + id, QStringLiteral("Ana"));
}

inline Tema karaoke(const QString& id)
{
    return tema(Origen::pool, id, QStringLiteral("Tema ") + id + QStringLiteral(" (Karaoke)"), QStringLiteral("Ana"));
}

// Pool tracks by their ids.
inline QList<Tema> temas(std::initializer_list<const char*> ids)
{
    QList<Tema> r;
    for (const char* id : ids)
        r << pool(QString::fromLatin1(id));
    return r;
}

inline QString clave(const QString& id)
{
    return QStringLiteral("pool:") + id;
}

} // namespace prueba
