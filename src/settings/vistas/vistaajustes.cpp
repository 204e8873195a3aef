/*
 * Draws the settings as six tabs of grouped rows and keeps the controls in step with the models
 * behind them. The helpers at the top build sections, rows, switches and pickers; each tab method
 * lays them out and returns a new widget, which the constructor wraps in a scrolling page. Data
 * runs both ways: a control's signal writes to a model or a preference key, and the change signal
 * that comes back redraws the control without writing again. Actions that belong to the main
 * window go through abrirEnPrincipal(), which closes this one first.
 */
#include "settings/vistas/vistaajustes.h"

#include "app/claves.h"
#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/informacion.h"
#include "app/navegacion.h"
#include "app/perfil.h"
#include "app/servicio.h"
#include "app/vistas/vireluna.h"
#include "app/vozkaraoke.h"
#include "base/json.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "catalogue/ajustes.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "catalogue/vistas/escogercarpetas.h"
#include "platform/escritorio.h"
#include "platform/voz.h"
#include "player/preescucha.h"
#include "settings/vistas/vecinosajustes.h"
#include "ui/avatar.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/acople/acopletempo.h"
#include "vdj/library/carpetasvdj.h"
#include "vdj/library/mivirtualdj.h"
#include "vdj/library/vistas/escogercarpetavdj.h"
#include "vdj/library/vistas/vistacarpetasvdj.h"
#include "window/vecinosventana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// Decodes the literal as UTF-8, so accents and symbols written in the source come out right. The
// compiler supplies the length in bytes, not in characters.
QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

// valor is the tab's stable key: it is stored as the last tab used and becomes the page's object
// name, so renaming one loses the remembered tab. texto is only the key of a translation, and
// simbolo names the icon.
struct Pestana
{
    const char* valor;
    const char* texto;
    const char* simbolo;
};
// The order here is the order on screen, and the constructor pairs these entries by index with the
// methods that build the contents. QT_TRID_NOOP only marks the text for translation; L() looks it
// up when the tabs are added, so one table serves every language.
const Pestana kPestanas[] = {
    {"cuenta", QT_TRID_NOOP("Cuenta"), "person.crop.circle"},
    {"descargas", QT_TRID_NOOP("Descargas"), "arrow.down.circle"},
    {"sonido", QT_TRID_NOOP("Sonido"), "headphones"},
    {"vdj", QT_TRID_NOOP("VirtualDJ"), "slider.horizontal.3"},
    {"pantalla", QT_TRID_NOOP("Pantalla y peticiones"), "tv"},
    {"ayuda", QT_TRID_NOOP("Ayuda"), "lifepreserver"},
};

// Marks what needs the user's attention: the notice about the plugin and the libraries whose disk
// is disconnected.
const QColor kNaranja(255, 159, 10);

// The sample singer and song that "Probar voz" puts in the sentence.
const QString kNombreMuestra = "Lucía"_q;
const QString kCancionMuestra = "La Bamba"_q;

// Changes a copy of the label's own palette, so its other colours stay as they were. The colour is
// fixed at the moment of the call; painting again replaces it.
void pintar(QLabel* etiqueta, const QColor& color)
{
    QPalette p = etiqueta->palette();
    p.setColor(QPalette::WindowText, color);
    etiqueta->setPalette(p);
}

// Plain text is forced because QLabel otherwise guesses the format, and a name or a path that
// looks like HTML would be drawn as markup.
QLabel* texto(const QString& t, QWidget* padre)
{
    auto* l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Small, wrapped text in the secondary colour, for the notes under the rows. A caller that wants
// another colour paints over it afterwards, as the beta and plugin notices do.
QLabel* pie(const QString& t, QWidget* padre)
{
    QLabel* l = texto(t, padre);
    l->setFont(letras::conPuntos(l->font(), 11));
    l->setWordWrap(true);
    pintar(l, colores::secundario(padre));
    return l;
}

// Digits that keep their width as they change.
QFont cifras()
{
    return letras::conPuntos(QFontDatabase::systemFont(QFontDatabase::FixedFont), 12);
}

// A path on one line, cut in the middle when it does not fit.
class Recortada : public QLabel
{
public:
    // The width is fixed from the start because poner() cuts the text to width(). If the layout
    // chose the width, the first cut would be measured before the layout had run.
    Recortada(int ancho, QWidget* padre) : QLabel(padre)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setFixedWidth(ancho);
    }
    void poner(const QString& t)
    {
        // The label's own text may be the shortened one, so the whole path is kept apart for
        // completo() and shown in the tooltip. The cut is made once per call, with the font the
        // label has at that moment: set the font before calling.
        m_completo = t;
        setToolTip(t);
        setText(fontMetrics().elidedText(t, Qt::ElideMiddle, width()));
    }
    const QString& completo() const { return m_completo; }

private:
    QString m_completo;
};

// One section of the grouped form.
QVBoxLayout* seccion(QVBoxLayout* forma, const QString& titulo)
{
    // The box starts without a parent; addWidget() gives it to the widget that forma lays out.
    // What is returned is the inner layout, so callers reach the box itself through
    // parentWidget().
    auto* caja = new QGroupBox(titulo);
    auto* capa = new QVBoxLayout(caja);
    capa->setSpacing(8);
    forma->addWidget(caja);
    return capa;
}

// A labelled row: the label on the left, the controls on the right.
QHBoxLayout* fila(QVBoxLayout* capa, const QString& etiqueta, std::initializer_list<QWidget*> controles)
{
    auto* h = new QHBoxLayout;
    h->setSpacing(8);
    // A null label leaves the left side bare, as the sign-out row does. The test is isNull() and
    // not isEmpty(), so an empty but non-null text would still add a label.
    if (!etiqueta.isNull())
        h->addWidget(texto(etiqueta, capa->parentWidget()));
    // Takes all the spare width, which pushes the controls to the right edge whatever the length
    // of the label.
    h->addStretch(1);
    for (QWidget* c : controles)
        h->addWidget(c);
    capa->addLayout(h);
    // Returned so that a caller can reach the items of the row: tabAyuda() names the label it
    // finds at index 0.
    return h;
}

QLabel* nota(QVBoxLayout* capa, const QString& t)
{
    QLabel* l = pie(t, capa->parentWidget());
    capa->addWidget(l);
    return l;
}

// An expandable note: its title, folded at first, over its text.
void mas(QVBoxLayout* capa, const QString& titulo, const QString& t)
{
    QWidget* padre = capa->parentWidget();
    auto* boton = new QToolButton(padre);
    boton->setText(titulo);
    boton->setCheckable(true);
    boton->setAutoRaise(true);
    boton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    boton->setArrowType(Qt::RightArrow);
    boton->setFont(letras::conPuntos(boton->font(), 11));
    QLabel* cuerpo = pie(t, padre);
    // Hidden to match the unchecked button. From here on only the toggled handler changes the
    // arrow and the text, always together.
    cuerpo->setVisible(false);
    QObject::connect(boton, &QToolButton::toggled, cuerpo, [boton, cuerpo](bool abierto) {
        boton->setArrowType(abierto ? Qt::DownArrow : Qt::RightArrow);
        cuerpo->setVisible(abierto);
    });
    capa->addWidget(boton);
    capa->addWidget(cuerpo);
}

