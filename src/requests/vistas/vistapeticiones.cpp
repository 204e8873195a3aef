/*
 * Draws the DJ's page of incoming requests as a scrolling column: header, current singer, tips,
 * new requests, queue and the attended ones. It holds no request data of its own. A change in the
 * model or in the QR preference leads through pedirReconstruir to reconstruir, which drops every
 * section and builds them all again from the model's current state. Controls therefore do not
 * update the page themselves: they call the model or a preference, and the resulting signal
 * redraws it. What must survive a redraw, such as which sections are unfolded and which sheets are
 * open, is kept in members.
 */
#include "requests/vistas/vistapeticiones.h"

#include "app/avisos.h"
#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "catalogue/catalogo.h"
#include "platform/escritorio.h"
#include "requests/karaokepeticiones.h"
#include "requests/peticiones.h"
#include "requests/vistas/listapeticiones.h"
#include "requests/vistas/vecinospeticiones.h"
#include "requests/vistas/vistabuscarpeticion.h"
#include "requests/vistas/vistaconfigpeticiones.h"
#include "requests/vistas/vistaqr.h"
#include "ui/colores.h"
#include "ui/hojaconidioma.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/luego.h"
#include "ui/soltar.h"
#include "ui/textoplano.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Marks what is still uncertain: tips waiting to be verified and singers who may not get their
// turn.
QColor naranja()
{
    return QColor(255, 159, 10);
}

// Marks a night that runs past its closing time, and the button that empties the list.
QColor rojoAviso()
{
    return QColor(255, 69, 58);
}

// A label whose text is set as it is, however it came.
QLabel* etiquetaPlana(const QString& t, QWidget* padre)
{
    // The label is prepared while still empty; the text goes in only after that.
    auto* l = new QLabel(padre);
    textoPlano::etiqueta(l);
    l->setText(t);
    return l;
}

