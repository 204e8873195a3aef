#include "requests/vistas/filapeticion.h"

#include "app/idioma.h"
#include "requests/peticiones.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/textomenu.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

namespace {

constexpr qreal kAire = 4;
constexpr qreal kEntrePartes = 12;
constexpr qreal kNumero = 18;
constexpr qreal kPortada = 46;
constexpr qreal kEntreLineas = 3;
constexpr qreal kEntreBotones = 6;
constexpr qreal kAltoBoton = 24;
constexpr qreal kIcono = 26;
constexpr qreal kFlecha = 18;
constexpr qreal kHueco = 8;

QFont fEtiqueta(const QFont& b) { return letras::conPuntos(b, 9.5, QFont::Bold); }
QFont fTituloFila(const QFont& b) { return letras::conPuntos(b, 14, QFont::DemiBold); }
QFont fArtistaFila(const QFont& b) { return letras::conPuntos(b, 12); }
QFont fQuien(const QFont& b) { return letras::conPuntos(b, 11.5); }
QFont fNota(const QFont& b)
{
    QFont f = letras::conPuntos(b, 12);
    f.setItalic(true);
    return f;
}
QFont fBoton(const QFont& b) { return letras::conPuntos(b, 11); }

// One line of outside text: its line breaks folded.
QString unaLinea(const QString& t)
{
    return t.simplified();
}

qreal altoDe(const QString& texto, const QFont& f, qreal ancho, int lineas)
{
    const QFontMetricsF fm(f);
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max<qreal>(ancho, 1), 10000), Qt::TextWordWrap, texto);
    return std::min(r.height(), fm.lineSpacing() * lineas);
}

QColor colorDe(const Peticion& p)
{
    return p.esKaraoke() ? colores::karaoke() : colores::pool();
}

} // namespace

struct FilaPeticion::Disposicion
{
    QRectF numero;
    QRectF portada;
    QRectF texto;
    QList<QPair<Zona, QRectF>> botones;
    qreal alto = 0;
};

FilaPeticion::FilaPeticion(const Peticion& p, std::optional<int> posicion, bool esPrimera, bool esUltima,
                           Peticiones* pet, std::function<void(const Peticion&)> buscar)
    : m_p(p), m_posicion(posicion), m_esPrimera(esPrimera), m_esUltima(esUltima), m_pet(pet), m_buscar(std::move(buscar))
{
}

QList<FilaPeticion::Zona> FilaPeticion::botones() const
{
    QList<Zona> r;
    if (m_p.enCola())
        r << Zona::subir << Zona::bajar;
    r << (m_p.tema() ? Zona::tocar : Zona::buscar);
    if (m_p.nueva())
        r << Zona::aLaCola;
    if (m_p.pendiente())
        r << Zona::tocada << Zona::descartar;
    if (!m_p.nueva())
        r << Zona::devolver;
    return r;
}

bool FilaPeticion::activo(Zona zona) const
{
    if (zona == Zona::subir)
        return !m_esPrimera;
    if (zona == Zona::bajar)
        return !m_esUltima;
    return zona != Zona::nada;
}

QString FilaPeticion::titulo(Zona zona) const
{
    switch (zona) {
    case Zona::buscar:
        return L("Buscar");
    case Zona::aLaCola:
        return L("A la cola");
    case Zona::tocada:
        return L("Tocada");
    case Zona::devolver:
        return L("Devolver");
    default:
        return {};
    }
}

