/*
 * Builds the modal sheet where the DJ edits the request page's settings. cargar takes a copy of
 * the model's settings into m_c and fills the controls from it, copia reads the controls back over
 * that copy, and guardar adds the tip amounts and passes the result to mandar, a coroutine that
 * waits for the model's answer. The switches for this computer stay out of that path: they write
 * to the preferences or to karaoke mode as soon as they change. The ver… methods redraw the parts
 * that depend on the tip mode, PayPal's state, karaoke mode or a running save.
 */
#include "requests/vistas/vistaconfigpeticiones.h"

#include "app/avisos.h"
#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "app/vozkaraoke.h"
#include "base/reloj.h"
#include "requests/peticion.h"
#include "requests/peticiones.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/soltar.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>

#include <cmath>

namespace {

// "Probar voz" calls this singer with this song.
const QString kCantanteMuestra = QStringLiteral("Lucía");
// Goes into both cancion and titulo of the sample request.
const QString kCancionDeMuestra = QStringLiteral("La Bamba");

// A titled group of rows. The title is a label of its own: a group box measures its title without
// the emoji font and cuts it short.
QVBoxLayout* seccionForma(QVBoxLayout* forma, const QString& titulo, QWidget* padre)
{
    // Title and frame both go into `forma`, but the layout handed back is the one inside the
    // frame, so whatever the caller adds lands within the border.
    auto* encabezado = new QLabel(titulo, padre);
    encabezado->setFont(letras::conPuntos(encabezado->font(), 12, QFont::DemiBold));
    forma->addWidget(encabezado);
    auto* caja = new QFrame(padre);
    caja->setFrameShape(QFrame::StyledPanel);
    auto* capa = new QVBoxLayout(caja);
    capa->setContentsMargins(12, 10, 12, 10);
    capa->setSpacing(8);
    forma->addWidget(caja);
    forma->addSpacing(4);
    return capa;
}

// The label is returned because two callers pass an empty text and keep the pointer: verPaypal and
// verModo write those texts later. The colour is a palette role, not a fixed value, so it follows
// the palette in use.
QLabel* ayudaForma(QVBoxLayout* capa, const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setWordWrap(true);
    l->setFont(letras::conPuntos(l->font(), 11));
    l->setForegroundRole(QPalette::PlaceholderText);
    capa->addWidget(l);
    return l;
}

// A label on the left, the controls on the right.
QWidget* filaForma(QVBoxLayout* capa, const QString& etiqueta, std::initializer_list<QWidget*> controles, QWidget* padre)
{
    auto* fila = new QWidget(padre);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    h->addWidget(new QLabel(etiqueta, fila), 1);
    // The controls were created with another parent; adding them to this layout makes them
    // children of `fila`. That is why disabling or hiding the returned row acts on its label and
    // its controls together, as verModo does with m_filaMinimo.
    for (QWidget* c : controles)
        h->addWidget(c);
    capa->addWidget(fila);
    return fila;
}

QDoubleSpinBox* campoNumero(QWidget* padre, const char* nombre)
{
    auto* c = new QDoubleSpinBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    // The program's language decides the decimal sign (4,5 in Spanish).
    c->setLocale(Idioma::localeActual());
    c->setDecimals(2);
    // The box itself keeps to these limits: a value set from outside them is moved to the nearer
    // bound, and one with more decimals is rounded, so 4.567 is held as 4.57 and copia reads 4.57
    // back.
    c->setRange(0, 9999);
    c->setButtonSymbols(QAbstractSpinBox::NoButtons);
    c->setFixedWidth(60);
    return c;
}

// `ejemplo` is only a placeholder: while it shows, text() is still empty, and an empty string is
// what copia takes.
QLineEdit* campoTexto(QWidget* padre, const char* nombre, const QString& ejemplo = {})
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setPlaceholderText(ejemplo);
    return c;
}

QCheckBox* casilla(const QString& texto, QWidget* padre, const char* nombre)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

// Changes one role in a copy of the label's palette, so its other colours stay as they were.
void colorTexto(QLabel* l, const QColor& color)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
}

} // namespace

