/*
 * Decides what a track's drag-out handle shows and does: a grip, download progress or a download
 * button. estadoAgarradera derives that state from the download manager; AgarraderaSimple caches
 * it in m_estado, refreshes it on the manager's signals, and both painting and clicks read the
 * cached copy. An Asa child covers each handle and takes the mouse once a file exists; until then
 * presses fall through to AgarraderaSimple, which starts the download on release. Agarradera lays
 * out one such handle, or a captioned pair for a video.
 */
#include "agarradera.h"

#include "app/idioma.h"
#include "asa.h"
#include "catalogue/descargas.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

#include <cmath>

namespace {

constexpr qreal kRadio = 6;
// Smallest fraction drawn, so a download that has just begun still shows a sliver of arc: 0.03 of
// 360° is 10.8°.
constexpr qreal kMinimo = 0.03;

void icono(QPainter& p, const QRectF& cuadro, const char* simbolo, qreal puntos, qreal escala)
{
    const qreal lado = letras::pixeles(puntos);
    const QPixmap pm = iconos::pixmap(simbolo, static_cast<int>(lado), colores::pool(), escala);
    // The source rectangle below is the pixmap's whole pixel area, so whatever its resolution the
    // icon fills this square, centred in the cuadro.
    const QRectF destino(cuadro.center() - QPointF(lado / 2, lado / 2), QSizeF(lado, lado));
    p.drawPixmap(destino, pm, QRectF(pm.rect()));
}

} // namespace

QFont leyendasAgarradera::letra(const QFont& base)
{
    return letras::conPuntos(base, 8.5, QFont::Bold);
}

void leyendasAgarradera::pintar(QPainter& p, const QRectF& mp4, const QRectF& mp3, const QFont& base, const QColor& color)
{
    p.save();
    p.setFont(letra(base));
    p.setPen(color);
    // Each caption box starts 1 below its handle and reaches 4 past it on both sides, so a 26-wide
    // handle gets a 34-wide box centred under it.
    const qreal h = QFontMetricsF(letra(base)).height();
    p.drawText(QRectF(mp4.left() - 4, mp4.bottom() + 1, mp4.width() + 8, h), Qt::AlignCenter, QStringLiteral("MP4"));
    p.drawText(QRectF(mp3.left() - 4, mp3.bottom() + 1, mp3.width() + 8, h), Qt::AlignCenter, QStringLiteral("MP3"));
    p.restore();
}

EstadoAgarradera estadoAgarradera(const Tema& tema, const Descargas& dl, bool mp3)
{
    return estadoAgarradera(tema, dl, mp3, (mp3 ? dl.rutaMP3(tema) : dl.ruta(tema)).has_value());
}

// The order of the tests sets the priority: a file on disk gives the grip even if enCurso still
// holds an entry for it.
EstadoAgarradera estadoAgarradera(const Tema& tema, const Descargas& dl, bool mp3, bool enDisco)
{
    using T = EstadoAgarradera::Tipo;
    if (enDisco)
        return {T::enDisco, std::nullopt};
    if (mp3) {
        if (dl.enCurso().contains(Descargas::claveMP3(tema)))
            return {T::bajando, std::nullopt};
        return {T::boton, std::nullopt};
    }
    // Finds and reads the entry in one lookup. A stored 0 comes out as 0.03, while 0.5 stays as it
    // is.
    if (const auto it = dl.enCurso().constFind(tema.clave()); it != dl.enCurso().cend())
        return {T::bajando, std::max(kMinimo, *it)};
    return {T::boton, std::nullopt};
}

AgarraderaSimple::AgarraderaSimple(const Tema& tema, qreal lado, Descargas& dl, bool mp3, QWidget* parent)
    : QWidget(parent), m_tema(tema), m_lado(lado), m_dl(&dl), m_mp3(mp3)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    // Asa calls this function from its own constructor, so m_tema, m_dl and m_mp3 must already be
    // set, as they are in the initialiser list.
    m_asa = new Asa(
        [this]() -> std::optional<QString> {
            if (!m_dl)
                return std::nullopt;
            return m_mp3 ? m_dl->rutaMP3(m_tema) : m_dl->ruta(m_tema);
        },
        this);
    const auto actualizar = [this] { this->actualizar(); };
    connect(&dl, &Descargas::hechasChanged, this, actualizar);
    connect(&dl, &Descargas::enCursoChanged, this, actualizar);
    // Progress of other tracks is dropped here, before actualizar looks up the state and the file
    // again.
    connect(&dl, &Descargas::progreso, this, [this](const QString& clave) {
        if (clave == m_tema.clave())
            this->actualizar();
    });
    this->actualizar();
}

// Brings state, drag child, tooltip and spinner timer into line together. It needs m_asa, so the
// constructor calls it last.
void AgarraderaSimple::actualizar()
{
    if (!m_dl)
        return;
    m_estado = estadoAgarradera(m_tema, *m_dl, m_mp3);
    m_asa->actualizar();
    using T = EstadoAgarradera::Tipo;
    if (m_estado.tipo == T::enDisco)
        setToolTip(m_mp3 ? QString() : L("Arrástralo al deck de Serato, rekordbox, Traktor o VirtualDJ"));
    else if (m_estado.tipo == T::boton)
        setToolTip(m_mp3 ? L("Bajar solo el audio en MP3") : L("Bajar (luego lo arrastras de aquí mismo)"));
    else
        setToolTip(QString());
    // A spinner without value turns while it shows.
    const bool gira = m_estado.tipo == T::bajando && !m_estado.fraccion;
    // An m_reloj of 0 means no timer, so repeated refreshes neither start a second one nor restart
    // the one running.
    if (gira && !m_reloj)
        m_reloj = startTimer(50);
    else if (!gira && m_reloj) {
        killTimer(m_reloj);
        m_reloj = 0;
    }
    update();
}