// Labels draw with WindowText and buttons with ButtonText, so setting all three roles lets one
// function serve both.
void pintarTexto(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

// A small bordered button with an optional symbol.
QPushButton* botonChico(const QString& titulo, QWidget* padre, const char* simbolo = nullptr, const char* nombre = nullptr)
{
    auto* b = new QPushButton(titulo, padre);
    if (simbolo)
        b->setIcon(iconos::icono(simbolo));
    if (nombre)
        b->setObjectName(QString::fromLatin1(nombre));
    b->setFont(letras::conPuntos(b->font(), 11.5));
    return b;
}

QPushButton* botonPlano(const QString& titulo, QWidget* padre, const char* nombre)
{
    auto* b = new QPushButton(titulo, padre);
    b->setFlat(true);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

// A rounded panel filled with `fondo`.
QFrame* panel(const QColor& fondo, int radio, QWidget* padre)
{
    auto* f = new QFrame(padre);
    f->setObjectName(QStringLiteral("panel"));
    // The rule names the object because QLabel is itself a QFrame: a bare QFrame selector would
    // also give every label inside the panel a background and rounded corners. HexArgb keeps the
    // transparency, which the plain colour name drops: rojoAviso at 0.08 becomes #14ff453a, with
    // 14 as the alpha.
    f->setStyleSheet(QStringLiteral("QFrame#panel { background-color: %1; border-radius: %2px; }")
                         .arg(fondo.name(QColor::HexArgb))
                         .arg(radio));
    return f;
}

// Takes the colour by value, so the caller's own is not altered.
QColor conAlfa(QColor c, qreal alfa)
{
    c.setAlphaF(static_cast<float>(alfa));
    return c;
}

} // namespace

// Uses the program's shared objects; the other constructor takes each of them from its caller.
VistaPeticiones::VistaPeticiones(QWidget* parent)
    : VistaPeticiones(Peticiones::shared(), Preferencias::shared(), Avisos::shared(), Catalogo::shared(),
                      ModelosFila::delPrograma(), VecinosPeticiones::shared(), parent)
{
}

// Keeps references to the objects it is given, so they must outlive the view. The column is built
// on m_cuerpo, and members are initialised in the order they are declared, so m_cuerpo has to be
// declared ahead of m_columna. The first drawing is made directly, so the page is complete when
// the constructor ends.
VistaPeticiones::VistaPeticiones(Peticiones& pet, Preferencias& pref, Avisos& avisos, Catalogo& catalogo,
                                 const ModelosFila& modelos, VecinosPeticiones& vecinos, QWidget* parent)
    : QScrollArea(parent)
    , m_pet(pet)
    , m_pref(pref)
    , m_avisos(avisos)
    , m_catalogo(catalogo)
    , m_modelos(modelos)
    , m_vecinos(vecinos)
    , m_cuerpo(new QWidget(this))
    , m_columna(new QVBoxLayout(m_cuerpo))
{
    setObjectName(QStringLiteral("VistaPeticiones"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_columna->setContentsMargins(20, 8, 20, 20);
    m_columna->setSpacing(14);
    setWidget(m_cuerpo);

    // One handler serves all the signals, since any change redraws the whole page. A model
    // property newly shown on the page needs its signal in this list, or the page would go on
    // showing the old value. The list deduces a single type, so every signal in it must have the
    // same signature.
    const auto cambio = [this] { pedirReconstruir(); };
    for (auto senal : {&Peticiones::abiertoChanged, &Peticiones::hastaChanged, &Peticiones::urlChanged,
                       &Peticiones::cortaChanged, &Peticiones::listaChanged, &Peticiones::cambiandoChanged,
                       &Peticiones::errorChanged, &Peticiones::karaokePausaChanged, &Peticiones::configChanged,
                       &Peticiones::propinasChanged, &Peticiones::propinasNocheChanged,
                       &Peticiones::athPendientesChanged, &Peticiones::monedaChanged, &Peticiones::horarioChanged,
                       &Peticiones::sinPistaChanged, &Peticiones::buscandoPistaChanged, &Peticiones::discoNChanged,
                       &Peticiones::karaokeChanged})
        connect(&m_pet, senal, this, cambio);
    connect(&m_pref.cambios(claves::pantallaQR), &CambioPreferencia::cambio, this, cambio);
    reconstruir();
}

VistaPeticiones::~VistaPeticiones() = default;

void VistaPeticiones::showEvent(QShowEvent* evento)
{
    QScrollArea::showEvent(evento);
    // Fresh lists at once, rather than at the model's next tick.
    if (!evento->spontaneous())
        m_pet.revisar();
}

// The unfolded state lives in a member because the title button that toggles it is replaced at
// every redraw. Setting the value it already has asks for no redraw.
void VistaPeticiones::setVerPropinas(bool ver)
{
    if (ver == m_verPropinas)
        return;
    m_verPropinas = ver;
    pedirReconstruir();
}

void VistaPeticiones::setVerAtendidas(bool ver)
{
    if (ver == m_verAtendidas)
        return;
    m_verAtendidas = ver;
    pedirReconstruir();
}

// Signal handlers come through here instead of calling reconstruir. m_pendiente goes along by
// name, and reconstruir lowers it before it starts drawing, so it is free to mark a change that
// arrives during the drawing.
void VistaPeticiones::pedirReconstruir()
{
    pedirLuego(this, m_pendiente, [this] { reconstruir(); });
}

void VistaPeticiones::reconstruir()
{
    m_pendiente = false;
    // The keyboard leaves the old sections first: a focused control that goes would hand the focus
    // to the next one, and the page would scroll to it, away from where the member was.
    if (QWidget* foco = QApplication::focusWidget(); foco && m_cuerpo->isAncestorOf(foco))
        setFocus(Qt::OtherFocusReason);
    // Only widgets standing directly in the column are disposed of here, together with their
    // children. A bare layout added to the column has no widget of its own, and its labels would
    // stay behind on m_cuerpo; that is why each section puts its rows inside a widget.
    while (QLayoutItem* item = m_columna->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    m_columna->addWidget(encabezado());
    // Both tests are needed by cantandoAhora: it dereferences the karaoke object and expects the
    // first request of the karaoke queue.
    if (m_pet.karaoke && m_pet.karaoke->activo()) {
        const QList<Peticion> colaK = m_pet.colaKaraoke();
        if (!colaK.isEmpty())
            m_columna->addWidget(cantandoAhora(colaK.first()));
    }
    const ConfigPeticiones& c = m_pet.config();
    // Tips show when they are switched on and there is an account to receive them, or when some
    // have already come in. Switching them off during the night therefore does not hide those
    // received.
    if ((c.propinas && (!c.paypal.isEmpty() || !c.ath.isEmpty())) || !m_pet.propinas().isEmpty())
        m_columna->addWidget(seccionPropinas());
    // With the page closed the sections stay as long as requests remain, so the DJ can finish
    // them.
    if (m_pet.abierto() || !m_pet.lista().isEmpty())
        seccionesDeTrabajo(m_columna);
    m_columna->addStretch(1);
    // The new sections shown now, not at the turn the layout would show them: a layout pass before
    // then (the service's answer drawing the page again while the last drawing settles) would find
    // the page empty, shrink it to one screen and scroll it to the top.
    if (m_cuerpo->isVisible()) {
        for (int i = 0; i < m_columna->count(); ++i) {
            // Null for the stretch at the end. A widget that was shown or hidden on purpose keeps
            // that state; only those nobody has decided about are shown.
            QWidget* w = m_columna->itemAt(i)->widget();
            if (w && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                w->show();
        }
    }
}

// `deFuera` marks text that comes from outside the program, such as names, songs, messages or the
// service's error, and takes it through etiquetaPlana. The program's own texts are set to plain
// format, so a "<" in them is not read as markup.
QLabel* VistaPeticiones::texto(const QString& t, qreal puntos, QWidget* padre, bool deFuera)
{
    auto* l = deFuera ? etiquetaPlana(t, padre) : new QLabel(t, padre);
    if (!deFuera)
        l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(l->font(), puntos));
    return l;
}

// Gives a neighbour's widget a named place without margins. The neighbour may be absent and crear
// may return null; in both cases nothing is added to the layout.
QWidget* VistaPeticiones::pieza(Vecino<Pieza>& cual, const char* nombre)
{
    auto* sitio = new QWidget(m_cuerpo);
    sitio->setObjectName(QString::fromLatin1(nombre));
    auto* capa = new QVBoxLayout(sitio);
    capa->setContentsMargins(0, 0, 0, 0);
    if (cual) {
        if (QWidget* w = cual->crear())
            capa->addWidget(w);
    }
    if (capa->isEmpty())
        sitio->hide();
    return sitio;
}

// --- Header --------------------------------------------------------------------------------------

QString VistaPeticiones::hora(const QDateTime& t)
{
    // Converted to local time first, since the moment may be held in another zone. The default
    // locale decides between forms such as 20:00 and 8:00 PM.
    return QLocale().toString(t.toLocalTime().time(), QLocale::ShortFormat);
}

// The branches go from the most to the least that is known. An exact moment in `hasta` is shown;
// without it, `conCierre` tells that the schedule has a closing time, and the text then leaves the
// hour out rather than claim there is none. When the page is closed the other two arguments do not
// matter.
QString VistaPeticiones::textoEstado(bool abierto, const std::optional<QDateTime>& hasta, bool conCierre)
{
    if (abierto && hasta)
        return L("Abiertas · se cierran solas a las %@", hora(*hasta));
    if (abierto && conCierre)
        return L("Abiertas");
    // An open page whose closing time the service did not give is still open.
    if (abierto)
        return L("Abiertas · sin hora de cierre");
    return L("Cerradas: quien abra la dirección ve «El DJ no está recibiendo peticiones ahora».");
}

// Two columns: texts and controls on the left, which takes the spare width, and the QR code on the
// right when there is an address. Helpers that create their widgets on m_cuerpo are safe to use
// here because adding them to a layout of `cab` makes them its children, so they go with it at the
// next redraw.
QWidget* VistaPeticiones::encabezado()
{
    auto* cab = new QWidget(m_cuerpo);
    cab->setObjectName(QStringLiteral("encabezado"));
    auto* fila = new QHBoxLayout(cab);
    fila->setContentsMargins(0, 8, 0, 8);
    fila->setSpacing(22);

    auto* izq = new QVBoxLayout;
    izq->setSpacing(8);
    fila->addLayout(izq, 1);
    const QColor sec = colores::secundario(this);

    QLabel* titulo = texto(L("Peticiones"), 22, cab);
    titulo->setFont(letras::conPuntos(titulo->font(), 22, QFont::Black));
    izq->addWidget(titulo);
    izq->addWidget(pieza(m_vecinos.selectorVenue, "selectorVenue"));
    QLabel* explica = texto(
        L("El público escanea el QR, escoge Música o Karaoke, busca la canción y te llega aquí. No necesita cuenta."), 12,
        cab);
    explica->setWordWrap(true);
    pintarTexto(explica, sec);
    izq->addWidget(explica);

    // The switch shows the model's state only: the model moves it once the page really opened or closed.
    auto* recibir = new QCheckBox(L("Recibir peticiones"), cab);
    recibir->setObjectName(QStringLiteral("recibir"));
    recibir->setChecked(m_pet.abierto());
    // Locked while the model is still opening or closing the page, so a second request cannot
    // start on top of the first.
    recibir->setEnabled(!m_pet.cambiando());
    connect(recibir, &QCheckBox::clicked, this, [this, recibir](bool v) {
        // By the time clicked arrives the box has already flipped itself, so it is put back before
        // the model is asked. If the change fails, the box is then still right. setChecked does
        // not emit clicked, so this does not call itself again.
        recibir->setChecked(m_pet.abierto());
        m_pet.abrir(v);
    });
    izq->addWidget(recibir);

    // The last argument tells only whether the schedule has a closing time; the hour in the text
    // comes from hasta().
    QLabel* estado = texto(textoEstado(m_pet.abierto(), m_pet.hasta(), m_pet.horario().cierre.has_value()), 12, cab);
    estado->setObjectName(QStringLiteral("estado"));
    estado->setWordWrap(true);
    pintarTexto(estado, m_pet.abierto() ? colores::pool() : sec);
    izq->addWidget(estado);

    if (m_pet.abierto() && m_pet.config().karaoke && m_pet.discoN() > 0) {
        QLabel* disco = texto(L("🎤 %@ karaokes de tu disco salen primero en la página del público.",
                                QLocale().toString(m_pet.discoN())),
                              12, cab);
        disco->setObjectName(QStringLiteral("disco"));
        disco->setWordWrap(true);
        pintarTexto(disco, sec);
        izq->addWidget(disco);
    }
    if (m_pet.error()) {
        QLabel* error = texto(*m_pet.error(), 12, cab, true);
        error->setObjectName(QStringLiteral("error"));
        error->setWordWrap(true);
        pintarTexto(error, colores::zenobra());
        izq->addWidget(error);
    }
    // Null while there is nothing to tell about the night.
    if (QWidget* noche = filaDeLaNoche())
        izq->addWidget(noche);

    if (!m_pet.corta().isEmpty()) {
        izq->addSpacing(4);
        auto* dir = new QHBoxLayout;
        dir->setSpacing(8);
        QLabel* corta = texto(m_pet.corta(), 13, cab, true);
        corta->setObjectName(QStringLiteral("corta"));
        QFont fija = letras::conPuntos(QFontDatabase::systemFont(QFontDatabase::FixedFont), 13, QFont::DemiBold);
        // Replaces the font that texto set with the system's fixed-width one at the same size.
        corta->setFont(fija);
        corta->setTextInteractionFlags(Qt::TextSelectableByMouse);
        dir->addWidget(corta);
        QPushButton* copiar = botonChico(L("Copiar"), cab, nullptr, "copiar");
        connect(copiar, &QPushButton::clicked, this, [this] { m_pet.copiarDireccion(); });
        dir->addWidget(copiar);
        QPushButton* abrir = botonChico(L("Abrir"), cab, nullptr, "abrir");
        // The full address, not the short one; one that is no web address opens nothing.
        connect(abrir, &QPushButton::clicked, this, [this] {
            // Strict parsing refuses a malformed address instead of mending it, and an empty one
            // counts as invalid too.
            const QUrl url(m_pet.url(), QUrl::StrictMode);
            if (url.isValid())
                plataforma::abrirDireccion(url);
        });
        dir->addWidget(abrir);
        dir->addStretch(1);
        izq->addLayout(dir);
    }

    izq->addSpacing(2);
    // The switch above the buttons: side by side they would not fit the smallest window beside the QR.
    auto* qr = new QCheckBox(L("Enseñar el QR en la pantalla externa"), cab);
    qr->setObjectName(QStringLiteral("pantallaQR"));
    // Set before the connection, so drawing the page does not write the preference. A press writes
    // it, and its change signal then brings a redraw that reads it back.
    qr->setChecked(m_pref.valor(claves::pantallaQR));
    connect(qr, &QCheckBox::toggled, this, [this](bool v) { m_pref.fijar(claves::pantallaQR, v); });
    izq->addWidget(qr);
    auto* botones = new QHBoxLayout;
    botones->setSpacing(10);
    QPushButton* config = botonChico(L("Configuración de peticiones…"), cab, "gearshape", "configurar");
    connect(config, &QPushButton::clicked, this, &VistaPeticiones::configurar);
    botones->addWidget(config);
    QPushButton* tarjeta = botonChico(L("Mi tarjeta"), cab, "person.crop.square", "tarjeta");
    tarjeta->setToolTip(L("Tu página de DJ con tu QR: dónde te encuentran, contratación, contacto y peticiones cuando estás en vivo"));
    // Without a neighbour to supply the card the button is shown but cannot be pressed.
    tarjeta->setEnabled(static_cast<bool>(m_vecinos.tarjeta));
    connect(tarjeta, &QPushButton::clicked, this, &VistaPeticiones::abrirTarjeta);
    botones->addWidget(tarjeta);
    botones->addStretch(1);
    izq->addLayout(botones);

    izq->addSpacing(2);
    izq->addWidget(pieza(m_vecinos.controlesKaraoke, "controlesKaraoke"));

    if (m_pet.karaokePausa()) {
        QLabel* pausa = texto(L("Los karaokes del Pool vuelven el 7 de octubre: hasta entonces el público escoge la "
                                "canción y tú buscas la pista con «Buscar»."),
                              12, cab);
        pausa->setObjectName(QStringLiteral("pausa"));
        pausa->setWordWrap(true);
        pintarTexto(pausa, conAlfa(colores::karaoke(), 0.9));
        izq->addWidget(pausa);
    }
    // Offered only when there is something to empty. The press merely opens the question; the
    // deletion waits for its answer.
    if (!m_pet.lista().isEmpty()) {
        auto* vaciar = new QPushButton(L("Vaciar la lista…"), cab);
        vaciar->setObjectName(QStringLiteral("vaciarLista"));
        vaciar->setFlat(true);
        pintarTexto(vaciar, rojoAviso());
        connect(vaciar, &QPushButton::clicked, this, &VistaPeticiones::preguntarVaciar);
        auto* filaVaciar = new QHBoxLayout;
        filaVaciar->addWidget(vaciar);
        filaVaciar->addStretch(1);
        izq->addLayout(filaVaciar);
    }

    if (!m_pet.url().isEmpty()) {
        auto* der = new QVBoxLayout;
        der->setSpacing(6);
        // Encodes the full address, while the short one is what stands as text on the left.
        auto* codigo = new VistaQR(m_pet.url(), kLadoQR, cab);
        codigo->setObjectName(QStringLiteral("qr"));
        if (!m_pet.abierto()) {
            // The code stays in its place while the page is closed, only fainter. The widget owns
            // the effect, so it is gone with the next redraw.
            auto* tenue = new QGraphicsOpacityEffect(codigo);
            tenue->setOpacity(kOpacidadCerrada);
            codigo->setGraphicsEffect(tenue);
        }
        der->addWidget(codigo, 0, Qt::AlignHCenter);
        QLabel* pie = texto(L("Pide tu canción"), 10, cab);
        pie->setFont(letras::conPuntos(pie->font(), 10, QFont::Bold));
        pintarTexto(pie, sec);
        der->addWidget(pie, 0, Qt::AlignHCenter);
        der->addStretch(1);
        fila->addLayout(der);
    }
    return cab;
}

// --- Tonight's row -------------------------------------------------------------------------------

QString VistaPeticiones::lineaFila(const HorarioNoche& h)
{
    // The finishing time is an estimate, hence the "≈", and is left out when the schedule has
    // none.
    if (h.fin)
        return L("Fila: %@ · termina ≈ %@", h.filaTexto(), hora(*h.fin));
    return L("Fila: %@", h.filaTexto());
}

// The first case that applies wins: a full list hides the notice of the last turns, and within a
// full one the DJ's own closing comes before the mention of music. An empty string means no
// notice, and the caller then adds no label.
QString VistaPeticiones::avisoLista(const HorarioNoche& h)
{
    if (h.llena) {
        if (h.forzar == QLatin1String("cerrar"))
            return L("🎤 Lista de karaoke cerrada por ti.");
        if (h.musicaLlena)
            return L("🎤 Lista de karaoke llena: ya no se aceptan más karaokes ni música.");
        return L("🎤 Lista de karaoke llena: ya no se aceptan más karaokes.");
    }
    if (h.ultimos)
        return L("🎤 Últimos turnos de la noche (el público lo ve).");
    return {};
}

QString VistaPeticiones::avisoNoCantaran(const HorarioNoche& h)
{
    if (h.noCantaran <= 0)
        return {};
    // Only the first kNombres names are listed, while the sentence gives the whole number, so the
    // count can be larger than the names shown.
    const QString nombres = h.noCantaranNombres.mid(0, kNombres).join(QStringLiteral(", "));
    if (h.noCantaran == 1)
        return L("⚠︎ 1 persona no cantaría si no alcanza: %@. Las primeras de cada quien ya van antes que las segundas.",
                 nombres);
    return L("⚠︎ %lld personas no cantarían si no alcanza: %@. Las primeras de cada quien ya van antes que las segundas.",
             h.noCantaran, nombres);
}

// Returns null when the page is closed and no closing time is set. With a closing time the panel
// also shows while the page is closed, so the DJ can see the schedule before opening.
QWidget* VistaPeticiones::filaDeLaNoche()
{
    const HorarioNoche& h = m_pet.horario();
    if (!m_pet.abierto() && !h.cierre)
        return nullptr;
    const bool pasa = h.sePasa();
    const QColor sec = colores::secundario(this);
    QFrame* caja = panel(conAlfa(pasa ? rojoAviso() : sec, 0.08), 8, m_cuerpo);
    // The name has to stay "panel" because the style sheet selects by it; another would lose the
    // background. The properties below tell this panel from the singer's.
    caja->setObjectName(QStringLiteral("panel"));
    caja->setProperty("noche", true);
    caja->setProperty("sePasa", pasa);
    auto* col = new QVBoxLayout(caja);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(4);

    auto* linea = new QHBoxLayout;
    linea->setSpacing(6);
    linea->addWidget(iconos::etiqueta("hourglass", letras::pixeles(12.5), pasa ? rojoAviso() : sec, caja));
    QLabel* fila = texto(lineaFila(h), 12.5, caja);
    fila->setObjectName(QStringLiteral("lineaFila"));
    fila->setFont(letras::conPuntos(fila->font(), 12.5, QFont::DemiBold));
    if (pasa)
        pintarTexto(fila, rojoAviso());
    linea->addWidget(fila);
    if (h.cierre) {
        // The time stays whole when the line wraps.
        QLabel* cierre = texto(L("· cierre %@", hora(*h.cierre).replace(u' ', QChar(0x00A0))), 12, caja);
        cierre->setObjectName(QStringLiteral("cierre"));
        // Beside the QR at the smallest window the line leaves it little room.
        cierre->setWordWrap(true);
        pintarTexto(cierre, sec);
        linea->addWidget(cierre);
    }
    linea->addStretch(1);
    col->addLayout(linea);

    if (const QString aviso = avisoLista(h); !aviso.isEmpty()) {
        QLabel* l = texto(aviso, 12, caja);
        l->setObjectName(QStringLiteral("avisoLista"));
        l->setWordWrap(true);
        l->setFont(letras::conPuntos(l->font(), 12, QFont::DemiBold));
        pintarTexto(l, h.llena ? colores::karaoke() : colores::pool());
        col->addWidget(l);
    }
    if (const QString nadie = avisoNoCantaran(h); !nadie.isEmpty()) {
        // The names are the public's own.
        QLabel* l = texto(nadie, 11.5, caja, true);
        l->setObjectName(QStringLiteral("noCantaran"));
        l->setWordWrap(true);
        pintarTexto(l, naranja());
        col->addWidget(l);
    }

    auto* mandos = new QHBoxLayout;
    mandos->setSpacing(8);
    // Adds one button that sends `modo` to the model. The word is copied into a QString for the
    // inner handler, which runs long after this function has returned.
    const auto forzar = [this, caja, mandos](const QString& titulo, const QString& ayuda, const char* nombre,
                                             const char* modo) {
        QPushButton* b = botonChico(titulo, caja, nullptr, nombre);
        b->setToolTip(ayuda);
        const QString m = QString::fromLatin1(modo);
        connect(b, &QPushButton::clicked, this, [this, m] { m_pet.forzar(m); });
        mandos->addWidget(b);
    };
    // The mode in force gets no button. With "cerrar" forced, for example, the row offers "Seguir
    // aceptando" and "Automático".
    if (h.forzar != QLatin1String("seguir"))
        forzar(L("Seguir aceptando"), L("Aceptar karaokes aunque la fila pase del cierre"), "seguir", "seguir");
    if (h.forzar != QLatin1String("cerrar"))
        forzar(L("Cerrar ya"), L("No aceptar más karaokes desde ya"), "cerrarYa", "cerrar");
    // An empty value means nothing is forced and the schedule already decides, so there is nothing
    // to return to.
    if (!h.forzar.isEmpty())
        forzar(L("Automático"), L("Que decida el horario"), "automatico", "auto");
    // The hint takes the place of the stretch, filling the rest of the row when there is no
    // closing time to work with.
    if (!h.cierre) {
        QLabel* sinCierre = texto(L("Pon la hora de cierre en Configuración para que se llene sola."), 11, caja);
        sinCierre->setObjectName(QStringLiteral("sinCierre"));
        sinCierre->setWordWrap(true);
        pintarTexto(sinCierre, sec);
        mandos->addWidget(sinCierre, 1);
    } else {
        mandos->addStretch(1);
    }
    col->addLayout(mandos);
    return caja;
}

// --- Singing now ---------------------------------------------------------------------------------

QWidget* VistaPeticiones::cantandoAhora(const Peticion& p)
{
    // Dereferenced without a test: reconstruir calls this only when the karaoke object exists and
    // is active.
    KaraokePeticiones& mk = *m_pet.karaoke;
    const QList<Peticion> colaK = m_pet.colaKaraoke();
    // `p` is the first of this same queue, so the next singer is the second entry, and there is
    // none when the queue holds a single request.
    const std::optional<Peticion> proximo = colaK.size() > 1 ? std::optional<Peticion>(colaK.at(1)) : std::nullopt;
    const std::optional<Peticion> actual = mk.actual();
    // Being first in the queue is not yet being on stage: karaoke mode must be singing, and
    // singing this very request. Otherwise the panel says whose turn it is and offers to start.
    const bool enEscena = mk.cantando() && actual && actual->id == p.id;

    QFrame* caja = panel(conAlfa(colores::karaoke(), 0.10), 12, m_cuerpo);
    caja->setProperty("cantando", true);
    auto* fila = new QHBoxLayout(caja);
    fila->setContentsMargins(10, 10, 10, 10);
    fila->setSpacing(14);
    fila->addWidget(iconos::etiqueta("music.mic", letras::pixeles(26), colores::karaoke(), caja));

    auto* col = new QVBoxLayout;
    col->setSpacing(3);
    QLabel* quien = texto(enEscena ? L("Ahora canta: %@", p.cantante()) : L("Le toca a: %@", p.cantante()), 17, caja, true);
    quien->setObjectName(QStringLiteral("quienCanta"));
    quien->setWordWrap(true);
    quien->setFont(letras::conPuntos(quien->font(), 17, QFont::Black));
    col->addWidget(quien);
    QString cancion = p.tituloVisible();
    if (!p.artista.isEmpty())
        cancion += QStringLiteral(" — ") + p.artista;
    // simplified turns line breaks and runs of spaces into single spaces, so a title typed by the
    // public cannot spread over the panel.
    QLabel* que = texto(cancion.simplified(), 12.5, caja, true);
    que->setObjectName(QStringLiteral("queCanta"));
    que->setWordWrap(true);
    pintarTexto(que, colores::secundario(this));
    col->addWidget(que);
    if (proximo) {
        QLabel* sig = texto(L("Próximo: %@ — %@", proximo->cantante(), proximo->tituloVisible()).simplified(), 12, caja, true);
        sig->setObjectName(QStringLiteral("proximo"));
        sig->setWordWrap(true);
        sig->setFont(letras::conPuntos(sig->font(), 12, QFont::DemiBold));
        pintarTexto(sig, colores::karaoke());
        col->addWidget(sig);
    }
    fila->addLayout(col, 1);

    const QString id = p.id;
    // The request as the model holds it when pressed, not as it was drawn.
    const auto ahora = [this, id]() -> std::optional<Peticion> {
        // Searches by id at the moment of the press and returns a copy. A request that has left
        // the list meanwhile gives nothing, and the button then does nothing.
        for (const Peticion& x : m_pet.lista())
            if (x.id == id)
                return x;
        return std::nullopt;
    };
    // While this singer is not on stage exactly one of the next two buttons appears: play when the
    // request has a track, search when it has none.
    if (!enEscena && p.tema()) {
        QPushButton* poner = botonChico(L("Poner"), caja, "play.fill", "poner");
        connect(poner, &QPushButton::clicked, this, [this, ahora] {
            // Karaoke mode is tested again because it may have gone between the drawing and the
            // press.
            if (const auto x = ahora(); x && m_pet.karaoke)
                m_pet.karaoke->ponerKaraoke(*x);
        });
        fila->addWidget(poner);
    }
    if (!enEscena && !p.tema()) {
        QPushButton* buscarPista = botonChico(L("Buscar pista"), caja, "magnifyingglass", "buscarPista");
        connect(buscarPista, &QPushButton::clicked, this, [this, ahora] {
            if (const auto x = ahora())
                buscar(*x);
        });
        fila->addWidget(buscarPista);
    }
    // Present whether or not the singer was started from here, so a turn can always be ended. The
    // longer text appears only when somebody follows.
    QPushButton* fin = botonChico(proximo ? L("✓ Terminó · pasar al próximo") : L("✓ Terminó"), caja, "forward.end.fill", "terminar");
    colores::destacar(*fin, colores::karaoke());
    connect(fin, &QPushButton::clicked, this, [this, ahora] {
        if (const auto x = ahora(); x && m_pet.karaoke)
            m_pet.karaoke->terminar(*x);
    });
    fila->addWidget(fin);
    return caja;
}

// --- Tips ----------------------------------------------------------------------------------------

QString VistaPeticiones::tituloPropinas(double noche, const QString& moneda, qint64 athPendientes)
{
    // The pending ATH tips are named as a number beside the night's amount, and only when there
    // are some.
    if (athPendientes > 0)
        return L("💸 Propinas · esta noche %@ · %lld de ATH por verificar", dolares(noche, moneda), athPendientes);
    return L("💸 Propinas · esta noche %@", dolares(noche, moneda));
}

// Folded, it is just the title with the night's sum; the rows are built only when unfolded. The
// title button flips m_verPropinas, and the redraw brings the other form.
QWidget* VistaPeticiones::seccionPropinas()
{
    auto* sec = new QWidget(m_cuerpo);
    sec->setObjectName(QStringLiteral("seccionPropinas"));
    auto* col = new QVBoxLayout(sec);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);

    auto* cab = new QHBoxLayout;
    auto* titulo = new QToolButton(sec);
    titulo->setObjectName(QStringLiteral("tituloPropinas"));
    titulo->setAutoRaise(true);
    titulo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Mirrors the button so that the arrow stands to the right of the text.
    titulo->setLayoutDirection(Qt::RightToLeft);
    titulo->setText(tituloPropinas(m_pet.propinasNoche(), m_pet.moneda(), m_pet.athPendientes()));
    titulo->setIcon(iconos::icono(m_verPropinas ? "chevron.down" : "chevron.right"));
    titulo->setFont(letras::conPuntos(titulo->font(), 13, QFont::Bold));
    connect(titulo, &QToolButton::clicked, this, [this] { setVerPropinas(!m_verPropinas); });
    cab->addWidget(titulo);
    cab->addStretch(1);
    col->addLayout(cab);
    if (!m_verPropinas)
        return sec;

    const QColor gris = colores::secundario(this);
    const QList<Propina>& propinas = m_pet.propinas();
    if (propinas.isEmpty()) {
        QLabel* vacio = texto(L("Todavía no hay propinas. Salen en la página del QR, debajo de la petición."), 12, sec);
        vacio->setObjectName(QStringLiteral("sinPropinas"));
        pintarTexto(vacio, gris);
        col->addWidget(vacio);
    }
    // Shows at most the first kPropinas of the list. The sum in the title comes from the model and
    // not from these rows, so it need not match what they add up to.
    for (qsizetype i = 0; i < propinas.size() && i < kPropinas; ++i)
        col->addWidget(filaPropina(propinas.at(i)));
    // Explained only to a DJ who has an ATH account set, whether or not there are tips yet.
    if (!m_pet.config().ath.isEmpty()) {
        QLabel* ath = texto(L("ATH Móvil no se puede verificar solo: el cliente te avisa cuánto envió y su nombre en ATH; "
                              "búscala en tu app de ATH y dale ✓ Verificado (hasta entonces no sube ni cuenta)."),
                            11, sec);
        ath->setObjectName(QStringLiteral("explicaATH"));
        ath->setWordWrap(true);
        pintarTexto(ath, gris);
        col->addWidget(ath);
    }
    return sec;
}

// One tip in a row: amount, who sent it with any message, then what can be done or was decided
// about it, and the time. An ATH tip still pending gets the two buttons that settle it.
QWidget* VistaPeticiones::filaPropina(const Propina& t)
{
    auto* fila = new QWidget(m_cuerpo);
    fila->setObjectName(QStringLiteral("propina_") + t.id);
    fila->setProperty("propina", true);
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 2, 0, 2);
    capa->setSpacing(10);
    const QColor gris = colores::secundario(this);

    QLabel* monto = texto(dolares(t.monto, t.moneda), 15, fila);
    monto->setObjectName(QStringLiteral("monto"));
    QFont f = letras::conPuntos(monto->font(), 15, QFont::Black);
    // A rejected tip stays in the list with its amount struck through.
    f.setStrikeOut(t.estado == QLatin1String("rechazada"));
    monto->setFont(f);
    monto->setFixedWidth(64);
    // Green for a verified tip, orange for a pending one, grey for the rest, which includes the
    // rejected.
    pintarTexto(monto, t.estado == QLatin1String("verificada") ? colores::verde()
                           : t.pendiente()                     ? naranja()
                                                               : gris);
    capa->addWidget(monto);

    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    QString quien = t.quien();
    // Adds the digits only to ATH tips that carry them, for example "Ana · ••1234", which helps
    // the DJ find the payment.
    if (t.esATH() && !t.ult4.isEmpty())
        quien += QStringLiteral(" · ••") + t.ult4;
    QLabel* q = texto(quien.simplified(), 13, fila, true);
    q->setObjectName(QStringLiteral("quien"));
    q->setWordWrap(true);
    q->setFont(letras::conPuntos(q->font(), 13, QFont::DemiBold));
    col->addWidget(q);
    if (!t.mensaje.isEmpty()) {
        QLabel* m = texto(L("“%@”", t.mensaje), 11.5, fila, true);
        m->setObjectName(QStringLiteral("mensaje"));
        QFont fm = m->font();
        fm.setItalic(true);
        m->setFont(fm);
        m->setWordWrap(true);
        // Cuts a long message at two lines, with two pixels to spare: a line spacing of 16 gives
        // 34. It is measured after the italic font is set, because the height depends on the font.
        m->setMaximumHeight(m->fontMetrics().lineSpacing() * 2 + 2);
        pintarTexto(m, gris);
        col->addWidget(m);
    }
    // Decides both the question under the name and the buttons on the right, so the two always
    // appear together. An expired tip changes only the wording and can still be verified.
    const bool athPendiente = t.esATH() && t.pendiente();
    if (athPendiente) {
        QLabel* a = texto(t.vencida ? L("por ATH Móvil · ¿te llegó? (sin verificar: no cuenta)")
                                    : L("por ATH Móvil · ¿te llegó?"),
                          11, fila);
        a->setObjectName(QStringLiteral("preguntaATH"));
        a->setWordWrap(true);
        pintarTexto(a, naranja());
        col->addWidget(a);
    }
    capa->addLayout(col, 1);

    // The handlers keep a copy of the id, since `t` refers to an entry of the model's list, which
    // may have changed by the time of the press.
    const QString id = t.id;
    if (athPendiente) {
        QPushButton* si = botonChico(L("✓ Verificado"), fila, nullptr, "verificar");
        pintarTexto(si, colores::verde());
        connect(si, &QPushButton::clicked, this, [this, id] { m_pet.verificarATH(id, true); });
        capa->addWidget(si);
        QPushButton* no = botonChico(L("✗ No llegó"), fila, nullptr, "rechazar");
        connect(no, &QPushButton::clicked, this, [this, id] { m_pet.verificarATH(id, false); });
        capa->addWidget(no);
    } else if (t.estado == QLatin1String("rechazada")) {
        QLabel* no = texto(L("no llegó"), 11, fila);
        no->setObjectName(QStringLiteral("noLlego"));
        pintarTexto(no, gris);
        capa->addWidget(no);
    } else if (t.verificada) {
        auto* sello = new QWidget(fila);
        sello->setObjectName(QStringLiteral("sello"));
        auto* s = new QHBoxLayout(sello);
        s->setContentsMargins(0, 0, 0, 0);
        s->setSpacing(4);
        s->addWidget(iconos::etiqueta("checkmark.seal.fill", letras::pixeles(11), colores::verde(), sello));
        QLabel* l = texto(t.esATH() ? L("ATH verificada por ti") : L("verificada por PayPal"), 11, sello);
        l->setObjectName(QStringLiteral("verificada"));
        pintarTexto(l, colores::verde());
        s->addWidget(l);
        capa->addWidget(sello);
    }
    QLabel* cuando = texto(hora(t.fecha), 11, fila);
    pintarTexto(cuando, gris);
    capa->addWidget(cuando);
    return fila;
}

// --- The working sections ------------------------------------------------------------------------

void VistaPeticiones::seccionesDeTrabajo(QVBoxLayout* columna)
{
    const QColor gris = colores::secundario(this);
    // Adds a section title to the column and returns its row, so that a caller can still place a
    // button at the right, after the stretch.
    const auto titulo = [this, columna](const QString& t, const char* nombre) {
        auto* cab = new QHBoxLayout;
        QLabel* l = texto(t, 13, m_cuerpo);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setFont(letras::conPuntos(l->font(), 13, QFont::Bold));
        cab->addWidget(l);
        cab->addStretch(1);
        // The row needs a widget of its own: reconstruir disposes of the column's widgets, and a
        // bare layout would leave its label behind. Whatever is added to the row later becomes a
        // child of this widget too.
        auto* w = new QWidget(m_cuerpo);
        w->setLayout(cab);
        cab->setContentsMargins(0, 6, 0, 0);
        columna->addWidget(w);
        return cab;
    };
    const auto nota = [this, columna, gris](const QString& t, const char* nombre) {
        QLabel* l = texto(t, 12, m_cuerpo);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setWordWrap(true);
        pintarTexto(l, gris);
        columna->addWidget(l);
    };

    // New.
    const QList<Peticion> musica = m_pet.nuevasMusica();
    const QList<Peticion> karaoke = m_pet.nuevasKaraoke();
    QHBoxLayout* cabNuevas = titulo(L("Nuevas · %lld", m_pet.nuevas()), "tituloNuevas");
    // With a single karaoke request its own row is enough, so the button for all of them needs at
    // least two.
    if (karaoke.size() >= 2) {
        QPushButton* todos = botonPlano(L("Todos los karaokes a la cola"), m_cuerpo, "todosKaraokes");
        todos->setToolTip(L("Entran por turnos: uno por persona en cada ronda"));
        // The list as the model orders it when pressed.
        connect(todos, &QPushButton::clicked, this, [this] { m_pet.marcar(m_pet.nuevasKaraoke(), QStringLiteral("en_cola")); });
        cabNuevas->addWidget(todos);
    }
    if (musica.isEmpty() && karaoke.isEmpty())
        nota(m_pet.abierto() ? L("Todavía no hay peticiones. Llegan aquí solas.") : L("No hay peticiones nuevas."),
             "vacioNuevas");
    // An empty list adds nothing, not even a widget. `esCola` is true only for the queue, and a
    // search asked for in any row comes back to buscar.
    const auto filas = [this, columna](const QList<Peticion>& lista, bool esCola, const char* nombre) {
        if (lista.isEmpty())
            return;
        auto* l = new ListaPeticiones(&m_pet, esCola, [this](const Peticion& p) { buscar(p); }, m_modelos, m_cuerpo);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setPeticiones(lista);
        columna->addWidget(l);
    };
    filas(musica, false, "filasMusica");
    // The subtitle separates the two kinds, so it is left out when only one of them is present.
    if (!musica.isEmpty() && !karaoke.isEmpty()) {
        QLabel* sub = texto(L("🎤 Karaoke · por turnos"), 11, m_cuerpo);
        sub->setObjectName(QStringLiteral("subKaraoke"));
        sub->setFont(letras::conPuntos(sub->font(), 11, QFont::Bold));
        pintarTexto(sub, colores::karaoke());
        columna->addWidget(sub);
    }
    filas(karaoke, false, "filasKaraoke");

    // Queue.
    const QList<Peticion> cola = m_pet.cola();
    titulo(L("En cola · %lld", static_cast<qint64>(cola.size())), "tituloCola");
    if (cola.isEmpty())
        nota(L("La cola está vacía. Pasa aquí las que vas a tocar con «A la cola»."), "vacioCola");
    filas(cola, true, "filasCola");

    // Played and discarded.
    const QList<Peticion> atendidas = m_pet.atendidas();
    // Ends the function, so this section must remain the last: anything added below would be
    // missing whenever nothing has been attended.
    if (atendidas.isEmpty())
        return;
    auto* cab = new QHBoxLayout;
    cab->setContentsMargins(0, 6, 0, 0);
    auto* abrir = new QToolButton(m_cuerpo);
    abrir->setObjectName(QStringLiteral("tituloAtendidas"));
    abrir->setAutoRaise(true);
    abrir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    abrir->setLayoutDirection(Qt::RightToLeft);
    abrir->setText(L("Tocadas y descartadas · %lld", static_cast<qint64>(atendidas.size())));
    abrir->setIcon(iconos::icono(m_verAtendidas ? "chevron.down" : "chevron.right"));
    abrir->setFont(letras::conPuntos(abrir->font(), 13, QFont::Bold));
    connect(abrir, &QToolButton::clicked, this, [this] { setVerAtendidas(!m_verAtendidas); });
    cab->addWidget(abrir);
    cab->addStretch(1);
    QPushButton* quitar = botonPlano(L("Quitar las atendidas"), m_cuerpo, "quitarAtendidas");
    // false clears only the attended requests; the question about emptying the list passes true,
    // which clears them all.
    connect(quitar, &QPushButton::clicked, this, [this] { m_pet.limpiar(false); });
    cab->addWidget(quitar);
    auto* w = new QWidget(m_cuerpo);
    w->setLayout(cab);
    columna->addWidget(w);
    // Folded, the section keeps its title with the count and its button, and the rows are not
    // built.
    if (m_verAtendidas)
        filas(atendidas, false, "filasAtendidas");
}

// --- Sheets --------------------------------------------------------------------------------------

void VistaPeticiones::buscar(const Peticion& p)
{
    // Unlike the other sheets, a second call replaces the open one, since it may be about a
    // different request.
    if (m_buscar)
        m_buscar->close();
    // Set after the old sheet is told to close: that sheet's last callback empties m_buscando, and
    // if it runs during close() it must not wipe the new request.
    m_buscando = p;
    // The sheets stand over the window, so a change of language, which makes this view again, makes
    // them again in the new language instead of taking them away.
    HojaConIdioma::abrir(
        window(),
        [p, pet = &m_pet, catalogo = &m_catalogo, modelos = m_modelos](QWidget* padre) {
            // The factory works from copies and from pointers to longer-lived objects, never from
            // this view, because it can be run again once the view itself has been replaced.
            return new VistaBuscarPeticion(p, *pet, *catalogo, modelos, padre);
        },
        this, [this](QDialog* hoja) { m_buscar = hoja; }, [this] { m_buscando.reset(); });
}

void VistaPeticiones::configurar()
{
    // One sheet at a time: pressing again while it is open does nothing, so what is being typed
    // there is kept.
    if (m_config)
        return;
    HojaConIdioma::abrir(
        window(),
        [pet = &m_pet, pref = &m_pref, avisos = &m_avisos](QWidget* padre) {
            return new VistaConfigPeticiones(*pet, *pref, *avisos, padre);
        },
        this, [this](QDialog* hoja) { m_config = hoja; });
}

void VistaPeticiones::abrirTarjeta()
{
    // The neighbour is tested here and again inside the factory, which may run later, when the
    // sheet is made anew.
    if (m_tarjeta || !m_vecinos.tarjeta)
        return;
    HojaConIdioma::abrir(
        window(),
        [vecinos = &m_vecinos](QWidget* padre) { return vecinos->tarjeta ? vecinos->tarjeta->crear(padre) : nullptr; },
        this, [this](QDialog* hoja) { m_tarjeta = hoja; });
}

void VistaPeticiones::preguntarVaciar()
{
    if (m_vaciar)
        return;
    // The question hangs on this view rather than on the window, and its factory uses the view
    // itself, so it belongs to the page it was asked from.
    HojaConIdioma::abrir(
        this,
        [this](QWidget* padre) -> QDialog* {
            auto* caja = new QMessageBox(padre);
            caja->setIcon(QMessageBox::Warning);
            caja->setText(L("¿Vaciar la lista de peticiones?"));
            caja->setInformativeText(L("Se borran todas, también las nuevas y la cola. Úsalo al empezar otro evento."));
            QPushButton* si = caja->addButton(L("Vaciar"), QMessageBox::DestructiveRole);
            QPushButton* no = caja->addButton(L("Cancelar"), QMessageBox::RejectRole);
            // Return does not empty the night.
            caja->setDefaultButton(no);
            // Esc takes the same way out as Cancelar, so only a deliberate press of the other
            // button deletes anything.
            caja->setEscapeButton(no);
            connect(si, &QPushButton::clicked, this, [this] { m_pet.limpiar(true); });
            return caja;
        },
        this, [this](QDialog* hoja) { m_vaciar = static_cast<QMessageBox*>(hoja); });
}