// Uses the program's shared objects; the other constructor takes them from its caller. Either way
// the sheet holds plain references, so the three objects have to outlive it.
VistaConfigPeticiones::VistaConfigPeticiones(QWidget* parent)
    : VistaConfigPeticiones(Peticiones::shared(), Preferencias::shared(), Avisos::shared(), parent)
{
}

// The settings scroll in `cuerpo`, while the line and the two buttons are added to the outer
// column and stay in sight. Controls are created first, then connected, and cargar runs last
// because it writes to nearly all of them.
VistaConfigPeticiones::VistaConfigPeticiones(Peticiones& pet, Preferencias& preferencias, Avisos& avisos,
                                             QWidget* parent)
    : QDialog(parent), m_pet(pet), m_pref(preferencias), m_notas(avisos), m_mirarVoz(new QTimer(this))
{
    setObjectName(QStringLiteral("vistaConfigPeticiones"));
    setWindowFlag(Qt::Sheet);
    setModal(true);
    setFixedSize(kAncho, kAlto);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* desliza = new QScrollArea(this);
    desliza->setWidgetResizable(true);
    desliza->setFrameShape(QFrame::NoFrame);
    desliza->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cuerpo = new QWidget(desliza);
    auto* forma = new QVBoxLayout(cuerpo);
    forma->setContentsMargins(16, 16, 16, 16);
    forma->setSpacing(14);
    desliza->setWidget(cuerpo);
    columna->addWidget(desliza, 1);

    // --- The public page
    QVBoxLayout* pagina = seccionForma(forma, L("La página del público"), cuerpo);
    m_bienvenida = campoTexto(cuerpo, "bienvenida");
    filaForma(pagina, L("Título"), {m_bienvenida}, cuerpo);
    m_bienvenida->setMinimumWidth(300);
    ayudaForma(pagina, L("Vacío = «Pídele una canción a DJ …». Puedes poner {dj} donde va tu nombre."), cuerpo);
    m_musica = casilla(L("🎵 Recibir música"), cuerpo, "musica");
    pagina->addWidget(m_musica);
    m_karaoke = casilla(L("🎤 Recibir karaoke"), cuerpo, "karaoke");
    pagina->addWidget(m_karaoke);

    // --- Tonight's schedule
    QVBoxLayout* horario = seccionForma(forma, L("🕘 Horario de la noche"), cuerpo);
    m_termina = campoTexto(cuerpo, "termina", QStringLiteral("12:00 am"));
    m_termina->setFixedWidth(160);
    filaForma(horario, L("Termina a las"), {m_termina}, cuerpo);
    m_empieza = campoTexto(cuerpo, "empieza", QStringLiteral("8:00 pm"));
    m_empieza->setFixedWidth(160);
    filaForma(horario, L("Empieza a las (opcional)"), {m_empieza}, cuerpo);
    ayudaForma(horario,
               L("Si la hora de cierre ya pasó hoy, es la de mañana (12:00 am = medianoche). Al llegar, las peticiones "
                 "se cierran solas."),
               cuerpo);
    m_promKaraoke = campoNumero(cuerpo, "promKaraoke");
    filaForma(horario, L("Minutos por turno de karaoke"), {m_promKaraoke}, cuerpo);
    m_promMusica = campoNumero(cuerpo, "promMusica");
    filaForma(horario, L("Minutos por canción pedida"), {m_promMusica}, cuerpo);
    m_margen = campoNumero(cuerpo, "margen");
    filaForma(horario, L("Minutos de margen antes del cierre"), {m_margen}, cuerpo);
    m_musicaLlena = casilla(L("Al llenarse, cerrar también la música"), cuerpo, "musicaLlena");
    horario->addWidget(m_musicaLlena);
    ayudaForma(horario,
               L("Con estos números el sistema calcula cuánto falta para que pase toda la fila: los karaokes en cola × "
                 "los minutos de cada turno (con el cambio de cantante) + las canciones × sus minutos. Cuando la fila "
                 "llega a la hora de cierre menos el margen, la página dice «La lista de karaoke está llena por esta "
                 "noche»; 30 min antes, «¡Últimos turnos!»."),
               cuerpo);

    // --- Tips
    QVBoxLayout* propinas = seccionForma(forma, L("💸 Propinas"), cuerpo);
    m_propinas = casilla(L("Enseñar propinas en la página"), cuerpo, "propinas");
    propinas->addWidget(m_propinas);
    m_paypal = campoTexto(cuerpo, "paypal", QStringLiteral("tu@correo.com"));
    m_paypal->setFixedWidth(220);
    filaForma(propinas, L("Correo de tu cuenta PayPal"), {m_paypal}, cuerpo);
    // Left empty here; verPaypal chooses between its two texts.
    m_ayudaPaypal = ayudaForma(propinas, QString(), cuerpo);
    m_ayudaPaypal->setObjectName(QStringLiteral("ayudaPaypal"));
    m_ath = campoTexto(cuerpo, "ath", QStringLiteral("787-555-0123"));
    m_ath->setFixedWidth(160);
    filaForma(propinas, L("ATH Móvil (teléfono o tu nombre de ATH Business)"), {m_ath}, cuerpo);
    ayudaForma(propinas,
               L("ATH Móvil: la página enseña tu número con «Copiar» y el cliente te avisa cuánto envió y su nombre en "
                 "ATH. Llega «pendiente»: la verificas tú con ✓ (hasta entonces no sube ni cuenta)."),
               cuerpo);
    m_athMinutos = new QSpinBox(cuerpo);
    m_athMinutos->setObjectName(QStringLiteral("athMinutos"));
    m_athMinutos->setLocale(Idioma::localeActual());
    // cargar clamps to these same limits before it narrows the stored number to int, so the two
    // ranges have to change together.
    m_athMinutos->setRange(0, 100000);
    m_athMinutos->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_athMinutos->setFixedWidth(60);
    filaForma(propinas, L("Minutos para verificar ATH"), {m_athMinutos}, cuerpo);
    ayudaForma(propinas, L("Pasado ese tiempo queda «sin verificar» (no cuenta), pero todavía la puedes verificar."),
               cuerpo);
    for (int i = 0; i < 3; ++i) {
        m_montos[i] = campoTexto(cuerpo, "monto");
        // Replaces the common name given just above, so the three fields are told apart as monto1,
        // monto2 and monto3.
        m_montos[i]->setObjectName(QStringLiteral("monto%1").arg(i + 1));
        m_montos[i]->setFixedWidth(60);
    }
    filaForma(propinas, L("Montos sugeridos"), {m_montos[0], m_montos[1], m_montos[2]}, cuerpo);
    m_otroMonto = casilla(L("Permitir que escojan otro monto"), cuerpo, "otroMonto");
    propinas->addWidget(m_otroMonto);

    // --- A request with a tip
    QVBoxLayout* conPropina = seccionForma(forma, L("Petición con propina"), cuerpo);
    m_modo = new QComboBox(cuerpo);
    m_modo->setObjectName(QStringLiteral("modo"));
    // The second argument is the word stored in propinaModo, the first only its label. cargar
    // finds the entry by that word and copia reads it back, so a label can be translated or
    // reworded freely but the word cannot.
    m_modo->addItem(L("No"), QStringLiteral("no"));
    m_modo->addItem(L("Con propina va primero"), QStringLiteral("primero"));
    m_modo->addItem(L("Solo con propina"), QStringLiteral("solo"));
    filaForma(conPropina, L("Modo"), {m_modo}, cuerpo);
    // Everything that has a meaning only when tips affect requests sits in this one widget, so
    // verModo hides it with a single call.
    m_conPropina = new QWidget(cuerpo);
    m_conPropina->setObjectName(QStringLiteral("conPropina"));
    auto* capaModo = new QVBoxLayout(m_conPropina);
    capaModo->setContentsMargins(0, 0, 0, 0);
    capaModo->setSpacing(8);
    m_minimo = campoTexto(m_conPropina, "minimo");
    m_minimo->setFixedWidth(70);
    m_filaMinimo = filaForma(capaModo, L("Mínimo"), {m_minimo}, m_conPropina);
    m_filaMinimo->setObjectName(QStringLiteral("filaMinimo"));
    m_ayudaModo = ayudaForma(capaModo, QString(), m_conPropina);
    m_ayudaModo->setObjectName(QStringLiteral("ayudaModo"));
    m_sinPaypal = new QLabel(L("⚠︎ Sin PayPal verificado no se puede exigir: queda como «No»."), m_conPropina);
    m_sinPaypal->setObjectName(QStringLiteral("sinPaypal"));
    m_sinPaypal->setWordWrap(true);
    m_sinPaypal->setFont(letras::conPuntos(m_sinPaypal->font(), 11));
    colorTexto(m_sinPaypal, colores::zenobra());
    capaModo->addWidget(m_sinPaypal);
    conPropina->addWidget(m_conPropina);

    // --- This computer: each switch acts at once
    QVBoxLayout* aqui = seccionForma(forma, L("En esta computadora"), cuerpo);
    m_qr = casilla(L("Enseñar el QR en la pantalla externa"), cuerpo, "qr");
    aqui->addWidget(m_qr);
    m_modoKaraoke = casilla(L("🎤 Modo karaoke"), cuerpo, "modoKaraoke");
    aqui->addWidget(m_modoKaraoke);
    m_voz = casilla(L("📢 Llamar al próximo con voz"), cuerpo, "voz");
    aqui->addWidget(m_voz);
    m_vozTexto = campoTexto(cuerpo, "vozTexto", vozKaraoke::textoPorDefecto());
    m_vozTexto->setMinimumWidth(300);
    filaForma(aqui, L("Qué decir"), {m_vozTexto}, cuerpo);
    auto* filaVoz = new QHBoxLayout;
    m_nombreVoz = new QLabel(cuerpo);
    m_nombreVoz->setObjectName(QStringLiteral("nombreVoz"));
    m_nombreVoz->setFont(letras::conPuntos(m_nombreVoz->font(), 11));
    m_nombreVoz->setForegroundRole(QPalette::PlaceholderText);
    filaVoz->addWidget(m_nombreVoz);
    filaVoz->addStretch(1);
    m_probar = new QPushButton(L("Probar voz"), cuerpo);
    m_probar->setObjectName(QStringLiteral("probarVoz"));
    // Buttons in a dialog are auto-default unless told otherwise, and a focused one would take the
    // Return key for itself. Switched off here, on Callar and on Cerrar, it leaves Return to
    // Guardar.
    m_probar->setAutoDefault(false);
    filaVoz->addWidget(m_probar);
    m_callar = new QPushButton(L("Callar"), cuerpo);
    m_callar->setObjectName(QStringLiteral("callar"));
    m_callar->setAutoDefault(false);
    filaVoz->addWidget(m_callar);
    aqui->addLayout(filaVoz);

    // --- Remarks of the last save
    m_seccionAvisos = new QWidget(cuerpo);
    m_seccionAvisos->setObjectName(QStringLiteral("avisos"));
    m_listaAvisos = new QVBoxLayout(m_seccionAvisos);
    m_listaAvisos->setContentsMargins(0, 0, 0, 0);
    m_listaAvisos->setSpacing(4);
    // Stays hidden until ponerAvisos has something to show, so an empty section takes no room.
    m_seccionAvisos->hide();
    forma->addWidget(m_seccionAvisos);
    forma->addStretch(1);

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Plain);
    linea->setForegroundRole(QPalette::Mid);
    columna->addWidget(linea);
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(12, 12, 12, 12);
    barra->setSpacing(8);
    barra->addStretch(1);
    m_cerrar = new QPushButton(L("Cerrar"), this);
    m_cerrar->setObjectName(QStringLiteral("cerrar"));
    m_cerrar->setAutoDefault(false);
    barra->addWidget(m_cerrar);
    m_guardar = new QPushButton(L("Guardar"), this);
    m_guardar->setObjectName(QStringLiteral("guardar"));
    // Return in any field saves, unless a save is running (a disabled default button is not pressed).
    m_guardar->setDefault(true);
    colores::destacar(*m_guardar, colores::pool());
    barra->addWidget(m_guardar);
    columna->addLayout(barra);

    connect(m_cerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_guardar, &QPushButton::clicked, this, &VistaConfigPeticiones::guardar);
    connect(m_modo, &QComboBox::currentIndexChanged, this, &VistaConfigPeticiones::verModo);
    // Both texts depend on this state: the PayPal help line, and the warning that a required tip
    // cannot be demanded, which verModo shows.
    connect(&m_pet, &Peticiones::paypalVerificadoChanged, this, [this] {
        verPaypal();
        verModo();
    });

    // This computer's settings, written at once and followed wherever else they change.
    m_qr->setChecked(m_pref.valor(claves::pantallaQR));
    connect(m_qr, &QCheckBox::toggled, this, [this](bool v) { m_pref.fijar(claves::pantallaQR, v); });
    // With m_qr as the context object the connection ends with the check box, though the
    // preference lives on. The blocker keeps setChecked from emitting toggled, which would write
    // the value just read straight back to the preferences.
    connect(&m_pref.cambios(claves::pantallaQR), &CambioPreferencia::cambio, m_qr, [this] {
        const QSignalBlocker b(m_qr);
        m_qr->setChecked(m_pref.valor(claves::pantallaQR));
    });
    m_voz->setChecked(m_pref.valor(claves::karaokeVoz));
    connect(m_voz, &QCheckBox::toggled, this, [this](bool v) { m_pref.fijar(claves::karaokeVoz, v); });
    connect(&m_pref.cambios(claves::karaokeVoz), &CambioPreferencia::cambio, m_voz, [this] {
        const QSignalBlocker b(m_voz);
        m_voz->setChecked(m_pref.valor(claves::karaokeVoz));
    });
    m_vozTexto->setText(m_pref.valor(claves::karaokeVozTexto));
    // textEdited comes only from typing, not from setText, so the update below needs no blocker to
    // avoid writing back.
    connect(m_vozTexto, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_pref.fijar(claves::karaokeVozTexto, t); });
    connect(&m_pref.cambios(claves::karaokeVozTexto), &CambioPreferencia::cambio, m_vozTexto, [this] {
        const QString t = m_pref.valor(claves::karaokeVozTexto);
        // The DJ's own typing comes back through this signal too. Setting the same text again
        // would move the cursor to the end, so someone correcting a word in the middle would be
        // thrown out of place at every key.
        if (m_vozTexto->text() != t)
            m_vozTexto->setText(t);
    });
    connect(m_modoKaraoke, &QCheckBox::toggled, this, [this](bool v) {
        if (m_pet.karaoke)
            m_pet.karaoke->setActivo(v);
    });
    // The karaoke mode keeps its switch in this key.
    connect(&m_pref.cambios(claves::pantallaKaraoke), &CambioPreferencia::cambio, this,
            &VistaConfigPeticiones::verKaraoke);
    connect(m_probar, &QPushButton::clicked, this, [this] {
        if (!m_pet.karaoke)
            return;
        // A request made up on the spot and handed straight to anunciar; it is not added to the
        // model's list here. Its fields are those of a new karaoke request with one vote.
        Peticion p;
        p.id = QStringLiteral("prueba");
        p.fecha = Reloj::actual().ahora();
        p.estado = QStringLiteral("nueva");
        p.tipo = QStringLiteral("karaoke");
        p.votos = 1;
        p.nombre = kCantanteMuestra;
        p.cancion = kCancionDeMuestra;
        p.titulo = kCancionDeMuestra;
        m_pet.karaoke->anunciar(p);
        // Looks at once whether the voice is speaking, so Callar can appear without waiting for
        // the timer's next turn.
        verKaraoke();
    });
    connect(m_callar, &QPushButton::clicked, this, [this] {
        if (m_pet.karaoke)
            m_pet.karaoke->callar();
        verKaraoke();
    });
    // Four looks a second, which bounds how late the voice's name and the Callar button can be.
    m_mirarVoz->setInterval(250);
    connect(m_mirarVoz, &QTimer::timeout, this, &VistaConfigPeticiones::verKaraoke);

    cargar();
}

