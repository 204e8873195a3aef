/*
 * Draws the companion's karaoke tab by throwing the whole column away and building it again from
 * what the mode answers at that moment. Signals from the mode and from the request list both lead
 * to pedirReconstruir, which puts off the work, and reconstruir then does it in one pass. No label
 * or button is kept between passes, so nothing has to be updated in place; the members that last
 * are the body, its layout and the pending flag. The buttons speak to the mode or to VirtualDJ's
 * queue directly.
 */
#include "karaoke/vistas/sidekaraoke.h"

#include "app/idioma.h"
#include "karaoke/modokaraoke.h"
#include "requests/peticiones.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/luego.h"
#include "ui/soltar.h"
#include "vdj/bridge/colavdj.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

QLabel* texto(const QString& t, qreal puntos, QWidget* padre, const char* nombre,
              QFont::Weight peso = QFont::Normal)
{
    auto* l = new QLabel(t, padre);
    // Names and titles are data: left to guess, a QLabel would render text that looks like HTML as
    // markup.
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFont(letras::conPuntos(l->font(), puntos, peso));
    return l;
}

void secundario(QLabel* l)
{
    // A role instead of a fixed colour, so the label follows later palette changes.
    l->setForegroundRole(QPalette::PlaceholderText);
}

// Fixes the colour a label uses by default. It would not show on a label already passed to
// secundario, which draws with another role.
void pintar(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

} // namespace

SideKaraoke::SideKaraoke(QWidget* parent)
    : SideKaraoke(ModoKaraoke::shared(), Peticiones::shared(), ColaVDJ::shared(), parent)
{
}

