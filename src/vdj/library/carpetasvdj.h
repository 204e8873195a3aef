#pragma once

#include "base/esperas.h"
#include "base/vecino.h"
#include "records/grupoexplorar.h"
#include "vdj/library/seleccionvdj.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

class Catalogo;
class Cuenta;
class Descargas;

// What the browser folders need of the booth plugin's manager: where the plugin stands and its log.
class PluginCarpetasVDJ
{
public:
    enum class Estado { sinVDJ, falta, viejo, alDia };
    virtual ~PluginCarpetasVDJ() = default;
    virtual Estado estado() const = 0;
    // The version the running VirtualDJ reports, and the one on disk.
    virtual std::optional<QString> corriendo() const = 0;
    virtual std::optional<QString> enDisco() const = 0;
    // One line of the plugin manager's log.
    virtual void anotar(const QString& texto) = 0;

    // Whether dotted version `a` is newer than `que`: pieces read as whole decimal numbers, an
    // unreadable or missing one as 0.
    static bool mayor(const QString& a, const QString& que);
};

// One section of the service's genre folders ("es", "en"... for audio; per kind for video).
struct SeccionGenerosVDJ
{
    QString id;
    QString titulo;
    QList<CarpetaArbol> generos;
};

// The member's choice of the folders the booth plugin shows under «Vireluna» in VirtualDJ's browser:
// kept in "Vireluna.config" (where the plugin reads it) and on the service, in step across computers;
// also the service's folder tree and the pool's stores offered as extra folders. One instance, on
// the main thread.
class CarpetasVDJ : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* versionMinima = "1.3.2";

    static CarpetasVDJ& shared();
    CarpetasVDJ(Cuenta& cuenta, Catalogo& catalogo, Descargas& descargas, QObject* parent = nullptr);
    ~CarpetasVDJ() override;

    const std::optional<SeleccionVDJ>& sel() const { return m_sel; }
    const QList<CarpetaArbol>& arbol() const { return m_arbol; }
    // "latino" and "mundial", each sorted by name.
    const QMap<QString, QList<GrupoExplorar>>& tiendas() const { return m_tiendas; }
    bool cargando() const { return m_cargando; }
    bool cargado() const { return m_cargado; }

    // Once at start: the file's choice in effect before any request, then a load at each sign-in.
    void arrancar();
    // The tree and the service's choice, and which choice is in effect. A call while one runs waits
    // for it.
    QCoro::Task<> cargar();
    // The two store lists, once per run.
    QCoro::Task<> cargarTiendas();
    // Saves the member's choice (stamped now), or removes it (nothing: every folder again).
    QCoro::Task<> guardar(std::optional<SeleccionVDJ> s);
    // For the plugin manager once the plugin is in: the default choice for a member who has none.
    QCoro::Task<> ponerPorDefectoSiNueva();

    SeleccionVDJ porDefecto() const;
    QStringList generosPrincipales(int n = 5) const;
    QList<SeccionGenerosVDJ> secciones(bool video) const;
    QString resumen() const;
    std::optional<QString> avisoPlugin() const;

    // "Vireluna.config" in VirtualDJ's folder.
    static std::optional<SeleccionVDJ> leerLocal();
    // The choice the file's object holds.
    static std::optional<SeleccionVDJ> seleccionDe(const QJsonObject& config);

    Vecino<PluginCarpetasVDJ> plugin{"CarpetasVDJ.plugin", Parte::plugins};
    // The plugin manager calls it when the plugin's state or versions change.
    void avisarPlugin() { Q_EMIT pluginChanged(); }

Q_SIGNALS:
    void selChanged();
    void arbolChanged();
    void tiendasChanged();
    void cargandoChanged();
    void cargadoChanged();
    // What the plugin manager knows changed: the plugin notices are read again.
    void pluginChanged();

private:
    static void escribirLocal(const std::optional<SeleccionVDJ>& s);
    QCoro::Task<> subir(std::optional<SeleccionVDJ> s);
    QCoro::Task<> correrCarga();
    void setSel(const std::optional<SeleccionVDJ>& s);
    void setCargando(bool v);
    // The member whose choice the file holds, and the choices set aside for other members.
    std::optional<SeleccionVDJ> tomarApartada(const QString& uid);
    void apartar(const QString& uid, const SeleccionVDJ& s);
    std::optional<QString> miembro() const;

    Cuenta& m_cuenta;
    Catalogo& m_catalogo;
    Descargas& m_descargas;
    std::optional<SeleccionVDJ> m_sel;
    std::optional<SeleccionVDJ> m_servidor;
    QList<CarpetaArbol> m_arbol;
    QMap<QString, QList<GrupoExplorar>> m_tiendas;
    bool m_cargando = false;
    bool m_cargado = false;
    bool m_trayendoTiendas = false;
    bool m_arrancado = false;
    Esperas m_finCarga;
    Esperas m_finTiendas;
};
