/*
 * Shows which venue the DJ is at and lets them switch, edit or add one, open the report, client
 * and fan sheets, and see recent arrivals. The venue model's signals all lead to refrescar through
 * one pending flag, and refrescar redraws the view from the model. A once-a-minute coroutine calls
 * it as well, since arrivals expire without a signal. Sheets open through abrir, and m_hoja, the
 * sheet now open, keeps a second one from opening over it.
 */
#include "venues/vistas/selectorvenue.h"

#include "app/idioma.h"
#include "base/reloj.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/luego.h"
#include "ui/soltar.h"
#include "ui/hojaconidioma.h"
#include "venues/regiones.h"
#include "catalogue/catalogo.h"
#include "app/avisos.h"
#include "app/perfil.h"
#include "venues/vistas/asistentevenue.h"
#include "venues/vistas/editorvenue.h"
#include "venues/venues.h"
#include "window/vecinosventana.h"
#include "ui/textomenu.h"

#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <limits>
#include <memory>

using namespace std::chrono_literals;

// One instance for the whole program, made on first use. Its entries may be unset, and refrescar
// then disables the matching button.
VecinosSelectorVenue& VecinosSelectorVenue::shared()
{
    static VecinosSelectorVenue v;
    return v;
}

namespace {

// In seconds, 3 × 3600, the same unit as the arrival times it is compared with.
constexpr qint64 kTresHoras = 10800;

// Plain text format keeps a label from reading a venue or guest name as markup.
QLabel* textoSelector(QWidget* padre, qreal puntos, QFont::Weight peso = QFont::Normal, bool secundario = false)
{
    auto* l = new QLabel(padre);
    l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(l->font(), puntos, peso));
    if (secundario)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

QPushButton* botonSelector(const QString& titulo, const char* simbolo, QWidget* padre, const char* nombre)
{
    auto* b = new QPushButton(iconos::icono(simbolo), titulo, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setFont(letras::conPuntos(b->font(), 11));
    return b;
}

// The count is cast because %lld needs a 64-bit value. Zero would take the plural form, but the
// button is hidden when nothing is pending.
QString pendientesSelector(qsizetype n)
{
    return n == 1 ? L("Completa tu venue (1 pendiente)") : L("Completa tu venue (%lld pendientes)", qint64(n));
}

} // namespace

SelectorVenue::SelectorVenue(QWidget* parent)
    : SelectorVenue(Modelos{Venues::shared(), Regiones::shared(), Catalogo::shared(), Avisos::shared(), Perfil::shared()},
                    VecinosSelectorVenue::shared(), parent)
{
}

SelectorVenue::SelectorVenue(const Modelos& m, VecinosSelectorVenue& vecinos, QWidget* parent)
    : QWidget(parent), m_m(m), m_v(m.venues), m_vecinos(vecinos)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(6);

    auto* lugar = new QHBoxLayout;
    lugar->setSpacing(8);
    QLabel* estoy = textoSelector(this, 13, QFont::DemiBold);
    estoy->setText(L("📍 Estoy en:"));
    lugar->addWidget(estoy);
    m_menu = new QToolButton(this);
    m_menu->setObjectName(QStringLiteral("menuVenue"));
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_menu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_menu->setFont(letras::conPuntos(m_menu->font(), 13, QFont::Bold));
    // The menu object is made once; armarMenu empties and refills it on each refresh.
    m_menu->setMenu(new QMenu(m_menu));
    lugar->addWidget(m_menu);
    m_noche = textoSelector(this, 12, QFont::Normal, true);
    m_noche->setObjectName(QStringLiteral("noche"));
    lugar->addWidget(m_noche);
    m_conectados = textoSelector(this, 12, QFont::DemiBold);
    m_conectados->setObjectName(QStringLiteral("conectados"));
    m_conectados->setToolTip(L("Personas con la página de peticiones abierta ahora"));
    lugar->addWidget(m_conectados);
    lugar->addStretch(1);
    columna->addLayout(lugar);