// A switch on a settings key, following changes made anywhere.
QCheckBox* interruptor(QVBoxLayout* capa, const QString& t, Preferencias& pref, const Clave<bool>& clave,
                       std::function<void()> despues = {})
{
    auto* c = new QCheckBox(t, capa->parentWidget());
    // Set before toggled is connected, so building the switch neither writes the key back nor runs
    // despues.
    c->setChecked(pref.valor(clave));
    // The preferences are captured by reference and have to outlive the checkbox, while the key
    // and despues are copied. The checkbox is its own context, so the connection ends with it.
    QObject::connect(c, &QCheckBox::toggled, c, [&pref, clave, despues](bool v) {
        pref.fijar(clave, v);
        // Runs once the new value is stored, so it can read the key and find the change. It runs
        // only for a change made with this switch: one that arrives from elsewhere is shown below
        // with the signals blocked.
        if (despues)
            despues();
    });
    QObject::connect(&pref.cambios(clave), &CambioPreferencia::cambio, c, [c, &pref, clave] {
        // Without the blocker, a change made elsewhere would come back through toggled, be stored
        // a second time and run despues.
        const QSignalBlocker b(c);
        c->setChecked(pref.valor(clave));
    });
    capa->addWidget(c);
    return c;
}

// A switch on a model's property.
template <class M>
QCheckBox* interruptor(QVBoxLayout* capa, const QString& t, M& modelo, bool (M::*leer)() const,
                       void (M::*escribir)(bool), void (M::*senal)())
{
    // The same two-way link as the version for keys, driven by pointers to the model's getter,
    // setter and change signal. The setter's argument is never taken as the result: when the model
    // signals, the box is drawn again from the getter, so it shows what the model really holds.
    auto* c = new QCheckBox(t, capa->parentWidget());
    c->setChecked((modelo.*leer)());
    QObject::connect(c, &QCheckBox::toggled, c, [&modelo, escribir](bool v) { (modelo.*escribir)(v); });
    QObject::connect(&modelo, senal, c, [c, &modelo, leer] {
        const QSignalBlocker b(c);
        c->setChecked((modelo.*leer)());
    });
    capa->addWidget(c);
    return c;
}

// A picker of fixed entries; a value outside them shows as itself.
QComboBox* selector(QWidget* padre, const QList<QPair<QString, QVariant>>& entradas)
{
    // Only fills the list. Adding the first entry makes it the current one whatever the stored
    // value is, so callers follow with escoger() to show the real one.
    auto* c = new QComboBox(padre);
    for (const auto& [t, v] : entradas)
        c->addItem(t, v);
    return c;
}
// Selects the entry whose data equals valor. When there is none, it adds one labelled siFalta and
// selects that, so the picker never shows a different entry as if it were the stored one: an
// interval stored as 7 adds an entry "7" that carries 7. The added entry stays, and a second call
// with the same value finds it instead of adding another.
void escoger(QComboBox* c, const QVariant& valor, const QString& siFalta)
{
    const QSignalBlocker b(c);
    int i = c->findData(valor);
    if (i < 0) {
        c->addItem(siFalta, valor);
        i = c->count() - 1;
    }
    c->setCurrentIndex(i);
}

// The object name lets code that does not hold the pointer find the button later, as tabPantalla()
// does with the two buttons of the logo row.
QPushButton* boton(const QString& t, QWidget* padre, const char* nombre)
{
    auto* b = new QPushButton(t, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

// A row showing a chosen path (or what stands for none), a button that chooses another and one that
// clears it, shown only while something is chosen; it follows `cambio` of `modelo`.
struct Ruta
{
    // Object name of the label that shows the path; nombreQuitar is the one of the button that
    // clears it.
    const char* nombre;
    int ancho;
    // Gives the stored path, empty when nothing is chosen. That emptiness also decides whether the
    // clearing button is shown, so a text that stands for none belongs in mostrar and not here.
    std::function<QString()> leer;
    // The text shown for a path; for none, the empty path.
    std::function<QString(const QString&)> mostrar;
    // This and quitar only have to change the model. They need not touch the row, which draws
    // itself again when the model signals.
    std::function<void()> escoger;
    QString quitarTexto;
    const char* nombreQuitar;
    std::function<void()> quitar;
};
template <class M, class S>
void filaRuta(QVBoxLayout* capa, const QString& etiqueta, const QString& escogerTexto, const char* nombreEscoger,
              Ruta r, M* modelo, S cambio)
{
    QWidget* padre = capa->parentWidget();
    auto* ruta = new Recortada(r.ancho, padre);
    ruta->setObjectName(QString::fromLatin1(r.nombre));
    QPushButton* escoger = boton(escogerTexto, padre, nombreEscoger);
    QPushButton* quitar = boton(r.quitarTexto, padre, r.nombreQuitar);
    // The label is the context of every connection made here, so all of them end when the row is
    // destroyed, even though the model lives on.
    QObject::connect(escoger, &QPushButton::clicked, ruta, r.escoger);
    QObject::connect(quitar, &QPushButton::clicked, ruta, r.quitar);
    fila(capa, etiqueta, {ruta, escoger, quitar});
    // leer and mostrar are copied into the lambda because r is gone once this function returns,
    // while the model can signal for as long as the label exists.
    const auto ver = [ruta, quitar, leer = r.leer, mostrar = r.mostrar] {
        const QString c = leer();
        ruta->poner(mostrar(c));
        quitar->setVisible(!c.isEmpty());
    };
    ver();
    QObject::connect(modelo, cambio, ruta, ver);
}

// Runs the action on the main thread after the pause; it holds nothing of the window, which may be
// gone by then.
QCoro::Task<> luego(std::chrono::milliseconds pausa, std::function<void()> accion)
{
    // Both parameters are taken by value, so the coroutine's frame keeps them alive across the
    // wait, after the caller has returned. When the wait reports false, the action is dropped.
    const bool cumplida = co_await Reloj::actual().esperar(pausa);
    if (cumplida)
        accion();
}

QScrollArea* pagina(QWidget* contenido)
{
    // Every tab gets the same fixed size, so changing tabs does not resize the window, whose
    // layout fixes itself to the size of its content. A longer tab scrolls down. There is no
    // sideways bar, so a row wider than the page would be cut off: keep the fixed widths of the
    // controls within it.
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area takes ownership of the contents. As it is resizable, the contents follow the width
    // of the page, which is what makes the long notes wrap.
    area->setWidget(contenido);
    area->setFixedSize(620, 560);
    return area;
}

QVBoxLayout* forma(QWidget* contenido)
{
    auto* capa = new QVBoxLayout(contenido);
    capa->setContentsMargins(20, 16, 20, 16);
    capa->setSpacing(14);
    return capa;
}

} // namespace

// --- The frame -----------------------------------------------------------------------------------

VistaAjustes::Modelos VistaAjustes::compartidos()
{
    // The braces fill Modelos by position, so this order has to follow the order it declares.
    return {Ajustes::shared(),    Cuenta::shared(),        Descargas::shared(),   PreEscucha::shared(),
            Perfil::shared(),     Idioma::shared(),        CarpetasVDJ::shared(), MiVirtualDJ::shared(),
            AcopleTempo::shared(), Navegacion::shared(),   Preferencias::shared(), VecinosAjustes::shared()};
}

// Delegates with the program's shared models; the constructor below accepts any others and is the
// one that does the work.
VistaAjustes::VistaAjustes(QWidget* parent) : VistaAjustes(compartidos(), parent) {}

VistaAjustes::VistaAjustes(const Modelos& modelos, QWidget* parent) : QWidget(parent), m(modelos)
{
    setObjectName("vistaAjustes"_q);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    // All six fit the window's width, as the Mac's toolbar of tabs does: no scroll arrows.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setIconSize(QSize(14, 14));
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 6px; }"));
    capa->addWidget(m_tabs);
    // Same order as kPestanas, because the loop pairs both by index. A new tab needs an entry in
    // each list and a higher count in the loop; a method out of place would appear under another
    // tab's name and be remembered by the wrong key.
    const std::function<QWidget*()> contenidos[] = {
        [this] { return tabCuenta(); }, [this] { return tabDescargas(); }, [this] { return tabSonido(); },
        [this] { return tabVDJ(); },    [this] { return tabPantalla(); },  [this] { return tabAyuda(); }};
    for (int i = 0; i < 6; ++i) {
        QScrollArea* p = pagina(contenidos[i]());
        // The page carries the tab's key as its name, not the widget inside it.
        p->setObjectName(QString::fromLatin1(kPestanas[i].valor));
        m_tabs->addTab(p, iconos::icono(kPestanas[i].simbolo), L(kPestanas[i].texto));
    }
    // Done before currentChanged is connected, so opening the window does not store the tab again
    // or list the sound outputs twice: tabSonido() has just filled them. It also needs the loop
    // above to have added the tabs, since an index without a tab selects nothing.
    setTab(m.preferencias.valor(claves::ajustesTab));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (i < 0 || i >= tabs().size())
            return;
        m.preferencias.fijar(claves::ajustesTab, tabs().at(i));
        // A device plugged in while the window is open shows once the tab is drawn again.
        if (tabs().at(i) == "sonido"_q)
            llenarSalidas();
    });
}

