/*
 * Builds the queue tab once and from then on derives its state from the models. Signals from the
 * bridge, the queue and the downloads lead to actualizar() or to one of its two narrower parts,
 * actualizarAjustes() and actualizarMixNow(). User actions go the other way, as calls into the
 * queue, and the tab is brought up to date when the queue's signals come back.
 */
#include "companion/ancho/sidecola.h"

#include "app/idioma.h"
#include "catalogue/descargas.h"
#include "companion/cola/listacolavdj.h"
#include "companion/cola/seccioncolavdj.h"
#include "console/vistas/soltarencola.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Written "Ctrl+Shift+Return" in the help: the Mac's ⌘⇧↩ would mean nothing here.
QKeySequence teclaMixNow()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return);
}

} // namespace

SideCola::SideCola(QWidget* parent) : SideCola(ModelosCola::delPrograma(), parent)
{
}

SideCola::SideCola(const ModelosCola& m, QWidget* parent) : QWidget(parent), m_m(m)
{
    // The widgets must exist before anything is connected, because the slots use them without a
    // null check. The closing actualizar() gives the first state, since signals only report later
    // changes.
    construir();
    connect(m_m.p, &PuenteVDJ::conectadoChanged, this, &SideCola::actualizar);
    connect(m_m.c, &ColaVDJ::temasChanged, this, &SideCola::actualizar);
    connect(m_m.c, &ColaVDJ::esperandoChanged, this, &SideCola::actualizarMixNow);
    connect(m_m.c, &ColaVDJ::solaChanged, this, &SideCola::actualizarAjustes);
    connect(m_m.c, &ColaVDJ::segundosChanged, this, &SideCola::actualizarAjustes);
    // Only a download coming or going can change the Mix now's text.
    connect(m_m.dl, &Descargas::enCursoChanged, this, &SideCola::actualizarMixNow);
    actualizar();
}

void SideCola::construir()
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(8, 8, 8, 0);
    capa->setSpacing(6);

    m_mixNow = new BotonMixNow(this);
    m_mixNow->setFont(letras::conPuntos(font(), 15, QFont::Bold));
    connect(m_mixNow, &QAbstractButton::clicked, this, &SideCola::pulsarMixNow);
    capa->addWidget(m_mixNow);

    m_ajustes = new QWidget(this);
    auto* fila = new QHBoxLayout(m_ajustes);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    m_sola = new QCheckBox(m_ajustes);
    m_sola->setFont(letras::conPuntos(font(), 12.5));
    connect(m_sola, &QCheckBox::toggled, this, [this](bool on) { m_m.c->setSola(on); });
    fila->addWidget(m_sola);
    m_paso = new QWidget(m_ajustes);
    m_paso->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* paso = new QHBoxLayout(m_paso);
    paso->setContentsMargins(0, 0, 0, 0);
    paso->setSpacing(2);
    m_segundos = new QLabel(m_paso);
    m_segundos->setFont(letras::conPuntos(font(), 12.5));
    m_menos = new QToolButton(m_paso);
    m_mas = new QToolButton(m_paso);
    m_menos->setText(QStringLiteral("−"));
    m_mas->setText(QStringLiteral("+"));
    for (QToolButton* b : {m_menos, m_mas})
        b->setFixedSize(20, 20);
    connect(m_menos, &QToolButton::clicked, this, [this] { cambiarSegundos(-kPaso); });
    connect(m_mas, &QToolButton::clicked, this, [this] { cambiarSegundos(kPaso); });
    paso->addWidget(m_segundos);
    paso->addWidget(m_menos);
    paso->addWidget(m_mas);
    fila->addWidget(m_paso);
    fila->addStretch(1);
    m_vaciar = new QPushButton(m_ajustes);
    m_vaciar->setFlat(true);
    m_vaciar->setFont(letras::conPuntos(font(), 12.5));
    connect(m_vaciar, &QPushButton::clicked, this, [this] { m_m.c->vaciar(); });
    fila->addWidget(m_vaciar);
    capa->addWidget(m_ajustes);

    m_ajustes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_lista = new ListaColaVDJ(m_m, this);
    m_lista->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    capa->addWidget(m_lista, 1);
    m_vacio = new QLabel(this);
    m_vacio->setFont(letras::conPuntos(font(), 12.5));
    m_vacio->setAlignment(Qt::AlignCenter);
    m_vacio->setWordWrap(true);
    {
        QPalette pal = m_vacio->palette();
        pal.setColor(QPalette::WindowText, pal.color(QPalette::PlaceholderText));
        m_vacio->setPalette(pal);
    }
    // List and label have the same stretch and actualizar() shows just one of them, so whichever
    // is visible fills the rest of the tab.
    capa->addWidget(m_vacio, 1);

    // Tracks dropped anywhere on the tab go to the end; the list takes those between its rows.
    m_soltar = new SoltarEnCola(this, *m_m.c, *m_m.arrastre);
    connect(m_lista, &ListaColaVDJ::encimaCambiado, m_soltar, &SoltarEnCola::setEncima);

    m_atajo = new QShortcut(teclaMixNow(), this);
    m_atajo->setContext(Qt::WindowShortcut);
    connect(m_atajo, &QShortcut::activated, this, [this] {
        // The shortcut listens in the whole window and knows nothing of the button, so the
        // button's own visible and enabled states decide whether it fires.
        if (m_mixNow->isVisible() && m_mixNow->isEnabled())
            pulsarMixNow();
    });
}