    m_completar = new QPushButton(iconos::icono("exclamationmark.circle", QColor(0xff, 0x95, 0x00)), QString(), this);
    m_completar->setObjectName(QStringLiteral("completar"));
    m_completar->setFlat(true);
    m_completar->setFont(letras::conPuntos(m_completar->font(), 11.5, QFont::DemiBold));
    m_completar->setStyleSheet(QStringLiteral("color: #ff9500; text-align: left;"));
    // Reads the active profile at the click, so the editor opens on the current one, and does
    // nothing if there is none.
    connect(m_completar, &QPushButton::clicked, this, [this] {
        if (auto a = m_v.actual())
            editar(*a);
    });
    columna->addWidget(m_completar, 0, Qt::AlignLeft);

    m_horario = textoSelector(this, 11.5, QFont::Normal, true);
    m_horario->setObjectName(QStringLiteral("horario"));
    m_horario->setWordWrap(true);
    columna->addWidget(m_horario);

    auto* botones = new QHBoxLayout;
    botones->setSpacing(8);
    m_informe = botonSelector(L("Informe de la noche"), "chart.bar", this, "informe");
    m_clientes = botonSelector(L("Mis clientes"), "person.2", this, "clientes");
    m_fans = botonSelector(L("Avisar a mis fans"), "envelope", this, "fans");
    // The report is of the profile active at the click, not at the screen's making.
    connect(m_informe, &QPushButton::clicked, this, [this] {
        const auto a = m_v.actual();
        // The factory holds the profile by value and the neighbours by pointer, but not this view,
        // which a change of language makes again while the factory may still be called. That is
        // also why it tests the neighbour a second time inside.
        if (a && m_vecinos.informe && !m_hoja)
            abrir([vecinos = &m_vecinos, perfil = *a](QWidget* padre) -> QDialog* {
                return vecinos->informe ? vecinos->informe->crear(perfil, padre) : nullptr;
            });
    });
    connect(m_clientes, &QPushButton::clicked, this, [this] {
        if (m_vecinos.clientes && !m_hoja)
            abrir([vecinos = &m_vecinos](QWidget* padre) -> QDialog* {
                return vecinos->clientes ? vecinos->clientes->crear(padre) : nullptr;
            });
    });
    connect(m_fans, &QPushButton::clicked, this, [this] {
        if (m_vecinos.fans && !m_hoja)
            abrir([vecinos = &m_vecinos](QWidget* padre) -> QDialog* {
                return vecinos->fans ? vecinos->fans->crear(padre) : nullptr;
            });
    });
    botones->addWidget(m_informe);
    botones->addWidget(m_clientes);
    botones->addWidget(m_fans);
    botones->addStretch(1);
    columna->addLayout(botones);

    m_llegadas = new QWidget(this);
    m_llegadas->setObjectName(QStringLiteral("llegadas"));
    m_filasLlegadas = new QVBoxLayout(m_llegadas);
    m_filasLlegadas->setContentsMargins(0, 0, 0, 0);
    m_filasLlegadas->setSpacing(6);
    columna->addWidget(m_llegadas);

    // Each signal asks for the same deferred refresh through m_pendiente, which refrescar lowers
    // when it runs.
    const auto luego = [this] { pedirLuego(this, m_pendiente, [this] { refrescar(); }); };
    connect(&m_v, &Venues::perfilesChanged, this, luego);
    connect(&m_v, &Venues::activoChanged, this, luego);
    connect(&m_v, &Venues::conectadosChanged, this, luego);
    connect(&m_v, &Venues::llegadasChanged, this, luego);
    connect(&m_v, &Venues::cambiandoChanged, this, luego);
    // The first drawing cannot wait for the watcher, whose first refresh comes a minute later.
    refrescar();
    vigilarLlegadas();
}

// The coroutine is not tied to the widget's life, so it keeps a guarded pointer made before the
// first wait and looks at it after each one. It ends at the first wake after the view is gone, or
// when the wait returns false.
QCoro::Task<> SelectorVenue::vigilarLlegadas()
{
    QPointer<SelectorVenue> yo(this);
    // The model says nothing on a quiet night: arrivals still age out, once a minute.
    while (co_await Reloj::actual().esperar(60s)) {
        if (!yo)
            co_return;
        refrescar();
    }
}

SelectorVenue::~SelectorVenue() = default;

