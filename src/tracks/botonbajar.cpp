/*
 * Builds a track's download button as a stack of four pages, and lets another widget have a track
 * prepared while the pointer rests on it. Signals from the download manager lead to actualizar(),
 * which asks estadoDe() for the state and turns to the matching page. Clicks only send requests to
 * the manager; the page changes when its signals come back. The hover part is separate: an event
 * filter starts a wait on entering and asks for the copy if the pointer is still there at the end.
 */
#include "botonbajar.h"

#include "app/idioma.h"
#include "base/reloj.h"
#include "catalogue/descargas.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/textoplano.h"
#include "ui/letras.h"

#include <QCoroTask>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Least share of the bar drawn as filled, so that a download still at zero shows a sliver: 30 of
// the bar's 1000 steps.
constexpr double kMinimoBarra = 0.03;

QPushButton* boton(QWidget* padre, bool plano)
{
    auto* b = new QPushButton(padre);
    b->setFlat(plano);
    b->setCursor(Qt::PointingHandCursor);
    QFont f = b->font();
    f.setPixelSize(letras::tamano(11));
    b->setFont(f);
    return b;
}

// The pool's tint on a bordered button with a black label.
void tenir(QPushButton* b)
{
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, colores::pool());
    pal.setColor(QPalette::ButtonText, Qt::black);
    b->setPalette(pal);
}

} // namespace

BotonBajar::BotonBajar(const Tema& tema, bool compacto, QWidget* parent)
    : BotonBajar(tema, compacto, Descargas::shared(), parent)
{
}

BotonBajar::BotonBajar(const Tema& tema, bool compacto, Descargas& dl, QWidget* parent)
    : QWidget(parent), m_tema(tema), m_compacto(compacto), m_dl(&dl)
{
    // Pages are numbered by the order of the addWidget() calls below: 0 on disk, 1 progress, 2
    // prepared, 3 download. actualizar() turns to them by number, so moving a page here means
    // renumbering it there.
    m_pilas = new QStackedLayout(this);
    m_pilas->setContentsMargins(0, 0, 0, 0);

    m_enDisco = boton(this, true);
    m_enDisco->setIcon(iconos::icono("checkmark.circle.fill", colores::verde()));
    QPalette verde = m_enDisco->palette();
    verde.setColor(QPalette::ButtonText, colores::verde());
    m_enDisco->setPalette(verde);
    connect(m_enDisco, &QPushButton::clicked, this, [this] {
        if (m_dl)
            m_dl->mostrarEnFinder(m_tema);
    });
    m_pilas->addWidget(m_enDisco);

    auto* progreso = new QWidget(this);
    auto* filaProgreso = new QHBoxLayout(progreso);
    filaProgreso->setContentsMargins(0, 0, 0, 0);
    filaProgreso->setSpacing(6);
    m_barra = new QProgressBar(progreso);
    m_barra->setFixedWidth(60);
    m_barra->setRange(0, 1000);
    m_barra->setTextVisible(false);
    m_barra->setMaximumHeight(6);
    m_cifra = new QLabel(progreso);
    QFont mono = m_cifra->font();
    mono.setPixelSize(letras::tamano(10.5));
    mono.setStyleHint(QFont::Monospace);
    mono.setFamilies({QStringLiteral("monospace")});
    m_cifra->setFont(mono);
    filaProgreso->addWidget(m_barra);
    filaProgreso->addWidget(m_cifra);
    m_pilas->addWidget(progreso);

    // The texts of this page are set once, here; actualizar() only turns to it. It has its own
    // download button because m_bajar belongs to another page.
    auto* listo = new QWidget(this);
    auto* filaListo = new QHBoxLayout(listo);
    filaListo->setContentsMargins(0, 0, 0, 0);
    filaListo->setSpacing(6);
    auto* mano = new QLabel(listo);
    mano->setPixmap(iconos::pixmap("hand.draw.fill", 15, colores::pool(), devicePixelRatioF()));
    mano->setToolTip(L("Listo: arrástralo a tu programa"));
    auto* textoListo = new QLabel(L("Listo"), listo);
    QFont f = textoListo->font();
    f.setPixelSize(letras::tamano(11.5));
    textoListo->setFont(f);
    QPalette pool = textoListo->palette();
    pool.setColor(QPalette::WindowText, colores::pool());
    textoListo->setPalette(pool);
    textoListo->setToolTip(mano->toolTip());
    auto* bajarListo = boton(listo, false);
    bajarListo->setIcon(iconos::icono("arrow.down.circle.fill", Qt::black));
    bajarListo->setToolTip(L("Bajar"));
    tenir(bajarListo);
    connect(bajarListo, &QPushButton::clicked, this, [this] {
        if (m_dl)
            m_dl->bajar(m_tema);
    });
    filaListo->addWidget(mano);
    filaListo->addWidget(textoListo);
    filaListo->addWidget(bajarListo);
    m_pilas->addWidget(listo);

    m_bajar = boton(this, false);
    m_bajar->setIcon(iconos::icono("arrow.down.circle.fill", Qt::black));
    tenir(m_bajar);
    connect(m_bajar, &QPushButton::clicked, this, [this] {
        if (m_dl)
            m_dl->bajar(m_tema);
    });
    m_pilas->addWidget(m_bajar);

    const auto actualizar = [this] { this->actualizar(); };
    connect(&dl, &Descargas::hechasChanged, this, actualizar);
    connect(&dl, &Descargas::enCursoChanged, this, actualizar);
    connect(&dl, &Descargas::listosChanged, this, actualizar);
    // This signal names one track by its key, so buttons of other tracks skip the refresh. The
    // three signals above name none and make each button work out its state again.
    connect(&dl, &Descargas::progreso, this, [this](const QString& clave) {
        if (clave == m_tema.clave())
            this->actualizar();
    });
    // Picks the first page and its texts. It has to come last, since it uses the widgets made
    // above.
    this->actualizar();
}