// Built once, on the first call. As it comes from kPestanas, a position in this list is also the
// index of that tab in m_tabs, and tab(), setTab() and the currentChanged handler rely on that.
const QStringList& VistaAjustes::tabs()
{
    static const QStringList lista = [] {
        QStringList l;
        for (const Pestana& p : kPestanas)
            l << QString::fromLatin1(p.valor);
        return l;
    }();
    return lista;
}

// Gives the key of the current tab, or a null text when no tab is current and QTabWidget reports
// -1.
QString VistaAjustes::tab() const
{
    const int i = m_tabs->currentIndex();
    return i >= 0 && i < tabs().size() ? tabs().at(i) : QString();
}

// indexOf() gives -1 for a key that is not in the list, and max() turns it into 0: "vdj" opens
// index 3, while an unknown key opens index 0. Once the constructor has finished, a change made
// here is also stored, through currentChanged.
void VistaAjustes::setTab(const QString& valor)
{
    // An unknown value (a later version's tab) opens the first one.
    m_tabs->setCurrentIndex(static_cast<int>(std::max<qsizetype>(0, tabs().indexOf(valor))));
}

// Closes the settings, brings the main window forward and runs accion 200 ms later. The settings
// window deletes itself after closing, so accion must not capture this or any widget of the tabs;
// callers capture the address of the navigation model instead.
void VistaAjustes::abrirEnPrincipal(std::function<void()> accion)
{
    // This window by reference: the focus may be anywhere by now.
    window()->close();
    // Both lookups may come back empty; then nothing is raised, but the action still runs. Closing
    // a window that deletes itself only schedules the deletion, so this object is still there for
    // the rest of the method.
    if (auto* vireluna = Programa::buscar<Vireluna>()) {
        if (QMainWindow* principal = vireluna->ventanaPrincipal()) {
            principal->show();
            principal->raise();
            principal->activateWindow();
        }
    }
    // The task is not kept: a QCoro coroutine goes on by itself when its Task is dropped, which
    // lets the action outlive this window.
    luego(200ms, std::move(accion));
}

void VistaAjustes::web(const QString& direccion)
{
    // Strict parsing refuses a malformed address, where the default mode would try to repair it.
    // An address that does not parse, or an empty one, is ignored without a message.
    const QUrl url(direccion, QUrl::StrictMode);
    if (url.isValid())
        plataforma::abrirDireccion(url);
}

QString VistaAjustes::versionActual()
{
    // Falls back to "0" when the app's information holds no text under that key, so the version
    // row still has something to show.
    return json::texto(informacion::datos(), "CFBundleShortVersionString"_q).value_or("0"_q);
}

// --- Account ---------------------------------------------------------------------------------------

QWidget* VistaAjustes::tabCuenta()
{
    auto* w = new QWidget;
    QVBoxLayout* f = forma(w);

    QVBoxLayout* idioma = seccion(f, L("Idioma"));
    auto* picker = new QComboBox(w);
    picker->setObjectName("idioma"_q);
    // Shown as stored: each language by its own name, in every language.
    for (const Idioma::Opcion& o : Idioma::opciones())
        picker->addItem(o.nombre, o.codigo);
    // findData() gives -1 for a code that is not among the options; max() then shows the first
    // one. Only the picker is affected: the stored language stays as it is.
    picker->setCurrentIndex(std::max(0, picker->findData(m.idioma.codigo())));
    // activated comes only from the user and also fires when the entry already shown is picked
    // again, hence the comparison before anything is rebuilt.
    connect(picker, &QComboBox::activated, this, [this, picker](int i) {
        // Read out now and copied into the queued call, which cannot ask the picker: by the time
        // the language is being changed, the picker may be on its way out.
        const QString codigo = picker->itemData(i).toString();
        if (codigo == m.idioma.codigo())
            return;
        // The new language rebuilds this whole window, picker included: not from inside the
        // picker's own signal.
        QMetaObject::invokeMethod(&m.idioma, [idioma = &m.idioma, codigo] { idioma->setCodigo(codigo); },
                                  Qt::QueuedConnection);
    });
    fila(idioma, L("Idioma de la app"), {picker});
    nota(idioma, L("Toda la app cambia al momento. Lo que viene de Vireluna (anuncios, géneros, nombres de playlists) sale como está."));

    QVBoxLayout* cuenta = seccion(f, L("Tu cuenta"));
    auto* quien = new QHBoxLayout;
    quien->setSpacing(12);
    auto* foto = new Avatar(std::nullopt, 40, QString(), w);
    foto->setObjectName("fotoPerfil"_q);
    foto->setSimbolo("person.crop.circle.fill");
    QLabel* nombre = texto(QString(), w);
    nombre->setObjectName("nombrePerfil"_q);
    nombre->setFont(letras::conPuntos(nombre->font(), 13, QFont::DemiBold));
    quien->addWidget(foto, 0, Qt::AlignVCenter);
    quien->addWidget(nombre, 1, Qt::AlignVCenter);
    cuenta->addLayout(quien);
    // The profile still holds the last member after signing out: signed out, nobody is shown.
    const auto verPerfil = [this, foto, nombre] {
        // There are three cases. Signed out shows "Sin sesión" and no photo; signed in without a
        // name shows "Tu cuenta"; otherwise the profile's name is shown. An empty photo address
        // counts as no photo.
        const bool dentro = m.cuenta.dentro();
        const auto& url = m.perfil.foto();
        foto->setUrl(dentro && url && !url->isEmpty() ? url : std::nullopt);
        if (!dentro)
            nombre->setText(L("Sin sesión"));
        else
            nombre->setText(m.perfil.nombre().isEmpty() ? L("Tu cuenta") : m.perfil.nombre());
    };
    // Called once for the first state and then on each of the three signals below, because the
    // name, the photo and being signed in all take part in what is drawn.
    verPerfil();
    connect(&m.perfil, &Perfil::nombreChanged, nombre, verPerfil);
    connect(&m.perfil, &Perfil::fotoChanged, foto, verPerfil);
    connect(&m.cuenta, &Cuenta::dentroChanged, nombre, verPerfil);
    QPushButton* plan = boton(L("Administrar mi plan"), w, "administrarPlan");
    connect(plan, &QPushButton::clicked, this, [] { web(raizWeb().resolved(QUrl("my-account/"_q)).toString()); });
    // The plan is the signed-in member's: signed out there is none to manage.
    plan->setEnabled(m.cuenta.dentro());
    // The state can change while the window is open, for instance with the sign-out button further
    // down this same tab.
    connect(&m.cuenta, &Cuenta::dentroChanged, plan, [this, plan] { plan->setEnabled(m.cuenta.dentro()); });
    fila(cuenta, L("Mi plan, pagos y recibos"), {plan});

    QVBoxLayout* salir = seccion(f, L("Salir"));
    QPushButton* cerrar = boton(L("Cerrar sesión"), w, "cerrarSesion");
    cerrar->setEnabled(m.cuenta.dentro());
    connect(&m.cuenta, &Cuenta::dentroChanged, cerrar, [this, cerrar] { cerrar->setEnabled(m.cuenta.dentro()); });
    connect(cerrar, &QPushButton::clicked, this, [this] { m.cuenta.cerrarSesion(); });
    fila(salir, QString(), {cerrar});
    nota(salir, L("Tus playlists y tus Me gusta se quedan guardados en tu cuenta."));

    // Takes the spare height, so the sections of a tab shorter than the page stay together at the
    // top instead of spreading out.
    f->addStretch(1);
    return w;
}

