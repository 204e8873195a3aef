#pragma once

#include "app/cuenta.h"
#include "app/llavero.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "esperar.h"
#include "nucleo_prueba.h"
#include "secretos_memoria.h"
#include "servicio_falso.h"
#include "sesion_prueba.h"
#include "support/plazos.h"
#include "vdj/library/carpetasvdj.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>
#include <optional>

#ifndef Q_MOC_RUN
// The booth plugin's manager as the browser folders see it.
struct PluginCarpetasFalso final : PluginCarpetasVDJ
{
    Estado e = Estado::alDia;
    std::optional<QString> vivo;
    std::optional<QString> disco;
    QStringList lineas;
    Estado estado() const override { return e; }
    std::optional<QString> corriendo() const override { return vivo; }
    std::optional<QString> enDisco() const override { return disco; }
    void anotar(const QString& t) override { lineas << t; }
};

// The browser folders' model over a session (`uid` as sesionDe(); `dentro` false: signed out), the
// downloads and the catalogue, as the program builds it, with the plugin manager's stand-in.
struct BancoCarpetasVDJ
{
    explicit BancoCarpetasVDJ(std::optional<qint64> uid, bool dentro = true)
    {
        if (dentro)
            secretos.poner(Llavero::servicio(), Llavero::cuenta(), sesionDe(uid));
        cuenta = std::make_unique<Cuenta>();
        dl = std::make_unique<Descargas>(nucleo.avisos);
        cargada = prueba::terminar(dl->esperarCarga());
        cat = std::make_unique<Catalogo>(*cuenta, nucleo.nav, *dl);
        m = std::make_unique<CarpetasVDJ>(*cuenta, *cat, *dl);
        m->plugin.conectar(&plugin);
        leida = QTest::qWaitFor([this] { return cuenta->leida(); }, prueba::kPlazoCuelgue);
    }
    ~BancoCarpetasVDJ()
    {
        m.reset();
        cat.reset();
        dl.reset();
        cuenta.reset();
    }

    NucleoPrueba nucleo;
    SecretosMemoria secretos;
    PluginCarpetasFalso plugin;
    std::unique_ptr<Cuenta> cuenta;
    std::unique_ptr<Descargas> dl;
    std::unique_ptr<Catalogo> cat;
    std::unique_ptr<CarpetasVDJ> m;
    bool cargada = false;
    bool leida = false;
};

// The tree "/app/vdj-carpetas" lists: the member's folders, the pool block, two audio sections (twelve
// folders that are not separators in all) and one video section.
inline QJsonArray arbolServicio()
{
    QJsonArray a;
    const auto carpeta = [&a](const QString& id, const QString& nombre, int n) {
        a.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), nombre}, {QStringLiteral("count"), n}});
    };
    carpeta(QStringLiteral("@requests"), QStringLiteral("Peticiones"), 0);
    carpeta(QStringLiteral("@seppool"), QStringLiteral("── Pool ──"), 0);
    carpeta(QStringLiteral("@hot"), QStringLiteral("Hot"), 50);
    carpeta(QStringLiteral("@nuevos"), QStringLiteral("Nuevos"), 40);
    carpeta(QStringLiteral("@sep:es"), QStringLiteral("─── Latino ───"), 0);
    const QList<QPair<QString, int>> es{{QStringLiteral("Salsa"), 900}, {QStringLiteral("Bachata"), 1204}, {QStringLiteral("Merengue"), 300}, {QStringLiteral("Reggaeton"), 2000},
                                        {QStringLiteral("Cumbia"), 800}, {QStringLiteral("Dembow"), 100}, {QStringLiteral("Vallenato"), 700}};
    for (const auto& [g, n] : es)
        carpeta(g, g, n);
    carpeta(QStringLiteral("@sep:en"), QStringLiteral("─── Mundial ───"), 0);
    carpeta(QStringLiteral("House"), QStringLiteral("House"), 5000);
    carpeta(QStringLiteral("@sepv"), QStringLiteral("Videos"), 0);
    carpeta(QStringLiteral("@sepv:vid"), QStringLiteral("─ Video ─"), 0);
    carpeta(QStringLiteral("@vid:Salsa"), QStringLiteral("Salsa"), 10);
    return a;
}

// The POSTs to "/app/vdj-carpetas" the fake service received, in order.
inline QList<PeticionRecibida> postsCarpetas(const ServicioFalso& servicio)
{
    QList<PeticionRecibida> r;
    for (const PeticionRecibida& p : servicio.recibidasEn(QStringLiteral("/wp-json/vrln/v1/app/vdj-carpetas")))
        if (p.metodo == QStringLiteral("POST"))
            r << p;
    return r;
}

#endif