void SideCola::actualizar()
{
    const QList<Tema>& temas = m_m.c->temas();
    const bool hay = !temas.isEmpty();
    m_lista->setTemas(temas);
    // The compact column sizes the list to its rows; here it fills the tab.
    m_lista->setMinimumHeight(0);
    m_lista->setMaximumHeight(QWIDGETSIZE_MAX);
    m_lista->setVisible(hay);
    m_vacio->setVisible(!hay);
    m_vacio->setText(L("Cola vacía · añade con «+ Cola» o el menú de cada tema"));
    m_vaciar->setText(L("Vaciar"));
    m_vaciar->setVisible(hay);
    // The settings need VirtualDJ; the queue itself can still be reordered.
    m_ajustes->setEnabled(m_m.p->conectado());
    actualizarAjustes();
    actualizarMixNow();
}

void SideCola::actualizarAjustes()
{
    const bool sola = m_m.c->sola();
    // The fraction is cut both for the text and for the limits below: 12.7 is shown as 12.
    const qint64 s = static_cast<qint64>(m_m.c->segundos());
    m_sola->setText(L("Mezclar sola"));
    {
        // setChecked() emits toggled, which is wired to setSola(). Blocking it keeps a refresh
        // from writing the queue's own value back into the queue.
        const QSignalBlocker bloqueo(m_sola);
        m_sola->setChecked(sola);
    }
    m_sola->setToolTip(L("Cuando al deck que suena le queden %lld s, hace Mix now con la siguiente de la cola "
                         "(apagado de entrada)",
                         s));
    m_segundos->setText(L("%lld s antes", s));
    m_menos->setEnabled(s > kMinimo);
    m_mas->setEnabled(s < kMaximo);
    // The lead time matters only to the automatic Mix now, so its stepper goes away when that is
    // off.
    m_paso->setVisible(sola);
}

void SideCola::cambiarSegundos(int paso)
{
    const double ahora = m_m.c->segundos();
    // Steps stop at the limits: 58 plus 5 gives 60, not 63, and 5 minus 5 stays at 5. In that last
    // case nothing changed, so the setter is not called.
    const double nuevo = std::clamp(ahora + paso, double(kMinimo), double(kMaximo));
    if (nuevo != ahora)
        m_m.c->setSegundos(nuevo);
}

void SideCola::actualizarMixNow()
{
    const std::optional<Tema> t = m_m.c->siguiente();
    // Mix now needs both a next track and a connected VirtualDJ; lacking either, the button is
    // hidden and the shortcut is off.
    const bool hay = t.has_value() && m_m.p->conectado();
    m_mixNow->setVisible(hay);
    const std::optional<QString>& esperando = m_m.c->esperando();
    // Any Mix now under way holds the button, whichever track it is for.
    m_mixNow->setEnabled(!esperando.has_value());
    m_atajo->setEnabled(hay && !esperando.has_value());
    // Without a next track the button is already hidden, so its old text and tooltip may stay; the
    // lines below need a track to read.
    if (!t)
        return;
    m_mixNow->setToolTip(L("Carga «%@» en el deck libre y VirtualDJ hace la transición (%@)", t->titulo,
                           teclaMixNow().toString(QKeySequence::PortableText)));
    // The plain label is used only when ponerEnCamino() answers false, so it does not overwrite
    // the text of a track on its way.
    if (!m_mixNow->ponerEnCamino(*t, *m_m.c, *m_m.dl))
        m_mixNow->poner(L("Mix now: siguiente"), false);
}

void SideCola::pulsarMixNow()
{
    // The queue is asked again at the moment of the press, because the button's enabled state is
    // only as recent as the last refresh. A second press while one Mix now is waiting does
    // nothing.
    if (m_m.c->esperando())
        return;
    m_m.c->mixNowSiguiente();
}

void SideCola::changeEvent(QEvent* evento)
{
    // The translated texts are set in the refresh methods and not in construir(), so one full
    // refresh puts the whole tab in the new language.
    if (evento->type() == QEvent::LanguageChange)
        actualizar();
    QWidget::changeEvent(evento);
}
