/*
 * Searches the DJ's VirtualDJ library and draws the matches, keeping the screen in step with the
 * model and the stored preferences. Typing, a changed filter or order, the model's change signal
 * and each showing of the widget lead to reiniciar(), which numbers a new search and starts
 * correr(). That coroutine waits out the typing, asks buscador and keeps the answer only while its
 * number is the current one. actualizar() redraws everything from the state held and starts no
 * search. Filter and order live in Preferencias: the controls only write there, and the change
 * signal brings the redraw and the search.
 */
#include "vdj/library/vistas/vistamivirtualdj.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "base/reloj.h"
#include "tracks/listatemas.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/library/vistas/escogercarpetavdj.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace {

// The values as stored, in the order the buttons are created. traducir() pairs its labels with
// them by position, so a value added or moved here needs the same change there.
const QStringList kFiltros{QStringLiteral("todo"), QStringLiteral("audio"), QStringLiteral("video"),
                           QStringLiteral("karaoke")};
const QStringList kOrdenes{QStringLiteral("artista"), QStringLiteral("titulo"), QStringLiteral("bpm"),
                           QStringLiteral("recientes")};

FiltroVDJ filtroDe(const QString& texto)
{
    return filtroDesdeTexto(texto).value_or(FiltroVDJ::todo);
}

OrdenVDJ ordenDe(const QString& texto)
{
    return ordenDesdeTexto(texto).value_or(OrdenVDJ::artista);
}

QString numero(qint64 n)
{
    return Idioma::localeActual().toString(n);
}

} // namespace