SideKaraoke::SideKaraoke(ModoKaraoke& mk, Peticiones& pet, ColaVDJ& cola, QWidget* parent)
    : QScrollArea(parent), m_mk(mk), m_pet(pet), m_cola(cola), m_cuerpo(new QWidget(this)),
      m_columna(new QVBoxLayout(m_cuerpo))
{
    setObjectName(QStringLiteral("SideKaraoke"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_columna->setContentsMargins(10, 10, 10, 10);
    m_columna->setSpacing(10);
    // The body goes in with its layout already installed, as QScrollArea requires.
    setWidget(m_cuerpo);
    connect(&m_mk, &ModoKaraoke::cambiado, this, &SideKaraoke::pedirReconstruir);
    // The list is used for this signal alone; the turns themselves are read from the mode.
    connect(&m_pet, &Peticiones::listaChanged, this, &SideKaraoke::pedirReconstruir);
    // The first drawing is direct, so the tab has its content as soon as it is built.
    reconstruir();
}

QString SideKaraoke::lineaCancion(const Peticion& p)
{
    QString r = p.tituloVisible();
    if (!p.artista.isEmpty())
        r += QStringLiteral(" – ") + p.artista;
    return r;
}

// With no request the block is a title and a dash, without the song line, so it is one row
// shorter. The singer's and song's labels have the same object names in every block; reconstruir
// names the block itself to tell them apart.
QWidget* SideKaraoke::bloque(const QString& titulo, const std::optional<Peticion>& p, QWidget* padre)
{
    auto* w = new QWidget(padre);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    QLabel* t = texto(titulo, 11, w, "titulo", QFont::Black);
    pintar(t, colores::karaoke());
    col->addWidget(t);
    col->addWidget(texto(p ? p->cantante() : QStringLiteral("—"), 17, w, "cantante", QFont::Bold));
    if (p) {
        QLabel* c = texto(lineaCancion(*p), 12.5, w, "cancion");
        secundario(c);
        col->addWidget(c);
    }
    return w;
}

void SideKaraoke::pedirReconstruir()
{
    pedirLuego(this, m_pendiente, [this] { reconstruir(); });
}

void SideKaraoke::reconstruir()
{
    // Cleared before anything is built, so a change signalled during the rebuild can ask for
    // another one.
    m_pendiente = false;
    // takeAt answers null once the column is empty. Taking an item does not delete its widget, so
    // the two are released separately, the widget being read before its item goes. The stretch at
    // the end is an item whose widget is null.
    while (QLayoutItem* item = m_columna->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    // The notice goes on top and the rest of the column is still drawn below it.
    if (!m_mk.activo()) {
        QLabel* apagado =
            texto(L("El modo karaoke está apagado. Se prende en Ajustes → Pantalla externa."), 12.5, m_cuerpo, "apagado");
        apagado->setWordWrap(true);
        secundario(apagado);
        m_columna->addWidget(apagado);
    }
    QWidget* ahora = bloque(L("AHORA CANTA"), m_mk.actual(), m_cuerpo);
    ahora->setObjectName(QStringLiteral("ahora"));
    m_columna->addWidget(ahora);
    // Read once for both the block and the button's enabled state, so the two agree within a
    // drawing.
    const std::optional<Peticion> proximo = m_mk.proximoALlamar();
    QWidget* sig = bloque(L("PRÓXIMO"), proximo, m_cuerpo);
    sig->setObjectName(QStringLiteral("proximo"));
    m_columna->addWidget(sig);

    auto* filaLlamada = new QWidget(m_cuerpo);
    auto* llamada = new QHBoxLayout(filaLlamada);
    llamada->setContentsMargins(0, 0, 0, 0);
    llamada->setSpacing(8);
    auto* llamar = new QPushButton(iconos::icono("megaphone.fill"), L("Llamar al próximo"), filaLlamada);
    llamar->setObjectName(QStringLiteral("llamar"));
    llamar->setEnabled(proximo.has_value());
    // The next singer when pressed, not when drawn.
    connect(llamar, &QPushButton::clicked, this, [this] {
        // The line may have emptied since the drawing; the click then does nothing.
        if (const std::optional<Peticion> p = m_mk.proximoALlamar())
            m_mk.anunciar(*p);
    });
    llamada->addWidget(llamar);
    // The button exists only if the mode was speaking when this pass ran; a later pass adds or
    // removes it.
    if (m_mk.hablando()) {
        auto* callar = new QPushButton(L("Callar"), filaLlamada);
        callar->setObjectName(QStringLiteral("callar"));
        connect(callar, &QPushButton::clicked, this, [this] { m_mk.callar(); });
        llamada->addWidget(callar);
    }
    llamada->addStretch(1);
    m_columna->addWidget(filaLlamada);

    const QList<Peticion> esperan = m_mk.siguientes();
    QLabel* fila = texto(L("FILA · %lld", qint64(esperan.size())), 11.5, m_cuerpo, "fila", QFont::Bold);
    secundario(fila);
    m_columna->addWidget(fila);
    for (const Peticion& p : esperan)
        m_columna->addWidget(filaTurno(p, m_cuerpo));
    if (esperan.isEmpty()) {
        QLabel* nadie = texto(L("Nadie en fila."), 12.5, m_cuerpo, "nadie");
        secundario(nadie);
        m_columna->addWidget(nadie);
    }
    // Takes the height left over, so a short line stays at the top of the panel instead of
    // spreading out.
    m_columna->addStretch(1);
}

QWidget* SideKaraoke::filaTurno(const Peticion& p, QWidget* padre)
{
    auto* w = new QWidget(padre);
    w->setObjectName(QStringLiteral("turno"));
    // All rows share one object name; the request's id tells them apart.
    w->setProperty("id", p.id);
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    fila->addWidget(texto(QStringLiteral("🎤"), 13, w, "microfono"));
    auto* col = new QVBoxLayout;
    col->setSpacing(1);
    col->addWidget(texto(p.cantante(), 13.5, w, "cantante", QFont::DemiBold));
    QLabel* cancion = texto(lineaCancion(p), 12, w, "cancion");
    secundario(cancion);
    col->addWidget(cancion);
    // The text takes the spare width, which pushes the load button to the right edge.
    fila->addLayout(col, 1);
    // A request without a track gets a row with no button.
    if (const std::optional<Tema> t = p.tema()) {
        auto* cargar = new QToolButton(w);
        cargar->setObjectName(QStringLiteral("cargar"));
        cargar->setAutoRaise(true);
        cargar->setIcon(iconos::icono("play.fill", colores::karaoke()));
        cargar->setToolTip(L("Cargar en el deck libre de VirtualDJ"));
        // The track is copied into the handler: both t and the request it came from are gone by
        // the time of a click.
        connect(cargar, &QToolButton::clicked, this, [this, tema = *t] { m_cola.cargar(tema, 0); });
        fila->addWidget(cargar);
    }
    return w;
}