// Keeps at most three arrivals under three hours old, taking the first that pass in the order
// given. With now at 100000, a time of 89201 is 10799 seconds old and stays, while 89200 is
// exactly 10800 and drops out.
QList<Llegada> SelectorVenue::recientes(const QList<Llegada>& llegadas, qint64 ahora)
{
    QList<Llegada> r;
    for (const Llegada& l : llegadas) {
        // now − ts < 10800 without overflow: an arrival from the far future counts as just now, one
        // from the far past as old.
        qint64 edad = 0;
        // With a positive clock only a hugely negative time overflows, and it becomes the greatest
        // age. A merely future time gives a negative age, which passes the limit without help.
        if (__builtin_sub_overflow(ahora, l.ts, &edad))
            edad = l.ts > ahora ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        if (edad < kTresHoras)
            r << l;
        if (r.size() == 3)
            break;
    }
    return r;
}

void SelectorVenue::refrescar()
{
    // Lowered first, so that a signal arriving from here on can ask for another refresh.
    m_pendiente = false;
    const std::optional<PerfilVenue> actual = m_v.actual();
    // The night and the pending items show only for a profile marked as a venue; the timetable
    // line shows for any active profile that has one.
    const bool venue = actual && actual->venue;

    m_menu->setText(actual ? textoPlano::menu(actual->etiqueta()) : L("Yo como DJ"));
    // No other venue can be picked while a change is still under way.
    m_menu->setEnabled(!m_v.cambiando());
    armarMenu();

    m_noche->setText(venue ? QStringLiteral("· ") + actual->nocheActual : QString());
    m_noche->setVisible(venue && !actual->nocheActual.isEmpty());
    m_conectados->setText(L("🟢 %lld conectados", m_v.conectados()));
    m_conectados->setVisible(m_v.conectados() > 0);
    m_completar->setVisible(venue && !actual->pendientes.isEmpty());
    if (venue)
        m_completar->setText(pendientesSelector(actual->pendientes.size()));
    m_horario->setVisible(actual && !actual->horarioTexto.isEmpty());
    m_horario->setText(actual ? QStringLiteral("🗓️ ") + actual->horarioTexto : QString());

    // A report is of one profile: none is active until the profiles have come in.
    m_informe->setEnabled(m_vecinos.informe && actual);
    m_clientes->setEnabled(static_cast<bool>(m_vecinos.clientes));
    m_fans->setEnabled(static_cast<bool>(m_vecinos.fans));

    const QList<Llegada> ahora =
        recientes(m_v.llegadas(), Reloj::actual().ahora().toSecsSinceEpoch());
    // Most refreshes leave the arrivals as they were; returning here keeps their rows, and a
    // button being pressed, in place. The count also has to match, so the list alone is not
    // trusted to say what is on screen.
    if (ahora == m_mostradas && m_filasLlegadas->count() == ahora.size())
        return;
    m_mostradas = ahora;
    // takeAt hands over the layout item but not its widget, so each is released separately, the
    // widget first because it is reached through the item.
    while (QLayoutItem* item = m_filasLlegadas->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    for (const Llegada& l : ahora) {
        auto* fila = new QWidget(m_llegadas);
        fila->setObjectName(QStringLiteral("llegada"));
        auto* capa = new QHBoxLayout(fila);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(8);
        QLabel* t = textoSelector(fila, 12, QFont::DemiBold);
        t->setText(QStringLiteral("👋 ") + l.texto());
        capa->addWidget(t);
        if (!l.proxima.isEmpty()) {
            auto* bajar = new QPushButton(L("Bajar sus karaokes"), fila);
            bajar->setObjectName(QStringLiteral("bajarKaraokes"));
            bajar->setFont(letras::conPuntos(bajar->font(), 11));
            // The lambda copies what it needs, since l belongs to a list that ends with this call.
            connect(bajar, &QPushButton::clicked, this,
                    [this, proxima = l.proxima, apodo = l.apodo] { m_v.predescargar(proxima, apodo); });
            capa->addWidget(bajar);
        }
        capa->addStretch(1);
        m_filasLlegadas->addWidget(fila);
    }
    m_llegadas->setVisible(!ahora.isEmpty());
}

// Rebuilds the whole menu from the model. The actions keep copies of their profiles, so an entry
// still works if the model's list changes before it is chosen.
void SelectorVenue::armarMenu()
{
    QMenu* menu = m_menu->menu();
    menu->clear();
    const QList<PerfilVenue>& perfiles = m_v.perfiles();
    const QString& activo = m_v.activo();
    for (const PerfilVenue& p : perfiles) {
        QString etiqueta = textoPlano::menu(p.etiqueta());
        QAction* a = nullptr;
        // The active profile gets the check mark and no suffix, even if it is paused or finished.
        // For the others a pause is tested first, so a profile both paused and finished reads as
        // paused.
        if (p.id == activo) {
            a = menu->addAction(iconos::icono("checkmark"), etiqueta);
        } else {
            if (p.pausado)
                etiqueta = L("%@ (en pausa)", etiqueta);
            else if (p.terminado)
                etiqueta = L("%@ (terminó)", etiqueta);
            a = menu->addAction(etiqueta);
        }
        // The id identifies the entry independently of its label, which is translated and may
        // repeat.
        a->setData(p.id);
        // A paused venue opens where it can be reactivated instead of taking the requests.
        connect(a, &QAction::triggered, this, [this, p] {
            if (p.pausado)
                editar(p);
            else
                m_v.activar(p.id);
        });
    }
    menu->addSeparator();
    QAction* nuevoVenue = menu->addAction(L("Nuevo venue…"));
    nuevoVenue->setObjectName(QStringLiteral("nuevoVenue"));
    connect(nuevoVenue, &QAction::triggered, this, &SelectorVenue::nuevo);
    if (const auto a = m_v.actual()) {
        QAction* editarActivo = menu->addAction(L("Editar «%@»…", textoPlano::menu(a->etiqueta())));
        editarActivo->setObjectName(QStringLiteral("editarActivo"));
        connect(editarActivo, &QAction::triggered, this, [this, p = *a] { editar(p); });
    }
    // With a single profile there would usually be no other to edit, so the submenu needs two; the
    // active one is skipped because it has its own entry above.
    if (perfiles.size() >= 2) {
        QMenu* otro = menu->addMenu(L("Editar otro"));
        otro->setObjectName(QStringLiteral("editarOtro"));
        for (const PerfilVenue& p : perfiles) {
            if (p.id == activo)
                continue;
            QAction* a = otro->addAction(textoPlano::menu(p.etiqueta()));
            a->setData(p.id);
            connect(a, &QAction::triggered, this, [this, p] { editar(p); });
        }
    }
}

// Does nothing while a sheet is open, so m_editando keeps naming the profile that sheet was opened
// on.
void SelectorVenue::editar(const PerfilVenue& perfil)
{
    if (m_hoja)
        return;
    m_editando = perfil;
    // The shared flag is created once, with the factory, so an editor made again for a new
    // language follows the same flag as the one it replaces. The profile is a copy for the same
    // reason: the factory may run long after this call.
    abrir([m = m_m, perfil, pregunta = std::make_shared<bool>(false)](QWidget* padre) -> QDialog* {
        auto* editor = new EditorVenue(perfil, m.venues, m.regiones, m.catalogo, m.avisos, padre, m.cargador);
        editor->seguirPregunta(pregunta);
        return editor;
    });
}

// Null when no sheet is open or when the open one is of another kind, such as the assistant.
EditorVenue* SelectorVenue::editor() const
{
    return qobject_cast<EditorVenue*>(m_hoja.data());
}

// Leaves m_editando unset, since no existing profile is being edited. The factory copies the
// models instead of holding this view.
void SelectorVenue::nuevo()
{
    if (m_hoja)
        return;
    abrir([m = m_m](QWidget* padre) -> QDialog* {
        return new AsistenteVenue(m.venues, m.regiones, m.catalogo, m.avisos, m.dj, padre, m.cargador);
    });
}

AsistenteVenue* SelectorVenue::asistente() const
{
    return qobject_cast<AsistenteVenue*>(m_hoja.data());
}

// Takes a factory instead of a finished dialog, because the sheet may have to be built more than
// once. The first callback stores whichever dialog is current in m_hoja, which the guards and the
// editor and asistente lookups read.
void SelectorVenue::abrir(std::function<QDialog*(QWidget*)> fabrica)
{
    // Over the window, so a change of language, which makes this view again, leaves the sheet open
    // and makes it again in the new language.
    HojaConIdioma::abrir(
        window(), std::move(fabrica), this, [this](QDialog* hoja) { m_hoja = hoja; },
        // Closing the sheet, by its buttons or the system, clears what it was open on.
        [this] { m_editando.reset(); });
}
