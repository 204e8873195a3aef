#include "venues/vistas/editorvenue.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "venues/venues.h"
#include "venues/vistas/filasvenue.h"
#include "venues/vistas/secciondireccion.h"
#include "venues/vistas/secciondirectorio.h"
#include "venues/vistas/seccionenlaces.h"
#include "venues/vistas/seccioneventos.h"
#include "venues/vistas/seccionnoches.h"
#include "venues/vistas/seccionnombrelogo.h"
#include "venues/vistas/seccionofertas.h"
#include "venues/vistas/seccionpeticionesvenue.h"
#include "venues/vistas/seccionqr.h"
#include "venues/vistas/secciontelefono.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QStringList kPartesEditor{QStringLiteral("general"), QStringLiteral("noches"), QStringLiteral("peticiones"),
                          QStringLiteral("extras")};
const QColor kNaranjaEditor(0xff, 0x95, 0x00);

QString pendientesEditor(qsizetype n)
{
    return n == 1 ? L("Completa tu venue (1 pendiente)") : L("Completa tu venue (%lld pendientes)", qint64(n));
}

QLabel* etiquetaNaranja(const QString& texto, QWidget* padre, qreal puntos = 11)
{
    auto* l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(letras::conPuntos(l->font(), puntos));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kNaranjaEditor);
    l->setPalette(p);
    return l;
}

// One titled block of the form, the sections stacked under its title.
QWidget* bloqueEditor(const QString& titulo, std::initializer_list<QWidget*> secciones, QWidget* padre)
{
    auto* w = new QWidget(padre);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    if (!titulo.isEmpty()) {
        auto* t = new QLabel(titulo, w);
        t->setObjectName(QStringLiteral("tituloSeccion"));
        t->setFont(letras::conPuntos(t->font(), 13, QFont::Bold));
        capa->addWidget(t);
    }
    for (QWidget* s : secciones)
        capa->addWidget(s);
    return w;
}

QWidget* paginaEditor(std::initializer_list<QWidget*> bloques, QWidget* padre)
{
    auto* w = new QWidget(padre);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(18);
    for (QWidget* b : bloques)
        capa->addWidget(b);
    capa->addStretch(1);
    return w;
}

} // namespace

EditorVenue::EditorVenue(const PerfilVenue& perfil, Venues& venues, Regiones& regiones, Catalogo& catalogo,
                         Avisos& avisos, QWidget* parent, CargadorImagenes* cargador)
    : HojaMarco(perfil.etiqueta(), QSize(680, 640), parent), m_venues(venues), m_regiones(regiones),
      m_catalogo(catalogo), m_notas(avisos), m_cargador(cargador), m_p(perfil)
{
    titulo()->setFont(letras::conPuntos(titulo()->font(), 17, QFont::Black));
    m_pendientes = etiquetaNaranja(QString(), this);
    m_pendientes->setObjectName(QStringLiteral("pendientes"));
    m_pendientes->setWordWrap(false);
    cabecera()->addWidget(m_pendientes);
    cabecera()->addStretch(1);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("partes"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFixedWidth(340);
    for (const char* t : {"General", "Noches", "Peticiones", "Extras"})
        m_tabs->addTab(L(t));
    cabecera()->addWidget(m_tabs);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* contenido = new QWidget(scroll);
    auto* capa = new QVBoxLayout(contenido);
    capa->setContentsMargins(18, 14, 18, 14);
    capa->setSpacing(18);
    // Only the chosen tab's page is shown: a hidden page takes no room, so the warnings sit right
    // under the sections.
    m_paginas = new QWidget(contenido);
    m_paginas->setObjectName(QStringLiteral("paginas"));
    auto* paginas = new QVBoxLayout(m_paginas);
    paginas->setContentsMargins(0, 0, 0, 0);
    paginas->addWidget(paginaGeneral());
    paginas->addWidget(paginaEditor({bloqueEditor(L("Noches"), {new SeccionNoches(m_p)}, m_paginas)}, m_paginas));
    paginas->addWidget(paginaEditor(
        {bloqueEditor(L("Peticiones"), {new SeccionPeticionesVenue(m_p, m_catalogo)}, m_paginas)}, m_paginas));
    paginas->addWidget(paginaEditor({bloqueEditor(L("🍹 Especiales de la noche"), {new SeccionOfertas(m_p, m_venues, nullptr, m_cargador)}, m_paginas),
                                 bloqueEditor(L("📅 Próximos eventos"), {new SeccionEventos(m_p)}, m_paginas),
                                 bloqueEditor(L("Enlaces del local"), {new SeccionEnlaces(m_p)}, m_paginas)},
                                m_paginas));
    capa->addWidget(m_paginas);
    // Under the sections of whichever tab shows.
    m_listaAvisos = new QWidget(contenido);
    m_listaAvisos->setObjectName(QStringLiteral("avisos"));
    auto* lista = new QVBoxLayout(m_listaAvisos);
    lista->setContentsMargins(0, 0, 0, 0);
    m_listaAvisos->hide();
    capa->addWidget(m_listaAvisos);
    capa->addStretch(1);
    scroll->setWidget(contenido);
    ponerCuerpo(scroll);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) {
        QLayout* capa = m_paginas->layout();
        for (int j = 0; j < capa->count(); ++j)
            capa->itemAt(j)->widget()->setVisible(j == i);
    });
    Q_EMIT m_tabs->currentChanged(0);

    m_guardar = agregarPrincipal(L("Guardar"));
    m_guardar->setObjectName(QStringLiteral("guardar"));
    connect(m_guardar, &QPushButton::clicked, this, [this] { guardar(); });

    connect(&m_p, &CopiaPerfil::cambiado, this, &EditorVenue::refrescar);
    refrescar();
}