FilaPeticion::Disposicion FilaPeticion::disponer(const QRect& rect, const QFont& base) const
{
    Disposicion d;
    const QRectF r(rect);
    qreal x = r.left() + kHueco;
    const qreal arriba = r.top() + kAire;
    if (m_posicion) {
        d.numero = QRectF(x, arriba + 12, kNumero, 18);
        x += kNumero + kEntrePartes;
    }
    d.portada = QRectF(x, arriba, kPortada, kPortada);
    x += kPortada + kEntrePartes;

    // Buttons from the right edge, each as wide as its title.
    const QFontMetricsF fm(fBoton(base));
    QList<Zona> lista = botones();
    qreal derecha = r.right() - kHueco;
    const qreal centro = arriba + kPortada / 2;
    for (auto it = lista.crbegin(); it != lista.crend(); ++it) {
        const Zona z = *it;
        if (z == Zona::bajar || z == Zona::subir) {
            // The arrows stand one over the other.
            if (z == Zona::bajar) {
                d.botones.prepend({z, QRectF(derecha - kFlecha, centro + 1, kFlecha, kFlecha)});
            } else {
                d.botones.prepend({z, QRectF(derecha - kFlecha, centro - 1 - kFlecha, kFlecha, kFlecha)});
                derecha -= kFlecha + kEntreBotones;
            }
            continue;
        }
        const QString t = titulo(z);
        const qreal ancho = t.isEmpty() ? kIcono : fm.horizontalAdvance(t) + 20;
        d.botones.prepend({z, QRectF(derecha - ancho, centro - kAltoBoton / 2, ancho, kAltoBoton)});
        derecha -= ancho + kEntreBotones;
    }
    const qreal anchoTexto = std::max<qreal>(derecha - kHueco - x, 40);

    qreal alto = QFontMetricsF(fEtiqueta(base)).height() + 4;
    alto += kEntreLineas + altoDe(unaLinea(m_p.tituloVisible()), fTituloFila(base), anchoTexto, 2);
    if (!m_p.artista.isEmpty())
        alto += kEntreLineas + QFontMetricsF(fArtistaFila(base)).lineSpacing();
    alto += kEntreLineas + QFontMetricsF(fQuien(base)).lineSpacing();
    if (!m_p.nota.isEmpty())
        alto += kEntreLineas + altoDe(m_p.nota, fNota(base), anchoTexto, 3);
    d.texto = QRectF(x, arriba, anchoTexto, alto);
    d.alto = std::ceil(std::max(alto, kPortada) + 2 * kAire);
    return d;
}

int FilaPeticion::alto(const QFont& base, int ancho) const
{
    return static_cast<int>(disponer(QRect(0, 0, ancho, 100), base).alto);
}

QString FilaPeticion::textoCopia(const Peticion& p)
{
    if (!p.artista.isEmpty())
        return p.artista + QStringLiteral(" - ") + p.tituloVisible();
    return p.cancion;
}