// --- Downloads -----------------------------------------------------------------------------------

QWidget* VistaAjustes::tabDescargas()
{
    // The rows that show the state of a model share one pattern: a local function reads the model
    // and draws the row, runs once now and again on each change signal, while the handlers of the
    // controls only write to the model. A new row should keep to it, so that changes made
    // elsewhere show up too.
    auto* w = new QWidget;
    QVBoxLayout* f = forma(w);

    QVBoxLayout* donde = seccion(f, L("Dónde se guardan"));
    auto* base = new Recortada(300, w);
    base->setObjectName("carpetaBase"_q);
    QPushButton* cambiarBase = boton(L("Cambiar…"), w, "cambiarBase");
    // The handler does not touch the label. Whatever the chooser changes reaches the row through
    // carpetaBaseChanged, so a cancelled choice needs no special care here.
    connect(cambiarBase, &QPushButton::clicked, this, [this] { escogerBase(m.aj, this); });
    fila(donde, L("Carpeta"), {base, cambiarBase});
    const auto verBase = [this, base] { base->poner(m.aj.carpetaBase()); };
    verBase();
    connect(&m.aj, &Ajustes::carpetaBaseChanged, base, verBase);
    interruptor(donde, L("Separar por género"), m.aj, &Ajustes::porGenero, &Ajustes::setPorGenero,
                &Ajustes::porGeneroChanged)
        ->setObjectName("porGenero"_q);
    interruptor(donde, L("Separar Pool, Fonarium, Cinarium y Karaoke"), m.aj, &Ajustes::porOrigen,
                &Ajustes::setPorOrigen, &Ajustes::porOrigenChanged)
        ->setObjectName("porOrigen"_q);

    // An empty path means that karaoke has no folder of its own: the row then says that it goes
    // inside the main folder. "Como antes" returns to that by storing an empty path, and the
    // button hides itself as soon as the model signals it.
    filaRuta(donde, L("Karaokes"), L("Cambiar…"), "cambiarKaraoke",
             {"carpetaKaraoke", 240, [this] { return m.aj.carpetaKaraoke(); },
              [](const QString& c) { return c.isEmpty() ? L("Dentro de la carpeta (Karaoke)") : c; },
              [this] { escogerKaraoke(m.aj, this); }, L("Como antes"), "comoAntes",
              [this] { m.aj.setCarpetaKaraoke(QString()); }},
             &m.aj, &Ajustes::carpetaKaraokeChanged);

    QLabel* ocupa = texto(QString(), w);
    ocupa->setObjectName("ocupaDescargas"_q);
    ocupa->setFont(cifras());
    QPushButton* ver = boton(L("Ver Mis descargas"), w, "verMisDescargas");
    connect(ver, &QPushButton::clicked, this, [this] {
        abrirEnPrincipal([nav = &m.nav] { nav->setSeccion(Seccion::de(Seccion::Caso::descargas)); });
    });
    fila(donde, L("Ocupa"), {ocupa, ver});
    const auto verOcupa = [this, ocupa] {
        ocupa->setText(L("%@ · %lld temas", formatoBytes(m.dl.totalBytes()), static_cast<qint64>(m.dl.hechas().size())));
    };
    verOcupa();
    // The text joins a size and a count, so it has to follow both signals; with only one of them,
    // half of the line could go stale.
    connect(&m.dl, &Descargas::hechasChanged, ocupa, verOcupa);
    connect(&m.dl, &Descargas::tamanosChanged, ocupa, verOcupa);
    mas(donde, L("Cómo quedan las carpetas"),
        // The translation tools cannot keep "<" in a text's key: the placeholder goes in as a value.
        L("Cada tema se guarda con su nombre original: Pool/Audio o Pool/Video/%1$@, Fonarium/%1$@, Cinarium/%1$@ y Karaoke/. El género de la Fonarium y la Cinarium sale del artista; si no se sabe, «Otros». Lo ya bajado no se mueve.",
          u'<' + L("género") + u'>'));

    QVBoxLayout* calidad = seccion(f, L("Calidad de los videos"));
    QComboBox* video = selector(w, {{L("HD 720p"), 720}, {L("La mejor (hasta 1080p)"), 1080}});
    video->setObjectName("calidadVideo"_q);
    const auto verVideo = [this, video] { escoger(video, m.aj.calidadVideo(), QString()); };
    verVideo();
    // Uses activated and not currentIndexChanged, so only a choice by the user is stored and never
    // the redraw in verVideo.
    connect(video, &QComboBox::activated, this, [this, video](int i) { m.aj.setCalidadVideo(video->itemData(i).toInt()); });
    connect(&m.aj, &Ajustes::calidadVideoChanged, video, verVideo);
    fila(calidad, L("Al bajar de la Cinarium y el karaoke"), {video});
    nota(calidad, L("La mejor pesa unas 2 o 3 veces más y tarda más en bajar. Lo ya bajado no cambia; el Pool se baja siempre como está."));

    QVBoxLayout* cache = seccion(f, L("Espacio para escuchar sin bajar"));
    QLabel* enCache = texto(QString(), w);
    enCache->setObjectName("ocupaCache"_q);
    enCache->setFont(cifras());
    QPushButton* vaciar = boton(L("Vaciar"), w, "vaciar");
    connect(vaciar, &QPushButton::clicked, this, [this] { m.dl.vaciarCache(); });
    fila(cache, L("Ocupa"), {enCache, vaciar});
    const auto verCache = [this, enCache, vaciar] {
        enCache->setText(L("%@ · %lld canciones", formatoBytes(m.dl.bytesCache()),
                           static_cast<qint64>(m.dl.cacheEscuchar().size())));
        // Either list is enough to offer the button. The count above covers only cacheEscuchar(),
        // so the button can be enabled while the text says 0 songs, when there is something in
        // listos().
        vaciar->setEnabled(!m.dl.cacheEscuchar().isEmpty() || !m.dl.listos().isEmpty());
    };
    verCache();
    connect(&m.dl, &Descargas::cacheEscucharChanged, enCache, verCache);
    connect(&m.dl, &Descargas::listosChanged, enCache, verCache);
    // The data of each entry is a double, the same type that topeCacheGB() returns and that
    // verTope looks up.
    QList<QPair<QString, QVariant>> topes;
    for (int gb : {1, 2, 5, 10, 20})
        topes.append({L("%lld GB", static_cast<qint64>(gb)), double(gb)});
    QComboBox* tope = selector(w, topes);
    tope->setObjectName("topeCache"_q);
    // A limit outside the five offered is kept and shown: a stored 3 is not found, so escoger()
    // adds "3 GB" and selects it.
    const auto verTope = [tope] {
        const double gb = Descargas::topeCacheGB();
        escoger(tope, gb, QLocale().toString(gb) + " GB"_q);
    };
    verTope();
    connect(tope, &QComboBox::activated, this, [this, tope](int i) { m.dl.setTopeCacheGB(tope->itemData(i).toDouble()); });
    connect(&m.dl, &Descargas::topeCacheGBChanged, tope, verTope);
    fila(cache, L("Máximo"), {tope});
    nota(cache, L("Lo que escuchas sin bajar se guarda aquí un rato; lo que no uses en %lld días se borra solo.",
                  static_cast<qint64>(Descargas::diasCache)));
    mas(cache, L("¿Qué es esto?"),
        L("Escuchar (▶, doble clic, 🎧) no baja nada a tu carpeta: suena por streaming o desde este espacio, que también guarda lo que se prepara solo (peticiones, karaoke y la Cola para VirtualDJ). Pasa a tu carpeta (con ✓ y en Mis descargas) cuando la cargas en un deck, la bajas con ↓ o «Bajar esta», o con «Disponible sin internet»."));

    f->addStretch(1);
    return w;
}

