/*
 * Shows the report of one night at a venue and, under it, the controls for the private link and
 * the tips switch meant for the owner. cargar() numbers each request; pedir() stores the newest
 * reply in members, then verInforme() rebuilds the report and verTodo() refreshes the picker, the
 * switch and the link. Changes go through guardar(), which reloads after a link action or a failed
 * switch save. The coroutines are static and hold a QPointer, so a view closed during a request is
 * noticed before it is used.
 */
#include "venues/vistas/vistainformenoche.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "base/json.h"
#include "platform/escritorio.h"
#include "requests/peticion.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/soltar.h"
#include "ui/textoplano.h"
#include "venues/informenoche.h"
#include "venues/venues.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>

#include <cmath>

namespace {

const QString kRutaInforme = QStringLiteral("/app/peticiones/perfil/informe");

// Built outside the coroutine: GCC 12 mishandles braced lists of temporaries inside one.
Campos camposInforme(const QString& perfil, const QString& noche)
{
    // The night is empty on the first load, before any has been chosen; pedir() then takes the
    // night named in the reply.
    return {{QStringLiteral("perfil"), perfil}, {QStringLiteral("noche"), noche}};
}

// One hour's bar: a rounded bar in the pool colour, as wide as the hours' scale gives it.
class BarraInforme final : public QWidget
{
public:
    BarraInforme(double ancho, QWidget* padre) : QWidget(padre), m_ancho(ancho)
    {
        setObjectName(QStringLiteral("barra"));
        // Keeps the exact width readable from outside, since the widget's own width is rounded up
        // to whole pixels.
        setProperty("ancho", ancho);
        // Rounded up so that the end of the bar is not cut off: a width of 37.2 gets a widget of
        // 38 pixels.
        setFixedSize(static_cast<int>(std::ceil(ancho)), 12);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // An hour of zero width keeps its place in the row but draws nothing.
        if (m_ancho <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath camino;
        // Uses the unrounded width, so bars that differ by less than a pixel still differ when
        // drawn with antialiasing.
        camino.addRoundedRect(QRectF(0, 0, m_ancho, 12), 3, 3);
        p.fillPath(camino, colores::pool());
    }

private:
    double m_ancho;
};

QLabel* textoInformeVista(const QString& texto, QWidget* padre, const char* nombre = nullptr, qreal puntos = 13,
                          QFont::Weight peso = QFont::Normal, bool secundario = false)
{
    auto* l = new QLabel(padre);
    // What the service sends (names, songs, the night's name) shows as written.
    textoPlano::etiqueta(l);
    l->setText(texto);
    // A null name is allowed, for labels such as headings and captions that nobody needs to find
    // by name.
    if (nombre)
        l->setObjectName(QString::fromLatin1(nombre));
    l->setFont(letras::conPuntos(l->font(), puntos, peso));
    if (secundario)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

// A titled group of the form.
QVBoxLayout* grupoInforme(QVBoxLayout* forma, const QString& titulo, QWidget* padre, const char* nombre)
{
    // The heading sits above the frame and takes the group's name plus "Titulo", so "cifras" has
    // "cifrasTitulo". The caller gets only the layout inside the frame, to fill with the group's
    // lines.
    QLabel* encabezado = textoInformeVista(titulo, padre, nullptr, 12, QFont::DemiBold);
    encabezado->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("Titulo"));
    forma->addWidget(encabezado);
    auto* caja = new QFrame(padre);
    caja->setObjectName(QString::fromLatin1(nombre));
    caja->setFrameShape(QFrame::StyledPanel);
    auto* capa = new QVBoxLayout(caja);
    capa->setContentsMargins(12, 10, 12, 10);
    capa->setSpacing(6);
    forma->addWidget(caja);
    forma->addSpacing(4);
    return capa;
}

// One figure: the number, heavy, over its label.
QWidget* figuraInforme(const QString& valor, const QString& etiqueta, QWidget* padre, const char* nombre,
                       const QColor& color = QColor())
{
    auto* w = new QWidget(padre);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(2);
    QLabel* numero = textoInformeVista(valor, w, nombre, 22, QFont::Black);
    numero->setAlignment(Qt::AlignHCenter);
    // A default QColor is invalid and means that the number keeps the palette's own colour.
    if (color.isValid()) {
        QPalette pal = numero->palette();
        pal.setColor(QPalette::WindowText, color);
        numero->setPalette(pal);
    }
    QLabel* pie = textoInformeVista(etiqueta, w, nullptr, 10, QFont::Normal, true);
    pie->setAlignment(Qt::AlignHCenter);
    capa->addWidget(numero);
    capa->addWidget(pie);
    return w;
}

QPushButton* botonInforme(const QString& texto, QWidget* padre, const char* nombre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Keeps Return in a dialog from pressing one of these buttons, one of which replaces the link.
    b->setAutoDefault(false);
    b->setFont(letras::conPuntos(b->font(), 11));
    return b;
}

} // namespace

VistaInformeNoche::VistaInformeNoche(const PerfilVenue& p, QWidget* parent)
    : VistaInformeNoche(p, Cuenta::shared(), Venues::shared(), Avisos::shared(), parent)
{
}

VistaInformeNoche::VistaInformeNoche(const PerfilVenue& p, Cuenta& cuenta, Venues& venues, Avisos& avisos,
                                     QWidget* parent)
    : HojaMarco(L("Informe · %@", p.etiqueta()), QSize(kAncho, kAlto), parent), m_p(p), m_cuenta(cuenta),
      m_venues(venues), m_avisos(avisos)
{
    setObjectName(QStringLiteral("vistaInformeNoche"));
    // The venue's name is the DJ's own text.
    textoPlano::etiqueta(titulo());
    // Goes before verTodo(), which uses the picker, the pages, the switch and the link widgets
    // without checking them.
    construir();
    verTodo();
}

VistaInformeNoche::~VistaInformeNoche() = default;

void VistaInformeNoche::construir()
{
    m_tituloNoche = new QLabel(L("Noche"), this);
    m_tituloNoche->setObjectName(QStringLiteral("tituloPicker"));
    cabeceraFin()->addWidget(m_tituloNoche);
    m_picker = new QComboBox(this);
    m_picker->setObjectName(QStringLiteral("noche"));
    m_picker->setFixedWidth(200);
    cabeceraFin()->addWidget(m_picker);
    // activated comes only from the user's choice, so verTodo() can move the picker to the current
    // night without starting a load.
    connect(m_picker, &QComboBox::activated, this, [this](int i) { elegirNoche(m_picker->itemText(i)); });

    m_paginas = new QStackedWidget(this);
    // The order of the pages matters: verTodo() shows index 0 while waiting and index 1, the
    // scroll area added below, for the report.
    m_paginas->addWidget(paginaEspera(m_paginas));

    m_desliza = deslizable(m_paginas, m_forma, 8);
    QWidget* cuerpo = m_desliza->widget();
    m_informe = new QWidget(cuerpo);
    m_forma->addWidget(m_informe);
    // The owner's section is a sibling of the report, not part of it, so rebuilding the report
    // leaves the switch and the link widgets alone.
    m_forma->addWidget(seccionDueno(cuerpo));
    m_forma->addStretch(1);
    m_paginas->addWidget(m_desliza);
    ponerCuerpo(m_paginas);
    // A first load that fails leaves the empty report: zeros, no songs, no karaoke.
    verInforme();
}

QWidget* VistaInformeNoche::seccionDueno(QWidget* padre)
{
    auto* w = new QWidget(padre);
    auto* forma = new QVBoxLayout(w);
    forma->setContentsMargins(0, 0, 0, 0);
    forma->setSpacing(8);
    QVBoxLayout* capa = grupoInforme(forma, L("Para el dueño del local"), w, "dueno");
    QLabel* nota = textoInformeVista(L("El dueño ve solo números: nunca nombres de clientes ni correos. Nada se le "
                                       "envía solo: tú le pasas el enlace."),
                                     w, "notaDueno", 10, QFont::Normal, true);
    nota->setWordWrap(true);
    capa->addWidget(nota);
    m_switch = new QCheckBox(L("Enseñarle las propinas"), w);
    m_switch->setObjectName(QStringLiteral("propinas"));
    // Only the DJ's own clicks save; the reply setting it does not.
    connect(m_switch, &QCheckBox::clicked, this, &VistaInformeNoche::ponerPropinas);
    capa->addWidget(m_switch);

    m_enlaceTexto = new QLabel(w);
    m_enlaceTexto->setObjectName(QStringLiteral("enlace"));
    textoPlano::etiqueta(m_enlaceTexto);
    m_enlaceTexto->setFont(letras::conPuntos(QFontDatabase::systemFont(QFontDatabase::FixedFont), 11.5));
    // Lets the DJ select part of the link by hand, besides the button that copies it whole.
    m_enlaceTexto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_enlaceTexto->setWordWrap(true);
    capa->addWidget(m_enlaceTexto);

    // The three buttons share one widget so that verTodo() can show or hide them together,
    // according to whether there is a link.
    m_botonesEnlace = new QWidget(w);
    auto* fila = new QHBoxLayout(m_botonesEnlace);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    QPushButton* copiar = botonInforme(L("Copiar enlace"), m_botonesEnlace, "copiar");
    QPushButton* abrir = botonInforme(L("Abrir"), m_botonesEnlace, "abrir");
    QPushButton* cambiar = botonInforme(L("Cambiar el enlace (el viejo deja de servir)"), m_botonesEnlace, "cambiar");
    fila->addWidget(copiar);
    fila->addWidget(abrir);
    fila->addWidget(cambiar);
    fila->addStretch(1);
    capa->addWidget(m_botonesEnlace);
    connect(copiar, &QPushButton::clicked, this, &VistaInformeNoche::copiarEnlace);
    connect(abrir, &QPushButton::clicked, this, &VistaInformeNoche::abrirEnlace);
    connect(cambiar, &QPushButton::clicked, this, &VistaInformeNoche::cambiarEnlace);

    // The counterpart of the link and its buttons: visible only while there is no link.
    m_crear = botonInforme(L("Crear el enlace privado"), w, "crear");
    capa->addWidget(m_crear, 0, Qt::AlignLeft);
    connect(m_crear, &QPushButton::clicked, this, &VistaInformeNoche::crearEnlace);
    return w;
}

void VistaInformeNoche::showEvent(QShowEvent* evento)
{
    HojaMarco::showEvent(evento);
    // Shown again by the window system (restored after being minimised) it asks nothing.
    if (evento->spontaneous() || m_turno > 0)
        return;
    // The turn number passes 0 with the first load, so hiding and showing the view again does not
    // ask a second time.
    cargar();
}

void VistaInformeNoche::cargar()
{
    // The number is raised before it is passed, so this request is the newest and the replies
    // still pending become stale.
    pedir(QPointer<VistaInformeNoche>(this), m_cuenta, ++m_turno, m_p.id, m_noche);
}

// The profile and the night are taken by value: the coroutine keeps its own copies while it waits,
// whatever the view does meanwhile.
QCoro::Task<> VistaInformeNoche::pedir(QPointer<VistaInformeNoche> yo, Cuenta& cuenta, quint64 turno, QString perfil,
                                       QString noche)
{
    const Campos campos = camposInforme(perfil, noche);
    const Cuenta::Resultado r = co_await cuenta.post(kRutaInforme, campos);
    // A newer load is on its way (another night was picked meanwhile): this reply lands nowhere.
    if (!yo || yo->m_turno != turno)
        co_return;
    // Reached by the newest request only, and on failure too, so the waiting page gives way to the
    // report as soon as there is nothing left to wait for.
    yo->m_cargando = false;
    // A reply that does not read is a failed load: the report shown stays.
    if (r.estado == 200 && r.legible) {
        yo->m_noches = json::textos(r.respuesta.value(QLatin1String("noches")));
        yo->m_inf = r.respuesta.value(QLatin1String("informe")).toObject();
        // Only a view with no night yet takes the one in the reply; afterwards the DJ's choice
        // stands and is sent with each load.
        if (yo->m_noche.isEmpty())
            yo->m_noche = json::texto(yo->m_inf.value(QLatin1String("noche"))).value_or(QString());
        // An empty link means that none exists, and verTodo() then offers to create one.
        yo->m_enlace = json::texto(r.respuesta.value(QLatin1String("enlace"))).value_or(QString());
        // A load asked for before the DJ's last click of the switch does not undo the click.
        if (turno > yo->m_turnoPropinas)
            yo->m_propinas = json::booleano(r.respuesta.value(QLatin1String("informe_propinas"))).value_or(false);
        // The report is rebuilt only from a good reply, while the redraw below runs in both cases.
        yo->verInforme();
    }
    yo->verTodo();
}

void VistaInformeNoche::elegirNoche(const QString& noche)
{
    // Choosing the night already selected would only fetch the same report again.
    if (noche == m_noche)
        return;
    // Stored before cargar(), which reads it for the request. The picker moves at once, and the
    // previous report stays visible until the reply arrives.
    m_noche = noche;
    verTodo();
    cargar();
}

void VistaInformeNoche::ponerPropinas(bool si)
{
    // The value the service held until now, shown again if the save fails.
    const bool antes = m_propinas;
    m_propinas = si;
    // Marks the loads asked for up to now as older than this click. If load 3 is in flight, this
    // becomes 3 and its reply fails the test 3 > 3, so its switch value is ignored; load 4 is
    // accepted.
    m_turnoPropinas = m_turno;
    // The switch shows the new value without waiting for the save; guardar() puts the old one back
    // if it is refused.
    verTodo();
    // The setting travels as 1 or 0 in the profile's data, while the link actions below send
    // theirs in the extra object with the data empty.
    guardar(QPointer<VistaInformeNoche>(this), m_venues, m_avisos, m_p.id,
            QJsonObject{{QStringLiteral("informe_propinas"), si ? 1 : 0}}, QJsonObject(), true, antes);
}

void VistaInformeNoche::crearEnlace()
{
    // The link does not come back from the save itself: guardar() reloads afterwards and the reply
    // to that load carries it. The last argument is not used when esSwitch is false.
    guardar(QPointer<VistaInformeNoche>(this), m_venues, m_avisos, m_p.id, QJsonObject(),
            QJsonObject{{QStringLiteral("informe_crear"), 1}}, false, m_propinas);
}

void VistaInformeNoche::cambiarEnlace()
{
    // At once: the button's own words say the old link stops working.
    guardar(QPointer<VistaInformeNoche>(this), m_venues, m_avisos, m_p.id, QJsonObject(),
            QJsonObject{{QStringLiteral("informe_nuevo"), 1}}, false, m_propinas);
}

QCoro::Task<> VistaInformeNoche::guardar(QPointer<VistaInformeNoche> yo, Venues& venues, Avisos& avisos,
                                         QString perfil, QJsonObject datos, QJsonObject extra, bool esSwitch,
                                         bool antes)
{
    const Venues::Guardado g = co_await venues.guardar(perfil, datos, std::nullopt, extra);
    // A refused save is said: otherwise the switch would show what the service does not hold, and a
    // link that was never made would just not appear.
    const bool fallo = !g.id;
    // Comes before the check of the view, so a refusal is told even if the DJ has closed the
    // report meanwhile.
    if (fallo && !g.mensajes.isEmpty())
        avisos.setAviso(g.mensajes.join(u'\n'));
    if (!yo)
        co_return;
    if (esSwitch) {
        // A saved switch needs no reload, as the view already shows the value that was saved.
        if (!fallo)
            co_return;
        // Until the reload answers, the last value the service gave.
        yo->m_propinas = antes;
        yo->verTodo();
    }
    // Reached after a link action, saved or not, and after a failed switch save. This load is
    // numbered above m_turnoPropinas, so the switch takes the service's value from it.
    yo->cargar();
}

void VistaInformeNoche::copiarEnlace()
{
    // Nothing to copy leaves the clipboard as it was and shows no notice.
    if (m_enlace.isEmpty())
        return;
    QClipboard* portapapeles = QGuiApplication::clipboard();
    portapapeles->clear();
    portapapeles->setText(m_enlace);
    m_avisos.setNota(L("Enlace del informe copiado."));
}

void VistaInformeNoche::abrirEnlace()
{
    // Only an http or https address with a host reaches the browser.
    plataforma::abrirDireccion(QUrl(m_enlace, QUrl::StrictMode));
}

void VistaInformeNoche::verTodo()
{
    m_paginas->setCurrentIndex(m_cargando ? 0 : 1);

    // With a single night, or none, there is nothing to choose, so the picker and its label are
    // hidden.
    const bool picker = m_noches.size() >= 2;
    m_tituloNoche->setVisible(picker);
    m_picker->setVisible(picker);
    QStringList items;
    for (int i = 0; i < m_picker->count(); ++i)
        items << m_picker->itemText(i);
    // Refilled only when the nights differ: clearing a combo loses its selection, and most redraws
    // change something else.
    if (items != m_noches) {
        m_picker->clear();
        m_picker->addItems(m_noches);
    }
    // Set on each redraw, since refilling resets it. indexOf() gives -1 for a night not in the
    // list, and the picker then shows no selection.
    m_picker->setCurrentIndex(static_cast<int>(m_noches.indexOf(m_noche)));

    m_switch->setChecked(m_propinas);
    m_enlaceTexto->setText(m_enlace);
    m_enlaceTexto->setVisible(!m_enlace.isEmpty());
    m_botonesEnlace->setVisible(!m_enlace.isEmpty());
    m_crear->setVisible(m_enlace.isEmpty());
}

void VistaInformeNoche::verInforme()
{
    const InformeNoche r = InformeNoche::de(m_inf);
    // Read before the swap, because replacing the content can change the scroll range and move the
    // bar.
    const int desplazado = m_desliza->verticalScrollBar()->value();
    // The new report is built whole beside the old one and swapped in at the end, so the old one
    // stays in place until then.
    auto* nuevo = new QWidget(m_informe->parentWidget());
    auto* forma = new QVBoxLayout(nuevo);
    forma->setContentsMargins(0, 0, 0, 0);
    forma->setSpacing(8);

    QVBoxLayout* cifras = grupoInforme(forma, InformeNoche::capitalizado(r.nocheTexto), nuevo, "cifras");
    auto* fila = new QHBoxLayout;
    fila->setSpacing(18);
    fila->addWidget(figuraInforme(QString::number(r.personas), L("personas pidieron"), nuevo, "personas"));
    fila->addWidget(figuraInforme(QString::number(r.peticiones), L("peticiones"), nuevo, "peticiones"));
    fila->addWidget(figuraInforme(QString::number(r.karaokesCantados), L("karaokes cantados"), nuevo, "karaokes"));
    // An absent value draws no figure at all, which keeps "not known" apart from a real 0. The
    // tips below work the same way.
    if (r.repiten)
        fila->addWidget(figuraInforme(QString::number(*r.repiten), L("clientes que repiten"), nuevo, "repiten"));
    if (r.propinas) {
        fila->addWidget(figuraInforme(dolares(*r.propinas, m_p.moneda), L("propinas verificadas"), nuevo, "propinas",
                                      colores::verde()));
    }
    fila->addStretch(1);
    cifras->addLayout(fila);
    if (r.hayAparte()) {
        QLabel* aparte = textoInformeVista(
            L("Aparte (no suman): %lld de ATH sin verificar (%@) · %lld que no llegaron (%@)", r.pendientes.n,
              dolares(r.pendientes.monto, m_p.moneda), r.descartadas.n, dolares(r.descartadas.monto, m_p.moneda)),
            nuevo, "aparte", 10, QFont::Normal, true);
        aparte->setWordWrap(true);
        cifras->addWidget(aparte);
    }

    QVBoxLayout* top = grupoInforme(forma, L("🎵 Las más pedidas"), nuevo, "top");
    // An empty group keeps its heading and says so in one line; the karaokes and the hours do
    // likewise.
    if (r.top.isEmpty())
        top->addWidget(textoInformeVista(L("Sin peticiones de música."), nuevo, "sinTop", 13, QFont::Normal, true));
    for (qsizetype i = 0; i < r.top.size(); ++i) {
        const InformeNoche::Cancion& c = r.top.at(i);
        // The list counts from 1, so the first song, asked for 5 times, reads "1. ", its title and
        // " · 5".
        top->addWidget(textoInformeVista(QString::number(i + 1) + QStringLiteral(". ") + c.cancion
                                             + QStringLiteral(" · ") + QString::number(c.veces),
                                         nuevo, "cancion"));
    }

    QVBoxLayout* karaokes = grupoInforme(forma, L("🎤 Karaokes cantados"), nuevo, "cantados");
    if (r.karaokes.isEmpty())
        karaokes->addWidget(textoInformeVista(L("Sin karaoke."), nuevo, "sinKaraoke", 13, QFont::Normal, true));
    for (const InformeNoche::Karaoke& k : r.karaokes) {
        karaokes->addWidget(textoInformeVista(k.nombre + QStringLiteral(" — ") + k.cancion + QStringLiteral(" · ") + k.hora,
                                              nuevo, "karaoke"));
    }

    QVBoxLayout* horas = grupoInforme(forma, L("⏰ Horas de más movimiento"), nuevo, "horas");
    if (r.horas.isEmpty())
        horas->addWidget(textoInformeVista(L("Sin horas con movimiento."), nuevo, "sinHoras", 13, QFont::Normal, true));
    // Widths are matched to hours by index, so the list must hold one for each hour; kLargoBarra
    // sets the scale.
    const QList<double> anchos = r.anchos(kLargoBarra);
    for (qsizetype i = 0; i < r.horas.size(); ++i) {
        auto* filaHora = new QWidget(nuevo);
        filaHora->setObjectName(QStringLiteral("hora"));
        auto* h = new QHBoxLayout(filaHora);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        QLabel* texto = textoInformeVista(r.horas.at(i).texto, filaHora, "textoHora", 12);
        // A fixed width for the hour's text makes all the bars start at the same place, so their
        // lengths can be compared.
        texto->setFixedWidth(60);
        texto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(texto);
        h->addWidget(new BarraInforme(anchos.at(i), filaHora), 0, Qt::AlignVCenter);
        h->addWidget(textoInformeVista(QString::number(r.horas.at(i).n), filaHora, "nHora", 12));
        h->addStretch(1);
        horas->addWidget(filaHora);
    }

    // replaceWidget() returns the old layout item, which now belongs to the caller. Deleting it
    // frees the item only, so the old report is let go on the next line.
    delete m_forma->replaceWidget(m_informe, nuevo);
    soltarWidget(m_informe);
    // From here the member points at the report on screen; the next rebuild takes its parent and
    // its place in the layout from it.
    m_informe = nuevo;
    // On a reload the page is already visible, and a child created under a visible parent starts
    // hidden.
    m_informe->show();
    // A reload keeps the DJ where they were reading.
    m_desliza->verticalScrollBar()->setValue(desplazado);
}
