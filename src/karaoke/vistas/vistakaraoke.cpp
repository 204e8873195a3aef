/*
 * Searches karaoke tracks in two sources and shows them in one list. Typing, a suggestion and the
 * clear button all end in setQ, which redraws and calls buscar; that retires the previous run and
 * starts the coroutine correr. correr fills m_pool and m_zenobra as answers arrive and calls
 * redibujar, the one place that turns the state into what the widgets show. m_gen ties the runs
 * together: a run whose number is no longer the current one must leave without writing. Nothing is
 * searched until the page is first shown.
 */
#include "karaoke/vistas/vistakaraoke.h"

#include "app/idioma.h"
#include "base/reloj.h"
#include "catalogue/catalogo.h"
#include "karaoke/karaokecomun.h"
#include "tracks/listatemas.h"
#include "ui/colores.h"
#include "ui/filaconflechas.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>

namespace {

const QString kCarpeta = QStringLiteral("@karall");

// Spaces and tabs off both ends; other white space belongs to the query.
QString sinBordes(const QString& t)
{
    // Two spaces, “ay amor” and a tab make 10 characters: a stops at 2, b at 9, and mid(2, 7) is
    // the text. With only blanks a reaches b, the second loop never runs and the result is empty.
    qsizetype a = 0;
    qsizetype b = t.size();
    const auto blanco = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (a < b && blanco(t.at(a)))
        ++a;
    while (b > a && blanco(t.at(b - 1)))
        --b;
    return t.mid(a, b - a);
}

// Keeps the order of the tracks. With soloVideo, those that are not videos are left out: the
// engine's results pass that filter, the pool's do not.
QList<Tema> comoKaraokes(const QList<Tema>& temas, bool soloVideo)
{
    QList<Tema> r;
    for (const Tema& t : temas) {
        if (!soloVideo || t.esVideo)
            r << comoKaraoke(t);
    }
    return r;
}

QColor conAlfa(QColor c, qreal alfa)
{
    c.setAlphaF(static_cast<float>(alfa));
    return c;
}

} // namespace

VistaKaraoke::VistaKaraoke(QWidget* parent)
    : VistaKaraoke(Catalogo::shared(), karaokePoolListo(), ModelosFila::delPrograma(), parent)
{
}

