#include "home/vistas/baldosa.h"

#include "app/idioma.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "home/vistas/estante.h"
#include "player/reproductor.h"
#include "tracks/marcabajada.h"
#include "tracks/portada.h"
#include "ui/avisosinred.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal kBoton = 40;
constexpr qreal kEspacio = 7;

} // namespace

Baldosa::Baldosa(const Tema& tema, const QList<Tema>& lista, Reproductor& rep, Descargas& dl, QWidget* parent)
    : QWidget(parent), m_tema(tema), m_lista(lista), m_rep(rep), m_dl(dl),
      m_m{.rep = &rep, .dl = &dl, .sel = Programa::buscar<Seleccion>(), .red = Programa::buscar<Red>(),
          .vecinos = Programa::buscar<VecinosFila>()}
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(tema.titulo);
    const auto repintar = [this] { update(); };
    connect(&rep, &Reproductor::actualChanged, this, repintar);
    connect(&rep, &Reproductor::sonandoChanged, this, repintar);
    connect(&dl, &Descargas::hechasChanged, this, repintar);
    connect(&dl, &Descargas::enCursoChanged, this, repintar);
    grisSinRed(this, tema);
}

bool Baldosa::esActual() const
{
    return m_rep.actual() && *m_rep.actual() == m_tema;
}

bool Baldosa::conBoton() const
{
    return m_encima || esActual();
}

QString Baldosa::segunda(const Tema& tema)
{
    QStringList partes{tema.artista, tema.version};
    partes.removeAll(QString());
    return partes.join(QStringLiteral(" · "));
}

QSize Baldosa::sizeHint() const
{
    const qreal alto = kLado + kEspacio + QFontMetricsF(letras::conPuntos(font(), 13, QFont::DemiBold)).height()
                       + kEspacio + QFontMetricsF(letras::conPuntos(font(), 11.5)).height()
                       + kEspacio + QFontMetricsF(letras::conPuntos(font(), 11, QFont::Medium)).height();
    return {static_cast<int>(kLado), static_cast<int>(std::ceil(alto))};
}

void Baldosa::enterEvent(QEnterEvent* evento)
{
    m_encima = true;
    update();
    QWidget::enterEvent(evento);
}

void Baldosa::leaveEvent(QEvent* evento)
{
    m_encima = false;
    update();
    QWidget::leaveEvent(evento);
}

void Baldosa::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton) {
        m_inicio = evento->position().toPoint();
        m_arrastrando = false;
    }
    QWidget::mousePressEvent(evento);
}

void Baldosa::mouseMoveEvent(QMouseEvent* evento)
{
    if (!(evento->buttons() & Qt::LeftButton) || m_arrastrando
        || (evento->position().toPoint() - m_inicio).manhattanLength() < QApplication::startDragDistance())
        return;
    m_arrastrando = true;
    if (QMimeData* datos = m_dl.arrastrar(m_tema)) {
        auto* arrastre = new QDrag(this);
        arrastre->setMimeData(datos);
        arrastre->exec(Qt::CopyAction);
    }
}

void Baldosa::mouseReleaseEvent(QMouseEvent* evento)
{
    const bool click = evento->button() == Qt::LeftButton && !m_arrastrando && rect().contains(evento->position().toPoint());
    m_arrastrando = false;
    if (click) {
        if (esActual())
            m_rep.alternar();
        else
            m_rep.tocar(m_tema, m_lista, false, false, std::nullopt);
    }
    QWidget::mouseReleaseEvent(evento);
}

void Baldosa::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cubierta(0, 0, kLado, kLado);
    Portada::pintar(p, cubierta, m_tema, Portada::cargador());
    if (conBoton()) {
        const QRectF boton(cubierta.right() - 9 - kBoton, cubierta.bottom() - 9 - kBoton, kBoton, kBoton);
        p.setPen(Qt::NoPen);
        p.setBrush(colores::pool());
        p.drawEllipse(boton);
        const bool pausa = esActual() && m_rep.sonando();
        const int lado = letras::pixeles(15);
        p.drawPixmap(QRectF(boton.center().x() - lado / 2.0, boton.center().y() - lado / 2.0, lado, lado).toRect(),
                     iconos::pixmap(pausa ? "pause.fill" : "play.fill", lado, Qt::black, devicePixelRatioF()));
    }
    qreal y = kLado + kEspacio;
    const QFont letraTitulo = letras::conPuntos(font(), 13, QFont::DemiBold);
    const QFontMetricsF mt(letraTitulo);
    p.setFont(letraTitulo);
    p.setPen(palette().color(QPalette::WindowText));
    const EstadoBajada marca = estadoBajada(m_tema, m_dl);
    const qreal anchoMarca = marca.tipo == EstadoBajada::Tipo::nada ? 0 : MarcaBajada::tamano(marca, font()).width() + 5;
    const QString titulo = mt.elidedText(m_tema.titulo, Qt::ElideRight, kLado - anchoMarca);
    p.drawText(QRectF(0, y, kLado, mt.height()), Qt::AlignLeft | Qt::AlignVCenter, titulo);
    if (marca.tipo != EstadoBajada::Tipo::nada)
        MarcaBajada::pintar(p, QPointF(mt.horizontalAdvance(titulo) + 5, y + mt.height() / 2), marca, font(),
                            devicePixelRatioF());
    y += mt.height() + kEspacio;
    const QFont letraSegunda = letras::conPuntos(font(), 11.5);
    const QFontMetricsF ms(letraSegunda);
    p.setFont(letraSegunda);
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(QRectF(0, y, kLado, ms.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ms.elidedText(segunda(m_tema), Qt::ElideRight, kLado));
    y += ms.height() + kEspacio;
    if (m_tema.plays30 || m_tema.descargas30) {
        const QFont letraCuentas = letras::conPuntos(font(), 11, QFont::Medium);
        const QFontMetricsF mc(letraCuentas);
        QColor color = colores::pool();
        color.setAlphaF(0.9f);
        p.setFont(letraCuentas);
        p.setPen(color);
        const int lado = letras::pixeles(11);
        qreal x = 0;
        for (const auto& [simbolo, n] : {std::pair{"play.fill", m_tema.plays30.value_or(0)},
                                         std::pair{"arrow.down.circle", m_tema.descargas30.value_or(0)}}) {
            p.drawPixmap(QPointF(x, y + (mc.height() - lado) / 2), iconos::pixmap(simbolo, lado, color, devicePixelRatioF()));
            x += lado + 3;
            const QString texto = Idioma::localeActual().toString(n);
            p.drawText(QRectF(x, y, kLado - x, mc.height()), Qt::AlignLeft | Qt::AlignVCenter, texto);
            x += mc.horizontalAdvance(texto) + 10;
        }
    }
}

void Baldosa::contextMenuEvent(QContextMenuEvent* evento)
{
    // The track menu, built from the disk's state now: likes, playlists, "Bajar" or "Mostrar en la carpeta".
    QMenu menu(this);
    FilaTema(m_tema, m_lista, m_m).llenarMenu(menu);
    Gestos::actual().mostrarMenu(menu, evento->globalPos());
    evento->accept();
}

QWidget* filaBaldosas(const QList<Tema>& temas, Reproductor& rep, Descargas& dl)
{
    auto* fila = new QWidget;
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(28, 6, 28, 6);
    capa->setSpacing(18);
    for (const Tema& t : temas)
        capa->addWidget(new Baldosa(t, temas, rep, dl), 0, Qt::AlignTop);
    return filaDesplazable(fila);
}