VistaMiVirtualDJ::VistaMiVirtualDJ(MiVirtualDJ& m, QWidget* parent, const ModelosFila& modelos)
    : QWidget(parent), m_m(m)
{
    // The lambda keeps a reference to the model, as m_m does, so the model must outlive the view.
    buscador = [&m](QString texto, FiltroVDJ f, OrdenVDJ o, int limite) {
        return m.buscar(std::move(texto), f, o, limite, false);
    };

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    auto* cabeza = new QWidget(this);
    auto* filas = new QVBoxLayout(cabeza);
    filas->setContentsMargins(22, 14, 22, 4);
    filas->setSpacing(10);
    columna->addWidget(cabeza);

    // The search box.
    auto* caja = new QWidget(cabeza);
    caja->setObjectName(QStringLiteral("cajaBusqueda"));
    caja->setAttribute(Qt::WA_StyledBackground);
    QColor fondoCaja = palette().color(QPalette::PlaceholderText);
    fondoCaja.setAlphaF(0.12);
    // The selector names the box, so its children don't take the background. HexArgb keeps the
    // alpha set above; the default colour name would drop it and paint the box opaque.
    caja->setStyleSheet(QStringLiteral("#cajaBusqueda { background: %1; border-radius: 8px; }").arg(fondoCaja.name(QColor::HexArgb)));
    auto* filaCaja = new QHBoxLayout(caja);
    filaCaja->setContentsMargins(10, 8, 10, 8);
    filaCaja->setSpacing(8);
    filaCaja->addWidget(iconos::etiqueta("magnifyingglass", letras::pixeles(14), palette().color(QPalette::PlaceholderText), caja));
    m_campo = new QLineEdit(caja);
    m_campo->setFrame(false);
    m_campo->setStyleSheet(QStringLiteral("background: transparent;"));
    m_campo->setFont(letras::conPuntos(font(), 14));
    filaCaja->addWidget(m_campo, 1);
    m_borrar = new QToolButton(caja);
    m_borrar->setAutoRaise(true);
    m_borrar->setIcon(iconos::icono("xmark.circle.fill", palette().color(QPalette::PlaceholderText)));
    m_borrar->setVisible(false);
    filaCaja->addWidget(m_borrar);
    filas->addWidget(caja);
    connect(m_campo, &QLineEdit::textChanged, this, &VistaMiVirtualDJ::setQ);
    // Clearing goes through setQ() like typing does, so the field, the search and this button's
    // visibility change together.
    connect(m_borrar, &QToolButton::clicked, this, [this] { setQ(QString()); });

    // The controls.
    auto* controles = new QHBoxLayout();
    controles->setSpacing(12);
    auto* segmentos = new QWidget(cabeza);
    segmentos->setFixedWidth(290);
    auto* filaSegmentos = new QHBoxLayout(segmentos);
    filaSegmentos->setContentsMargins(0, 0, 0, 0);
    filaSegmentos->setSpacing(0);
    m_filtros = new QButtonGroup(this);
    m_filtros->setExclusive(true);
    for (const QString& valor : kFiltros) {
        auto* b = new QPushButton(segmentos);
        b->setCheckable(true);
        b->setProperty("valor", valor);
        m_filtros->addButton(b);
        filaSegmentos->addWidget(b, 1);
    }
    controles->addWidget(segmentos);
    // A click only stores the value; the preference's signal, connected below, does the search and
    // the redraw. buttonClicked is not sent by setChecked(), so actualizar() can move the mark
    // without writing the preference back.
    connect(m_filtros, &QButtonGroup::buttonClicked, this, [](QAbstractButton* b) {
        Preferencias::shared().fijar(claves::vdjFiltro, b->property("valor").toString());
    });
    m_etiquetaOrden = new QLabel(cabeza);
    controles->addWidget(m_etiquetaOrden);
    m_orden = new QComboBox(cabeza);
    // The items start with no text and carry their stored value as data; traducir() writes the
    // labels.
    m_orden->setFixedWidth(200 - 50);
    for (const QString& valor : kOrdenes)
        m_orden->addItem(QString(), valor);
    controles->addWidget(m_orden);
    // activated comes from the user's choice, not from setCurrentIndex(), so actualizar() can show
    // the stored order without storing it again.
    connect(m_orden, &QComboBox::activated, this, [this](int i) {
        Preferencias::shared().fijar(claves::vdjOrden, m_orden->itemData(i).toString());
    });
    controles->addStretch(1);
    m_progreso = new QProgressBar(cabeza);
    // An empty range makes the bar a busy indicator, with no percentage to feed.
    m_progreso->setRange(0, 0);
    m_progreso->setTextVisible(false);
    m_progreso->setFixedSize(40, 6);
    controles->addWidget(m_progreso);
    m_trabajo = new QLabel(cabeza);
    // The model's text is shown literally, even if it holds something that looks like markup.
    m_trabajo->setTextFormat(Qt::PlainText);
    m_trabajo->setFont(letras::conPuntos(font(), 11.5));
    m_trabajo->setForegroundRole(QPalette::PlaceholderText);
    controles->addWidget(m_trabajo);
    m_releer = new QPushButton(cabeza);
    m_releer->setFlat(true);
    m_releer->setIcon(iconos::icono("arrow.clockwise", palette().color(QPalette::WindowText)));
    controles->addWidget(m_releer);
    connect(m_releer, &QPushButton::clicked, this, [this] { m_m.refrescar(true); });
    filas->addLayout(controles);

    // The body: the list, or the panel when no library was found.
    m_cuerpo = new QStackedWidget(this);
    columna->addWidget(m_cuerpo, 1);
    ListaTemas::Campos campos;
    campos.cargando = true;
    m_lista = new ListaTemas(campos, m_cuerpo, modelos);
    m_cuerpo->addWidget(m_lista);

    m_sinBase = new QWidget(m_cuerpo);
    auto* panel = new QVBoxLayout(m_sinBase);
    panel->setContentsMargins(30, 30, 30, 30);
    panel->setSpacing(12);
    panel->addStretch(1);
    QLabel* simbolo = iconos::etiqueta("music.note.house", letras::pixeles(40), colores::miVDJ(), m_sinBase);
    panel->addWidget(simbolo, 0, Qt::AlignHCenter);
    m_sinBaseTitulo = new QLabel(m_sinBase);
    m_sinBaseTitulo->setFont(letras::conPuntos(font(), 17, QFont::Bold));
    panel->addWidget(m_sinBaseTitulo, 0, Qt::AlignHCenter);
    m_sinBaseTexto = new QLabel(m_sinBase);
    m_sinBaseTexto->setFont(letras::conPuntos(font(), 12.5));
    m_sinBaseTexto->setForegroundRole(QPalette::PlaceholderText);
    m_sinBaseTexto->setAlignment(Qt::AlignHCenter);
    m_sinBaseTexto->setWordWrap(true);
    // A fixed width in a row of its own: an aligned label in the column would keep one line's height.
    m_sinBaseTexto->setFixedWidth(440);
    auto* filaTexto = new QHBoxLayout();
    filaTexto->addStretch(1);
    filaTexto->addWidget(m_sinBaseTexto);
    filaTexto->addStretch(1);
    panel->addLayout(filaTexto);
    m_escoger = new QPushButton(m_sinBase);
    m_escoger->setDefault(true);
    m_escoger->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border-radius: 6px; padding: 5px 14px; }")
                                 .arg(colores::miVDJ().name()));
    panel->addWidget(m_escoger, 0, Qt::AlignHCenter);
    m_sinBaseNota = new QLabel(m_sinBase);
    m_sinBaseNota->setForegroundRole(QPalette::PlaceholderText);
    m_sinBaseNota->setFont(letras::conPuntos(font(), 11));
    panel->addWidget(m_sinBaseNota, 0, Qt::AlignHCenter);
    panel->addStretch(1);
    m_cuerpo->addWidget(m_sinBase);
    connect(m_escoger, &QPushButton::clicked, this, [this] { escogerCarpetaVDJ(m_m, this); });

    // These signals redraw from the tracks already held, with no new search.
    connect(&m_m, &MiVirtualDJ::trabajoChanged, this, &VistaMiVirtualDJ::actualizar);
    connect(&m_m, &MiVirtualDJ::totalChanged, this, &VistaMiVirtualDJ::actualizar);
    connect(&m_m, &MiVirtualDJ::desconectadasChanged, this, &VistaMiVirtualDJ::actualizar);
    connect(&m_m, &MiVirtualDJ::fuentesChanged, this, &VistaMiVirtualDJ::actualizar);
    connect(&m_m, &MiVirtualDJ::refrescoTerminado, this, &VistaMiVirtualDJ::actualizar);
    // The end of a re-read searches again, so the list follows the index.
    connect(&m_m, &MiVirtualDJ::cambioChanged, this, &VistaMiVirtualDJ::reiniciar);
    for (CambioPreferencia* c : {&Preferencias::shared().cambios(claves::vdjFiltro), &Preferencias::shared().cambios(claves::vdjOrden)})
        connect(c, &CambioPreferencia::cambio, this, [this] {
            // The search only starts here and its answer comes later; actualizar() moves the
            // filter and order controls at once, over the old list.
            reiniciar();
            actualizar();
        });

    // Runs last because it touches widgets from every part built above. It ends in actualizar(),
    // which gives the view its first drawing; no search starts until the view is shown.
    traducir();
}

