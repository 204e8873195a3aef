/*
 * Holds what request rows share apart from their looks: the actions on the request, the drag data,
 * the handle and the mapping between points and ATH tips. A row is a value with its own copies of
 * the request and track, and it acts through the pointers to the models, which may be null. Tip
 * positions come from the subclass through lineasATH, so the index athEn finds is the one rectATH
 * and verificarATH take.
 */
#include "requests/vistas/basefilapeticion.h"

#include "app/idioma.h"
#include "catalogue/descargas.h"
#include "player/reproductor.h"
#include "requests/peticiones.h"
#include "tracks/agarradera.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

// The track is worked out once, here; a later change to the request needs a new row.
BaseFilaPeticion::BaseFilaPeticion(const Peticion& p, Peticiones* pet, std::function<void(const Peticion&)> buscar,
                                   const ModelosFila& modelos, std::optional<ArchivoVDJ> archivo)
    : m_p(p), m_tema(p.tema()), m_pet(pet), m_buscar(std::move(buscar)), m_m(modelos), m_archivo(archivo)
{
}

// Built anew for each call. Without a track it wraps an empty Tema, so help texts can still be
// asked for.
FilaTema BaseFilaPeticion::filaTema() const
{
    const Tema t = m_tema.value_or(Tema{});
    return FilaTema(t, {t}, m_m, m_archivo);
}

BotonFila* BaseFilaPeticion::botonMasCola() const
{
    return m_m.de(&VecinosFila::masCola);
}

bool BaseFilaPeticion::sonando() const
{
    return m_tema && m_m.rep && m_m.rep->actual() == m_tema;
}

void BaseFilaPeticion::tocar() const
{
    if (m_tema) {
        // With a track but no model nothing happens; the search is only for requests without a
        // track.
        if (m_pet)
            m_pet->tocar(m_p);
    } else if (m_buscar) {
        m_buscar(m_p);
    }
}

void BaseFilaPeticion::verificarATH(int i, bool ok) const
{
    // The index may come from an earlier layout, so it is checked again, and an attended request
    // no longer takes an answer.
    if (m_pet && m_p.pendiente() && i >= 0 && i < m_p.ath.size())
        m_pet->verificarATH(m_p.ath.at(i).id, ok);
}

std::optional<QString> BaseFilaPeticion::archivoAgarradera(bool mp3) const
{
    if (!m_tema)
        return std::nullopt;
    return filaTema().archivoAgarradera(mp3);
}

QMimeData* BaseFilaPeticion::datosArrastre() const
{
    if (m_tema && m_m.dl)
        return m_m.dl->arrastrar(*m_tema);
    // Without a track or downloads, the caller still gets an object, an empty one.
    return new QMimeData;
}

QPixmap BaseFilaPeticion::imagenArrastre(qreal escala) const
{
    if (!m_tema)
        return {};
    return VistaPreviaArrastre::imagen(*m_tema, 1, escala);
}

void BaseFilaPeticion::marcar(const char* estado) const
{
    if (m_pet)
        m_pet->marcar(m_p, QString::fromLatin1(estado));
}

void BaseFilaPeticion::pulsarMasCola(QWidget* vista, const QRect& donde) const
{
    if (BotonFila* b = botonMasCola(); b && m_tema)
        b->pulsar(*m_tema, vista, donde);
}

void BaseFilaPeticion::pulsarAgarradera(bool mp3) const
{
    if (m_tema)
        filaTema().bajarDesdeAgarradera(mp3);
}

QString BaseFilaPeticion::ayudaAgarradera(bool mp3) const
{
    return filaTema().ayuda(mp3 ? FilaTema::Zona::agarraderaMP3 : FilaTema::Zona::agarradera);
}

// Needs both a track and the downloads model, since both are dereferenced here; draw the handle
// only when they exist.
void BaseFilaPeticion::pintarAgarradera(QPainter& p, const QRectF& caja, bool mp3, qreal escala) const
{
    const EstadoAgarradera estado = mp3 ? estadoAgarradera(*m_tema, *m_m.dl, true)
                                        : estadoAgarradera(*m_tema, *m_m.dl, false, archivoAgarradera(false).has_value());
    AgarraderaSimple::pintar(p, caja, estado, mp3, escala);
}

void BaseFilaPeticion::anadirMasColaYBuscar(QMenu& menu, const QString& buscar) const
{
    if (m_tema)
        if (EntradasMenu* e = m_m.de(&VecinosFila::menuMasCola))
            e->anadir(menu, {*m_tema});
    // The action holds copies, not `this`, because the row may be gone when the menu is used. The
    // menu as context drops the connection with it.
    const Peticion p = m_p;
    QObject::connect(menu.addAction(buscar), &QAction::triggered, &menu, [buscar = m_buscar, p] {
        if (buscar)
            buscar(p);
    });
}

int BaseFilaPeticion::athEn(const QRect& rect, const QPoint& punto, const QFont& base) const
{
    const QList<AvisoATH::Linea> ath = lineasATH(rect, base);
    for (qsizetype i = 0; i < ath.size(); ++i)
        if (ath.at(i).caja.contains(punto))
            return static_cast<int>(i);
    return -1;
}

QRectF BaseFilaPeticion::rectATH(int i, bool si, const QRect& rect, const QFont& base) const
{
    const QList<AvisoATH::Linea> ath = lineasATH(rect, base);
    if (i < 0 || i >= ath.size())
        return {};
    return si ? ath.at(i).si : ath.at(i).no;
}

QString BaseFilaPeticion::unaLinea(const QString& t)
{
    return t.simplified();
}

qreal BaseFilaPeticion::escalaDe(const QPainter& p)
{
    return p.device() ? p.device()->devicePixelRatioF() : 1.0;
}

void BaseFilaPeticion::simbolo(QPainter& p, const QRectF& caja, const char* nombre, qreal puntos, const QColor& color)
{
    const int lado = letras::pixeles(puntos);
    const QPixmap px = iconos::pixmap(nombre, lado, color, escalaDe(p));
    // The whole pixmap is fitted into `lado` logical pixels, so a denser one gives a sharper
    // symbol, not a bigger one.
    p.drawPixmap(QRectF(caja.center().x() - lado / 2.0, caja.center().y() - lado / 2.0, lado, lado), px,
                 QRectF(px.rect()));
}
