#include "companion/ancho/tarjetadeck.h"

#include "app/idioma.h"
#include "console/estilovdj.h"
#include "console/vistas/mixervdj.h"
#include "console/vistas/pastillakey.h"
#include "console/vistas/restavdj.h"
#include "console/vistas/vucapas.h"
#include "tracks/lineatexto.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QColor secundario(const QWidget* w)
{
    return w->palette().color(QPalette::PlaceholderText);
}

void colorTexto(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

// The card drops the plugin's answer: a refusal shows in the bridge's own note.
QCoro::Task<> mandarSinEsperar(PuenteVDJ* p, QString accion, int deck)
{
    co_await p->mandar(accion, QString(), deck);
}

// Tempo as printf's "%.1f" writes it (127.96 → 128.0).
QString unDecimal(double bpm)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.1f", bpm);
    return QString::fromLatin1(texto);
}

} // namespace

TarjetaDeck::Vista TarjetaDeck::vista(const DeckVDJ& d, bool master)
{
    Vista v;
    v.letra = d.letra();
    v.titulo = d.vacio() ? QStringLiteral("—") : d.titulo;
    v.artista = d.artista;
    v.lecturas = d.cargado;
    if (d.cargado) {
        v.key = d.key.value_or(QString());
        v.tempo = d.bpm > 0 ? unDecimal(d.bpm) : QString();
        v.sonando = d.sonando;
        v.resta = d.largo > 0;
    }
    v.master = master;
    return v;
}

