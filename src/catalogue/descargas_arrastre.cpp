// Dragging tracks out to other programs without ever blocking on the network, and preparing a
// track's file while the pointer rests on its row.
#include "app/avisos.h"
#include "descargas.h"

#include "app/idioma.h"
#include "base/archivos.h"
#include "base/reloj.h"
#include "catalogue/catalogo.h"
#include "platform/puntero.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

using namespace std::chrono_literals;

namespace {

constexpr int kVueltasSalida = 600;

} // namespace

QMimeData* Descargas::arrastrar(const Tema& tema)
{
    auto* datos = new QMimeData;
    if (const auto archivo = arrastrarArchivo(tema))
        datos->setUrls({*archivo});
    const QString clave = tema.clave();
    m_arrastrados.insert(clave, tema);
    m_ultimoArrastrado = tema;
    datos->setData(tipoTema, clave.toUtf8());
    // Under X11 the window system stops reporting the held button once the pointer leaves the
    // program's windows; the drag's data, which Qt deletes when the drag ends, says it still runs.
    m_datosArrastre.insert(clave, datos);
    return datos;
}

std::optional<QUrl> Descargas::arrastrarArchivo(const Tema& tema)
{
    if (const auto archivo = ruta(tema))
        return QUrl::fromLocalFile(*archivo);
    const QString clave = tema.clave();
    if (m_cacheEscuchar.contains(clave)) {
        // The address is promised now; the name is kept for this track until the move is done.
        const QString prometido = destino(tema);
        reservar(clave, prometido);
        m_bajandoPorArrastre.insert(clave);
        promoverAlSalir(tema);
        return QUrl::fromLocalFile(prometido);
    }
    if (m_enCurso.contains(clave))
        return std::nullopt;
    m_bajandoPorArrastre.insert(clave);
    bajarAlSalir(tema);
    return std::nullopt;
}

QCoro::Task<bool> Descargas::esperarQueSalgaDeLaApp(QString clave)
{
    QPointer<Descargas> yo(this);
    for (int i = 0; i < kVueltasSalida; ++i) {
        const bool cumplida = co_await Reloj::actual().esperar(100ms);
        if (!cumplida)
            co_return false;
        if (!yo)
            co_return false;
        const plataforma::Puntero& puntero = plataforma::Puntero::actual();
        // The button counts as held while the drag that arrastrar() fed runs (see there).
        const bool pulsado = puntero.botonPulsado() || !m_datosArrastre.value(clave).isNull();
        if (!m_bajandoPorArrastre.contains(clave) || m_cancelados.contains(clave) || !pulsado)
            co_return false;
        if (!puntero.sobreLaApp())
            co_return true;
    }
    co_return false;
}

QCoro::Task<> Descargas::promoverAlSalir(Tema tema)
{
    QPointer<Descargas> yo(this);
    const QString clave = tema.clave();
    const bool salio = co_await esperarQueSalgaDeLaApp(clave);
    if (!yo)
        co_return;
    const bool seguia = m_bajandoPorArrastre.remove(clave);
    const bool retirado = m_cancelados.remove(clave);
    if (seguia && !retirado && salio)
        pasarAOficial(tema);
    // Moved (its name is now recorded) or not wanted: the promise ends either way, unless a
    // download of the track took the name over meanwhile.
    if (!m_enCurso.contains(clave))
        liberar(clave);
}

QCoro::Task<> Descargas::bajarAlSalir(Tema tema)
{
    QPointer<Descargas> yo(this);
    const QString clave = tema.clave();
    const bool salio = co_await esperarQueSalgaDeLaApp(clave);
    if (!yo)
        co_return;
    if (salio && m_bajandoPorArrastre.contains(clave) && !m_cancelados.contains(clave)) {
        m_avisos.setNota(L("Bajando «%@»… cuando salga el ✓ arrástralo al deck.", tema.titulo));
        const auto r = co_await bajarAhora(tema, std::nullopt, false);
        if (!yo)
            co_return;
        // An answer found without a download of its own (already there) leaves the marks too.
        if (!m_enCurso.contains(clave)) {
            m_bajandoPorArrastre.remove(clave);
            m_cancelados.remove(clave);
        }
        if (r)
            m_avisos.setNota(L("✓ «%@» listo: ya lo puedes arrastrar.", tema.titulo));
        co_return;
    }
    m_cancelados.remove(clave);
    m_bajandoPorArrastre.remove(clave);
}

// --- Prepared files ------------------------------------------------------------------------------

void Descargas::preparar(const Tema& tema)
{
    if (tema.origen == Origen::vdj)
        return;
    const QString clave = tema.clave();
    if (m_hechas.contains(clave) || m_listos.contains(clave) || m_enCurso.contains(clave))
        return;
    if (m_preparando.contains(clave))
        return;
    m_preparando.insert(clave);
    prepararEnFondo(tema);
}

QCoro::Task<> Descargas::prepararEnFondo(Tema tema)
{
    QPointer<Descargas> yo(this);
    const QString clave = tema.clave();
    const QString carpeta = m_cache + u'/' + carpetaDeClave(clave);
    QDir().mkpath(carpeta);
    const QString destinoListo = carpeta + u'/' + tema.nombreArchivo();
    const Direccion d = co_await catalogo().direccion(tema, false);
    if (!yo)
        co_return;
    if (d.esOk()) {
        bool ok = false;
        if (d.url().isLocalFile()) {
            ok = copiarArchivo(d.url().toLocalFile(), destinoListo);
        } else {
            ok = co_await bajarURL(d.url(), destinoListo);
            if (!yo)
                co_return;
        }
        if (ok) {
            m_listos.insert(clave, destinoListo);
            Q_EMIT listosChanged();
        }
    }
    m_preparando.remove(clave);
}

std::optional<QString> Descargas::paraArrastrar(const Tema& tema)
{
    if (const auto r = ruta(tema))
        return r;
    if (const auto r = pasarAOficial(tema))
        return r;
    const QString clave = tema.clave();
    const auto it = m_listos.constFind(clave);
    if (it == m_listos.cend() || !QFileInfo(*it).isFile())
        return std::nullopt;
    const QString origen = *it;
    const QString carpetaDestino = carpeta(tema, tema.esVideo);
    const QString destinoFinal = elegirDestino(clave, carpetaDestino, tema.nombreArchivo());
    QDir().mkpath(carpetaDestino);
    if (!colocarArchivo(origen, destinoFinal))
        return std::nullopt;
    m_listos.remove(clave);
    Q_EMIT listosChanged();
    apuntar(tema, clave, destinoFinal);
    if (tema.origen == Origen::pool)
        catalogo().direccion(tema, true);
    return destinoFinal;
}

void Descargas::limpiarCache()
{
    borrarEnFondo({m_cache});
    if (!m_listos.isEmpty()) {
        m_listos.clear();
        Q_EMIT listosChanged();
    }
}