// --- Sound ---------------------------------------------------------------------------------------

QString VistaAjustes::textoFundido(double segundos)
{
    // Rounds to whole seconds before deciding, and halves go up: 0.4 becomes 0 and reads
    // "Apagado", 0.5 becomes 1 and reads "1 s". Testing the value before rounding would let 0.4
    // read as "0 s".
    const qint64 s = std::llround(segundos);
    return s <= 0 ? L("Apagado") : L("%lld s", s);
}

// The picker of outputs is filled by llenarSalidas() at the end, and the fade is drawn by a local
// function that runs on every change of the model.
QWidget* VistaAjustes::tabSonido()
{
    auto* w = new QWidget;
    QVBoxLayout* f = forma(w);

    QVBoxLayout* pre = seccion(f, L("Pre-escucha 🎧"));
    auto* salida = new QComboBox(w);
    // Kept as a member because the list is filled from several places: the end of this method, a
    // change of the chosen output, and the constructor's handler when this tab is selected. It has
    // to be set before the first of them.
    m_salidas = salida;
    salida->setObjectName("suenaPor"_q);
    salida->setMinimumWidth(260);
    // What is stored is the device's identifier and not its visible name; the entry for the
    // system's output carries an empty one.
    connect(salida, &QComboBox::activated, this, [this, salida](int i) { m.pre.setSalida(salida->itemData(i).toString()); });
    connect(&m.pre, &PreEscucha::salidaChanged, salida, [this] { llenarSalidas(); });
    fila(pre, L("Suena por"), {salida});
    nota(pre, L("Escoge tus audífonos para oír una canción (🎧 o la barra espaciadora) aparte de lo que suena."));
    mas(pre, L("¿Qué es esto?"),
        L("El botón 🎧 de cada canción y la barra espaciadora la escuchan sin bajarla (streaming). La misma salida se usa en el modo compañero."));

    QVBoxLayout* rep = seccion(f, L("Reproducción"));
    auto* fundido = new QSlider(Qt::Horizontal, w);
    fundido->setObjectName("fundido"_q);
    // Whole seconds from 0, which reads as off, to 12. The clamp in verFundido repeats these
    // limits, so both have to change together.
    fundido->setRange(0, 12);
    fundido->setSingleStep(1);
    fundido->setPageStep(1);
    fundido->setFixedWidth(200);
    QLabel* segundos = texto(QString(), w);
    segundos->setObjectName("fundidoTexto"_q);
    segundos->setFixedWidth(60);
    segundos->setFont(cifras());
    fila(rep, L("Fundido entre canciones"), {fundido, segundos});
    const auto verFundido = [this, fundido, segundos] {
        // valueChanged is what stores the fade, so the redraw has to be silent. Otherwise a stored
        // 4.6 would move the slider to 5 and be saved as 5, just for having been shown.
        const QSignalBlocker b(fundido);
        // Only the slider is clamped; the text keeps the real value. A stored 15 puts the slider
        // at 12 and still reads "15 s".
        fundido->setValue(static_cast<int>(std::clamp<qint64>(std::llround(m.aj.fundido()), 0, 12)));
        segundos->setText(textoFundido(m.aj.fundido()));
    };
    verFundido();
    connect(fundido, &QSlider::valueChanged, this, [this](int v) { m.aj.setFundido(v); });
    connect(&m.aj, &Ajustes::fundidoChanged, segundos, verFundido);
    nota(rep, L("Una canción baja mientras la siguiente sube, como en Spotify."));

    f->addStretch(1);
    llenarSalidas();
    return w;
}

// Rebuilds the whole list and selects the stored output again. It writes nothing to the model, so
// it can be called at any time once tabSonido() has set the picker.
void VistaAjustes::llenarSalidas()
{
    QComboBox* salida = m_salidas;
    // Covers clear() and the additions, which move the current entry. escoger() blocks again
    // inside, and each blocker restores the state it found, so the signals stay blocked until this
    // one goes.
    const QSignalBlocker b(salida);
    salida->clear();
    // First in the list and with an empty identifier, so the state with no chosen device finds
    // this entry and is not taken for a missing one.
    salida->addItem(L("La salida del sistema"), QString());
    // Asked anew each time: the system does not always say when a device comes or goes.
    for (const Salida& s : PreEscucha::salidas())
        salida->addItem(s.nombre, s.uid);
    const QString elegida = m.pre.salida();
    // A chosen device that is gone is shown as missing, never as the room's speakers.
    escoger(salida, elegida, L("%@ (no está conectada)", elegida));
}

// --- VirtualDJ -----------------------------------------------------------------------------------

void VistaAjustes::setAvanzado(bool v)
{
    // Works on the two sections and the checkbox that tabVDJ() creates, so it cannot be called
    // before that tab is built.
    m_avanzado = v;
    m_bibliotecas->setVisible(v);
    m_acople->setVisible(v);
    // When the call comes from the checkbox, both already agree. A direct call has to bring the
    // checkbox along, and does so with the signals blocked so that toggled does not call back in
    // here.
    if (m_verAvanzado->isChecked() != v) {
        const QSignalBlocker b(m_verAvanzado);
        m_verAvanzado->setChecked(v);
    }
}