QSize AgarraderaSimple::sizeHint() const
{
    const int l = static_cast<int>(std::ceil(m_lado));
    return {l, l};
}

void AgarraderaSimple::pintar(QPainter& p, const QRectF& cuadro, const EstadoAgarradera& estado, bool mp3, qreal escala,
                              qreal giro)
{
    using T = EstadoAgarradera::Tipo;
    // Icons scale with the shorter side, so they fit a cuadro that is not square.
    const qreal lado = std::min(cuadro.width(), cuadro.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (estado.tipo == T::enDisco) {
        QPainterPath fondo;
        fondo.addRoundedRect(cuadro, kRadio, kRadio);
        QColor tono = colores::pool();
        tono.setAlphaF(0.18f);
        p.fillPath(fondo, tono);
        icono(p, cuadro, mp3 ? "music.note" : "line.3.horizontal", lado * 0.5, escala);
    } else if (estado.tipo == T::bajando) {
        // A small circular indicator: the value as an arc over a faint ring, or a turning arc.
        const qreal r = std::min(lado * 0.32, 8.0);
        // The radius grows with the handle up to 8: a side of 20 gives 6.4, and a side of 26 would
        // give 8.32 but stops at 8.
        const QRectF anillo(cuadro.center() - QPointF(r, r), QSizeF(2 * r, 2 * r));
        QColor tenue = colores::pool();
        tenue.setAlphaF(0.25f);
        p.setPen(QPen(tenue, 2.5));
        p.drawEllipse(anillo);
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. Starting at
        // 90 * 16 is therefore the top, and negative spans run clockwise: a fraction of 0.25 gives
        // -1440, a quarter turn.
        p.setPen(QPen(colores::pool(), 2.5, Qt::SolidLine, Qt::RoundCap));
        if (estado.fraccion)
            p.drawArc(anillo, 90 * 16, -static_cast<int>(std::round(*estado.fraccion * 360 * 16)));
        else
            p.drawArc(anillo, static_cast<int>(90 * 16 - giro * 360 * 16), -100 * 16);
    } else {
        icono(p, cuadro, mp3 ? "music.note.list" : "arrow.down.circle.fill", lado * (mp3 ? 0.6 : 0.8), escala);
    }
    p.restore();
}

void AgarraderaSimple::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF cuadro(QPointF((width() - m_lado) / 2, (height() - m_lado) / 2), QSizeF(m_lado, m_lado));
    pintar(p, cuadro, m_estado, m_mp3, devicePixelRatioF(), m_giro);
}

void AgarraderaSimple::resizeEvent(QResizeEvent*)
{
    // No layout manages the drag child, so it has to follow the handle's size by hand.
    m_asa->setGeometry(rect());
}

void AgarraderaSimple::mousePressEvent(QMouseEvent* evento)
{
    // Remembers only a left press made while the button shows; a press during a download is
    // accepted but does nothing.
    m_pulsado = m_estado.tipo == EstadoAgarradera::Tipo::boton && evento->button() == Qt::LeftButton;
    evento->accept();
}

void AgarraderaSimple::mouseReleaseEvent(QMouseEvent* evento)
{
    const bool clic = m_pulsado && rect().contains(evento->position().toPoint());
    // Cleared before the early return, so one press can start at most one download. The state is
    // tested again below because it may have changed since the press.
    m_pulsado = false;
    if (!clic || !m_dl || m_estado.tipo != EstadoAgarradera::Tipo::boton)
        return;
    if (m_mp3)
        m_dl->bajarMP3(m_tema);
    else
        m_dl->bajar(m_tema);
}

void AgarraderaSimple::timerEvent(QTimerEvent* evento)
{
    if (evento->timerId() != m_reloj)
        return;
    // Twenty ticks of 50 ms make one turn a second, and fmod keeps the value below 1.
    m_giro = std::fmod(m_giro + 0.05, 1.0);
    update();
}

bool Agarradera::doble(const Tema& tema)
{
    return tema.esVideo && tema.origen != Origen::vdj;
}

Agarradera::Agarradera(const Tema& tema, qreal lado, QWidget* parent) : Agarradera(tema, lado, Descargas::shared(), parent) {}

Agarradera::Agarradera(const Tema& tema, qreal lado, Descargas& dl, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Handles go in row 0 and captions in row 1, one column per format; a track without the pair
    // uses the first cell alone.
    auto* rejilla = new QGridLayout(this);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setHorizontalSpacing(6);
    rejilla->setVerticalSpacing(1);
    if (!doble(tema)) {
        rejilla->addWidget(new AgarraderaSimple(tema, lado, dl, false, this), 0, 0);
        return;
    }
    const auto pie = [this](const QString& texto) {
        auto* l = new QLabel(texto, this);
        QFont f = l->font();
        f.setPixelSize(letras::tamano(8.5));
        f.setBold(true);
        l->setFont(f);
        l->setForegroundRole(QPalette::PlaceholderText);
        l->setAlignment(Qt::AlignHCenter);
        return l;
    };
    rejilla->addWidget(new AgarraderaSimple(tema, lado, dl, false, this), 0, 0, Qt::AlignHCenter);
    rejilla->addWidget(pie(QStringLiteral("MP4")), 1, 0);
    rejilla->addWidget(new AgarraderaSimple(tema, lado, dl, true, this), 0, 1, Qt::AlignHCenter);
    rejilla->addWidget(pie(QStringLiteral("MP3")), 1, 1);
}