void FilaPeticion::pintar(QPainter& p, const QRect& rect, const QPalette& paleta, const QFont& base, Zona encima) const
{
    const Disposicion d = disponer(rect, base);
    const bool pendiente = m_p.pendiente();
    const QColor tipo = colorDe(m_p);
    const QColor texto = paleta.color(QPalette::WindowText);
    const QColor sec = paleta.color(QPalette::PlaceholderText);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    if (m_posicion) {
        p.setFont(letras::conPuntos(base, 13, QFont::Black));
        p.setPen(sec);
        p.drawText(d.numero, Qt::AlignCenter, QString::number(*m_posicion));
    }
    // The kind's placeholder; a request's cover is drawn by the cover widget once it has one.
    QColor relleno = pendiente ? tipo : sec;
    relleno.setAlphaF(pendiente ? 0.18f : 0.12f);
    QPainterPath cuadro;
    cuadro.addRoundedRect(d.portada, 8, 8);
    p.fillPath(cuadro, relleno);
    const int lado = letras::pixeles(18);
    const QPixmap icono = iconos::pixmap(m_p.esKaraoke() ? "music.mic" : "music.note", lado, pendiente ? tipo : sec,
                                         p.device() ? p.device()->devicePixelRatioF() : 1.0);
    p.drawPixmap(QRectF(d.portada.center().x() - lado / 2.0, d.portada.center().y() - lado / 2.0, lado, lado), icono,
                 QRectF(icono.rect()));
    if (m_p.votos >= 2) {
        const QFont f = letras::conPuntos(base, 10.5, QFont::Black);
        const QString n = QString::number(m_p.votos);
        const qreal ancho = QFontMetricsF(f).horizontalAdvance(n) + 10;
        const qreal altoVotos = QFontMetricsF(f).height() + 2;
        const QRectF capsula(d.portada.right() + 4 - ancho, d.portada.bottom() + 4 - altoVotos, ancho, altoVotos);
        QPainterPath c;
        c.addRoundedRect(capsula, altoVotos / 2, altoVotos / 2);
        p.fillPath(c, colores::pool());
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(capsula, Qt::AlignCenter, n);
    }

    // The text block.
    qreal y = d.texto.top();
    qreal x = d.texto.left();
    const QFont fe = fEtiqueta(base);
    const QFontMetricsF fme(fe);
    const QString etiqueta = (m_p.esKaraoke() ? L("🎤 Karaoke") : L("🎵 Música")).toUpper();
    const QRectF tag(x, y, fme.horizontalAdvance(etiqueta) + 10, fme.height() + 4);
    QPainterPath t;
    t.addRoundedRect(tag, 4, 4);
    p.fillPath(t, tipo);
    p.setFont(fe);
    p.setPen(QColor(0, 0, 0, 204));
    p.drawText(tag, Qt::AlignCenter, etiqueta);
    x = tag.right() + 6;
    const auto junto = [&](const QString& s, const QFont& f, const QColor& c) {
        if (x >= d.texto.right())
            return;
        p.setFont(f);
        p.setPen(c);
        const QRectF caja(x, y, d.texto.right() - x, tag.height());
        const QString corto = QFontMetricsF(f).elidedText(s, Qt::ElideRight, caja.width());
        p.drawText(caja, Qt::AlignLeft | Qt::AlignVCenter, corto);
        x += QFontMetricsF(f).horizontalAdvance(corto) + 6;
    };
    if (const auto turno = m_p.turno())
        junto(*turno, letras::conPuntos(base, 11, QFont::DemiBold), colores::karaoke());
    if (m_p.propina > 0)
        junto(L("💸 %@", dolares(m_p.propina, m_pet ? m_pet->moneda() : QStringLiteral("USD"))),
              letras::conPuntos(base, 11, QFont::Bold), colores::verde());
    if (!m_p.escogida())
        junto(L("escrita a mano"), letras::conPuntos(base, 10.5), sec);
    if (m_p.buscarClean)
        junto(L("⚠︎ busca la clean"), letras::conPuntos(base, 10.5, QFont::Bold), QColor(255, 159, 10));
    y = tag.bottom() + kEntreLineas;

    QFont ft = fTituloFila(base);
    ft.setStrikeOut(m_p.estado == QLatin1String("descartada"));
    const qreal altoTitulo = altoDe(unaLinea(m_p.tituloVisible()), ft, d.texto.width(), 2);
    p.setFont(ft);
    p.setPen(pendiente ? texto : sec);
    p.drawText(QRectF(d.texto.left(), y, d.texto.width(), altoTitulo), Qt::TextWordWrap | Qt::AlignLeft,
               unaLinea(m_p.tituloVisible()));
    y += altoTitulo + kEntreLineas;
    const auto linea = [&](const QString& s, const QFont& f, const QColor& c) {
        const QFontMetricsF fm(f);
        p.setFont(f);
        p.setPen(c);
        p.drawText(QRectF(d.texto.left(), y, d.texto.width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(unaLinea(s), Qt::ElideRight, d.texto.width()));
        y += fm.lineSpacing() + kEntreLineas;
    };
    if (!m_p.artista.isEmpty())
        linea(m_p.artista, fArtistaFila(base), sec);
    QString quien = (m_p.esKaraoke() ? L("Canta: %@", m_p.quien()) : L("Pidió: %@", m_p.quien())) + QLatin1Char(' ')
                    + L("· %@", QLocale().toString(m_p.fecha.toLocalTime().time(), QLocale::ShortFormat));
    if (m_p.estado == QLatin1String("tocada"))
        quien += QStringLiteral("  ") + L("Tocada").toUpper();
    else if (m_p.estado == QLatin1String("descartada"))
        quien += QStringLiteral("  ") + L("Descartada").toUpper();
    linea(quien, fQuien(base), sec);
    if (!m_p.nota.isEmpty()) {
        QColor c = tipo;
        c.setAlphaF(0.9f);
        const QString nota = L("“%@”", m_p.nota);
        const qreal altoNota = altoDe(nota, fNota(base), d.texto.width(), 3);
        p.setFont(fNota(base));
        p.setPen(c);
        p.drawText(QRectF(d.texto.left(), y, d.texto.width(), altoNota), Qt::TextWordWrap | Qt::AlignLeft, nota);
    }

    // The buttons.
    const QFont fb = fBoton(base);
    for (const auto& [z, caja] : d.botones) {
        const bool vivo = activo(z);
        const QColor tinta = !vivo ? sec : z == Zona::tocada ? colores::verde() : z == Zona::aLaCola ? tipo : texto;
        if (z != Zona::subir && z != Zona::bajar) {
            QPainterPath borde;
            borde.addRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            QColor fondo = paleta.color(QPalette::Button);
            if (encima == z)
                fondo = fondo.lighter(120);
            p.fillPath(borde, fondo);
            p.setPen(QColor(sec.red(), sec.green(), sec.blue(), 100));
            p.drawPath(borde);
        }
        const char* simbolo = z == Zona::subir      ? "chevron.up"
                              : z == Zona::bajar    ? "chevron.down"
                              : z == Zona::tocar    ? "play.fill"
                              : z == Zona::descartar ? "xmark"
                                                    : nullptr;
        if (simbolo) {
            const int l = letras::pixeles(11);
            const QPixmap px = iconos::pixmap(simbolo, l, tinta, p.device() ? p.device()->devicePixelRatioF() : 1.0);
            p.drawPixmap(QRectF(caja.center().x() - l / 2.0, caja.center().y() - l / 2.0, l, l), px, QRectF(px.rect()));
            continue;
        }
        p.setFont(fb);
        p.setPen(tinta);
        p.drawText(caja, Qt::AlignCenter, titulo(z));
    }
    p.restore();
}

FilaPeticion::Zona FilaPeticion::zona(const QRect& rect, const QPoint& punto, const QFont& base) const
{
    if (!rect.contains(punto))
        return Zona::nada;
    const Disposicion d = disponer(rect, base);
    for (const auto& [z, caja] : d.botones)
        if (caja.contains(punto))
            return z;
    return Zona::fila;
}

QRectF FilaPeticion::rectDe(Zona zona, const QRect& rect, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    for (const auto& [z, caja] : d.botones)
        if (z == zona)
            return caja;
    return QRectF(rect);
}

QString FilaPeticion::ayuda(Zona zona) const
{
    switch (zona) {
    case Zona::subir:
        return L("Subir en la cola");
    case Zona::bajar:
        return L("Bajar en la cola");
    case Zona::tocar:
        return L("Tocar (doble clic en la fila también)");
    case Zona::buscar:
        return m_p.esKaraoke() ? L("Buscar la pista de karaoke") : L("Buscarla en el Pool, la Fonarium y la Cinarium");
    case Zona::descartar:
        return L("Descartar");
    case Zona::devolver:
        return L("Volver a ponerla como nueva");
    case Zona::fila:
        if (m_p.votos >= 2)
            return L("%lld votos", m_p.votos);
        return {};
    default:
        return {};
    }
}

void FilaPeticion::tocar() const
{
    if (m_p.tema()) {
        if (m_pet)
            m_pet->tocar(m_p);
    } else if (m_buscar) {
        m_buscar(m_p);
    }
}

void FilaPeticion::accion(Zona zona) const
{
    if (!activo(zona))
        return;
    switch (zona) {
    case Zona::tocar:
    case Zona::buscar:
        tocar();
        return;
    case Zona::nada:
    case Zona::fila:
        return;
    default:
        break;
    }
    if (!m_pet)
        return;
    switch (zona) {
    case Zona::subir:
        m_pet->mover(m_p, -1);
        break;
    case Zona::bajar:
        m_pet->mover(m_p, +1);
        break;
    case Zona::aLaCola:
        m_pet->marcar(m_p, QStringLiteral("en_cola"));
        break;
    case Zona::tocada:
        m_pet->marcar(m_p, QStringLiteral("tocada"));
        break;
    case Zona::descartar:
        m_pet->marcar(m_p, QStringLiteral("descartada"));
        break;
    case Zona::devolver:
        m_pet->marcar(m_p, QStringLiteral("nueva"));
        break;
    default:
        break;
    }
}

void FilaPeticion::llenarMenu(QMenu& menu) const
{
    const Peticion p = m_p;
    Peticiones* pet = m_pet;
    if (p.tema() && pet)
        QObject::connect(menu.addAction(L("Tocar")), &QAction::triggered, &menu, [pet, p] { pet->tocar(p); });
    auto buscar = m_buscar;
    QObject::connect(menu.addAction(L("Buscar…")), &QAction::triggered, &menu, [buscar, p] {
        if (buscar)
            buscar(p);
    });
    if (p.enCola() && pet)
        QObject::connect(menu.addAction(L("Devolver a nuevas")), &QAction::triggered, &menu,
                         [pet, p] { pet->marcar(p, QStringLiteral("nueva")); });
    menu.addSeparator();
    QAction* copiar = menu.addAction(textoPlano::menu(L("Copiar «%@»", unaLinea(p.tituloVisible()))));
    copiar->setObjectName(QStringLiteral("copiar"));
    QObject::connect(copiar, &QAction::triggered, &menu, [p] {
        QClipboard* portapapeles = QGuiApplication::clipboard();
        portapapeles->clear();
        portapapeles->setText(textoCopia(p));
    });
}