// All the sections are built at once, including the two advanced ones, which setAvanzado() shows
// or hides together. Being hidden does not disconnect them: they keep following their models and
// are up to date when they appear.
QWidget* VistaAjustes::tabVDJ()
{
    auto* w = new QWidget;
    QVBoxLayout* f = forma(w);

    QVBoxLayout* plugins = seccion(f, L("Plugins de VirtualDJ"));
    // Without the plugins' manager there are no rows to show; the explanation and the log button
    // remain, with the button disabled.
    if (m.vecinos.plugins)
        plugins->addWidget(m.vecinos.plugins->filas(w));
    QLabel* beta = pie(L("Ponen el pool, la Fonarium, la Cinarium y la Corivox dentro del navegador de VirtualDJ. 🧪 En beta: pruébalos antes de un evento."), w);
    pintar(beta, colores::pool());
    QPushButton* registro = boton(L("Ver registro"), w, "verRegistro");
    registro->setToolTip(L("Lo que pasó al revisar, bajar e instalar los plugins (~/Library/Logs/Vireluna-plugin.log)"));
    registro->setEnabled(bool(m.vecinos.plugins));
    // The manager is asked for again on each click, not remembered from when the tab was built.
    connect(registro, &QPushButton::clicked, this, [this] {
        if (m.vecinos.plugins)
            m.vecinos.plugins->verRegistro();
    });
    auto* h = new QHBoxLayout;
    h->addWidget(beta, 1);
    h->addWidget(registro);
    plugins->addLayout(h);
    mas(plugins, L("¿Qué es esto?"),
        L("El plugin de Vireluna pone el pool en el navegador de VirtualDJ y conecta esta app con VirtualDJ (cola, Mix now, peticiones al deck); para el navegador hace falta VirtualDJ PRO. El de la Fonarium y Cinarium las pone como dos fuentes más y se instala aparte. Para arrastrar desde esta app no hace falta ninguno."));

    QVBoxLayout* enVDJ = seccion(f, L("En VirtualDJ"));
    QLabel* resumen = texto(QString(), w);
    resumen->setObjectName("resumenCarpetas"_q);
    pintar(resumen, colores::secundario(w));
    QPushButton* escogerCarpetas = boton(L("Escoger…"), w, "escogerCarpetas");
    connect(escogerCarpetas, &QPushButton::clicked, this, [] { VentanaCarpetasVDJ::abrir(); });
    fila(enVDJ, L("Qué ver en VirtualDJ"), {resumen, escogerCarpetas});
    QLabel* aviso = pie(QString(), w);
    aviso->setObjectName("avisoPlugin"_q);
    pintar(aviso, kNaranja);
    enVDJ->addWidget(aviso);
    const auto verCarpetas = [this, resumen, escogerCarpetas, aviso] {
        resumen->setText(m.carpetas.resumen());
        // Only a VirtualDJ known to be missing keeps the choice closed.
        const auto* plugin = m.carpetas.plugin.get();
        // With no plugin object the state is unknown, and the choice stays open; only the state
        // sinVDJ disables the button.
        escogerCarpetas->setEnabled(!plugin || plugin->estado() != PluginCarpetasVDJ::Estado::sinVDJ);
        const auto a = m.carpetas.avisoPlugin();
        aviso->setText(a.value_or(QString()));
        // The label is hidden when there is no notice, because an empty one would still leave a
        // gap between the rows.
        aviso->setVisible(a.has_value());
    };
    verCarpetas();
    // The three signals share one redraw that reads everything again, so the order in which they
    // arrive does not matter.
    connect(&m.carpetas, &CarpetasVDJ::selChanged, resumen, verCarpetas);
    connect(&m.carpetas, &CarpetasVDJ::cargadoChanged, resumen, verCarpetas);
    connect(&m.carpetas, &CarpetasVDJ::pluginChanged, resumen, verCarpetas);

    QVBoxLayout* mio = seccion(f, L("Mi VirtualDJ"));
    interruptor(mio, L("Modo compañero al abrir VirtualDJ (y volver al cerrarlo)"), m.preferencias, claves::compaConVDJ)
        ->setObjectName("compaConVDJ"_q);
    interruptor(mio, L("Peticiones: buscar también en mi biblioteca"), m.preferencias, claves::vdjPeticiones, [this] {
        // The remembered matches were made with (or without) the member's files.
        MiVirtualDJ::olvidarPeticiones();
        if (m.vecinos.peticiones)
            m.vecinos.peticiones->redibujar();
    })->setObjectName("vdjPeticiones"_q);
    nota(mio, L("Si te piden una canción que ya tienes, sale «✓ en tu VirtualDJ» y se usa tu archivo."));

    auto* sinTitulo = new QVBoxLayout;
    f->addLayout(sinTitulo);
    auto* avanzado = new QCheckBox(L("Ver lo avanzado"), w);
    m_verAvanzado = avanzado;
    avanzado->setObjectName("verAvanzado"_q);
    connect(avanzado, &QCheckBox::toggled, this, &VistaAjustes::setAvanzado);
    sinTitulo->addWidget(avanzado);

    QVBoxLayout* bibliotecas = seccion(f, L("Bibliotecas de VirtualDJ que se leen"));
    // The parent of the inner layout is the group box, so hiding it takes the title and the frame
    // away too, not just the rows.
    m_bibliotecas = bibliotecas->parentWidget();
    m_bibliotecas->setObjectName("bibliotecas"_q);
    filaRuta(bibliotecas, L("Otra carpeta"), L("Escoger…"), "escogerExtra",
             {"carpetaExtra", 220, [this] { return m.mvdj.carpetaExtra(); },
              [](const QString& c) { return c.isEmpty() ? L("Ninguna (solo las automáticas)") : c; },
              [this] { escogerCarpetaVDJ(m.mvdj, this); }, L("Quitar"), "quitarExtra",
              [this] { m.mvdj.setCarpetaExtra(QString()); }},
             &m.mvdj, &MiVirtualDJ::carpetaExtraChanged);
    // The list of sources has a widget of its own, so llenarFuentes() can empty its layout
    // completely without touching the row above or the note below.
    auto* fuentes = new QWidget(w);
    fuentes->setObjectName("fuentes"_q);
    auto* capaFuentes = new QVBoxLayout(fuentes);
    capaFuentes->setContentsMargins(0, 0, 0, 0);
    bibliotecas->addWidget(fuentes);
    llenarFuentes(capaFuentes);
    // The widget is the context, so the layout captured here is never used after the widget that
    // owns it has gone.
    connect(&m.mvdj, &MiVirtualDJ::fuentesChanged, fuentes, [this, capaFuentes] { llenarFuentes(capaFuentes); });
    nota(bibliotecas, L("Se leen solas la biblioteca de Documentos/VirtualDJ y la carpeta VirtualDJ de cada disco. Solo se leen: nunca se cambia nada en tu VirtualDJ ni se sube a internet."));

    QVBoxLayout* acople = seccion(f, L("Acople de tempo al mezclar"));
    m_acople = acople->parentWidget();
    m_acople->setObjectName("acople"_q);
    interruptor(acople, L("Acople de tempo"), m.acople, &AcopleTempo::prendido, &AcopleTempo::setPrendido,
                &AcopleTempo::prendidoChanged)
        ->setObjectName("acopleTempo"_q);
    QLabel* dif = texto(QString(), w);
    dif->setObjectName("acopleMaxDif"_q);
    dif->setFont(cifras());
    auto* menos = new QToolButton(w);
    menos->setObjectName("acopleMenos"_q);
    menos->setText("−"_q);
    auto* masUno = new QToolButton(w);
    masUno->setObjectName("acopleMas"_q);
    masUno->setText("+"_q);
    fila(acople, L("Diferencia máxima de BPM"), {dif, menos, masUno});
    const auto verDif = [this, dif, menos, masUno] {
        // A value an older version stored out of range shows as it is until it is changed.
        const qint64 v = std::llround(m.acople.maxDif());
        dif->setText(L("%lld %", v));
        // The buttons stop at the ends of the range. With a stored 25, "+" is disabled and "−"
        // asks for 24, which the model brings down to 20; with a stored 2, only "+" is left.
        menos->setEnabled(v > 2);
        masUno->setEnabled(v < 20);
    };
    verDif();
    // The model stores every value clamped to 2…20.
    connect(menos, &QToolButton::clicked, this, [this] { m.acople.setMaxDif(std::llround(m.acople.maxDif()) - 1); });
    connect(masUno, &QToolButton::clicked, this, [this] { m.acople.setMaxDif(std::llround(m.acople.maxDif()) + 1); });
    connect(&m.acople, &AcopleTempo::maxDifChanged, dif, verDif);
    nota(acople, L("Siguiendo el crossfader, el tempo pasa del BPM del tema que sale al del que entra, con los dos en sync. Si la diferencia pasa del máximo, la mezcla va normal. Si mueves el pitch a mano, se suelta. Necesita el plugin 1.3.1."));

    f->addStretch(1);
    // Comes last because it needs the checkbox and both sections. It applies the value m_avanzado
    // already has, without going through toggled.
    setAvanzado(m_avanzado);
    return w;
}