// The cut token exists from the start, so the first buscar and the destructor can cut it without a
// null check.
VistaKaraoke::VistaKaraoke(Catalogo& catalogo, bool poolListo, const ModelosFila& modelos, QWidget* parent)
    : QWidget(parent), m_cat(catalogo), m_poolListo(poolListo), m_corte(std::make_shared<CorteMotor>())
{
    setObjectName(QStringLiteral("VistaKaraoke"));
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    auto* cabecera = new QVBoxLayout;
    cabecera->setContentsMargins(24, 18, 24, 8);
    cabecera->setSpacing(10);

    auto* filaTitulo = new QHBoxLayout;
    filaTitulo->setSpacing(10);
    filaTitulo->addWidget(iconos::etiqueta("music.mic", letras::pixeles(26), colores::karaoke(), this));
    auto* titulo = new QLabel(L("Karaoke"), this);
    titulo->setFont(letras::conPuntos(titulo->font(), 28, QFont::Black));
    filaTitulo->addWidget(titulo);
    filaTitulo->addStretch(1);
    cabecera->addLayout(filaTitulo);

    auto* caja = new QFrame(this);
    caja->setObjectName(QStringLiteral("cajaBuscar"));
    // HexArgb keeps the transparency, which the plain colour name would lose. The selector names
    // this frame because QLabel is a QFrame too, and the icon inside would otherwise get its own
    // border.
    caja->setStyleSheet(QStringLiteral("QFrame#cajaBuscar { background-color: %1; border: 1px solid %2; border-radius: 10px; }")
                            .arg(conAlfa(Qt::white, 0.07).name(QColor::HexArgb),
                                 conAlfa(colores::karaoke(), 0.5).name(QColor::HexArgb)));
    auto* filaBuscar = new QHBoxLayout(caja);
    filaBuscar->setContentsMargins(10, 10, 10, 10);
    filaBuscar->setSpacing(8);
    filaBuscar->addWidget(iconos::etiqueta("magnifyingglass", letras::pixeles(15), colores::secundario(this), caja));
    m_campo = new QLineEdit(caja);
    m_campo->setObjectName(QStringLiteral("q"));
    m_campo->setFrame(false);
    m_campo->setPlaceholderText(L("¿Qué quieren cantar? Artista o canción"));
    m_campo->setFont(letras::conPuntos(m_campo->font(), 15));
    m_campo->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    filaBuscar->addWidget(m_campo, 1);
    m_limpiar = new QToolButton(caja);
    m_limpiar->setObjectName(QStringLiteral("limpiar"));
    m_limpiar->setAutoRaise(true);
    m_limpiar->setIcon(iconos::icono("xmark.circle.fill", colores::secundario(this)));
    m_limpiar->setToolTip(L("Borrar"));
    m_limpiar->hide();
    filaBuscar->addWidget(m_limpiar);
    cabecera->addWidget(caja);

    // The chips run past the edge in a narrow window: the row's arrows show it and turn it.
    auto* desliza = new FilaConFlechas(this);
    desliza->setObjectName(QStringLiteral("sugerencias"));
    desliza->setFrameShape(QFrame::NoFrame);
    desliza->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desliza->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desliza->setWidgetResizable(true);
    auto* fila = new QWidget(desliza);
    auto* botones = new QHBoxLayout(fila);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->setSpacing(8);
    for (const QString& s : sugerenciasKaraoke()) {
        auto* b = new QPushButton(s, fila);
        b->setObjectName(QStringLiteral("sugerencia"));
        b->setFont(letras::conPuntos(b->font(), 11.5));
        QPalette paleta = b->palette();
        paleta.setColor(QPalette::ButtonText, colores::karaoke());
        b->setPalette(paleta);
        connect(b, &QPushButton::clicked, this, [this, s] { setQ(s); });
        botones->addWidget(b);
    }
    botones->addStretch(1);
    desliza->setWidget(fila);
    // Measured after the chips are in, since the height comes from them; with the vertical bar
    // off, a lower row would cut them.
    desliza->setFixedHeight(fila->sizeHint().height());
    m_sugerencias = desliza;
    cabecera->addWidget(desliza);
    columna->addLayout(cabecera);

    m_lista = new ListaTemas({}, this, modelos);
    m_lista->setObjectName(QStringLiteral("karaokes"));
    columna->addWidget(m_lista, 1);

    // textEdited comes only from the user's editing, so the setText inside setQ does not call setQ
    // again.
    connect(m_campo, &QLineEdit::textEdited, this, &VistaKaraoke::setQ);
    connect(m_limpiar, &QToolButton::clicked, this, [this] { setQ(QString()); });
    // Last, because it uses the clear button, the suggestions and the list.
    redibujar();
}

VistaKaraoke::~VistaKaraoke()
{
    // The work of the page ends with it: no run writes after this, and the engine's run stops.
    ++m_gen;
    m_corte->cortar();
}

void VistaKaraoke::setQ(const QString& q)
{
    if (q == m_q)
        return;
    m_q = q;
    // When the user is typing, the field already has the text; setting it again would send the
    // cursor to the end.
    if (m_campo->text() != q)
        m_campo->setText(q);
    redibujar();
    // Before the first showing the query is only kept, and showEvent searches for it.
    if (m_visto)
        buscar();
}

void VistaKaraoke::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Spontaneous events come from the window system, such as a restored window, and must not move
    // the focus or start a search.
    if (evento->spontaneous())
        return;
    m_campo->setFocus(Qt::OtherFocusReason);
    if (!m_visto) {
        m_visto = true;
        buscar();
    }
}

