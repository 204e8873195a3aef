/*
 * Edits an existing profile under four tabs that share one copy, m_p; refrescar redraws the title,
 * the pending count and the pause controls whenever that copy changes. guardar sends the whole
 * copy whichever tab is open, and the sheet closes only after a save without messages. Pausing and
 * deleting go to the service on their own, without waiting for guardar. Replies may arrive after
 * the sheet is gone, so the coroutines check a QPointer before they touch it. A flag shared with
 * the caller lets a rebuilt editor ask again a deletion question that was still open.
 */
#include "venues/vistas/editorvenue.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "ui/letras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Tab names by index. The order must match both the labels given to m_tabs and the pages added to
// the layout, because parte, setParte and the tab handler connect the three by position alone.
const QStringList kPartesEditor{QStringLiteral("general"), QStringLiteral("noches"), QStringLiteral("peticiones"),
                          QStringLiteral("extras")};
const QColor kNaranjaEditor(0xff, 0x95, 0x00);

// Zero would read "0 pendientes", but refrescar hides the label when nothing is pending.
QString pendientesEditor(qsizetype n)
{
    return n == 1 ? L("Completa tu venue (1 pendiente)") : L("Completa tu venue (%lld pendientes)", qint64(n));
}

QLabel* etiquetaNaranja(const QString& texto, QWidget* padre, qreal puntos = 11)
{
    auto* l = new QLabel(texto, padre);
    // Plain text keeps Qt from guessing at rich text, so a "<" in the string shows as typed.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(letras::conPuntos(l->font(), puntos));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kNaranjaEditor);
    l->setPalette(p);
    return l;
}

QWidget* paginaEditor(std::initializer_list<QWidget*> bloques, QWidget* padre)
{
    auto* w = new QWidget(padre);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(18);
    for (QWidget* b : bloques)
        capa->addWidget(b);
    // The stretch takes the spare height, so a page with few blocks keeps them at the top instead
    // of spreading them out.
    capa->addStretch(1);
    return w;
}

} // namespace

EditorVenue::EditorVenue(const PerfilVenue& perfil, Venues& venues, Regiones& regiones, Catalogo& catalogo,
                         Avisos& avisos, QWidget* parent, CargadorImagenes* cargador)
    : FormaVenue(perfil, perfil.etiqueta(), QSize(680, 640), venues, regiones, catalogo, avisos, parent, cargador)
{
    titulo()->setFont(letras::conPuntos(titulo()->font(), 17, QFont::Black));
    m_pendientes = etiquetaNaranja(QString(), this);
    m_pendientes->setObjectName(QStringLiteral("pendientes"));
    // Undoes the wrapping that etiquetaNaranja turns on: in the header row the count stays on one
    // line.
    m_pendientes->setWordWrap(false);
    cabecera()->addWidget(m_pendientes);
    cabecera()->addStretch(1);
    // A row of their own across the sheet: beside a long name and the pending steps in the header
    // the last tabs had no room.
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("partes"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setUsesScrollButtons(false);
    for (const char* t : {"General", "Noches", "Peticiones", "Extras"})
        m_tabs->addTab(L(t));

    // Pages go in tab order, and nothing else may be added to this layout: the handler below shows
    // item i for tab i and calls widget() on every item, which is null for a spacer or a nested
    // layout.
    QLayout* capa = paginas()->layout();
    capa->addWidget(paginaGeneral());
    capa->addWidget(paginaEditor({bloque(L("Noches"), {seccion(Seccion::Noches)})}, paginas()));
    capa->addWidget(paginaEditor({bloque(L("Peticiones"), {seccion(Seccion::Peticiones)})}, paginas()));
    capa->addWidget(paginaEditor({bloque(L("🍹 Especiales de la noche"), {seccion(Seccion::Ofertas)}),
                                  bloque(L("📅 Próximos eventos"), {seccion(Seccion::Eventos)}),
                                  bloque(L("Enlaces del local"), {seccion(Seccion::Enlaces)})},
                                 paginas()));
    ponerForma(m_tabs);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) {
        QLayout* capa = paginas()->layout();
        for (int j = 0; j < capa->count(); ++j)
            capa->itemAt(j)->widget()->setVisible(j == i);
    });
    // The first addTab already made tab 0 current, before the handler was connected. Without this
    // emission the four pages would all be visible until the user changed tabs.
    Q_EMIT m_tabs->currentChanged(0);

    m_guardar = agregarPrincipal(L("Guardar"));
    m_guardar->setObjectName(QStringLiteral("guardar"));
    connect(m_guardar, &QPushButton::clicked, this, [this] { guardar(); });

    connect(&m_p, &CopiaPerfil::cambiado, this, &EditorVenue::refrescar);
    refrescar();
}