// Empties the list and builds it again from the model, one row for each source. It is called both
// to fill the layout for the first time, when there is nothing to remove, and on every change of
// the sources.
void VistaAjustes::llenarFuentes(QVBoxLayout* capa)
{
    // takeAt() only takes the item out of the layout: the item and its widgets still have to be
    // freed by hand. The rows made by fila() are layouts within this one, so their widgets are one
    // level further down.
    while (QLayoutItem* item = capa->takeAt(0)) {
        // Deletion is deferred because a click on "Olvidar" can lead here, and the button that is
        // still sending its signal would otherwise be destroyed in the middle of it.
        if (QWidget* v = item->widget())
            v->deleteLater();
        else if (QLayout* l = item->layout()) {
            while (QLayoutItem* dentro = l->takeAt(0)) {
                // The stretch between the label and the controls is an item without a widget, so
                // there is nothing more to free in it.
                if (dentro->widget())
                    dentro->widget()->deleteLater();
                delete dentro;
            }
        }
        // For a row, the item is the nested layout itself, so this frees the layout too, once it
        // has been emptied.
        delete item;
    }
    // The counts are written in the manner of the language chosen in the app, which need not be
    // the system's.
    const QLocale locale = m.idioma.locale();
    for (const EstadoFuenteVDJ& fuente : m.mvdj.fuentes()) {
        QWidget* padre = capa->parentWidget();
        const QString cuantas = locale.toString(fuente.pistas);
        QLabel* pistas = texto(fuente.conectada ? L("%@ pistas", cuantas) : L("%@ pistas · disco desconectado", cuantas), padre);
        // The name includes the file, so the labels of different libraries can be told apart.
        pistas->setObjectName("pistas:"_q + fuente.archivo);
        pintar(pistas, fuente.conectada ? colores::secundario(padre) : kNaranja);
        QPushButton* olvidar = boton(L("Olvidar"), padre, "olvidar");
        olvidar->setToolTip(L("Quita esta base de la app (tu VirtualDJ no se toca)"));
        // The file is copied into the handler because fuente only refers to an element for this
        // turn of the loop, while the click comes much later.
        connect(olvidar, &QPushButton::clicked, this, [this, archivo = fuente.archivo] { m.mvdj.olvidar(archivo); });
        fila(capa, fuente.nombre, {pistas, olvidar});
    }
}

// --- Screen and requests -------------------------------------------------------------------------

QString VistaAjustes::tamanoQR(double valor)
{
    // Each limit belongs to the larger size: 0.089 is "Pequeño", 0.09 is already "Mediano" and
    // 0.16 is "Grande". On the slider of tabPantalla() those are positions 89, 90 and 160.
    if (valor < 0.09)
        return L("Pequeño");
    if (valor < 0.16)
        return L("Mediano");
    return L("Grande");
}

// The controls are of two kinds. Some write a preference key directly and work on their own; the
// logo, the karaoke mode and the voice go through a neighbour that may be missing, and are then
// disabled or left out.
QWidget* VistaAjustes::tabPantalla()
{
    auto* w = new QWidget;
    QVBoxLayout* f = forma(w);
    // The handlers below capture this by reference, and what they hold is the preferences object
    // itself, so they remain valid after this method returns as long as that object exists.
    Preferencias& pref = m.preferencias;

    QVBoxLayout* externa = seccion(f, L("Pantalla externa (proyector o TV)"));
    // The external screen's part chooses and stores the logo; until it exists the row only shows.
    filaRuta(externa, L("Logo cuando no suena video"), L("Escoger…"), "escogerLogo",
             {"logo", 150, [&pref] { return pref.valor(claves::pantallaLogo); },
              [](const QString& ruta) { return ruta.isEmpty() ? L("Sin logo (pantalla negra)") : QFileInfo(ruta).fileName(); },
              [this] {
                  if (m.vecinos.logo)
                      m.vecinos.logo->escogerLogo(this);
              },
              L("Quitar logo"), "quitarLogo",
              [this] {
                  if (m.vecinos.logo)
                      m.vecinos.logo->quitarLogo();
              }},
             &pref.cambios(claves::pantallaLogo), &CambioPreferencia::cambio);
    // filaRuta() does not return its buttons, so they are found by the names passed to it. The
    // names have to match exactly: findChild() gives null for an unknown one, and the call on it
    // would crash.
    for (const char* nombre : {"escogerLogo", "quitarLogo"})
        w->findChild<QPushButton*>(QString::fromLatin1(nombre))->setEnabled(bool(m.vecinos.logo));
    interruptor(externa, L("Enseñar lo que suena en VirtualDJ (abajo a la izquierda)"), pref, claves::pantallaSuenaVDJ)
        ->setObjectName("suenaVDJ"_q);
    nota(externa, L("El botón 📺 del reproductor abre el video en la otra pantalla. Esc la cierra."));

    QVBoxLayout* qr = seccion(f, L("QR de peticiones"));
    QCheckBox* verQR = interruptor(qr, L("Enseñar el QR en la pantalla"), pref, claves::pantallaQR);
    verQR->setObjectName("qr"_q);
    // Groups the options of the QR, so that verQRs can hide them with one call while the QR is
    // switched off. The note below stays outside and remains visible.
    auto* opciones = new QWidget(w);
    opciones->setObjectName("opcionesQR"_q);
    auto* capaQR = new QVBoxLayout(opciones);
    capaQR->setContentsMargins(0, 0, 0, 0);
    qr->addWidget(opciones);
    QComboBox* lugar = selector(w, {{L("Abajo a la derecha"), "abajoDerecha"_q},
                                    {L("Abajo a la izquierda"), "abajoIzquierda"_q},
                                    {L("Arriba a la derecha"), "arribaDerecha"_q},
                                    {L("Arriba a la izquierda"), "arribaIzquierda"_q},
                                    {L("Abajo en el centro"), "abajoCentro"_q}});
    lugar->setObjectName("qrLugar"_q);
    fila(capaQR, L("Dónde sale"), {lugar});
    auto* tam = new QSlider(Qt::Horizontal, w);
    tam->setObjectName("qrTam"_q);
    // No step: thousandths of the factor.
    tam->setRange(60, 300);
    // The positions run from 60 to 300, so this width moves the size a little more than one
    // thousandth for each pixel.
    tam->setFixedWidth(200);
    QLabel* tamTexto = texto(QString(), w);
    tamTexto->setObjectName("qrTamTexto"_q);
    tamTexto->setFixedWidth(70);
    fila(capaQR, L("Tamaño"), {tam, tamTexto});
    QComboBox* ratos = selector(w, {{L("Siempre"), 0},
                                    {L("30 s cada 3 min"), 3},
                                    {L("30 s cada 5 min"), 5},
                                    {L("30 s cada 10 min"), 10}});
    ratos->setObjectName("qrRatos"_q);
    fila(capaQR, L("Cuándo sale"), {ratos});
    nota(qr, L("Con las peticiones abiertas, el público escanea el QR y te pide canciones desde el celular."));
    const auto verQRs = [&pref, opciones, lugar, tam, tamTexto, ratos] {
        // Only visibility depends on the switch. The values underneath are still read and drawn,
        // so they are right when the options come back.
        opciones->setVisible(pref.valor(claves::pantallaQR));
        const QString l = pref.valor(claves::pantallaQRLugar);
        // The stored value serves as its own label when it is not one of the five places, so an
        // unknown one is shown and not replaced.
        escoger(lugar, l, l);
        const double t = pref.valor(claves::pantallaQRTam);
        {
            // valueChanged stores the size, so a redraw with the signals on would write back a
            // rounded one: 0.1234 puts the slider at 123, which would be saved as 0.123.
            const QSignalBlocker b(tam);
            tam->setValue(static_cast<int>(std::lround(t * 1000)));
        }
        // Taken from the stored factor and not from the slider, which cannot go beyond its own
        // limits.
        tamTexto->setText(tamanoQR(t));
        const int r = pref.valor(claves::pantallaQRRatos);
        escoger(ratos, r, QString::number(r));
    };
    verQRs();
    // One redraw serves the four keys, since it reads all of them each time. The list has to
    // include every key that verQRs uses, or a change made elsewhere would not show.
    for (CambioPreferencia* c : {&pref.cambios(claves::pantallaQR), &pref.cambios(claves::pantallaQRLugar),
                                 &pref.cambios(claves::pantallaQRTam), &pref.cambios(claves::pantallaQRRatos)})
        connect(c, &CambioPreferencia::cambio, opciones, verQRs);
    connect(lugar, &QComboBox::activated, this,
            [&pref, lugar](int i) { pref.fijar(claves::pantallaQRLugar, lugar->itemData(i).toString()); });
    // Turns the thousandths back into a factor: position 150 stores 0.15. The clamp states the
    // slider's limits, 60 and 300, in the units of the key; change both together.
    connect(tam, &QSlider::valueChanged, this,
            [&pref](int v) { pref.fijar(claves::pantallaQRTam, std::clamp(v / 1000.0, 0.06, 0.3)); });
    connect(ratos, &QComboBox::activated, this,
            [&pref, ratos](int i) { pref.fijar(claves::pantallaQRRatos, ratos->itemData(i).toInt()); });

    QVBoxLayout* karaoke = seccion(f, L("Karaoke"));
    auto* modo = new QCheckBox(L("🎤 Modo karaoke («Ahora canta» y «Próximo» arriba)"), w);
    modo->setObjectName("modoKaraoke"_q);
    // Turning it on hooks the karaoke mode onto the player: without that part the key alone would
    // promise a mode that does not run.
    modo->setEnabled(bool(m.vecinos.karaoke));
    const auto verModo = [this, modo] {
        // Needed because toggled hands the change to the karaoke part: showing the state would
        // otherwise switch the mode again.
        const QSignalBlocker b(modo);
        // With the karaoke part present, its own state is what counts; without it, the stored key
        // is shown on a switch that cannot be used.
        modo->setChecked(m.vecinos.karaoke ? m.vecinos.karaoke->activo() : m.preferencias.valor(claves::pantallaKaraoke));
    };
    verModo();
    connect(&pref.cambios(claves::pantallaKaraoke), &CambioPreferencia::cambio, modo, verModo);
    // Unlike interruptor(), this does not write the key. It passes the change on to the karaoke
    // part, and the switch is drawn again when the key changes.
    connect(modo, &QCheckBox::toggled, this, [this](bool v) {
        if (m.vecinos.karaoke)
            m.vecinos.karaoke->setActivo(v);
    });
    karaoke->addWidget(modo);
    interruptor(karaoke, L("📢 Llamar al próximo con voz"), pref, claves::karaokeVoz)->setObjectName("vozKaraoke"_q);
    auto* decir = new QLineEdit(w);
    decir->setObjectName("vozTexto"_q);
    decir->setMinimumWidth(320);
    // Seen only while the field is empty, so clearing it shows the default sentence.
    decir->setPlaceholderText(vozKaraoke::textoPorDefecto());
    decir->setText(pref.valor(claves::karaokeVozTexto));
    // textEdited fires for what the user types and not for setText(), so filling in the stored
    // sentence above writes nothing. Each keystroke is stored at once; there is no separate step
    // to confirm.
    connect(decir, &QLineEdit::textEdited, this, [&pref](const QString& t) { pref.fijar(claves::karaokeVozTexto, t); });
    fila(karaoke, L("Qué decir"), {decir});
    // Without the voice part neither the line nor the button is created, so the rest of the
    // section ends at the text field.
    if (m.vecinos.voz) {
        QLabel* voz = pie(L("Voz: %@. Usa {nombre} y {cancion}.", m.vecinos.voz->nombreVoz()), w);
        voz->setObjectName("lineaVoz"_q);
        // The system's voices come in from their own thread some seconds after the first look.
        connect(&plataforma::Voz::actual(), &plataforma::Voz::vocesListas, voz, [this, voz] {
            if (m.vecinos.voz)
                voz->setText(L("Voz: %@. Usa {nombre} y {cancion}.", m.vecinos.voz->nombreVoz()));
        });
        // pie() turns wrapping on; here the label shares its row with a button and a stretch, and
        // wrapped text could be squeezed into several short lines.
        voz->setWordWrap(false);
        QPushButton* probar = boton(L("Probar voz"), w, "probarVoz");
        // The template is read at each click, so the test speaks the sentence as it has just been
        // typed, with the sample singer and song in the place of the marks.
        connect(probar, &QPushButton::clicked, this, [this] {
            if (m.vecinos.voz)
                m.vecinos.voz->decir(vozKaraoke::llenar(vozKaraoke::plantilla(m.preferencias), kNombreMuestra, kCancionMuestra));
        });
        auto* h = new QHBoxLayout;
        h->addWidget(voz, 0, Qt::AlignVCenter);
        h->addStretch(1);
        h->addWidget(probar, 0, Qt::AlignVCenter);
        karaoke->addLayout(h);
    }

    f->addStretch(1);
    return w;
}