VistaConfigPeticiones::~VistaConfigPeticiones() = default;

void VistaConfigPeticiones::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Each opening edits a fresh copy; shown again by the window system (restored after being
    // minimised) it keeps what is being typed.
    if (!evento->spontaneous())
        cargar();
    // Started at every showing, also a spontaneous one, because hideEvent stops it at every
    // hiding.
    m_mirarVoz->start();
}

void VistaConfigPeticiones::hideEvent(QHideEvent* evento)
{
    QDialog::hideEvent(evento);
    m_mirarVoz->stop();
}

// Runs from the constructor and again at each opening, so what was typed and not saved is dropped.
// The four ver… calls come last: they read the controls and m_c, which must hold the new values by
// then. verModo is called even though the combo box announces changes, since setting the index it
// already has announces nothing.
void VistaConfigPeticiones::cargar()
{
    m_c = m_pet.config();
    const ConfigPeticiones& c = m_c;
    m_bienvenida->setText(c.bienvenida);
    // The saved title, not the field, says whether the DJ has one.
    m_bienvenida->setPlaceholderText(L("Pídele una canción a %@", c.bienvenida.isEmpty() ? QStringLiteral("DJ …")
                                                                                         : QStringLiteral("{dj}")));
    m_musica->setChecked(c.musica);
    m_karaoke->setChecked(c.karaoke);
    m_termina->setText(c.termina);
    m_empieza->setText(c.empieza);
    m_promKaraoke->setValue(c.promKaraoke);
    m_promMusica->setValue(c.promMusica);
    m_margen->setValue(c.margen);
    m_musicaLlena->setChecked(c.musicaLlena);
    m_propinas->setChecked(c.propinas);
    m_paypal->setText(c.paypal);
    m_ath->setText(c.ath);
    // Clamped while still 64 bits wide: casting first could turn a very large stored number into
    // an unrelated int.
    m_athMinutos->setValue(static_cast<int>(std::clamp<qint64>(c.athMinutos, 0, 100000)));
    // A stored list with fewer than three amounts leaves the remaining fields empty; entries
    // beyond the third are not shown.
    for (int i = 0; i < 3; ++i)
        m_montos[i]->setText(i < c.montos.size() ? numeroCorto(c.montos.at(i)) : QString());
    m_otroMonto->setChecked(c.otroMonto);
    // A mode this program does not know is kept until the DJ picks one.
    m_modo->setCurrentIndex(m_modo->findData(c.propinaModo));
    m_minimo->setText(numeroCorto(c.propinaMin));
    ponerAvisos({});
    verPaypal();
    verModo();
    verKaraoke();
    verGuardar();
}