EditorVenue::~EditorVenue() = default;

QWidget* EditorVenue::paginaGeneral()
{
    if (!m_p->venue) {
        return paginaEditor({bloqueEditor(L("Logo"), {new SeccionNombreLogo(m_p, m_venues, nullptr, m_cargador)}, m_paginas),
                       bloqueEditor(L("QR"), {new SeccionQR(m_p, m_notas)}, m_paginas),
                       bloqueEditor(L("País y zona horaria de tus noches"), {new SeccionDireccion(m_p, true, m_regiones)},
                              m_paginas)},
                      m_paginas);
    }
    auto* estado = new QWidget(m_paginas);
    estado->setObjectName(QStringLiteral("estadoVenue"));
    auto* capa = new QVBoxLayout(estado);
    capa->setContentsMargins(0, 0, 0, 0);
    m_pausaTexto = etiquetaNaranja(
        L("⏸ En pausa: su QR dice «Este lugar está en pausa» y no recibe peticiones. No se borró nada."), estado);
    m_pausaTexto->setObjectName(QStringLiteral("enPausa"));
    capa->addWidget(m_pausaTexto);
    auto* fila = new QHBoxLayout;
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
    return paginaEditor({bloqueEditor(L("Nombre y logo"), {new SeccionNombreLogo(m_p, m_venues, nullptr, m_cargador)}, m_paginas),
                   bloqueEditor(L("QR"), {new SeccionQR(m_p, m_notas)}, m_paginas),
                   bloqueEditor(L("Dónde queda"), {new SeccionDireccion(m_p, false, m_regiones), new SeccionTelefono(m_p)},
                          m_paginas),
                   bloqueEditor(L("Directorio"), {new SeccionDirectorio(m_p)}, m_paginas), bloqueEditor({}, {estado}, m_paginas)},
                  m_paginas);
}

QString EditorVenue::parte() const
{
    return kPartesEditor.value(m_tabs->currentIndex(), kPartesEditor.constFirst());
}

void EditorVenue::setParte(const QString& parte)
{
    m_tabs->setCurrentIndex(std::max<qsizetype>(0, kPartesEditor.indexOf(parte)));
}

void EditorVenue::refrescar()
{
    const PerfilVenue& p = m_p.perfil();
    titulo()->setText(p.etiqueta());
    m_pendientes->setVisible(!p.pendientes.isEmpty());
    m_pendientes->setText(pendientesEditor(p.pendientes.size()));
    if (m_pausar) {
        m_pausaTexto->setVisible(p.pausado);
        m_reactivar->setVisible(p.pausado);
        m_pausar->setVisible(!p.pausado);
    }
}

void EditorVenue::setGuardando(bool v)
{
    m_guardando = v;
    m_guardar->setText(v ? L("Guardando…") : L("Guardar"));
    m_guardar->setEnabled(!v);
    // The reply lands on what was sent: nothing is edited meanwhile.
    m_paginas->setEnabled(!v);
}

void EditorVenue::mostrarAvisos(const QStringList& avisos)
{
    m_avisos = avisos;
    filasvenue::ponerAvisos(*m_listaAvisos, avisos);
}

QCoro::Task<> EditorVenue::guardar()
{
    if (m_guardando)
        co_return;
    setGuardando(true);
    QJsonObject extra;
    const QString tab = parte();
    if (tab == QLatin1String("peticiones"))
        extra.insert(QStringLiteral("pasos"), QJsonArray{QStringLiteral("peticiones")});
    else if (tab == QLatin1String("general") && m_p->venue)
        extra.insert(QStringLiteral("pasos"), QJsonArray{QStringLiteral("directorio")});
    // The sheet may close before the reply: what follows it is held here, not in the sheet.
    QPointer<EditorVenue> yo(this);
    Venues& venues = m_venues;
    Avisos& notas = m_notas;
    PerfilVenue p = m_p.perfil();
    const Venues::Guardado g = co_await venues.guardar(p.id, p.datos(), p.config, extra);
    if (g.id) {
        for (const PerfilVenue& q : venues.perfiles()) {
            if (q.id == p.id) {
                p = q;
                break;
            }
        }
    }
    if (g.id && g.mensajes.isEmpty())
        notas.setNota(L("«%@» guardado.", p.etiqueta()));
    if (!yo)
        co_return;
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
    m_p.cambiar([pausado](PerfilVenue& p) { p.pausado = pausado; });
    [](QPointer<EditorVenue> yo, Venues& venues, QString id, bool pausado) -> QCoro::Task<> {
        const bool hecho = co_await venues.pausar(id, pausado);
        // A refused change goes back: the editor shows what the service holds; the model says why.
        if (!hecho && yo && yo->m_p->id == id)
            yo->m_p.cambiar([pausado](PerfilVenue& p) { p.pausado = !pausado; });
    }(QPointer<EditorVenue>(this), m_venues, id, pausado);
}

void EditorVenue::preguntarBorrar()
{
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
    caja->setDefaultButton(cancelar);
    caja->setEscapeButton(cancelar);
    caja->setAttribute(Qt::WA_DeleteOnClose);
    connect(borrar, &QPushButton::clicked, this, [this] {
        m_venues.borrar(m_p->id);
        reject();
    });
    m_borrar = caja;
    caja->open();
}