// --- Help ----------------------------------------------------------------------------------------

QWidget* VistaAjustes::tabAyuda()
{
    // Three of the buttons only raise a flag in the navigation model once the main window is in
    // front; the sheet itself opens over there.
    auto* w = new QWidget;
    QVBoxLayout* f = forma(w);
    // A flag raised without its sheet would stay raised: each button waits for its sheet.
    const VecinosVentana* ventana = Programa::buscar<VecinosVentana>();

    QVBoxLayout* ayuda = seccion(f, L("Ayuda"));
    QPushButton* informe = boton(L("Enviar informe…"), w, "enviarInforme");
    // Disabled when the neighbour is missing altogether or has no such sheet. This is read once,
    // while the tab is being built, and so are the other two sheets: they have to be in place
    // before the window opens.
    informe->setEnabled(ventana && ventana->hojaInforme);
    connect(informe, &QPushButton::clicked, this,
            [this] { abrirEnPrincipal([nav = &m.nav] { nav->setInformando(true); }); });
    fila(ayuda, L("¿Algo falla?"), {informe});
    QPushButton* comentarios = boton(L("Enviar comentarios…"), w, "enviarComentarios");
    comentarios->setEnabled(ventana && ventana->hojaComentarios);
    connect(comentarios, &QPushButton::clicked, this,
            [this] { abrirEnPrincipal([nav = &m.nav] { nav->setComentando(true); }); });
    fila(ayuda, L("¿Una idea o un comentario?"), {comentarios});
    interruptor(ayuda, L("Mandar un informe solo cuando algo falla (nunca tu música)"), m.preferencias, claves::informesAuto)
        ->setObjectName("informesAuto"_q);

    QVBoxLayout* app = seccion(f, L("Esta app"));
    QPushButton* buscar = boton(QString(), w, "buscarActualizaciones");
    // The updater's command may be missing. verRevision already disables the button in that case,
    // and the handler checks again at the time of the click.
    connect(buscar, &QPushButton::clicked, this, [] {
        if (Comandos::shared().actualizaciones)
            Comandos::shared().actualizaciones->buscar();
    });
    const auto verRevision = [this, buscar] {
        // Without the neighbour that reports it, the app counts as not checking, and the button
        // depends only on whether the command exists.
        const bool revisando = m.vecinos.revision && m.vecinos.revision->revisando();
        buscar->setText(revisando ? L("Revisando…") : L("Buscar actualizaciones"));
        buscar->setEnabled(Comandos::shared().actualizaciones && !revisando);
    };
    verRevision();
    // The button is passed as the context because verRevision writes to it. Without this neighbour
    // nothing announces a change, and the first drawing above is the one that stays.
    if (m.vecinos.revision)
        m.vecinos.revision->alCambiar(buscar, verRevision);
    // fila() puts the label first, so item 0 is the one with the version. That holds because the
    // text is not null; with a null one, item 0 would be the stretch, which has no widget to name.
    fila(app, L("Versión %@", versionActual()), {buscar})->itemAt(0)->widget()->setObjectName("version"_q);
    // Only a build made to update itself replaces its own file; any other copy only tells.
    nota(app, informacion::seActualizaSolo()
                  ? L("Se baja sola, sin cortar lo que suena, y se pone al cerrar la app o al reiniciar desde el aviso.")
                  : L("Te avisa cuando hay versión nueva. Esta copia no se cambia sola: ponla con el paquete de tu sistema o desde la página de descarga."));
    QPushButton* desinstalar = boton(L("Desinstalar…"), w, "desinstalar");
    desinstalar->setEnabled(ventana && ventana->hojaDesinstalar);
    connect(desinstalar, &QPushButton::clicked, this,
            [this] { abrirEnPrincipal([nav = &m.nav] { nav->setDesinstalando(true); }); });
    fila(app, L("Desinstalar"), {desinstalar});

    f->addStretch(1);
    return w;
}