void VistaKaraoke::buscar()
{
    // The new number makes the older run stop at its next check, and the cut ends its engine
    // search. The new run gets its own token, so cutting one run never touches the next.
    const quint64 gen = ++m_gen;
    m_corte->cortar();
    m_corte = std::make_shared<CorteMotor>();
    // A QCoro task starts at once and goes on after the returned object is dropped, so nothing
    // waits for it here.
    correr(QPointer<VistaKaraoke>(this), gen, m_q);
}

// The arguments are taken by value so they live in the coroutine across its waits. The page can be
// destroyed or the query changed during any wait, so vigente has to be checked after each co_await
// before vista is used.
QCoro::Task<> VistaKaraoke::correr(QPointer<VistaKaraoke> vista, quint64 gen, QString q)
{
    const auto vigente = [&vista, gen] { return vista && vista->m_gen == gen; };
    Catalogo* cat = &vista->m_cat;
    const bool conPool = vista->m_poolListo;
    const QString t = sinBordes(q);

    // Counted in code points, so an emoji that takes two QChars is still one character. With none
    // or one, the pool's folder is listed without a query, and at once.
    if (t.toUcs4().size() <= 1) {
        vista->m_pool.clear();
        vista->m_zenobra.clear();
        // Without the pool there is nothing to wait for, and the lists just cleared stay empty.
        vista->m_cargando = conPool;
        vista->redibujar();
        if (!conPool)
            co_return;
        const QList<Tema> r = co_await cat->temasDePool(kCarpeta, std::nullopt, kTopeCarpeta);
        if (!vigente())
            co_return;
        vista->m_pool = comoKaraokes(r, false);
        vista->m_cargando = false;
        vista->redibujar();
        co_return;
    }

    // What is shown stays until the new results replace it.
    if (!co_await Reloj::actual().esperar(kPausa) || !vigente())
        co_return;
    // Only a query left alone for kPausa gets here. If “ma” starts run 1 and “mar” starts run 2
    // before the pause ends, run 1 wakes up, finds 2 in m_gen and returns without searching.
    vista->m_cargando = true;
    vista->redibujar();
    // Started before the pool is awaited, so both searches overlap. The token is this run's own,
    // because vigente has just held and no wait lies between.
    QCoro::Task<QList<Tema>> motor = cat->temasDeZenobra(QStringLiteral("karaoke ") + t, false, vista->m_corte);
    QList<Tema> pool;
    if (conPool)
        pool = co_await cat->temasDePool(kCarpeta, t, kTopeBusqueda);
    if (!vigente())
        co_return;
    // The pool's results go up without waiting for the engine, whose part of the list is replaced
    // further down.
    vista->m_pool = comoKaraokes(pool, false);
    vista->redibujar();
    const QList<Tema> videos = co_await std::move(motor);
    if (!vigente())
        co_return;
    vista->m_zenobra = comoKaraokes(videos, true);
    vista->m_cargando = false;
    vista->redibujar();
}

void VistaKaraoke::redibujar()
{
    const bool vacia = m_q.isEmpty();
    m_limpiar->setVisible(!vacia);
    m_sugerencias->setVisible(vacia);

    ListaTemas::Campos c;
    if (vacia) {
        c.titulo = m_poolListo ? L("Karaokes del Pool") : L("¿Qué quieren cantar?");
        c.subtitulo = L("Escribe arriba o toca una sugerencia; no hace falta poner la palabra karaoke.");
    } else {
        c.titulo = L("Karaoke de “%@”", m_q);
        // Converted to match the 64-bit %lld of the text.
        const qint64 nPool = m_pool.size();
        const qint64 nZenobra = m_zenobra.size();
        c.subtitulo = m_poolListo ? L("%lld del Pool · %lld de la Cinarium", nPool, nZenobra)
                                  : L("%lld de la Cinarium", nZenobra);
    }
    c.temas = m_pool + m_zenobra;
    // The loading state shows only while there is nothing to list: with 12 pool tracks up and the
    // engine still searching, the 12 stay in view.
    c.cargando = m_cargando && c.temas.isEmpty();
    c.vacio = L("Nada para “%@”.", m_q);
    m_lista->setCampos(std::move(c));
}