// Gives the settings as the form now stands, except montos and propinaMin. Those two can fail to
// read, so guardar parses them and puts them in itself.
ConfigPeticiones VistaConfigPeticiones::copia() const
{
    // Starting from the loaded copy means a setting that has no control on this sheet goes back to
    // the service unchanged.
    ConfigPeticiones c = m_c;
    c.bienvenida = m_bienvenida->text();
    c.musica = m_musica->isChecked();
    c.karaoke = m_karaoke->isChecked();
    c.termina = m_termina->text();
    c.empieza = m_empieza->text();
    c.promKaraoke = m_promKaraoke->value();
    c.promMusica = m_promMusica->value();
    c.margen = m_margen->value();
    c.musicaLlena = m_musicaLlena->isChecked();
    c.propinas = m_propinas->isChecked();
    c.paypal = m_paypal->text();
    c.ath = m_ath->text();
    // Left as loaded while the box reads something it cannot take.
    if (m_athMinutos->hasAcceptableInput())
        c.athMinutos = m_athMinutos->value();
    c.otroMonto = m_otroMonto->isChecked();
    // The index is -1 when findData did not know the stored mode; the mode in m_c then stays in
    // the copy.
    if (m_modo->currentIndex() >= 0)
        c.propinaModo = m_modo->currentData().toString();
    return c;
}

