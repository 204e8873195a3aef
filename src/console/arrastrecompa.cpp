/*
 * Packs a dragged track as a key inside the drag's mime data and resolves that key back to a
 * record when it is dropped. The drag side stores the record and the selection before the key goes
 * out, so the drop side can look both up; a key missing from both registries resolves to nothing.
 * Local files take a second path that needs no registry.
 */
#include "console/arrastrecompa.h"

#include "base/programa.h"
#include "catalogue/descargas.h"

#include <QDragMoveEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

ArrastreCompa& ArrastreCompa::shared()
{
    return Programa::de<ArrastreCompa>();
}

ArrastreCompa::ArrastreCompa(Descargas& dl)
    : m_dl(dl)
{
}

QString ArrastreCompa::tipo()
{
    return Descargas::tipoTema;
}

QStringList ArrastreCompa::tiposCola()
{
    return soltar::tipos();
}

Tema ArrastreCompa::temaDeArchivo(const QUrl& archivo)
{
    return soltar::temaDeArchivo(archivo);
}

bool ArrastreCompa::legible(const QMimeData& datos)
{
    if (datos.hasFormat(tipo()))
        return true;
    for (const QUrl& url : datos.urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return true;
    }
    return false;
}

std::optional<bool> ArrastreCompa::encima(QEvent& evento)
{
    switch (evento.type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto& e = static_cast<QDragMoveEvent&>(evento);
        const bool sirve = e.mimeData() && legible(*e.mimeData());
        if (sirve)
            e.acceptProposedAction();
        else
            e.ignore();
        return sirve;
    }
    case QEvent::DragLeave:
        return false;
    default:
        return std::nullopt;
    }
}

QMimeData* ArrastreCompa::proveedor(const Tema& tema, const QList<Tema>& varios)
{
    QMimeData* datos = m_dl.arrastrar(tema);
    const QString clave = tema.clave();
    m_temas.insert(clave, tema);
    m_actual = tema;
    // Replaced on every drag, even by an empty list, so an older selection can't attach itself to
    // a later single drag. Entries in m_temas stay, and dragging the same key again overwrites its
    // record.
    m_varios = varios;
    datos->setData(tipo(), clave.toUtf8());
    return datos;
}

std::optional<Tema> ArrastreCompa::tema(const QString& clave) const
{
    if (const auto it = m_temas.constFind(clave); it != m_temas.cend())
        return *it;
    // The track rows drag through the download manager alone.
    if (const auto it = m_dl.arrastrados().constFind(clave); it != m_dl.arrastrados().cend())
        return *it;
    return std::nullopt;
}

QList<Tema> ArrastreCompa::juntos(const QString& clave) const
{
    const bool esta = std::any_of(m_varios.cbegin(), m_varios.cend(), [&clave](const Tema& t) { return t.clave() == clave; });
    // A selection of one counts as none: with {A, B} stored, B gives {A, B} and C gives an empty
    // list.
    return m_varios.size() > 1 && esta ? m_varios : QList<Tema>{};
}

QList<Tema> ArrastreCompa::leer(const QMimeData& datos) const
{
    QList<Tema> salida;
    if (datos.hasFormat(tipo())) {
        // The files the same drag may carry are the same track: the key alone counts.
        const QByteArray bytes = datos.data(tipo());
        const QString clave = QString::fromUtf8(bytes);
        // Malformed UTF-8 decodes to replacement characters and no longer encodes to the same
        // bytes, so a damaged key is refused instead of looked up.
        if (bytes.isEmpty() || clave.toUtf8() != bytes)
            return salida;
        if (const std::optional<Tema> t = tema(clave))
            salida.append(*t);
        return salida;
    }
    for (const QUrl& url : datos.urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            salida.append(temaDeArchivo(url));
    }
    return salida;
}

QList<QList<Tema>> ArrastreCompa::leerVarios(const QMimeData& datos) const
{
    QList<QList<Tema>> salida;
    for (const Tema& t : leer(datos)) {
        const QList<Tema> seleccion = juntos(t.clave());
        // With {A, B, C} stored, dropping B gives [[A, B, C]]; two files outside the selection
        // give two lists of one.
        salida.append(seleccion.isEmpty() ? QList<Tema>{t} : seleccion);
    }
    return salida;
}
