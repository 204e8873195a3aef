/*
 * Builds the row of controls that shares one of the member's playlists and shows how it stands.
 * The stored record is looked up by id in AreaDJs each time it is needed, and mostrar() redraws
 * the controls from it and from m_trabajando. That redraw runs at construction, when AreaDJs
 * reports a change, on a click on either checkbox and around a sharing request. Showing the widget
 * loads the member's data when the record is not there yet.
 */
#include "community/vistas/compartirplaylist.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "community/areadjs.h"
#include "community/vistas/tarjetasdjs.h"
#include "platform/escritorio.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

namespace {

const QColor kNaranja(255, 149, 0);

// Both roles are set because a label draws its text with WindowText and a button with ButtonText;
// this serves one of each.
void enNaranja(QWidget& w)
{
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, kNaranja);
    p.setColor(QPalette::ButtonText, kNaranja);
    w.setPalette(p);
}

QPushButton* enlace(const QString& texto, const char* nombre, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

CompartirPlaylist::CompartirPlaylist(const QString& id, QWidget* parent)
    : CompartirPlaylist(id, AreaDJs::shared(), Navegacion::shared(), Avisos::shared(), parent)
{
}

CompartirPlaylist::CompartirPlaylist(const QString& id, AreaDJs& a, Navegacion& nav, Avisos& avisos, QWidget* parent)
    : QWidget(parent), m_a(a), m_nav(nav), m_avisos(avisos), m_id(id), m_interruptor(new QCheckBox(this)),
      m_orden(new QCheckBox(this)), m_cuentas(new QLabel(this)), m_copiar(enlace(L("Copiar enlace"), "copiarEnlace", this)),
      m_abrir(enlace(L("Abrir"), "abrir", this)), m_oculta(new QLabel(this)),
      m_activar(enlace(L("Activa tu perfil para que se vea"), "activarPerfil", this)), m_rueda(new QProgressBar(this))
{
    setObjectName(QStringLiteral("compartirPlaylist"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(12);

    m_interruptor->setObjectName(QStringLiteral("interruptor"));
    m_interruptor->setText(L("Compartir en mi perfil de DJ"));
    m_interruptor->setIcon(iconos::icono("person.crop.circle.badge.checkmark"));
    m_interruptor->setToolTip(L("Tu playlist sale en tu perfil público y en el Área de DJs, EN TU ORDEN. Otros DJs pueden "
                                "seguirla o guardar una copia."));
    // The switch shows what is stored; the click only asks.
    connect(m_interruptor, &QCheckBox::clicked, this, [this](bool v) {
        // Qt has already flipped the box when clicked arrives, so this puts the stored state back,
        // and v still carries what was asked for. setChecked() does not emit clicked, so redrawing
        // sends no new request.
        mostrar();
        compartir(v);
    });
    fila->addWidget(m_interruptor);

    m_orden->setObjectName(QStringLiteral("ordenImporta"));
    m_orden->setText(L("🧵 El orden importa"));
    m_orden->setToolTip(L("Avisa que la armaste para escucharla en este orden"));
    connect(m_orden, &QCheckBox::clicked, this, [this](bool v) {
        mostrar();
        ordenImporta(v);
    });
    fila->addWidget(m_orden);

    m_cuentas->setObjectName(QStringLiteral("cuentas"));
    m_cuentas->setTextFormat(Qt::PlainText);
    m_cuentas->setFont(letras::conPuntos(font(), 11));
    m_cuentas->setForegroundRole(QPalette::PlaceholderText);
    fila->addWidget(m_cuentas);

    m_copiar->setFont(letras::conPuntos(font(), 11.5));
    connect(m_copiar, &QPushButton::clicked, this, &CompartirPlaylist::copiarEnlace);
    fila->addWidget(m_copiar);
    m_abrir->setFont(letras::conPuntos(font(), 11.5));
    connect(m_abrir, &QPushButton::clicked, this, [this] {
        // Looked up at the click, since the record may have changed or gone after the button was
        // drawn.
        if (const auto it = m_a.mias().constFind(m_id); it != m_a.mias().cend())
            plataforma::abrirDireccion(QUrl(it->url));
    });
    fila->addWidget(m_abrir);

    m_oculta->setObjectName(QStringLiteral("oculta"));
    m_oculta->setText(L("Vireluna la escondió por un reporte."));
    m_oculta->setFont(letras::conPuntos(font(), 11));
    enNaranja(*m_oculta);
    fila->addWidget(m_oculta);
    enNaranja(*m_activar);
    connect(m_activar, &QPushButton::clicked, this, [this] { m_nav.setPerfilDJ(true); });
    fila->addWidget(m_activar);

    m_rueda->setObjectName(QStringLiteral("trabajando"));
    // An equal minimum and maximum of 0 turn the bar into a busy indicator with no percentage.
    m_rueda->setRange(0, 0);
    m_rueda->setTextVisible(false);
    m_rueda->setFixedSize(16, 6);
    fila->addWidget(m_rueda);
    fila->addStretch(1);

    connect(&m_a, &AreaDJs::yoChanged, this, &CompartirPlaylist::mostrar);
    // The signal only tells of later changes, so the first state is drawn by hand.
    mostrar();
}

void CompartirPlaylist::mostrar()
{
    const auto it = m_a.mias().constFind(m_id);
    const bool hay = it != m_a.mias().cend();
    // True only when the record exists, so each it-> below has to stay behind this flag; otherwise
    // it would dereference the end iterator.
    const bool compartida = hay && it->compartida;
    m_interruptor->setChecked(compartida);
    m_interruptor->setEnabled(!m_trabajando);
    m_orden->setVisible(compartida);
    m_cuentas->setVisible(compartida);
    const bool conEnlace = compartida && direccionValida(it->url);
    m_copiar->setVisible(conEnlace);
    m_abrir->setVisible(conEnlace);
    m_oculta->setVisible(compartida && it->ocultaPorAdmin);
    // The invitation to activate the profile gives way to the notice above: a playlist hidden by
    // the administrators shows only that one.
    m_activar->setVisible(compartida && !it->ocultaPorAdmin && !m_a.perfilActivo());
    m_rueda->setVisible(m_trabajando);
    if (!compartida)
        return;
    m_orden->setChecked(it->ordenImporta);
    m_cuentas->setText(L("%lld guardadas · %lld la siguen · %lld ♥", it->guardadas, it->seguidores, it->megusta));
}

void CompartirPlaylist::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Runs on each show but asks only while the record is missing; later updates come through
    // yoChanged.
    if (!m_a.mias().contains(m_id))
        cargar();
}

QCoro::Task<> CompartirPlaylist::cargar()
{
    // A failed load says nothing: the switch stays off, and the next show asks again.
    co_await m_a.cargarYo();
}

void CompartirPlaylist::compartir(bool v)
{
    // One sharing request at a time. The flag is set before the redraw, which disables the switch
    // and shows the busy bar until pedirCompartir() clears it.
    if (m_trabajando)
        return;
    m_trabajando = true;
    mostrar();
    pedirCompartir(v);
}

QCoro::Task<> CompartirPlaylist::pedirCompartir(bool v)
{
    // The widget can be destroyed while the request is pending. The guarded pointer then turns
    // null, and no member may be touched after the wait without checking it.
    QPointer<CompartirPlaylist> yo(this);
    co_await m_a.compartir(m_id, v, std::nullopt);
    if (!yo)
        co_return;
    m_trabajando = false;
    // Redraws from the stored record whatever the outcome, so if the record did not change the
    // switch shows its former state.
    mostrar();
}

// Does not use m_trabajando, so the switch stays enabled and no busy bar shows; the box changes
// when a later redraw finds the new value stored.
void CompartirPlaylist::ordenImporta(bool v)
{
    m_a.compartir(m_id, std::nullopt, v);
}

void CompartirPlaylist::copiarEnlace()
{
    const auto it = m_a.mias().constFind(m_id);
    // The record is checked again at the click, so the clipboard keeps its content when there is
    // no address to copy.
    if (it == m_a.mias().cend() || it->url.isEmpty())
        return;
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(it->url);
    m_avisos.setNota(L("Enlace copiado."));
}