// Works by narrowing: drop "$", trim if asked, refuse a comma that could mean thousands, turn
// commas into points, then match the whole text. "$7,50" becomes 7.5 and "1,000" gives nothing;
// "1,5,5" becomes "1.5.5", which the pattern refuses. A sign or exponent passes, so "-2" is -2 and
// "1e2" is 100; the range is not examined here.
std::optional<double> VistaConfigPeticiones::leerMonto(QString texto, bool recortar)
{
    // Before the trimming, so "$ 5" leaves " 5", which then trims to "5". Without `recortar` the
    // space stays and the text is refused.
    texto.remove(u'$');
    if (recortar) {
        qsizetype a = 0;
        qsizetype b = texto.size();
        while (a < b && (texto.at(a) == u' ' || texto.at(a) == u'\t'))
            ++a;
        while (b > a && (texto.at(b - 1) == u' ' || texto.at(b - 1) == u'\t'))
            --b;
        texto = texto.mid(a, b - a);
    }
    // A thousands separator would silently read as a decimal point.
    static const QRegularExpression miles(QStringLiteral(",[0-9]{3}(?![0-9])"));
    if (texto.contains(miles))
        return std::nullopt;
    texto.replace(u',', u'.');
    // The whole text: an optional sign, digits with one optional point, an optional exponent.
    static const QRegularExpression numero(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    // Empty text fails here as well, since the pattern asks for at least one digit.
    if (!numero.match(texto).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = texto.toDouble(&ok);
    // The pattern limits the form but not the size: "1e999" matches it and is still no finite
    // double.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void VistaConfigPeticiones::guardar()
{
    // The disabled button already blocks a second click, but this method is public and can be
    // called directly while a save runs.
    if (m_guardando)
        return;
    ConfigPeticiones c = copia();
    // What does not read stops the save: keeping the old amounts without a word would lose what the
    // DJ typed.
    QStringList faltas;
    QList<double> montos;
    // All three are read before anything is decided, so one press lists every field at fault. The
    // messages count from 1, the array from 0. An empty field is no number and stops the save too.
    for (int i = 0; i < 3; ++i) {
        if (const std::optional<double> v = leerMonto(m_montos[i]->text(), true))
            montos << *v;
        else
            faltas << L("El monto sugerido %lld no es un número (escríbelo como 5 o 7,50).", qint64(i + 1));
    }
    const std::optional<double> minimo = leerMonto(m_minimo->text(), false);
    if (!minimo)
        faltas << L("El mínimo no es un número (escríbelo como 5 o 7,50, sin espacios).");
    if (!faltas.isEmpty()) {
        ponerAvisos(faltas);
        // Leaves before m_guardando is set, so the button stays enabled and the DJ can correct the
        // fields and press again.
        return;
    }
    // Reached only when every amount read, so `montos` holds exactly three values in the order of
    // the fields and `minimo` has a value.
    c.montos = montos;
    c.propinaMin = *minimo;
    m_guardando = true;
    verGuardar();
    // The task is not kept: a QCoro task starts at once and runs on after its handle is gone. The
    // result comes back through the guarded pointer.
    mandar(QPointer<VistaConfigPeticiones>(this), m_pet, m_notas, c);
}

// Static, with all it needs as parameters, so that nothing after the wait goes through a `this`
// that may no longer exist. `c` is taken by value because guardar's local copy is gone before the
// answer arrives.
QCoro::Task<> VistaConfigPeticiones::mandar(QPointer<VistaConfigPeticiones> yo, Peticiones& pet, Avisos& notas,
                                            ConfigPeticiones c)
{
    // The model and the notes live for the run; the sheet may be gone when the answer comes.
    const QStringList avisos = co_await pet.guardarConfig(c);
    // Karaoke mode follows what the model holds after the save, not what was sent, and is touched
    // only when the two differ.
    const bool karaoke = pet.config().karaoke;
    if (pet.karaoke && pet.karaoke->activo() != karaoke)
        pet.karaoke->setActivo(karaoke);
    if (avisos.isEmpty())
        notas.setNota(L("Configuración de peticiones guardada."));
    // The steps above do not need the sheet and must stay ahead of this test, or closing it early
    // would skip them. Those below touch its members.
    if (!yo)
        co_return;
    yo->m_guardando = false;
    yo->verGuardar();
    yo->verKaraoke();
    // Remarks keep the sheet open so they can be read; only a save without any closes it.
    if (avisos.isEmpty())
        yo->accept();
    else
        yo->ponerAvisos(avisos);
}

// "no" hides the whole block, "primero" shows it with the minimum disabled, and "solo" enables the
// minimum. With "solo" the warning appears as well while PayPal is not verified.
void VistaConfigPeticiones::verModo()
{
    // With no entry selected the loaded mode counts. One that is unknown here is not "no", so the
    // block shows, with the help text of "primero".
    const QString modo = m_modo->currentIndex() >= 0 ? m_modo->currentData().toString() : m_c.propinaModo;
    const bool solo = modo == QLatin1String("solo");
    m_conPropina->setVisible(modo != QLatin1String("no"));
    m_filaMinimo->setEnabled(solo);
    m_ayudaModo->setText(solo ? L("Para pedir hay que dejar la propina mínima por PayPal (verificada).")
                              : L("La que trae propina sube al 2º lugar (nunca delante de lo que suena). Varias "
                                  "propinas van en el orden en que llegó cada propina, no por monto, y se intercalan "
                                  "con la fila normal: una con propina, una normal. La 2ª propina de una misma persona "
                                  "va después de las de los demás. En karaoke solo adelanta dentro de su ronda."));
    m_sinPaypal->setVisible(solo && !m_pet.paypalVerificado());
}

void VistaConfigPeticiones::verPaypal()
{
    m_ayudaPaypal->setText(m_pet.paypalVerificado()
                               ? L("El público paga con PayPal y el dinero va directo a tu cuenta. Aquí te sale cada "
                                   "propina, verificada.")
                               : L("PayPal sin verificar por ahora: el botón abre PayPal con tu correo, pero aquí no te "
                                   "sale la propina."));
}

// Called by the timer, by the preference's change and after each action that may alter the voice,
// so it must be cheap and must not set anything off. It only reads karaoke mode and updates the
// controls, and copes with there being none.
void VistaConfigPeticiones::verKaraoke()
{
    KaraokePeticiones* k = m_pet.karaoke.get();
    // Without karaoke mode there is nothing to switch, name or try out.
    for (QWidget* w : std::initializer_list<QWidget*>{m_modoKaraoke, m_probar, m_callar})
        w->setEnabled(k != nullptr);
    {
        // Without the blocker, showing the current state would emit toggled and call setActivo as
        // if the DJ had pressed the box.
        const QSignalBlocker b(m_modoKaraoke);
        m_modoKaraoke->setChecked(k && k->activo());
    }
    m_nombreVoz->setText(L("Voz: %@", k ? k->nombreVoz() : QStringLiteral("—")));
    m_callar->setVisible(k && k->hablando());
}

// Text and enabled state both derive from m_guardando, so each change of that flag has to be
// followed by this call. A sheet loaded again during a save still reads "Guardando…".
void VistaConfigPeticiones::verGuardar()
{
    m_guardar->setText(m_guardando ? L("Guardando…") : L("Guardar"));
    m_guardar->setEnabled(!m_guardando);
}

void VistaConfigPeticiones::ponerAvisos(const QStringList& avisos)
{
    m_avisos = avisos;
    // takeAt gives up the layout item but not the label in it, so each is disposed of separately.
    // The old remarks go first; otherwise those of two attempts would stand together.
    while (QLayoutItem* item = m_listaAvisos->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    for (const QString& a : avisos) {
        auto* l = new QLabel(a, m_seccionAvisos);
        l->setWordWrap(true);
        l->setFont(letras::conPuntos(l->font(), 12));
        colorTexto(l, colores::zenobra());
        m_listaAvisos->addWidget(l);
    }
    // An empty list clears the labels and hides the section, which is how cargar wipes the remarks
    // of an earlier attempt.
    m_seccionAvisos->setVisible(!avisos.isEmpty());
}