VistaMiVirtualDJ::~VistaMiVirtualDJ() = default;

QString VistaMiVirtualDJ::filtro() const
{
    return Preferencias::shared().valor(claves::vdjFiltro);
}

QString VistaMiVirtualDJ::orden() const
{
    return Preferencias::shared().valor(claves::vdjOrden);
}

// Looks by stored value, not by label, so it works in any language; a value outside kFiltros gives
// nullptr.
QPushButton* VistaMiVirtualDJ::botonFiltro(const QString& valor) const
{
    for (QAbstractButton* b : m_filtros->buttons())
        if (b->property("valor").toString() == valor)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

void VistaMiVirtualDJ::setQ(const QString& q)
{
    if (q == m_q)
        return;
    // Stored before setText(), whose textChanged calls setQ() again with the same text: that
    // second call stops at the check above instead of starting another search.
    m_q = q;
    if (m_campo->text() != q)
        m_campo->setText(q);
    reiniciar();
    actualizar();
}

void VistaMiVirtualDJ::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Must be set before reiniciar(), which otherwise only raises the number. It is never cleared,
    // so changes that arrive while the view is hidden again still search.
    m_mostrada = true;
    m_m.alAbrir();
    reiniciar();
}

void VistaMiVirtualDJ::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::LanguageChange)
        traducir();
    QWidget::changeEvent(evento);
}