EditorVenue::~EditorVenue() = default;

// Builds one of two pages depending on whether the profile is a venue. The short one has no pause
// or delete controls and leaves m_pausar unset, which refrescar relies on. The choice is made
// once, in the constructor.
QWidget* EditorVenue::paginaGeneral()
{
    if (!m_p->venue) {
        return paginaEditor({bloque(L("Logo"), {seccion(Seccion::NombreLogo)}), bloque(L("QR"), {seccion(Seccion::QR)}),
                             bloque(L("País y zona horaria de tus noches"), {seccion(Seccion::PaisYZona)})},
                            paginas());
    }
    auto* estado = new QWidget(paginas());
    estado->setObjectName(QStringLiteral("estadoVenue"));
    auto* capa = new QVBoxLayout(estado);
    capa->setContentsMargins(0, 0, 0, 0);
    m_pausaTexto = etiquetaNaranja(
        L("⏸ En pausa: su QR dice «Este lugar está en pausa» y no recibe peticiones. No se borró nada."), estado);
    m_pausaTexto->setObjectName(QStringLiteral("enPausa"));
    capa->addWidget(m_pausaTexto);
    auto* fila = new QHBoxLayout;
    // Both buttons are always created; refrescar shows the one that fits the current state.
    m_reactivar = new QPushButton(L("Reactivar este venue"), estado);
    m_reactivar->setObjectName(QStringLiteral("reactivar"));
    m_reactivar->setAutoDefault(false);
    m_pausar = new QPushButton(L("Pausar este venue"), estado);
    m_pausar->setObjectName(QStringLiteral("pausar"));
    m_pausar->setAutoDefault(false);
    m_pausar->setToolTip(L("Desactivarlo sin borrarlo: su QR dice «Este lugar está en pausa» hasta que lo reactives"));
    auto* borrar = new QPushButton(L("Borrar este venue…"), estado);
    borrar->setObjectName(QStringLiteral("borrar"));
    borrar->setAutoDefault(false);
    borrar->setStyleSheet(QStringLiteral("color: #ff3b30;"));
    connect(m_reactivar, &QPushButton::clicked, this, [this] { pausar(false); });
    connect(m_pausar, &QPushButton::clicked, this, [this] { pausar(true); });
    connect(borrar, &QPushButton::clicked, this, &EditorVenue::preguntarBorrar);
    fila->addWidget(m_reactivar);
    fila->addWidget(m_pausar);
    fila->addWidget(borrar);
    fila->addStretch(1);
    capa->addLayout(fila);
    return paginaEditor({bloque(L("Nombre y logo"), {seccion(Seccion::NombreLogo)}), bloque(L("QR"), {seccion(Seccion::QR)}),
                         bloque(L("Dónde queda"), {seccion(Seccion::Direccion), seccion(Seccion::Telefono)}),
                         bloque(L("Directorio"), {seccion(Seccion::Directorio)}), bloque({}, {estado})},
                        paginas());
}

QString EditorVenue::parte() const
{
    // With no current tab the index is -1, and value() falls back to "general".
    return kPartesEditor.value(m_tabs->currentIndex(), kPartesEditor.constFirst());
}

void EditorVenue::setParte(const QString& parte)
{
    // An unknown name gives -1 from indexOf, which max turns into 0, the General tab.
    m_tabs->setCurrentIndex(std::max<qsizetype>(0, kPartesEditor.indexOf(parte)));
}

void EditorVenue::refrescar()
{
    const PerfilVenue& p = m_p.perfil();
    titulo()->setText(p.etiqueta());
    m_pendientes->setVisible(!p.pendientes.isEmpty());
    m_pendientes->setText(pendientesEditor(p.pendientes.size()));
    // The three pause widgets are created together, so testing one covers them all.
    if (m_pausar) {
        m_pausaTexto->setVisible(p.pausado);
        m_reactivar->setVisible(p.pausado);
        m_pausar->setVisible(!p.pausado);
    }
}

void EditorVenue::setGuardando(bool v)
{
    ponerGuardando(v);
    m_guardar->setText(v ? L("Guardando…") : L("Guardar"));
    m_guardar->setEnabled(!v);
}