TarjetaDeck::TarjetaDeck(PuenteVDJ& p, VivoVDJ& vivo, Latido& latido, bool grande, QWidget* parent)
    : QWidget(parent)
    , m_p(p)
    , m_grande(grande)
    , m_titulo(new LineaTexto(grande ? 19 : 14, QFont::Bold, this))
    , m_artista(new LineaTexto(grande ? 15 : 12, QFont::Normal, this))
    , m_lecturas(new QWidget(this))
    , m_key(new PastillaKey(QString(), false, m_lecturas))
    , m_tempo(new QLabel(m_lecturas))
    , m_estado(new QLabel(m_lecturas))
    , m_resta(new RestaVDJ(1, grande ? 20 : 13, vivo, latido, m_lecturas))
    , m_marca(new QLabel(QStringLiteral("MASTER"), m_lecturas))
    , m_vu(vuBarraVDJ(1, vivo, latido, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const qreal lado = grande ? 30 : 22;
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(8, 3, 8, 3);
    fila->setSpacing(8);
    fila->addSpacing(qRound(lado));

    m_cancion = new QWidget(this);
    m_cancion->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* cancion = new QVBoxLayout(m_cancion);
    cancion->setContentsMargins(0, 0, 0, 0);
    cancion->setSpacing(grande ? 4 : 1);
    // Titles and artists come from VirtualDJ: plain text, one line each, cut short with an ellipsis.
    for (LineaTexto* l : {m_titulo, m_artista}) {
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setMinimumWidth(44);
    }
    m_artista->setColor(secundario(this));
    cancion->addWidget(m_titulo);
    cancion->addWidget(m_artista);
    fila->addWidget(m_cancion, 1);
    m_fundido = new QGraphicsOpacityEffect(m_cancion);
    m_fundido->setOpacity(1);
    m_cancion->setGraphicsEffect(m_fundido);
    m_animacion = new QPropertyAnimation(m_fundido, "opacity", this);
    m_animacion->setDuration(250);
    m_animacion->setEasingCurve(QEasingCurve::InOutQuad);
    m_animacion->setStartValue(0.0);
    m_animacion->setEndValue(1.0);

    auto* lecturas = new QVBoxLayout(m_lecturas);
    lecturas->setContentsMargins(0, 0, 0, 0);
    lecturas->setSpacing(2);
    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(6);
    arriba->addStretch(1);
    arriba->addWidget(m_key);
    m_tempo->setFont(letras::conPuntos(font(), grande ? 22 : 14, QFont::Bold));
    arriba->addWidget(m_tempo);
    auto* abajo = new QHBoxLayout;
    abajo->setSpacing(5);
    abajo->addStretch(1);
    abajo->addWidget(m_estado);
    abajo->addWidget(m_resta);
    m_marca->setFont(letras::conPuntos(font(), 9, QFont::Black));
    abajo->addWidget(m_marca);
    lecturas->addLayout(arriba);
    lecturas->addLayout(abajo);
    fila->addWidget(m_lecturas);

    m_vu->setHorizontal(true);
    // The meter lies over the card's edge and leaves the clicks to the card.
    m_vu->setAttribute(Qt::WA_TransparentForMouseEvents);
    poner(DeckVDJ{}, false);
}

void TarjetaDeck::poner(const DeckVDJ& d, bool master)
{
    const bool otroDeck = d.deck != m_d.deck;
    // Another file on the deck brings its song in with a fade, even under the same title.
    const bool otraCancion = m_anterior && d.ruta != m_d.ruta;
    m_d = d;
    if (otraCancion) {
        m_animacion->stop();
        m_animacion->start();
    }
    const Vista v = vista(d, master);
    if (m_anterior && *m_anterior == v && !otroDeck)
        return;
    m_vista = v;
    ++m_cambios;
    const QColor color = EstiloVDJ::color(d.deck);
    m_titulo->setTexto(v.titulo);
    m_artista->setTexto(v.artista);
    m_lecturas->setVisible(v.lecturas);
    m_vu->setVisible(v.lecturas);
    m_vu->setDeck(d.deck);
    m_key->setKey(v.key);
    m_key->setVisible(!v.key.isEmpty());
    m_tempo->setText(v.tempo);
    m_tempo->setVisible(!v.tempo.isEmpty());
    colorTexto(m_tempo, color);
    const int lado = letras::pixeles(9);
    m_estado->setPixmap(iconos::pixmap(v.sonando ? "play.fill" : "pause.fill", lado,
                                       v.sonando ? EstiloVDJ::verde() : secundario(this), devicePixelRatioF()));
    m_resta->setDeck(d.deck);
    m_resta->setVisible(v.resta);
    m_marca->setVisible(v.master);
    colorTexto(m_marca, color);
    m_anterior = v;
    update();
}

bool TarjetaDeck::fundiendo() const
{
    return m_animacion->state() == QAbstractAnimation::Running;
}

void TarjetaDeck::llenarMenu(QMenu& menu) const
{
    PuenteVDJ* p = &m_p;
    const int n = m_d.deck;
    QAction* play = menu.addAction(m_d.sonando ? L("Ya suena") : L("▶︎ Play"));
    play->setEnabled(m_d.cargado && !m_d.sonando);
    QObject::connect(play, &QAction::triggered, &menu, [p, n] { mandarSinEsperar(p, QStringLiteral("play"), n); });
    QAction* sync = menu.addAction(L("Sync"));
    sync->setEnabled(m_d.cargado);
    QObject::connect(sync, &QAction::triggered, &menu, [p, n] { mandarSinEsperar(p, QStringLiteral("sync"), n); });
    QAction* expulsar = menu.addAction(L("⏏ Expulsar"));
    expulsar->setEnabled(m_d.cargado && !m_d.sonando);
    QObject::connect(expulsar, &QAction::triggered, &menu, [p, n] { p->expulsar(n); });
}

QRectF TarjetaDeck::insignia() const
{
    const qreal lado = m_grande ? 30 : 22;
    return {8, (height() - lado) / 2, lado, lado};
}

void TarjetaDeck::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = EstiloVDJ::color(m_d.deck);
    const bool master = m_vista.master;
    QPainterPath fondo;
    fondo.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    p.fillPath(fondo, QColor(255, 255, 255, qRound((master ? 0.07 : 0.035) * 255)));
    if (master) {
        QColor borde = color;
        borde.setAlphaF(0.5);
        p.setPen(QPen(borde, 1));
        p.drawPath(fondo);
    }

    const QRectF r = insignia();
    if (master) {
        // The glow of the master deck's letter.
        for (int i = 3; i >= 1; --i) {
            QColor halo = color;
            halo.setAlphaF(0.6 / (i + 1));
            QPainterPath aura;
            aura.addRoundedRect(r.adjusted(-i * 1.5, -i * 1.5, i * 1.5, i * 1.5), 6 + i, 6 + i);
            p.fillPath(aura, halo);
        }
    }
    QColor relleno = color;
    relleno.setAlphaF(master ? 1.0 : 0.45);
    QPainterPath caja;
    caja.addRoundedRect(r, 6, 6);
    p.fillPath(caja, relleno);
    p.setPen(QColor(0, 0, 0, qRound(0.85 * 255)));
    p.setFont(letras::conPuntos(font(), m_grande ? 20 : 13, QFont::Black));
    p.drawText(r, Qt::AlignCenter, m_vista.letra);
}

void TarjetaDeck::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocarVu();
}

void TarjetaDeck::colocarVu()
{
    m_vu->setGeometry(10, height() - 1 - 3, std::max(0, width() - 20), 3);
    m_vu->raise();
}

void TarjetaDeck::contextMenuEvent(QContextMenuEvent* evento)
{
    QMenu menu(this);
    llenarMenu(menu);
    Gestos::actual().mostrarMenu(menu, evento->globalPos());
}

// --- TiempoGrabacion ----------------------------------------------------------------------------

TiempoGrabacion::TiempoGrabacion(VivoVDJ& vivo, QWidget* parent) : QLabel(parent), m_vivo(vivo)
{
    setTextFormat(Qt::PlainText);
    QFont f = letras::conPuntos(font(), 12.5, QFont::Bold);
    f.setStyleHint(QFont::Monospace);
    setFont(f);
    connect(&m_vivo, &VivoVDJ::grabTiempoChanged, this, &TiempoGrabacion::poner);
    poner();
}

void TiempoGrabacion::poner()
{
    setText(L("Grabando %@", m_vivo.grabTiempo()));
}