void VistaMiVirtualDJ::reiniciar()
{
    // Nothing cancels the older coroutine: it runs on and finds its number out of date. Typing
    // “sal” quickly may start rounds 5, 6 and 7; after their waits, 5 and 6 see m_vuelta at 7 and
    // end without asking the model.
    ++m_vuelta;
    if (m_mostrada)
        correr(this, m_vuelta, m_q);
}

// Static and given a QPointer because the view may be destroyed while it waits. The text comes by
// value so that the coroutine owns its copy across the suspensions.
QCoro::Task<> VistaMiVirtualDJ::correr(QPointer<VistaMiVirtualDJ> vista, quint64 vuelta, QString texto)
{
    // Only typed text waits 180 ms, so that a quick run of keys makes one search. With an empty
    // box, as on opening or after clearing, the search goes out at once.
    if (!texto.isEmpty()) {
        const bool cumplida = co_await Reloj::actual().esperar(std::chrono::milliseconds(180));
        if (!cumplida)
            co_return;
    }
    // The view may have gone, or a newer search started, during the wait; vista has to be tested
    // before it is used.
    if (!vista || vuelta != vista->m_vuelta)
        co_return;
    // What this search asks is fixed now; the answer lands only if no newer search started.
    const FiltroVDJ filtro = filtroDe(vista->filtro());
    const OrdenVDJ orden = ordenDe(vista->orden());
    QCoro::Task<QPair<QList<Tema>, qint64>> tarea = vista->buscador(texto, filtro, orden, kLimite);
    QPair<QList<Tema>, qint64> resultado;
    resultado = co_await tarea;
    // The same check again, since the answer took time too: a slow old search must not replace the
    // result of a newer one.
    if (!vista || vuelta != vista->m_vuelta)
        co_return;
    vista->m_temas = resultado.first;
    // Counts all the matches, while the list holds kLimite at most; subtitulo() compares the two.
    vista->m_cuantos = resultado.second;
    // Never set back to true, so later searches leave the previous tracks on screen until their
    // answer lands.
    vista->m_cargando = false;
    vista->actualizar();
    // Sent after the redraw, so a listener finds the new list already in place.
    Q_EMIT vista->buscada();
}

QString VistaMiVirtualDJ::subtitulo() const
{
    QString s;
    if (m_cuantos != m_m.total() && m_q.isEmpty() && filtroDe(filtro()) == FiltroVDJ::todo)
        s = L("%@ de %@ pistas", numero(m_cuantos), numero(m_m.total()));
    else if (m_cuantos == 1)
        // The count is inserted as grouped text, which picks no plural form: one gets its own words.
        s = L("1 pista");
    else
        s = L("%@ pistas", numero(m_cuantos));
    if (m_cuantos > kLimite)
        s += u' ' + L("(se ven las primeras %@: busca para afinar)", numero(kLimite));
    if (m_m.desconectadas() > 0)
        s += QStringLiteral(" · ") + L("%@ en discos desconectados", numero(m_m.desconectadas()));
    return s + QStringLiteral(" · ") + L("doble clic para tocar · arrastra al deck · sin internet");
}