QCoro::Task<> EditorVenue::guardar()
{
    if (guardando())
        co_return;
    setGuardando(true);
    // Read before the wait, since the user can change tabs while the save is running.
    const QString tab = parte();
    QString completa;
    // Names the part this save completes: "peticiones" from its own tab, "directorio" from
    // General, though only for a venue. From Noches or Extras it stays empty.
    if (tab == QLatin1String("peticiones"))
        completa = QStringLiteral("peticiones");
    else if (tab == QLatin1String("general") && m_p->venue)
        completa = QStringLiteral("directorio");
    // The sheet may close before the reply: what follows it is held here, not in the sheet.
    QPointer<EditorVenue> yo(this);
    Avisos& notas = m_notas;
    // A copy of its own, so the name for the note is still there if the sheet has closed by the
    // time the reply comes.
    PerfilVenue p = m_p.perfil();
    // Unlike the setup sheet, which does so on one step, this sends the settings with every save.
    const Envio e = co_await enviar(m_venues, p, true, completa);
    const Venues::Guardado& g = e.guardado;
    if (e.perfil)
        p = *e.perfil;
    // Placed before the check on yo so that a successful save is announced even when the sheet is
    // already gone.
    if (g.id && g.mensajes.isEmpty())
        notas.setNota(L("«%@» guardado.", p.etiqueta()));
    if (!yo)
        co_return;
    // From here on the sheet is known to exist. Without an id the copy keeps what was typed, for
    // another try; with an id and messages the saved profile is taken over but the sheet stays
    // open to show them.
    setGuardando(false);
    mostrarAvisos(g.mensajes);
    if (!g.id)
        co_return;
    m_p.setPerfil(p);
    if (g.mensajes.isEmpty())
        accept();
}

void EditorVenue::pausar(bool pausado)
{
    const QString id = m_p->id;
    // The copy changes before the service answers, so the buttons swap at once through refrescar.
    m_p.cambiar([pausado](PerfilVenue& p) { p.pausado = pausado; });
    // The lambda captures nothing on purpose: the closure is a temporary that dies at the end of
    // this statement, while the coroutine goes on. Parameters are kept in the coroutine's frame,
    // so id and pausado survive the wait; venues is only a reference and has to outlive it.
    [](QPointer<EditorVenue> yo, Venues& venues, QString id, bool pausado) -> QCoro::Task<> {
        // The undo applies only if the editor still exists and still holds the profile the request
        // was for. A refused pausar(true) sets pausado back to false.
        const bool hecho = co_await venues.pausar(id, pausado);
        // A refused change goes back: the editor shows what the service holds; the model says why.
        if (!hecho && yo && yo->m_p->id == id)
            yo->m_p.cambiar([pausado](PerfilVenue& p) { p.pausado = !pausado; });
    }(QPointer<EditorVenue>(this), m_venues, id, pausado);
}

void EditorVenue::preguntarBorrar()
{
    // The button and the queued call from seguirPregunta can both get here; a second box must not
    // open over the first.
    if (m_borrar)
        return;
    auto* caja = new QMessageBox(this);
    caja->setObjectName(QStringLiteral("preguntaBorrar"));
    caja->setIcon(QMessageBox::Warning);
    caja->setText(L("¿Borrar «%@»?", m_p->etiqueta()));
    caja->setInformativeText(L("Su QR deja de funcionar. Las peticiones e informes de noches pasadas no se tocan."));
    QPushButton* borrar = caja->addButton(L("Borrar"), QMessageBox::DestructiveRole);
    borrar->setObjectName(QStringLiteral("confirmarBorrar"));
    QPushButton* cancelar = caja->addButton(QMessageBox::Cancel);
    cancelar->setObjectName(QStringLiteral("cancelarBorrar"));
    // Enter and Escape both land on cancel, so deleting takes a deliberate choice of the other
    // button.
    caja->setDefaultButton(cancelar);
    caja->setEscapeButton(cancelar);
    caja->setAttribute(Qt::WA_DeleteOnClose);
    // Sends the deletion and closes through reject(), without waiting for the answer and without
    // saving pending edits.
    connect(borrar, &QPushButton::clicked, this, [this] {
        m_venues.borrar(m_p->id);
        reject();
    });
    // Answered however it closes; deleted with this editor (made again) it is still open.
    if (m_preguntaAbierta) {
        *m_preguntaAbierta = true;
        // The handler holds its own share of the flag, so it can write to it whatever the member
        // holds by then.
        connect(caja, &QDialog::finished, this, [abierta = m_preguntaAbierta] { *abierta = false; });
    }
    m_borrar = caja;
    // open() returns at once and the answer comes through the signals connected above, so they
    // must be in place before it.
    caja->open();
}

// Called with a flag that outlives this editor. If the previous editor was destroyed with its
// question open, the flag is still true and the question is asked again here; if it was answered,
// it is false and nothing happens. A null pointer means the question is not tracked.
void EditorVenue::seguirPregunta(std::shared_ptr<bool> abierta)
{
    m_preguntaAbierta = std::move(abierta);
    // Once this editor is open.
    if (m_preguntaAbierta && *m_preguntaAbierta)
        QMetaObject::invokeMethod(this, &EditorVenue::preguntarBorrar, Qt::QueuedConnection);
}