// The order of the tests is the priority: a file on disk wins over a running download, and that
// over a prepared copy. A compact button does not report preparado, so a track that is only
// prepared falls through to bajar.
BotonBajar::Estado BotonBajar::estadoDe(const Tema& tema, bool compacto, const Descargas& dl)
{
    if (dl.ruta(tema))
        return Estado::enDisco;
    if (dl.enCurso().contains(tema.clave()))
        return Estado::bajando;
    if (!compacto && dl.listos().contains(tema.clave()))
        return Estado::preparado;
    return Estado::bajar;
}

// The label is not cleared when a download ends, so outside the bajando state this is the last
// figure shown, or empty if there was none.
QString BotonBajar::porcentaje() const
{
    return m_cifra->text();
}

void BotonBajar::actualizar()
{
    // With the manager gone the button keeps its last page and texts.
    if (!m_dl)
        return;
    m_estado = estadoDe(m_tema, m_compacto, *m_dl);
    switch (m_estado) {
    case Estado::enDisco:
        m_enDisco->setText(m_compacto ? QString() : L("En tu disco"));
        m_enDisco->setToolTip(
            L("Ya está en tu disco · arrástralo a Serato, rekordbox, Traktor o VirtualDJ · clic para verlo en el Finder"));
        m_pilas->setCurrentIndex(0);
        break;
    case Estado::bajando: {
        const double p = m_dl->enCurso().value(m_tema.clave());
        // Only the bar has the minimum; the label tells the real figure. With p = 0.01 the bar
        // stands at 30 of 1000 and the label says 1%; with p = 0.5 they are 500 and 50%. The casts
        // cut off, so 0.999 reads 99%.
        m_barra->setValue(static_cast<int>(std::max(kMinimoBarra, p) * 1000));
        m_cifra->setText(QString::number(static_cast<int>(p * 100)) + u'%');
        m_pilas->setCurrentIndex(1);
        break;
    }
    case Estado::preparado:
        m_pilas->setCurrentIndex(2);
        break;
    case Estado::bajar: {
        m_bajar->setText(m_compacto ? QString() : L("Bajar"));
        // The folder the download would create its file in.
        const QString carpeta = QFileInfo(m_dl->destino(m_tema)).path();
        m_bajar->setToolTip(textoPlano::ayuda(L("Bajar a %@", QDir::toNativeSeparators(carpeta))));
        m_pilas->setCurrentIndex(3);
        break;
    }
    }
}

namespace {

// Lives on the watched widget; a wait that ends finds out whether the pointer stayed.
class Preparador : public QObject
{
public:
    Preparador(QWidget* vista, const Tema& tema, Descargas& dl) : QObject(vista), m_tema(tema), m_dl(&dl)
    {
        vista->setAttribute(Qt::WA_Hover);
        vista->installEventFilter(this);
    }

protected:
    // Notes whether the pointer is over the widget and starts a wait on entering. The base class's
    // answer lets the event go on to the widget.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Enter) {
            m_encima = true;
            esperar();
        } else if (evento->type() == QEvent::Leave) {
            m_encima = false;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QCoro::Task<> esperar()
    {
        // The widget, and this object with it, may be deleted during the wait. That is why yo is
        // tested before the members are read.
        QPointer<Preparador> yo(this);
        const bool cumplida = co_await Reloj::actual().esperar(350ms);
        if (!cumplida)
            co_return;
        if (yo && m_encima && m_dl)
            m_dl->preparar(m_tema);
    }

    Tema m_tema;
    QPointer<Descargas> m_dl;
    bool m_encima = false;
};

} // namespace

void preparaAlPasar(QWidget* vista, const Tema& tema, Descargas& dl)
{
    // Not a leak: the widget becomes the object's parent and deletes it.
    new Preparador(vista, tema, dl);
}

void preparaAlPasar(QWidget* vista, const Tema& tema)
{
    preparaAlPasar(vista, tema, Descargas::shared());
}