QString VistaMiVirtualDJ::vacio() const
{
    // The first reason that applies wins: typed text comes before the reading and the empty
    // library, so a failed search always names what was looked for.
    if (!m_q.isEmpty())
        return L("Nada con “%@” en tu VirtualDJ.", m_q);
    if (m_m.leyendo())
        return L("Leyendo tu biblioteca…");
    // With nothing left to list, the filter is not the reason: the files are gone.
    if (m_m.total() == 0 && m_m.faltan() > 0)
        return L("No encuentro ningún archivo de tu biblioteca donde VirtualDJ lo tiene: ¿moviste la música o falta un disco?");
    if (m_m.total() == 0)
        return L("Tu VirtualDJ no tiene pistas todavía.");
    return L("Nada con ese filtro.");
}

bool VistaMiVirtualDJ::muestraSinBase() const
{
    // A refresh just started has not said what it reads yet: no "no library" before it ends.
    return m_m.fuentes().isEmpty() && !m_m.trabajo() && !m_m.refrescando() && !m_cargando;
}

void VistaMiVirtualDJ::actualizar()
{
    m_borrar->setVisible(!m_q.isEmpty());
    const QString f = filtro();
    for (QAbstractButton* b : m_filtros->buttons())
        b->setChecked(b->property("valor").toString() == (kFiltros.contains(f) ? f : QStringLiteral("todo")));
    const int i = m_orden->findData(orden());
    // findData() gives -1 for an unknown value; index 0 is “artista”, which is also what ordenDe()
    // falls back to. The preference itself stays as written.
    m_orden->setCurrentIndex(i < 0 ? 0 : i);
    // While a re-read shows progress, its text stands in the button's place.
    const bool trabajando = m_m.trabajo().has_value();
    m_progreso->setVisible(trabajando);
    m_trabajo->setVisible(trabajando);
    m_trabajo->setText(m_m.trabajo().value_or(QString()));
    m_releer->setVisible(!trabajando);

    ListaTemas::Campos campos;
    campos.titulo = L("Mi VirtualDJ");
    campos.subtitulo = subtitulo();
    campos.temas = m_temas;
    // The loading state is for the time before the first answer, when there are no tracks to show.
    campos.cargando = m_cargando && m_temas.isEmpty();
    campos.vacio = vacio();
    m_lista->setCampos(campos);
    m_cuerpo->setCurrentWidget(muestraSinBase() ? m_sinBase : static_cast<QWidget*>(m_lista));
}

void VistaMiVirtualDJ::traducir()
{
    m_campo->setPlaceholderText(L("Busca en tu VirtualDJ: artista, canción, género…"));
    const QStringList filtros{L("Todo"), L("Audio"), L("Video"), L("Karaoke")};
    const QList<QAbstractButton*> botones = m_filtros->buttons();
    // buttons() keeps the order of creation, so index 2 puts “Video” on the button whose value is
    // “video”. Only the label changes with the language, not the value.
    for (qsizetype i = 0; i < botones.size(); ++i)
        botones.at(i)->setText(filtros.value(i));
    m_etiquetaOrden->setText(L("Orden"));
    const QStringList ordenes{L("Artista"), L("Título"), L("BPM"), L("Recién añadidas")};
    for (int i = 0; i < m_orden->count(); ++i)
        m_orden->setItemText(i, ordenes.value(i));
    m_releer->setText(L("Volver a leer"));
    m_releer->setToolTip(L("Lee otra vez tus bases de VirtualDJ y revisa qué archivos siguen en su sitio"));
    m_sinBaseTitulo->setText(L("No encontré tu biblioteca de VirtualDJ"));
    m_sinBaseTexto->setText(L("La busco en Documentos/VirtualDJ y en la carpeta VirtualDJ de cada disco conectado. Si la tienes en otro sitio, escógela."));
    m_escoger->setText(L("Escoger la carpeta de VirtualDJ…"));
    m_sinBaseNota->setText(L("Solo se lee: nunca se cambia nada en tu VirtualDJ ni se sube a internet."));
    // The title, the subtitle and the empty-list text are translated as actualizar() builds them,
    // so a language change has to run it too.
    actualizar();
}
